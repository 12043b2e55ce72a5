// The send log read and written back, and the number and address lists of a
// mailing read whole, for sizes from a day's jobs to years of them.
#include <benchmark/benchmark.h>

#include "messaging/core/PhoneNumbers.h"
#include "messaging/core/PostalAddresses.h"
#include "messaging/core/SendLog.h"

namespace {

// Builds n records that cycle kind between 2 and 3 and send times one second apart from
// 1700000000. Counts run from 1 to 101 (i = 100 gives 101, i = 101 gives 1 again). Each record
// gets its own document path, so the paths grow longer as i gains digits.
std::vector<SendLogRecord> Entries(int n)
{
    std::vector<SendLogRecord> records(n);
    for (int i = 0; i < n; ++i) {
        records[i].kind = 2 + i % 2;
        records[i].sendTime = 1700000000 + i;
        records[i].count = i % 101 + 1;
        records[i].SetDocumentPath("/home/utilisateur/Documents/Envois/Devis " + std::to_string(i) + ".pdf");
    }
    return records;
}

void SendLogRoundTrip(benchmark::State& state)
{
    // The log is formatted once, before timing. Each iteration parses those same bytes into the
    // reused vector and formats them again, so one read and one write are timed together.
    const std::string bytes = FormatSendLog(Entries(static_cast<int>(state.range(0))));
    std::vector<SendLogRecord> records;
    for (auto _ : state) {
        ParseSendLog(bytes, records);
        benchmark::DoNotOptimize(FormatSendLog(records));
    }
    // Throughput counts the input log's size once per iteration, not the bytes written back.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(SendLogRoundTrip)->Arg(10)->Arg(1000)->Arg(100000);

void PhoneList(benchmark::State& state)
{
    std::string list;
    // Each line holds five digit groups and ends in CRLF. The last two groups run from 10 to 99
    // and from 10 to 98, so the pair repeats every 8010 lines, and the 10,000-line list holds
    // duplicates.
    for (int i = 0; i < state.range(0); ++i)
        list += "06 12 34 " + std::to_string(10 + i % 90) + " " + std::to_string(10 + i % 89) + "\r\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadPhoneNumbers(list));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PhoneList)->Arg(100)->Arg(10000);

void AddressList(benchmark::State& state)
{
    std::string list;
    // The addresses differ only in the number after the company name. The two empty fields stay
    // empty in every entry.
    for (int i = 0; i < state.range(0); ++i)
        AppendPostalAddress(list, {"Service achats", "Soci\xE9t\xE9 " + std::to_string(i), "1 rue de la Gare", "", "",
                                   "21000", "Dijon"});
    for (auto _ : state)
        benchmark::DoNotOptimize(CompletePostalAddresses(list));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AddressList)->Arg(100)->Arg(10000);

} // namespace
