#pragma once
// The loaded contact base: its records (sorted by company name once
// located), its geocoding cache, what kind of file it came from and the
// file's name. The document holds one for the life of the program.
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "sources/contactbase/BaseFileProblem.h"
#include "sources/contactbase/BaseFileReading.h"
#include "sources/contactbase/ContactBaseRecord.h"
#include "sources/contactbase/ContactLocatingPass.h"
#include "sources/contactbase/QvtFile.h"
#include "sources/contactbase/RecordsAside.h"
#include "sources/geocache/BaseGeocodeCache.h"
#include "sources/geocache/LocatingUi.h"
#include "sources/geocache/SourceGeneration.h"

// A contact-base file as read, before its locating pass.
struct ContactBaseFile {
    std::vector<ContactBaseRecord> records;
    // For a .qvt: the records come in the order the locating pass leaves
    // them, and this is the order it visits them in (empty otherwise).
    std::vector<uint32_t> visitOrder;
    int kind = 0;         // CContactBase::kKind...
    std::string fileName; // as text (Windows-1252), at most 255 characters
};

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
    // A record handed out for writing may change how the map draws it (its
    // box, its level): the look stamp changes at its next reading.
    ContactBaseRecord* GetRecord(int index);
    const ContactBaseRecord* GetRecord(int index) const;
    int GetKind() const { return m_kind; }
    // Changes whenever the records are replaced, freed or located again.
    uint64_t GetGeneration() const { return m_generation; }
    // Changes with the generation, and whenever a record was handed out for
    // writing since it was last read: the map keeps each company's level
    // and box under this stamp instead of reading a million records a paint.
    uint64_t GetLookGeneration() const;
    // Takes records already located (a base built in memory), as a load
    // leaves them; the kind and file name are left as they are.
    void AdoptRecords(std::vector<ContactBaseRecord> records);
    // The loaded file's name (no folder) as text: Windows-1252.
    const std::string& GetFileName() const { return m_fileName; }

    // Before a file is read over the loaded base: its records packed and
    // their memory given back until the load ends, so that the file takes
    // that memory (see RecordsAside). Nothing may read them meanwhile.
    // TakeFile frees them, or puts them back when the pass is cancelled;
    // RestoreAside puts them back, where they were, after a read that gave
    // no base.
    void SetAside();
    void RestoreAside();

    // Reads path as a base this edition opens, by its extension in any case
    // (".qvt", and ".csv" in the first edition), into file; the loaded base
    // is left as it is. False, problem saying why, for a file that gives no
    // company. The CSV import's notes (a line too long...) go to sink (may
    // be null). The read starts with CheckFile's refusals. reading (may be
    // null) counts the records read; once it is stopped the read stops:
    // false, problem empty.
    bool ReadFile(const char* path, ContactBaseFile& file, BaseFileProblem& problem, CMessageSink* sink,
                  CBaseFileReading* reading = nullptr) const;
    // What ReadFile refuses at once, without reading the companies: no
    // path, a type this edition does not open, a .qvt file that cannot be
    // opened or whose header or size is refused. A CSV file is taken (its
    // rows decide). False, problem saying why.
    bool CheckFile(const char* path, BaseFileProblem& problem) const;
    // The records replaced by file's, each located and all sorted by name.
    // "Annuler" during the pass gives false and leaves the base loaded before
    // as it was (records, kind, name, counts). The cache is written when it
    // changed, then holds what its file gives back.
    // window (may be null): the locating window the caller showed for the
    // read, which the pass takes over and closes.
    bool TakeFile(ContactBaseFile file, IAddressLocator& locator, ILocatingUi& ui,
                  ContactPassWindow* window = nullptr);
    // ReadFile, then TakeFile: true when a base is loaded. A file that gives
    // no company leaves the loaded base as it was; problem (when given) says
    // why.
    bool Load(const char* path, IAddressLocator& locator, ILocatingUi& ui, BaseFileProblem* problem = nullptr);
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
    enum class FileType { kQvt, kCsv };
    // CheckFile, and the type of a file taken.
    bool CheckFileType(const char* path, BaseFileProblem& problem, FileType& type) const;
    void Touch()
    {
        m_generation = NextSourceGeneration();
        m_recordsWritten = true;
    }
    QvtVariants AcceptedVariants() const { return m_directoryEdition ? QvtVariants::QozOnly : QvtVariants::All; }

    uint64_t m_generation = NextSourceGeneration();
    mutable std::atomic<bool> m_recordsWritten{true};
    mutable std::atomic<uint64_t> m_looks{0};
    std::vector<ContactBaseRecord> m_records;
    CRecordsAside m_aside;
    CBaseGeocodeCache m_cache;
    bool m_directoryEdition;
    int m_kind = kKindNone;
    std::string m_fileName; // at most 255 characters
    ContactLocatingCounts m_counts;
};
