#include "sources/contactbase/ContactLocatingPass.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <numeric>

#include "sources/contactbase/ContactBase.h"

namespace {

using Clock = std::chrono::steady_clock;

// Messages are dispatched for up to 50 ms when the pass starts, then for up
// to 45 ms whenever more than 750 ms have passed since the last dispatch.
constexpr int kFirstPumpMs = 50;
constexpr int kPumpMs = 45;
constexpr auto kPumpInterval = std::chrono::milliseconds(750);

int LevelIndex(int level)
{
    return level >= 0 && level < kPrecisionLevelCount ? level : 0;
}

} // namespace

int CompareBasePostCodes(const ContactBaseRecord& a, const ContactBaseRecord& b)
{
    return std::strcmp(a.postCode, b.postCode);
}

int CompareBaseNames(const ContactBaseRecord& a, const ContactBaseRecord& b)
{
    return std::strcmp(a.name, b.name);
}

void SortContactRecords(std::vector<ContactBaseRecord>& records,
                        int (*compare)(const ContactBaseRecord&, const ContactBaseRecord&))
{
    // Sorting an index moves each 984-byte record once.
    std::vector<std::size_t> order(records.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return compare(records[a], records[b]) < 0; });
    std::vector<ContactBaseRecord> sorted;
    sorted.reserve(records.size());
    for (std::size_t i : order)
        sorted.push_back(records[i]);
    records.swap(sorted);
}

bool RunContactLocatingPass(std::vector<ContactBaseRecord>& records, CBaseGeocodeCache& cache,
                            IAddressLocator& locator, ILocatingUi& ui, ContactLocatingCounts& counts)
{
    counts = {};
    CLocatingPassLock lock(ui, LocatingMode::ContactBase);
    ui.PumpMessages(kFirstPumpMs);
    auto lastPump = Clock::now();
    SortContactRecords(records, CompareBasePostCodes);
    const int total = static_cast<int>(records.size());
    for (int i = 0; i < total && !ui.IsCancelled(); ++i) {
        ContactBaseRecord& record = records[static_cast<std::size_t>(i)];
        int level = 0;
        const char* country = record.country[0] ? record.country : "France";
        if (!CContactBase::IsOverseas(country, record.postCode)) {
            const bool fullMode = ui.IsFullMode();
            if (cache.Locate(record, level, fullMode, locator) && fullMode)
                ++counts.cacheHits;
        }
        level = LevelIndex(level);
        ++counts.levels[level];
        ++counts.located;
        record.shown = level > 3;
        ui.SetProgress(i, total);
        ui.SetCounts(counts.levels);
        if (Clock::now() - lastPump > kPumpInterval) {
            ui.PumpMessages(kPumpMs);
            lastPump = Clock::now();
        }
    }
    if (ui.IsCancelled())
        return false;
    SortContactRecords(records, CompareBaseNames);
    return true;
}
