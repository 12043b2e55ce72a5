#pragma once
// The ticks of the contacts panel kept by contact id: per contact whether its
// office and home addresses are shown, and three display options for the
// whole address book. Kept across reloads in memory and across restarts in
// the flag file "SaveCtc.dat" of the per-user data folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "sources/addressbook/ContactRecord.h"

class CAddressBook;

// One stored flag set; also the record of the file, so its layout is fixed.
struct ContactFlagRecord {
    int32_t recordSize;
    uint32_t id[kContactIdWords];
    uint8_t reserved1[8];
    uint8_t homeShown;
    uint8_t officeShown;
    uint8_t sortKey; // written 0; a record with another key is never matched
    uint8_t reserved2[49];

    // A new record: all zero but its size.
    ContactFlagRecord();
};
static_assert(sizeof(ContactFlagRecord) == 104, "ContactFlagRecord is the file's 104-byte record");

int CompareContactFlags(const ContactFlagRecord& a, const ContactFlagRecord& b);

class CContactFlagStore {
public:
    static constexpr int32_t kRecordSize = 104;
    // Larger stored records are refused as damage.
    static constexpr int32_t kMaxStoredRecordSize = 64 * 1024;
    static constexpr const char* kFileName = "SaveCtc.dat";

    // An empty store, the three options 1, its file in folder.
    explicit CContactFlagStore(std::filesystem::path folder = {});

    void Free();
    // Reads the file. False only when it cannot be read; another magic
    // leaves the store as it is; a damaged file leaves it empty.
    bool Load();
    // The same from the file's bytes.
    void LoadBytes(std::string_view bytes);
    // Writes the file through a temporary file renamed into place. False
    // when it cannot be written.
    bool Save();
    std::string SaveBytes() const;

    static void FromContact(const ContactRecord& contact, ContactFlagRecord& out);
    static void ToContact(const ContactFlagRecord& record, ContactRecord& out);
    // Binary search of the contact's id: on a hit, the stored flags go into
    // the contact (Lookup) or the contact's flags into the store (Store).
    bool Lookup(ContactRecord& contact) const;
    bool Store(ContactRecord& contact);
    // The stored options and flags into the book's contacts; contacts not
    // yet stored are added with their located addresses shown.
    bool ApplyTo(CAddressBook& book);
    // The book's options and flags into the store, new contacts added.
    bool MergeFrom(CAddressBook& book);
    void Sort();

    int GetCount() const { return static_cast<int>(m_records.size()); }
    const ContactFlagRecord* GetRecord(int index) const;
    std::filesystem::path FilePath() const { return m_folder / kFileName; }

    int32_t showOutlook = 1;
    int32_t showOffice = 1;
    int32_t showHome = 1;

private:
    const ContactFlagRecord* Find(const ContactRecord& contact) const;
    void AppendNew(const std::vector<ContactRecord*>& contacts);
    // Flags into the book's contacts (Lookup) or from them (Store); the
    // contacts not stored yet are added.
    bool ExchangeWith(CAddressBook& book, bool intoBook);

    std::filesystem::path m_folder;
    std::vector<ContactFlagRecord> m_records; // sorted by CompareContactFlags
};
