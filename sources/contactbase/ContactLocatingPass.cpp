#include "sources/contactbase/ContactLocatingPass.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "mapengine/foundation/ApplyOrder.h"
#include "mapengine/foundation/LargePages.h"
#include "sources/contactbase/ContactBase.h"
#include "sources/geocache/LocatingProgress.h"
#include "sources/geocache/ParallelRanges.h"
#include "sources/geocache/WorkWhilePumping.h"

namespace {

// Records ahead of the one being located whose address fields and cache
// answer are fetched into the processor's cache meanwhile: in post-code order
// each record is elsewhere, and so is its answer.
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

constexpr std::size_t kMinKeysPerThread = 8192;

// The order of count records by one text field, equal keys in rank order
// (rank[i] of record i; its index when rank is empty). Keys are copied up to
// their NUL and padded with zeros, so comparing them byte by byte over the
// whole width gives strcmp's order.
std::vector<uint32_t> SortedOrder(std::size_t count, int field, const ContactKeyText& text,
                                  const std::vector<uint32_t>& rank)
{
    const std::size_t width = std::max<std::size_t>(static_cast<std::size_t>(ContactFieldAt(field).width), 16);
    // Both arrays are left unset, for the threads that fill them to fault
    // their pages in (not one thread zeroing them first).
    std::unique_ptr<char[]> keys(new char[count * width]);
    std::unique_ptr<SortEntry[]> entries(new SortEntry[count]);
    largepages::Advise(keys.get(), count * width);
    largepages::Advise(entries.get(), count * sizeof(SortEntry));
    RunInParallel(count, kMinKeysPerThread, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            char* key = &keys[i * width];
            const std::size_t length = text(i, field, key);
            std::memset(key + length, 0, width - length);
            entries[i] = {LoadBigEndian64(key), LoadBigEndian64(key + 8),
                          rank.empty() ? static_cast<uint32_t>(i) : rank[i], static_cast<uint32_t>(i)};
        }
    });
    const char* keyBytes = keys.get();
    ParallelSort(entries.get(), count, [keyBytes, width](const SortEntry& a, const SortEntry& b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        if (width > 16) {
            const int c = std::memcmp(keyBytes + a.index * width + 16, keyBytes + b.index * width + 16, width - 16);
            if (c != 0)
                return c < 0;
        }
        return a.rank < b.rank;
    });
    std::vector<uint32_t> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = entries[i].index;
    return order;
}

ContactKeyText RecordText(const std::vector<ContactBaseRecord>& records)
{
    return [&records](std::size_t index, int field, char* key) {
        const char* text = ContactFieldText(records[index], field);
        const std::size_t length = strnlen(text, static_cast<std::size_t>(ContactFieldAt(field).width - 1));
        std::memcpy(key, text, length);
        return length;
    };
}

// Each record's place in an order.
std::vector<uint32_t> RankOf(const std::vector<uint32_t>& order)
{
    std::vector<uint32_t> rank(order.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        rank[order[k]] = static_cast<uint32_t>(k);
    return rank;
}

} // namespace

void SortContactRecords(std::vector<ContactBaseRecord>& records, int field)
{
    ApplyOrder(records, SortedOrder(records.size(), field, RecordText(records), {}));
}

ContactPassOrder ContactPassOrderOf(std::size_t count, const ContactKeyText& text)
{
    ContactPassOrder order;
    order.byPostCode = SortedOrder(count, kFieldPostCode, text, {});
    order.byName = SortedOrder(count, kFieldName, text, RankOf(order.byPostCode));
    return order;
}

bool RunContactLocatingPass(std::vector<ContactBaseRecord>& records, CBaseGeocodeCache& cache,
                            IAddressLocator& locator, ILocatingUi& ui, ContactLocatingCounts& counts,
                            const std::vector<uint32_t>* visitOrder, ContactPassWindow* window)
{
    counts = {};
    ContactPassWindow own;
    ContactPassWindow& lock = window ? *window : own;
    if (!lock)
        lock.emplace(ui, LocatingMode::ContactBase);
    struct Closer {
        ContactPassWindow& window;
        ~Closer() { window.reset(); }
    } closer{lock};
    // Without the reader's orders the records are visited in post-code order
    // through an index and moved only once, into name order (post-code order
    // among equal names), at the end.
    const bool ordered = visitOrder && visitOrder->size() == records.size();
    // The orders and the cache's answers take a second for a million
    // records: the dialog is heard meanwhile.
    std::vector<uint32_t> byPostCode;
    std::vector<int32_t> hits;
    const bool reserveMisses = ui.IsFullMode();
    RunWhilePumping(ui, [&] {
        if (!ordered)
            byPostCode = SortedOrder(records.size(), kFieldPostCode, RecordText(records), {});
        // The cache's sorted part does not change during the pass (misses
        // are appended after it), so every look-up is done at once on all
        // cores.
        hits = cache.FindAll(records);
        // Every miss is appended to the cache: room for them all at once.
        if (reserveMisses)
            cache.ReserveForMisses(
                static_cast<int>(std::count(hits.begin(), hits.end(), CGeocodeCache::kNotInCache)));
    });
    const std::vector<uint32_t>& visit = ordered ? *visitOrder : byPostCode;
    const int total = static_cast<int>(records.size());
    CLocatingProgress progress(ui, total);
    for (int i = 0; i < total && !ui.IsCancelled(); ++i) {
        if (i + kPrefetchAhead < total) {
            const uint32_t ahead = visit[static_cast<std::size_t>(i + kPrefetchAhead)];
            PrefetchAddress(records[ahead]);
            cache.PrefetchSorted(hits[ahead]);
        }
        const uint32_t index = visit[static_cast<std::size_t>(i)];
        ContactBaseRecord& record = records[index];
        int level = 0;
        const char* country = record.country[0] ? record.country : "France";
        if (!CContactBase::IsOverseas(country, record.postCode)) {
            const bool fullMode = ui.IsFullMode();
            if (cache.Locate(record, level, fullMode, locator, hits[index]) && fullMode)
                ++counts.cacheHits;
        }
        level = LevelIndex(level);
        ++counts.levels[level];
        ++counts.located;
        record.shown = level > 3;
        progress.Counted(i, counts.levels);
    }
    progress.Finish(counts.levels);
    if (ui.IsCancelled())
        return false;
    if (!ordered)
        RunWhilePumping(ui, [&] {
            ApplyOrder(records, SortedOrder(records.size(), kFieldName, RecordText(records), RankOf(byPostCode)));
        });
    // "Annuler" confirmed during the sort stops the load as well.
    return !ui.IsCancelled();
}
