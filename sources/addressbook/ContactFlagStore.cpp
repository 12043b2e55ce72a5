/*
 * Reads and writes the flag file: a 24-byte header, then fixed 104-byte records. The records are
 * kept sorted in memory so that a contact's flags are found by binary search on its id. LoadBytes
 * fills the store. ApplyTo then pushes the options and flags into the book's contacts, and
 * MergeFrom pulls them back before SaveBytes or Save. Both directions append the contacts the
 * store lacks, first showing their located blocks, and then sort again.
 */
#include "sources/addressbook/ContactFlagStore.h"

#include <algorithm>
#include <cstring>

#include "mapengine/foundation/LittleEndian.h"
#include "platform/settings/FileBytes.h"
#include "platform/settings/FileSettingsStore.h"
#include "sources/addressbook/AddressBook.h"

namespace {

constexpr char kMagic[4] = {'S', 'T', 'C', '\0'};
// The header holds the magic, the three options, the stored record size and the record count, each
// four bytes, at offsets 0, 4, 8, 12, 16 and 20.
constexpr std::size_t kHeaderSize = 24;

// Little-endian whatever the host, matching how AppendInt32 writes.
int32_t ReadInt32(const char* p)
{
    return static_cast<int32_t>(LoadLE32(reinterpret_cast<const uint8_t*>(p)));
}

void AppendInt32(std::string& out, int32_t value)
{
    uint8_t bytes[4];
    StoreLE32(bytes, static_cast<uint32_t>(value));
    out.append(reinterpret_cast<const char*>(bytes), 4);
}

// A located block (town level or better) is shown the first time it is seen.
void ShowLocatedBlocks(ContactRecord& contact)
{
    if (contact.office.level > 3)
        contact.office.shown = 1;
    if (contact.home.level > 3)
        contact.home.shown = 1;
}

bool KeyBefore(const ContactFlagRecord& a, const ContactFlagRecord& b)
{
    return CompareContactFlags(a, b) < 0;
}

} // namespace

// Clears the padding and reserved bytes as well, so SaveBytes, which writes records as raw memory,
// writes zeros there.
ContactFlagRecord::ContactFlagRecord()
{
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    recordSize = CContactFlagStore::kRecordSize;
}

// sortKey orders first, then the id words compared as unsigned numbers; Sort and Find both rely on
// this order.
int CompareContactFlags(const ContactFlagRecord& a, const ContactFlagRecord& b)
{
    if (a.sortKey != b.sortKey)
        return a.sortKey < b.sortKey ? -1 : 1;
    for (int i = 0; i < kContactIdWords; ++i)
        if (a.id[i] != b.id[i])
            return a.id[i] < b.id[i] ? -1 : 1;
    return 0;
}

CContactFlagStore::CContactFlagStore(std::filesystem::path folder) : m_folder(std::move(folder)) {}

void CContactFlagStore::Free()
{
    m_records.clear();
}

bool CContactFlagStore::Load()
{
    std::string bytes;
    if (m_folder.empty() || !tvsettings::ReadRegularFile(FilePath(), bytes))
        return false;
    LoadBytes(bytes);
    return true;
}

void CContactFlagStore::LoadBytes(std::string_view bytes)
{
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return; // not our file: the store keeps what it holds
    // Once the magic matches, the old records are dropped and the options reset to 1 before any
    // size check, so a short header still leaves all three options on.
    Free();
    showOutlook = showOffice = showHome = 1;
    if (bytes.size() < kHeaderSize)
        return;
    const char* p = bytes.data();
    const int32_t size = ReadInt32(p + 16);
    // A negative stored count reads as zero.
    const int32_t count = std::max(ReadInt32(p + 20), int32_t{0});
    // Example: with size 104 and count 3, 312 bytes must follow the header; 300 bytes give 300/104
    // = 2 whole records, so the file is refused. Dividing rather than multiplying keeps a huge
    // count from overflowing.
    const std::size_t left = bytes.size() - kHeaderSize;
    // Size and count are checked against the bytes that are there: a damaged
    // header reads as an empty file rather than as a huge allocation.
    if (size <= 0 || size > kMaxStoredRecordSize ||
        static_cast<std::size_t>(count) > left / static_cast<std::size_t>(size))
        return;
    showOutlook = ReadInt32(p + 4) != 0;
    showOffice = ReadInt32(p + 8) != 0;
    showHome = ReadInt32(p + 12) != 0;
    m_records.resize(static_cast<std::size_t>(count));
    // A stored record larger than ours keeps only its first 104 bytes; a smaller one fills the
    // start and leaves the rest zero, since resize builds zeroed records.
    const std::size_t taken = std::min<std::size_t>(static_cast<std::size_t>(size), sizeof(ContactFlagRecord));
    for (int32_t i = 0; i < count; ++i) {
        ContactFlagRecord& record = m_records[static_cast<std::size_t>(i)];
        std::memcpy(static_cast<void*>(&record), p + kHeaderSize + static_cast<std::size_t>(i) * size, taken);
        record.recordSize = kRecordSize;
    }
    // The file's order is not relied on; sorting restores what Find's binary search needs.
    Sort();
}

