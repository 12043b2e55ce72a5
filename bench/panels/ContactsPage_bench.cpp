// The contacts page's tree filled and sorted: 100,000 and 1,000,000
// contact-base companies (fill, the sort by post code, the base node closed
// and opened again, each until drawn) and 10,000 address-book contacts read
// from vCards (fill with the group sort). Needs a display (run under
// xvfb-run).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "bench/panels/RandomWords.h"
#include "panels/ui/contacts/ContactsPanel.h"
#include "panels/ui/contacts/ContactsTree.h"
#include "sources/addressbook/AddressBook.h"
#include "sources/contactbase/ContactBase.h"
#include "tests/support/TestSupport.h"

namespace {

// The page in a frame of a started wx; null without a display.
CContactsPanel* Page()
{
    static CContactsPanel* page = [] {
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
            return static_cast<CContactsPanel*>(nullptr);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(400, 700));
        auto* p = new CContactsPanel(frame, nullptr);
        frame->Show();
        return p;
    }();
    return page;
}

void BM_BaseFillOrSortByPostCode(benchmark::State& state)
{
    CContactsPanel* page = Page();
    if (!page) {
        state.SkipWithError("no display");
        return;
    }
    std::mt19937 rng(100000);
    std::vector<ContactBaseRecord> records(static_cast<size_t>(state.range(0)));
    for (ContactBaseRecord& r : records) {
        const std::string name = RandomWord(rng) + " " + RandomWord(rng);
        const std::string code = std::to_string(1000 + rng() % 95000);
        SetContactField(r, kFieldName, name.c_str(), name.size());
        SetContactField(r, kFieldPostCode, code.c_str(), code.size());
        r.level = static_cast<uint8_t>(rng() % 7);
        r.shown = 1;
    }
    tvtest::TempDir cache;
    CContactBase base(cache.path());
    base.AdoptRecords(std::move(records));
    const int step = static_cast<int>(state.range(1));
    page->SetContactBase(&base);
    page->Tree()->SelectItem(page->BaseNode());
    const auto drawn = [page] {
        page->Tree()->Refresh();
        page->Tree()->Update();
    };
    for (auto _ : state) {
        switch (step) {
        case 0:
            page->SetContactBase(&base);
            break;
        case 1:
            page->RunCommand(contacts::kSortByPostCode);
            drawn();
            state.PauseTiming();
            page->RunCommand(contacts::kSortByCompany);
            // The page keeps the orders it made: the next sort starts cold.
            page->SetContactBase(&base);
            page->Tree()->SelectItem(page->BaseNode());
            state.ResumeTiming();
            break;
        default:
            page->Tree()->Collapse(page->BaseNode());
            drawn();
            page->Tree()->Expand(page->BaseNode());
        }
        drawn();
    }
    page->SetContactBase(nullptr);
}
// Range 1: 0 the fill, 1 the sort by post code, 2 the base node closed and
// opened.
BENCHMARK(BM_BaseFillOrSortByPostCode)
    ->ArgsProduct({{100000, 1000000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_FillAddressBook(benchmark::State& state)
{
    CContactsPanel* page = Page();
    if (!page) {
        state.SkipWithError("no display");
        return;
    }
    std::mt19937 rng(10000);
    tvtest::TempDir dir;
    std::filesystem::create_directories(dir.path() / "cards");
    for (int i = 0; i < state.range(0); ++i) {
        const std::string first = RandomWord(rng), last = RandomWord(rng);
        std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + std::to_string(i) + "\r\nFN:" + first + " " + last +
                           "\r\nN:" + last + ";" + first + ";;;\r\n";
        if (rng() % 2)
            card += "ORG:" + RandomWord(rng) + "\r\n";
        card += "ADR;TYPE=HOME:;;1 rue " + RandomWord(rng) + ";Dijon;;21000;France\r\nEND:VCARD\r\n";
        tvtest::WriteFileBytes((dir.path() / "cards" / (std::to_string(i) + ".vcf")).string(), card);
    }
    CAddressBook book(dir.path(), dir.path() / "cards");
    book.Load(true);
    // Located by hand: no geocoder here.
    for (int i = 0; i < book.GetCount(); ++i) {
        book.GetContact(i)->home.level = 1 + i % 6;
        book.GetContact(i)->office.level = i % 3;
    }
    for (auto _ : state)
        page->SetAddressBook(&book);
    page->SetAddressBook(nullptr);
}
BENCHMARK(BM_FillAddressBook)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
