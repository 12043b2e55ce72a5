#pragma once
// The loaded contact base: its records (sorted by company name once
// located), its geocoding cache, what kind of file it came from and the
// file's name. The document holds one for the life of the program.
#include <filesystem>
#include <string>
#include <vector>

#include "sources/contactbase/ContactBaseRecord.h"
#include "sources/contactbase/ContactLocatingPass.h"
#include "sources/geocache/BaseGeocodeCache.h"
#include "sources/geocache/LocatingUi.h"
#include "sources/geocache/SourceGeneration.h"

class CContactBase {
public:
    // kind: what was loaded.
    static constexpr int kKindNone = 0;
    static constexpr int kKindQvt = 2;      // .qvt, variant "QOZ"
    static constexpr int kKindQvtOther = 3; // .qvt, variants "WUB" and "KIV"
    static constexpr int kKindCsv = 5;

    // An empty base whose cache ("SaveBase.dat" of cacheFolder) is loaded.
    // The directory edition loads only .qvt files of the "QOZ" variant.
    explicit CContactBase(std::filesystem::path cacheFolder, bool directoryEdition = false);
    // Frees the records; the cache then writes its file when it changed.
    ~CContactBase();
    CContactBase(const CContactBase&) = delete;
    CContactBase& operator=(const CContactBase&) = delete;

    // Deletes the records; the display switches and the cache stay.
    void Free();

    int GetCount() const { return static_cast<int>(m_records.size()); }
    ContactBaseRecord* GetRecord(int index);
    const ContactBaseRecord* GetRecord(int index) const;
    int GetKind() const { return m_kind; }
    // Changes whenever the records are replaced, freed or located again.
    uint64_t GetGeneration() const { return m_generation; }
    // Takes records already located (a base built in memory), as a load
    // leaves them; the kind and file name are left as they are.
    void AdoptRecords(std::vector<ContactBaseRecord> records);
    const std::string& GetFileName() const { return m_fileName; }

    // Reads the file chosen by its extension (".qvt" or ".csv", exactly),
    // locates every record and sorts them by name. True when a base is
    // loaded (a CSV holding only its header gives true with no record).
    // "Annuler" during the pass frees the base and gives false. The cache
    // is written when it changed, then holds what its file gives back.
    bool Load(const char* path, IAddressLocator& locator, ILocatingUi& ui);
    // Reads a .qvt file; true when at least one record was read.
    bool LoadBaseFile(const char* path);
    // Reads a CSV file; its messages go to sink (may be null).
    bool ImportCsv(const char* path, CMessageSink* sink);

    // True for a French overseas address: the country names France and the
    // post code begins with "97" or "98", or the country names an overseas
    // territory. Texts are compared without accents or case.
    static bool IsOverseas(const char* country, const char* postCode);

    // What the last locating pass counted.
    const ContactLocatingCounts& GetLastCounts() const { return m_counts; }

    CBaseGeocodeCache& GetCache() { return m_cache; }

    // Switched by the contacts panel; the renderer and the hover test use
    // the base only while both are on.
    bool displayEnabled = true;
    bool displayChecked = true;

private:
    void Touch() { m_generation = NextSourceGeneration(); }
    // LoadBaseFile; inPassOrder: the records come in the order the locating
    // pass leaves them, with the order it visits them in (m_visitOrder), so
    // that the pass moves none.
    bool ReadBaseFile(const char* path, bool inPassOrder);

    uint64_t m_generation = NextSourceGeneration();
    std::vector<ContactBaseRecord> m_records;
    // For records read from a .qvt: already in name order, and the order the
    // locating pass visits them in (empty otherwise).
    std::vector<uint32_t> m_visitOrder;
    CBaseGeocodeCache m_cache;
    bool m_directoryEdition;
    int m_kind = kKindNone;
    std::string m_fileName; // at most 255 characters
    ContactLocatingCounts m_counts;
};
