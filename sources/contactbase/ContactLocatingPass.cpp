#include "sources/contactbase/ContactLocatingPass.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <numeric>

#include "mapengine/foundation/ApplyOrder.h"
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

namespace {

constexpr std::size_t kKeyWidth = 64; // the widest sort field

// The order of records by one text field, equal keys in rank order (rank[i]
// of record i; its index when rank is empty). The keys are copied into one
// small array so that the sort reads them in order, not across the records.
std::vector<uint32_t> SortedOrder(const std::vector<ContactBaseRecord>& records, int field,
                                  const std::vector<uint32_t>& rank)
{
    const std::size_t width = static_cast<std::size_t>(ContactFieldAt(field).width);
    std::vector<char> keys(records.size() * kKeyWidth);
    for (std::size_t i = 0; i < records.size(); ++i)
        std::memcpy(&keys[i * kKeyWidth], ContactFieldText(records[i], field), std::min(width, kKeyWidth));
    std::vector<uint32_t> order(records.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        const int c = std::strcmp(&keys[a * kKeyWidth], &keys[b * kKeyWidth]);
        if (c != 0)
            return c < 0;
        return rank.empty() ? a < b : rank[a] < rank[b];
    });
    return order;
}

} // namespace

void SortContactRecords(std::vector<ContactBaseRecord>& records, int field)
{
    ApplyOrder(records, SortedOrder(records, field, {}));
}

bool RunContactLocatingPass(std::vector<ContactBaseRecord>& records, CBaseGeocodeCache& cache,
                            IAddressLocator& locator, ILocatingUi& ui, ContactLocatingCounts& counts)
{
    counts = {};
    CLocatingPassLock lock(ui, LocatingMode::ContactBase);
    ui.PumpMessages(kFirstPumpMs);
    auto lastPump = Clock::now();
    // The records are visited in post-code order through an index; they are
    // moved only once, into name order (post-code order among equal names).
    const std::vector<uint32_t> byPostCode = SortedOrder(records, kFieldPostCode, {});
    const int total = static_cast<int>(records.size());
    for (int i = 0; i < total && !ui.IsCancelled(); ++i) {
        ContactBaseRecord& record = records[byPostCode[static_cast<std::size_t>(i)]];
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
    std::vector<uint32_t> rank(records.size());
    for (std::size_t k = 0; k < byPostCode.size(); ++k)
        rank[byPostCode[k]] = static_cast<uint32_t>(k);
    ApplyOrder(records, SortedOrder(records, kFieldName, rank));
    return true;
}
