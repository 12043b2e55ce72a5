#include "sources/geocache/GeocodeCacheRecord.h"

#include <cmath>
#include <cstring>

#include "mapengine/foundation/LittleEndian.h"

const GeocodeCacheLayout kBaseCacheLayout{344, 320, 324, 328, 332};
const GeocodeCacheLayout kClientCacheLayout{348, 324, 328, 320, 332};

namespace {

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
    std::memcpy(bytes, slot, strnlen(slot, N - 1));
}

int CompareBytes(const char* a, const char* b)
{
    return std::strcmp(a, b); // strcmp compares as unsigned char
}

bool IsValid(const GeocodeCacheRecord& r)
{
    return r.level >= 0 && r.level <= 6 && r.status >= 0 && r.status <= 4 && std::isfinite(r.x) &&
           std::isfinite(r.y);
}

} // namespace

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
    return (c > 0) - (c < 0);
}

bool DecodeGeocodeCache(const uint8_t* data, std::size_t size, const GeocodeCacheLayout& layout,
                        std::vector<GeocodeCacheRecord>& records)
{
    records.clear();
    if (size < static_cast<std::size_t>(kGeocodeCacheHeaderSize) ||
        static_cast<int32_t>(LoadLE32(data)) != kGeocodeCacheVersion)
        return false;
    const auto count = static_cast<int32_t>(LoadLE32(data + 4));
    const std::size_t body = size - kGeocodeCacheHeaderSize;
    if (count < 0 || body % static_cast<std::size_t>(layout.recordSize) != 0 ||
        body / static_cast<std::size_t>(layout.recordSize) != static_cast<std::size_t>(count))
        return false;
    records.reserve(static_cast<std::size_t>(count));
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
        if (IsValid(r))
            records.push_back(r);
    }
    return true;
}

std::string EncodeGeocodeCache(const std::vector<GeocodeCacheRecord>& records, const GeocodeCacheLayout& layout)
{
    std::string bytes(kGeocodeCacheHeaderSize + records.size() * static_cast<std::size_t>(layout.recordSize), '\0');
    auto* out = reinterpret_cast<uint8_t*>(bytes.data());
    StoreLE32(out, static_cast<uint32_t>(kGeocodeCacheVersion));
    StoreLE32(out + 4, static_cast<uint32_t>(records.size()));
    uint8_t* p = out + kGeocodeCacheHeaderSize;
    for (const GeocodeCacheRecord& r : records) {
        WriteText(p, r.street);
        WriteText(p + kPostCodeOffset, r.postCode);
        WriteText(p + kTownOffset, r.town);
        WriteText(p + kCountryOffset, r.country);
        StoreMaskedFloat(p + layout.xOffset, r.x, kMaskX);
        StoreMaskedFloat(p + layout.yOffset, r.y, kMaskY);
        StoreLE32(p + layout.levelOffset, static_cast<uint32_t>(r.level));
        StoreLE32(p + layout.statusOffset, static_cast<uint32_t>(r.status));
        p += layout.recordSize;
    }
    return bytes;
}
