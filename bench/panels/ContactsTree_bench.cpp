// The contacts tree's content built without the tree control: the entries
// and labels of 10,000 address-book contacts sorted per group, and the
// order of 100,000 and 1,000,000 contact-base companies by post code.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench/panels/RandomWords.h"
#include "panels/contacts/ContactEntries.h"
#include "sources/addressbook/ContactRecord.h"
#include "sources/contactbase/ContactBase.h"
#include "sources/contactbase/ContactBaseRecord.h"
#include "tests/support/TestSupport.h"

namespace {

struct Row {
    std::string label;
    int index;
};

void BM_AddressBookGroups(benchmark::State& state)
{
    std::mt19937 rng(10000);
    std::vector<ContactRecord> book(static_cast<size_t>(state.range(0)));
    for (ContactRecord& c : book) {
        c = ContactRecord{};
        SetContactField(c.firstName, RandomWord(rng).c_str());
        SetContactField(c.lastName, RandomWord(rng).c_str());
        if (rng() % 2)
            SetContactField(c.company, RandomWord(rng).c_str());
        c.home.level = static_cast<int32_t>(rng() % 7);
        c.office.level = static_cast<int32_t>(rng() % 7);
    }
    for (auto _ : state) {
        std::vector<Row> groups[3];
        for (int i = 0; i < static_cast<int>(book.size()); ++i)
            for (const contacts::ContactEntry& e : contacts::EntriesOf(book[static_cast<size_t>(i)]))
                groups[static_cast<int>(e.group)].push_back(
                    {contacts::FormatByLastName(book[static_cast<size_t>(i)], !e.longForm), i});
        for (auto& g : groups)
            contacts::SortByLabel(g);
        benchmark::DoNotOptimize(groups);
    }
}
BENCHMARK(BM_AddressBookGroups)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BasePointsByPostCode(benchmark::State& state)
{
    std::mt19937 rng(100000);
    std::vector<ContactBaseRecord> records(static_cast<size_t>(state.range(0)));
    for (ContactBaseRecord& r : records) {
        const std::string name = RandomWord(rng) + " " + RandomWord(rng);
        const std::string code = std::to_string(1000 + rng() % 95000);
        SetContactField(r, kFieldName, name.c_str(), name.size());
        SetContactField(r, kFieldPostCode, code.c_str(), code.size());
    }
    tvtest::TempDir cache;
    CContactBase base(cache.path());
    base.AdoptRecords(std::move(records));
    for (auto _ : state)
        benchmark::DoNotOptimize(contacts::BaseOrder(base, contacts::kByPostCode));
}
BENCHMARK(BM_BasePointsByPostCode)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
