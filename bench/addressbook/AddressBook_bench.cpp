// Reloading the address book from a vCard folder whose addresses are all in
// the geocoding cache (the usual reload), and reading cards alone.
#include "sources/addressbook/AddressBook.h"

#include <benchmark/benchmark.h>

#include <cstdio>

#include "sources/addressbook/VCard.h"
#include "tests/support/TestSupport.h"

namespace {

// Answers every address at town level at once: the bench measures the book,
// not the geocoder.
class TownLocator : public IAddressLocator {
public:
    // Every address gets level 4 at the same point, whatever the inputs, so timings never depend
    // on the geocoder.
    void GeocodeAddress(const std::string&, const std::string&, const std::string&, const std::string&,
                        GeocodedPlace& place) override
    {
        place.level = 4;
        place.x = 5.0f;
        place.y = 47.3f;
    }
};

// UID and name come from i, so every card is distinct: for i = 137 the phone ends "37", the work
// address is number 37 (137 % 50) and the home address number 17 (137 % 30).
std::string Card(int i)
{
    char text[512];
    std::snprintf(text, sizeof text,
                  "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:urn:uuid:%08d-0000-4000-8000-000000000000\r\n"
                  "FN:Contact %d\r\nN:Nom%d;Pr\xC3\xA9nom;;;\r\nEMAIL:c%d@example.fr\r\nTEL;TYPE=WORK:03 80 %02d\r\n"
                  "ADR;TYPE=WORK:;;%d rue de la Libert\xC3\xA9;Dijon;;21000;France\r\n"
                  "ADR;TYPE=HOME:;;%d avenue Foch;Dijon;;21000;\r\nEND:VCARD\r\n",
                  i, i, i, i, i % 100, i % 50, i % 30);
    return text;
}

void BM_ReloadFromCache(benchmark::State& state)
{
    tvtest::TempDir data, cards;
    for (int i = 0; i < state.range(0); ++i)
        tvtest::WriteFileBytes(cards.file("c" + std::to_string(i) + ".vcf"), Card(i));
    TownLocator locator;
    CAddressBook book(data.path(), cards.path());
    book.SetLocator(&locator);
    // This untimed Load(true) runs once before the loop, so the timed Load(false) calls are the
    // cached reloads the benchmark measures.
    book.Load(true);
    for (auto _ : state) {
        book.Load(false);
        benchmark::DoNotOptimize(book.GetCount());
    }
    // One item per card per iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReloadFromCache)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ParseCards(benchmark::State& state)
{
    std::string text;
    // All range(0) cards form a single text, so each iteration parses them in one call, and the
    // byte rate uses its length.
    for (int i = 0; i < state.range(0); ++i)
        text += Card(i);
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseVCards(text).size());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseCards)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
