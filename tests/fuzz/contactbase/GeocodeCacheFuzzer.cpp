// Feeds arbitrary bytes to the geocoding cache reader in both record layouts;
// what is read must write back and read again the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "sources/geocache/GeocodeCacheRecord.h"

namespace {

void Check(const uint8_t* data, size_t size, const GeocodeCacheLayout& layout)
{
    std::vector<GeocodeCacheRecord> records;
    if (!DecodeGeocodeCache(data, size, layout, records))
        return;
    for (size_t i = 1; i < records.size(); ++i)
        CompareGeocodeKeys(records[i - 1], records[i]);
    const std::string bytes = EncodeGeocodeCache(records, layout);
    std::vector<GeocodeCacheRecord> again;
    if (!DecodeGeocodeCache(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), layout, again) ||
        again.size() != records.size())
        std::abort();
    for (size_t i = 0; i < records.size(); ++i)
        if (CompareGeocodeKeys(records[i], again[i]) != 0 || records[i].level != again[i].level)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Check(data, size, kBaseCacheLayout);
    Check(data, size, kClientCacheLayout);
    return 0;
}
