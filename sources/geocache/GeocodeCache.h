#pragma once
// The design the three geocoding caches share: located addresses sorted by
// key (descending), the sorted part searched by binary search, misses located
// through IAddressLocator and appended unsorted until the next save, which
// sorts and writes the file in the per-user data folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "sources/geocache/AddressLocator.h"
#include "sources/geocache/GeocodeCacheRecord.h"
#include "mapengine/foundation/PageFaulter.h"

class CGeocodeCache {
public:
    // The file fileName of folder, in the given record layout. The cache
    // starts empty (Init); Load reads the file.
    CGeocodeCache(std::filesystem::path folder, const char* fileName, const GeocodeCacheLayout& layout);
    // Writes the file when it changed.
    virtual ~CGeocodeCache();
    CGeocodeCache(const CGeocodeCache&) = delete;
    CGeocodeCache& operator=(const CGeocodeCache&) = delete;

    void Init();
    void Free();
    // Replaces the content by the file's; a missing file, another version or
    // a count that disagrees with the file's size leave the cache empty.
    // What killed writes left beside the file goes first (so does it before
    // each write).
    void Load();
    // Sorts and writes the file when the cache changed. True when written.
    // A failed write keeps the cache dirty (so the next save tries again)
    // and leaves the file as it was.
    bool Save();
    // Save, then the content Load would read back from the file just written
    // (the records a file gives back, all sorted, room for 512 more), taken
    // from memory instead of the file. True when written; a failed write
    // leaves the cache as Save does.
    bool SaveAndReload();

    // Room for that many more appended records at once (a pass that knows
    // its misses), in whole steps of 512.
    void ReserveForMisses(int misses);

    int GetCount() const { return static_cast<int>(m_records.size()); }
    int GetCapacity() const { return m_capacity; }
    int GetSortedCount() const { return m_sortedCount; }
    bool IsDirty() const { return m_dirty; }
    const GeocodeCacheRecord* GetRecord(int index) const;
    std::filesystem::path FilePath() const { return m_folder / m_fileName; }

    // Index of key in the sorted part (where look-ups search), or
    // kNotInCache. Appending misses leaves these indices as they are.
    static constexpr int32_t kNotInCache = -1;
    static constexpr int32_t kNotLookedUp = -2;
    int32_t FindSorted(const GeocodeCacheRecord& key) const;
    // Starts fetching the sorted part's record found (a FindSorted answer)
    // into the processor's cache, for a pass that takes it a little later.
    void PrefetchSorted(int32_t found) const
    {
        if (found >= 0 && found < m_sortedCount)
            __builtin_prefetch(&m_records[static_cast<std::size_t>(found)]);
    }

protected:
    // The position of the sorted part's record found (a FindSorted answer)
    // into place; false, place unchanged, when found is not such an index.
    bool TakeSorted(int32_t found, GeocodedPlace& place) const;

    // The look-up-or-geocode-and-append step of every Locate: on a hit the
    // record's position goes into place and the result is true; on a miss
    // the key is located through locator (place carries the position to
    // keep in) and appended with its result, unless the map does not cover
    // its country (IsCountryNotCoveredAnswer); false. found, when
    // not kNotLookedUp, is FindSorted's answer for key, taken instead of a
    // search.
    bool LookUpOrLocate(const GeocodeCacheRecord& key, IAddressLocator& locator, GeocodedPlace& place,
                        int32_t found = kNotLookedUp);

private:
    GeocodeCacheRecord& Append(const GeocodeCacheRecord& key);
    // Room for m_capacity records (the array may move).
    void MakeRoom();
    // The records held become the sorted part, as Load leaves a file's.
    void TakeAsRead();
    // The records, in their order, to the file (atomically).
    bool WriteFile() const;
    // What killed writes of the file left beside it.
    void RemoveLeftovers() const;

    std::filesystem::path m_folder;
    std::string m_fileName;
    const GeocodeCacheLayout& m_layout;
    std::vector<GeocodeCacheRecord> m_records; // count = size
    int m_capacity = 0;                        // whole steps of 512 records
    int m_sortedCount = 0;
    bool m_dirty = false;
    // Faults in the room reserved for a pass's misses; after m_records, so
    // that it is done before they are freed.
    CPageFaulter m_faulter;
};
