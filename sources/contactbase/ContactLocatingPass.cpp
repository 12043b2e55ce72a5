#include "sources/contactbase/ContactLocatingPass.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "mapengine/foundation/ApplyOrder.h"
#include "sources/contactbase/ContactBase.h"

namespace {

using Clock = std::chrono::steady_clock;

// Messages are dispatched for up to 50 ms when the pass starts, then for up
// to 45 ms whenever more than 750 ms have passed since the last dispatch.
constexpr int kFirstPumpMs = 50;
constexpr int kPumpMs = 45;
constexpr auto kPumpInterval = std::chrono::milliseconds(750);

// Records ahead of the one being located whose address fields are fetched
// into the cache meanwhile: in post-code order each record is elsewhere.
constexpr int kPrefetchAhead = 8;

void PrefetchAddress(const ContactBaseRecord& record)
{
    __builtin_prefetch(record.address);
    __builtin_prefetch(record.postCode);
    __builtin_prefetch(record.town);
    __builtin_prefetch(record.country);
    __builtin_prefetch(&record.level, 1);
}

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

// A record's place in a sort: the first 16 bytes of its key, big-endian, so
// that most comparisons are two integer ones in a small array read in order;
// equal prefixes fall back to the rest of the key, then to the rank.
struct SortEntry {
    uint64_t high;
    uint64_t low;
    uint32_t rank;
    uint32_t index;
};

uint64_t LoadBigEndian64(const char* p)
{
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return __builtin_bswap64(v);
}

// The order of records by one text field, equal keys in rank order (rank[i]
// of record i; its index when rank is empty). Keys are copied up to their
// NUL and padded with zeros, so comparing them byte by byte over the whole
// width gives strcmp's order.
std::vector<uint32_t> SortedOrder(const std::vector<ContactBaseRecord>& records, int field,
                                  const std::vector<uint32_t>& rank)
{
    const std::size_t width = std::max<std::size_t>(static_cast<std::size_t>(ContactFieldAt(field).width), 16);
    std::vector<char> keys(records.size() * width);
    std::vector<SortEntry> entries(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const char* text = ContactFieldText(records[i], field);
        char* key = &keys[i * width];
        std::memcpy(key, text, strnlen(text, static_cast<std::size_t>(ContactFieldAt(field).width)));
        entries[i] = {LoadBigEndian64(key), LoadBigEndian64(key + 8),
                      rank.empty() ? static_cast<uint32_t>(i) : rank[i], static_cast<uint32_t>(i)};
    }
    std::sort(entries.begin(), entries.end(), [&](const SortEntry& a, const SortEntry& b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        if (width > 16) {
            const int c = std::memcmp(&keys[a.index * width + 16], &keys[b.index * width + 16], width - 16);
            if (c != 0)
                return c < 0;
        }
        return a.rank < b.rank;
    });
    std::vector<uint32_t> order(records.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        order[i] = entries[i].index;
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
        if (i + kPrefetchAhead < total)
            PrefetchAddress(records[byPostCode[static_cast<std::size_t>(i + kPrefetchAhead)]]);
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
