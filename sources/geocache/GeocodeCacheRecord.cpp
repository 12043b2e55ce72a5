/*
 * Converts geocoding cache records between memory and the two file layouts, and orders them by
 * key. The decoder checks the eight-byte header (version, then count) against the size and reads
 * each field at its layout offset, unmasking the coordinates. The encoders fill a zeroed buffer
 * field by field. GeocodeKeyOrder sorts 16-byte key prefixes in parallel, comparing full keys only
 * when prefixes tie.
 */
#include "sources/geocache/GeocodeCacheRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "mapengine/foundation/LargePages.h"
#include "mapengine/foundation/LittleEndian.h"
#include "sources/geocache/AddressLocator.h"
#include "sources/geocache/ParallelRanges.h"

// Fields are recordSize, then the x, y, level and status offsets: the base form keeps x, y, level
// and status at 320 to 332, while the client form puts level first at 320.
const GeocodeCacheLayout kBaseCacheLayout{344, 320, 324, 328, 332};
const GeocodeCacheLayout kClientCacheLayout{348, 324, 328, 320, 332};

namespace {

// Text offsets shared by both forms, each field as wide as its slot: country runs 256 to 319.
constexpr int kPostCodeOffset = 128;
constexpr int kTownOffset = 192;
constexpr int kCountryOffset = 256;
// The coordinates are stored xor these, the same pair in the three files.
constexpr uint32_t kMaskX = 0x5A3C96E1u;
constexpr uint32_t kMaskY = 0xC3A5695Au;

float MaskedFloat(const uint8_t* p, uint32_t mask)
{
    return FloatFromBits(LoadLE32(p) ^ mask);
}

void StoreMaskedFloat(uint8_t* p, float value, uint32_t mask)
{
    StoreLE32(p, FloatBits(value) ^ mask);
}

template <std::size_t N>
void CopyText(char (&slot)[N], const char* text)
{
    // At most N - 1 bytes are taken and the rest of the slot is zeroed, so the slot always ends in
    // NUL, and a null text gives an empty slot; with N = 64, a 100-character text keeps its first
    // 63.
    const std::size_t n = text ? strnlen(text, N - 1) : 0;
    std::memcpy(slot, text ? text : "", n);
    std::memset(slot + n, 0, N - n);
}

template <std::size_t N>
void ReadText(char (&slot)[N], const uint8_t* bytes)
{
    CopyText(slot, reinterpret_cast<const char*>(bytes));
}

template <std::size_t N>
void WriteText(uint8_t* bytes, const char (&slot)[N])
{
    // Only the text's bytes are written, with no terminator, so the output must already be zeroed,
    // as EncodeGeocodeCache's buffer is.
    std::memcpy(bytes, slot, strnlen(slot, N - 1));
}

int CompareBytes(const char* a, const char* b)
{
    return std::strcmp(a, b); // strcmp compares as unsigned char
}

// A record's place in the key order: the first 16 bytes of its key texts
// (country, town, post code, street, each with its NUL, zero-padded),
// big-endian, so that most comparisons are two integer ones; byte order of
// the texts so joined is the field-by-field order of CompareGeocodeKeys.
struct KeyEntry {
    uint64_t high;
    uint64_t low;
    uint32_t index;
};

KeyEntry KeyEntryOf(const GeocodeCacheRecord& r, uint32_t index)
{
    char prefix[16] = {};
    std::size_t at = 0;
    for (const char* text : {r.country, r.town, r.postCode, r.street}) {
        // Each text takes its length plus its NUL until the 16 bytes are full: country "FR" takes
        // 3, town "PARIS" 6, post code "75001" 6, leaving 1 byte for the street.
        const std::size_t n = std::min(std::strlen(text) + 1, sizeof prefix - at);
        std::memcpy(prefix + at, text, n);
        at += n;
        if (at == sizeof prefix)
            break;
    }
    uint64_t high, low;
    std::memcpy(&high, prefix, 8);
    std::memcpy(&low, prefix + 8, 8);
    // On a little-endian host, reversing the bytes makes the first text byte the most significant
    // one, so comparing the integers compares the prefixes byte by byte as unsigned.
    return {__builtin_bswap64(high), __builtin_bswap64(low), index};
}

} // namespace

bool IsReadableGeocodeRecord(const GeocodeCacheRecord& r)
{
    return r.level >= 0 && r.level <= 6 && r.status >= 0 && r.status <= 4 && std::isfinite(r.x) &&
           std::isfinite(r.y) && !IsCountryNotCoveredAnswer(r.level, r.status);
}

std::vector<uint32_t> GeocodeKeyOrder(const std::vector<GeocodeCacheRecord>& records)
{
    constexpr std::size_t kMinPerThread = 8192;
    const std::size_t count = records.size();
    // Left unset because RunInParallel hands each index in [0, count) to exactly one block, so
    // every entry is written before the sort.
    std::unique_ptr<KeyEntry[]> entries(new KeyEntry[count]); // unset: filled by the threads
    largepages::Advise(entries.get(), count * sizeof(KeyEntry));
    RunInParallel(count, kMinPerThread, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            entries[i] = KeyEntryOf(records[i], static_cast<uint32_t>(i));
    });
    // Keys sort in descending order; equal keys keep their order, so the
    // comparison is a strict total order and the parallel sort gives the
    // stable sort's result.
    ParallelSort(entries.get(), count, [&records](const KeyEntry& a, const KeyEntry& b) {
        if (a.high != b.high)
            return a.high > b.high;
        if (a.low != b.low)
            return a.low > b.low;
        // Full keys are compared only when both prefixes tie; a negative answer means b's key is
        // smaller, so a goes first, and equal keys fall back to the lower index.
        const int c = CompareGeocodeKeys(records[a.index], records[b.index]);
        return c != 0 ? c < 0 : a.index < b.index;
    });
    std::vector<uint32_t> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = entries[i].index;
    return order;
}