std::string CContactFlagStore::SaveBytes() const
{
    std::string out(kMagic, sizeof kMagic);
    AppendInt32(out, showOutlook);
    AppendInt32(out, showOffice);
    AppendInt32(out, showHome);
    AppendInt32(out, kRecordSize);
    AppendInt32(out, GetCount());
    // Records are written as raw memory; the static_assert keeps their size equal to the
    // kRecordSize written in the header.
    out.append(reinterpret_cast<const char*>(m_records.data()), m_records.size() * sizeof(ContactFlagRecord));
    return out;
}

bool CContactFlagStore::Save()
{
    return !m_folder.empty() && tvsettings::WriteFileAtomically(FilePath(), SaveBytes());
}

// Only the id and the two shown flags are copied; sortKey and the reserved bytes of out stay as
// they were.
void CContactFlagStore::FromContact(const ContactRecord& contact, ContactFlagRecord& out)
{
    std::memcpy(out.id, contact.id, sizeof out.id);
    out.homeShown = contact.home.shown;
    out.officeShown = contact.office.shown;
}

void CContactFlagStore::ToContact(const ContactFlagRecord& record, ContactRecord& out)
{
    out.home.shown = record.homeShown;
    out.office.shown = record.officeShown;
}

const ContactFlagRecord* CContactFlagStore::Find(const ContactRecord& contact) const
{
    // The key is zeroed by its constructor, so its sortKey is 0.
    ContactFlagRecord key;
    std::memcpy(key.id, contact.id, sizeof key.id);
    const auto it = std::lower_bound(m_records.begin(), m_records.end(), key, KeyBefore);
    return it != m_records.end() && CompareContactFlags(*it, key) == 0 ? &*it : nullptr;
}

bool CContactFlagStore::Lookup(ContactRecord& contact) const
{
    const ContactFlagRecord* hit = Find(contact);
    if (hit)
        ToContact(*hit, contact);
    return hit != nullptr;
}

bool CContactFlagStore::Store(ContactRecord& contact)
{
    // Find is const. The hit changes only in its flags, not in the fields CompareContactFlags
    // reads, so the vector stays sorted without a new Sort.
    auto* hit = const_cast<ContactFlagRecord*>(Find(contact));
    if (hit)
        FromContact(contact, *hit);
    return hit != nullptr;
}

void CContactFlagStore::Sort()
{
    std::stable_sort(m_records.begin(), m_records.end(), KeyBefore);
}

const ContactFlagRecord* CContactFlagStore::GetRecord(int index) const
{
    return index >= 0 && index < GetCount() ? &m_records[static_cast<std::size_t>(index)] : nullptr;
}

void CContactFlagStore::AppendNew(const std::vector<ContactRecord*>& contacts)
{
    if (contacts.empty())
        return;
    m_records.reserve(m_records.size() + contacts.size());
    for (ContactRecord* contact : contacts) {
        // The contact itself is changed first, so the book shows the located blocks too and the
        // record takes those flags.
        ShowLocatedBlocks(*contact);
        ContactFlagRecord record;
        FromContact(*contact, record);
        m_records.push_back(record);
    }
    // Sort is stable: when the book holds two contacts with one id, both are appended and Find
    // returns the first.
    Sort();
}

bool CContactFlagStore::ExchangeWith(CAddressBook& book, bool intoBook)
{
    std::vector<ContactRecord*> unknown;
    for (int i = 0; i < book.GetCount(); ++i) {
        ContactRecord* contact = book.GetContact(i);
        // A missing contact stops the exchange with false; the earlier contacts have already been
        // exchanged, and nothing is appended.
        if (!contact)
            return false;
        // Lookup when applying, Store when merging; a miss either way marks the contact as new.
        if (!(intoBook ? Lookup(*contact) : Store(*contact)))
            unknown.push_back(contact);
    }
    AppendNew(unknown);
    return true;
}

bool CContactFlagStore::ApplyTo(CAddressBook& book)
{
    // The options become 0 or 1, whatever nonzero value was stored.
    book.showOutlook = showOutlook != 0;
    book.showOffice = showOffice != 0;
    book.showHome = showHome != 0;
    return ExchangeWith(book, true);
}

bool CContactFlagStore::MergeFrom(CAddressBook& book)
{
    showOutlook = book.showOutlook != 0;
    showOffice = book.showOffice != 0;
    showHome = book.showHome != 0;
    return ExchangeWith(book, false);
}
