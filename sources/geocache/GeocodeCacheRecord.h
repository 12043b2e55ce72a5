#pragma once
// One located address of a geocoding cache, in memory, and its two file
// forms: BaseGeocodeCacheRecord (344 bytes, "SaveBase.dat") and
// GeocodeCacheRecord (348 bytes, "SauveCli.dat", "SavePoint.dat"). Both hold
// the same fields at different offsets; the codec reads and writes them field
// by field, little-endian, with the coordinates masked.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct GeocodeCacheRecord {
    char street[128] = {};
    char postCode[64] = {};
    char town[64] = {};
    char country[64] = {};
    float x = 0;
    float y = 0;
    int32_t level = 0;
    int32_t status = 0;
};

// The contact base's cache holds the same fields in the 344-byte layout.
using BaseGeocodeCacheRecord = GeocodeCacheRecord;

// Where one file form keeps the numbers; the texts are at 0, 128, 192, 256.
struct GeocodeCacheLayout {
    int recordSize;
    int xOffset;
    int yOffset;
    int levelOffset;
    int statusOffset;
};

extern const GeocodeCacheLayout kBaseCacheLayout;   // 344 bytes
extern const GeocodeCacheLayout kClientCacheLayout; // 348 bytes

constexpr int32_t kGeocodeCacheVersion = 2007;
constexpr int kGeocodeCacheHeaderSize = 8;

// The key of a record: texts cut to their slot's width less one byte.
void SetGeocodeKey(GeocodeCacheRecord& record, const char* street, const char* postCode, const char* town,
                   const char* country);

// Sign of b's key minus a's (country, town, post code, street, unsigned bytes):
// sorting with it puts keys in descending order.
int CompareGeocodeKeys(const GeocodeCacheRecord& a, const GeocodeCacheRecord& b);

// The order CompareGeocodeKeys sorts records in, equal keys in their given
// order (a stable sort's), as indices.
std::vector<uint32_t> GeocodeKeyOrder(const std::vector<GeocodeCacheRecord>& records);

// True for a record a cache file may give back: level 0-6, status 0-4,
// finite coordinates, and not the answer that the map does not cover its
// country (see IsCountryNotCoveredAnswer: a cache written at a start
// without a map holds nothing else).
bool IsReadableGeocodeRecord(const GeocodeCacheRecord& record);

// Reads a cache file's bytes, with room for spare more records. False, with
// records empty, for another version or a count that disagrees with the
// size. Records that are not readable are left out (they would be geocoded
// again).
bool DecodeGeocodeCache(const uint8_t* data, std::size_t size, const GeocodeCacheLayout& layout,
                        std::vector<GeocodeCacheRecord>& records, std::size_t spare = 0);

// The file's first bytes, before count records.
void EncodeGeocodeCacheHeader(uint8_t (&out)[kGeocodeCacheHeaderSize], std::size_t count);
// count records in the file form, into out (count record sizes, zeroed).
void EncodeGeocodeRecords(const GeocodeCacheRecord* records, std::size_t count, const GeocodeCacheLayout& layout,
                          uint8_t* out);
// The bytes of a cache file holding records in their given order.
std::string EncodeGeocodeCache(const std::vector<GeocodeCacheRecord>& records, const GeocodeCacheLayout& layout);