void SetGeocodeKey(GeocodeCacheRecord& record, const char* street, const char* postCode, const char* town,
                   const char* country)
{
    CopyText(record.street, street);
    CopyText(record.postCode, postCode);
    CopyText(record.town, town);
    CopyText(record.country, country);
}

int CompareGeocodeKeys(const GeocodeCacheRecord& a, const GeocodeCacheRecord& b)
{
    int c = CompareBytes(b.country, a.country);
    if (c == 0)
        c = CompareBytes(b.town, a.town);
    if (c == 0)
        c = CompareBytes(b.postCode, a.postCode);
    if (c == 0)
        c = CompareBytes(b.street, a.street);
    // Reduces strcmp's result to -1, 0 or 1.
    return (c > 0) - (c < 0);
}

bool DecodeGeocodeCache(const uint8_t* data, std::size_t size, const GeocodeCacheLayout& layout,
                        std::vector<GeocodeCacheRecord>& records, std::size_t spare)
{
    records.clear();
    if (size < static_cast<std::size_t>(kGeocodeCacheHeaderSize) ||
        static_cast<int32_t>(LoadLE32(data)) != kGeocodeCacheVersion)
        return false;
    const auto count = static_cast<int32_t>(LoadLE32(data + 4));
    const std::size_t body = size - kGeocodeCacheHeaderSize;
    // The body must hold exactly count records: with the 344-byte layout and a count of 2, the
    // file is 8 + 688 = 696 bytes, and any other size fails.
    if (count < 0 || body % static_cast<std::size_t>(layout.recordSize) != 0 ||
        body / static_cast<std::size_t>(layout.recordSize) != static_cast<std::size_t>(count))
        return false;
    // Reserving spare lets later appends grow in place; fewer than count records may be kept,
    // because unreadable ones are skipped while the call still returns true.
    records.reserve(static_cast<std::size_t>(count) + spare);
    const uint8_t* p = data + kGeocodeCacheHeaderSize;
    for (int32_t i = 0; i < count; ++i, p += layout.recordSize) {
        GeocodeCacheRecord r;
        ReadText(r.street, p);
        ReadText(r.postCode, p + kPostCodeOffset);
        ReadText(r.town, p + kTownOffset);
        ReadText(r.country, p + kCountryOffset);
        r.x = MaskedFloat(p + layout.xOffset, kMaskX);
        r.y = MaskedFloat(p + layout.yOffset, kMaskY);
        r.level = static_cast<int32_t>(LoadLE32(p + layout.levelOffset));
        r.status = static_cast<int32_t>(LoadLE32(p + layout.statusOffset));
        if (IsReadableGeocodeRecord(r))
            records.push_back(r);
    }
    return true;
}

void EncodeGeocodeCacheHeader(uint8_t (&out)[kGeocodeCacheHeaderSize], std::size_t count)
{
    StoreLE32(out, static_cast<uint32_t>(kGeocodeCacheVersion));
    StoreLE32(out + 4, static_cast<uint32_t>(count));
}

void EncodeGeocodeRecords(const GeocodeCacheRecord* records, std::size_t count, const GeocodeCacheLayout& layout,
                          uint8_t* out)
{
    for (std::size_t i = 0; i < count; ++i, out += layout.recordSize) {
        const GeocodeCacheRecord& r = records[i];
        WriteText(out, r.street);
        WriteText(out + kPostCodeOffset, r.postCode);
        WriteText(out + kTownOffset, r.town);
        WriteText(out + kCountryOffset, r.country);
        StoreMaskedFloat(out + layout.xOffset, r.x, kMaskX);
        StoreMaskedFloat(out + layout.yOffset, r.y, kMaskY);
        StoreLE32(out + layout.levelOffset, static_cast<uint32_t>(r.level));
        StoreLE32(out + layout.statusOffset, static_cast<uint32_t>(r.status));
    }
}

std::string EncodeGeocodeCache(const std::vector<GeocodeCacheRecord>& records, const GeocodeCacheLayout& layout)
{
    // The buffer starts zeroed, which WriteText relies on for the terminators and padding, and
    // which leaves any byte no field covers at zero.
    std::string bytes(kGeocodeCacheHeaderSize + records.size() * static_cast<std::size_t>(layout.recordSize), '\0');
    auto* out = reinterpret_cast<uint8_t*>(bytes.data());
    uint8_t header[kGeocodeCacheHeaderSize];
    EncodeGeocodeCacheHeader(header, records.size());
    std::memcpy(out, header, sizeof header);
    EncodeGeocodeRecords(records.data(), records.size(), layout, out + kGeocodeCacheHeaderSize);
    return bytes;
}
