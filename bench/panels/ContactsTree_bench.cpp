// The contacts tree's content built without the tree control: the entries
// and labels of 10,000 address-book contacts sorted per group, and the
// order of 100,000 and 1,000,000 contact-base companies by post code, and a
// letter typed in the tree that no label begins with: a search of every row
// shown, the labels built as the tree builds them.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench/panels/RandomWords.h"
#include "panels/contacts/ContactEntries.h"
#include "panels/contacts/TreeKeys.h"
#include "sources/addressbook/ContactRecord.h"
#include "sources/contactbase/ContactBase.h"
#include "sources/contactbase/ContactBaseRecord.h"
#include "tests/support/TestSupport.h"

namespace {

// One row of a group: the label as the tree shows it and the contact's index in the book, which is
// what SortByLabel orders.
struct Row {
    std::string label;
    int index;
};

void BM_AddressBookGroups(benchmark::State& state)
{
    // A fixed seed gives the same book on every run, so the timings can be compared.
    std::mt19937 rng(10000);
    std::vector<ContactRecord> book(static_cast<size_t>(state.range(0)));
    for (ContactRecord& c : book) {
        c = ContactRecord{};
        SetContactField(c.firstName, RandomWord(rng).c_str());
        SetContactField(c.lastName, RandomWord(rng).c_str());
        // About half the contacts get a company. Home and office levels are drawn from 0 to 6.
        if (rng() % 2)
            SetContactField(c.company, RandomWord(rng).c_str());
        c.home.level = static_cast<int32_t>(rng() % 7);
        c.office.level = static_cast<int32_t>(rng() % 7);
    }
    for (auto _ : state) {
        // The groups are rebuilt from empty in each iteration, so the entry split, the label
        // building and the three sorts are all timed. e.group indexes this array directly, so
        // every entry's group must be 0, 1 or 2.
        std::vector<Row> groups[3];
        // Each entry of a contact adds one row to its group, labelled last name first. The second
        // argument is true when the entry's longForm is false.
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
        // Post codes run from 1000 to 95999 with no leading zero, so codes below 10000 have only
        // four digits.
        const std::string code = std::to_string(1000 + rng() % 95000);
        SetContactField(r, kFieldName, name.c_str(), name.size());
        SetContactField(r, kFieldPostCode, code.c_str(), code.size());
    }
    tvtest::TempDir cache;
    CContactBase base(cache.path());
    base.AdoptRecords(std::move(records));
    // Only BaseOrder is timed. The records are made and adopted once, before the loop.
    for (auto _ : state)
        benchmark::DoNotOptimize(contacts::BaseOrder(base, contacts::kByPostCode));
}
BENCHMARK(BM_BasePointsByPostCode)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_TypedLetterFoundNowhere(benchmark::State& state)
{
    std::mt19937 rng(1000000);
    std::vector<ContactBaseRecord> records(static_cast<size_t>(state.range(0)));
    std::vector<contacts::TreeChild> children;
    for (ContactBaseRecord& r : records) {
        // Words of letters: no label begins with a digit.
        const std::string name = RandomWord(rng) + " " + RandomWord(rng);
        SetContactField(r, kFieldName, name.c_str(), name.size());
        // Each record becomes one child of the base node, whose first value is its own position.
        // The label callback uses that value to find the record.
        children.push_back({static_cast<int>(children.size()), 13, true});
    }
    contacts::ContactsTreeModel model;
    model.SetChildren(contacts::NodeKind::BaseNode, children, static_cast<int>(children.size()));
    // The root and the base node are both expanded, so every child is a shown row that the search
    // must visit.
    model.SetExpanded(contacts::NodeKind::Root, true);
    model.SetExpanded(contacts::NodeKind::BaseNode, true);
    // The callback holds records by reference, so records must outlive the model; both are locals
    // of this function.
    model.SetEntryLabels([&](const contacts::TreeItem& item) {
        return contacts::FormatBasePoint(records[static_cast<size_t>(item.index)], contacts::kByName);
    });
    int64_t ms = 0;
    for (auto _ : state) {
        contacts::TreeTypeAhead typing;
        // The clock moves ten pauses forward per call, and a fresh TreeTypeAhead is made each
        // time. Each '7' is therefore a new first keystroke, never a longer prefix.
        ms += 10 * contacts::TreeTypeAhead::kPauseMs;
        // Labels are made of letters only, so '7' matches none, and every shown row's label is
        // built and checked.
        benchmark::DoNotOptimize(typing.Type(model, 0, '7', ms));
    }
}
BENCHMARK(BM_TypedLetterFoundNowhere)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
