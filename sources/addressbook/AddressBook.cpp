/*
 * Keeps the address book's contacts, read from a folder of vCard files. Load reads the stored show
 * flags, the geocoding cache and every .vcf file, geocodes each contact's home and office
 * addresses, then reapplies the flags. Each contact keeps an interned entry id (the card's UID, or
 * its file name and position) that maps through m_sources back to its file; UpdateContact and
 * ShowContact use it to find the card again. Edits rewrite the file atomically and reload the
 * whole book. Flags and cache are written by SaveChanges, which the destructor also runs.
 */
#include "sources/addressbook/AddressBook.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>

#include "mapengine/foundation/FileList.h"
#include "platform/launch/RunProgram.h"
#include "platform/settings/FileBytes.h"
#include "platform/settings/FileSettingsStore.h"
#include "platform/settings/FileMessages.h"
#include "platform/settings/FolderPaths.h"
#include "sources/addressbook/VCardContact.h"
#include "sources/geocache/LocatingProgress.h"
#include "sources/mail/MailGateway.h"

namespace fs = std::filesystem;

const char* const kContactNotSaved = "Le contact n'a pas pu \xEAtre enregistr\xE9.";

namespace {

// As the help says when no program of the desktop shows it.
std::string NoCardViewerText(const std::string& shownPath)
{
    return "La fiche du contact n'a pas pu \xEAtre affich\xE9" "e : aucun programme du bureau n'ouvre les fiches "
           "de contact (.vcf) (xdg-open a \xE9" "chou\xE9).\n\nInstallez un carnet d'adresses (par exemple "
           "Evolution), ou ouvrez vous-m\xEAme le fichier :\n" + shownPath;
}

// The record key's word: the entry id hashed (FNV-1a), so that ids which
// share their first bytes ("urn:uuid:") still differ.
uint32_t RecordKeyWord(const std::string& entryId)
{
    // These are the 32-bit FNV-1a offset basis and prime; each byte is taken as unsigned, so bytes
    // above 127 hash alike whether char is signed or not.
    uint32_t hash = 2166136261u;
    for (char c : entryId) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

// A card file's text as UTF-8; files too large for a card are not read.
// False with why, naming the file, in *why (Windows-1252).
bool ReadCardFile(const fs::path& path, std::string& text, std::string* why)
{
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    // If the size cannot be read, the check is skipped and the read itself decides; the limit
    // appears in the message in whole mebibytes, rounded down.
    if (!ec && size > kMaxVCardFileSize) {
        *why = FileReadFailedText(path.string(), "il d\xE9passe " + std::to_string(kMaxVCardFileSize >> 20) +
                                                     " Mo, la plus grande taille d'un fichier de contacts");
        return false;
    }
    if (!tvsettings::ReadRegularFile(path, text)) {
        *why = FileReadFailedText(path.string(), errno);
        return false;
    }
    text = VCardFileText(std::move(text));
    return true;
}

std::string NewUuid()
{
    std::random_device device;
    // Four random 32-bit words give the 128 bits of the id.
    uint32_t w[4];
    for (uint32_t& word : w)
        word = device();
    // The top nibble of the third group is forced to 4.
    w[1] = (w[1] & 0xFFFF0FFFu) | 0x00004000u; // version 4
    // The top two bits of the fourth group are forced to 10.
    w[2] = (w[2] & 0x3FFFFFFFu) | 0x80000000u; // RFC 4122 variant
    char text[40];
    // The 36-character 8-4-4-4-12 form fits the 40-byte buffer with its terminator.
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%04x%08x", w[0], w[1] >> 16, w[1] & 0xFFFF, w[2] >> 16,
                  w[2] & 0xFFFF, w[3]);
    return text;
}

int LevelIndex(int level)
{
    // An out-of-range level counts as level 0, so it always indexes m_counts within bounds.
    return level >= 0 && level < kPrecisionLevelCount ? level : 0;
}

} // namespace

CAddressBook::CAddressBook(fs::path dataFolder, fs::path cardFolder)
    : m_cardFolder(std::move(cardFolder)), m_flags(dataFolder), m_cache(dataFolder)
{
}

CAddressBook::~CAddressBook()
{
    SaveChanges();
    m_contacts.clear();
}

void CAddressBook::SaveChanges()
{
    // The book's current choices are merged into the flags before anything is saved.
    m_flags.MergeFrom(*this);
    // A book never loaded never read the file: saving would replace it.
    if (m_flagsChanged && m_loaded && m_flags.Save())
        m_flagsChanged = false;
    // The cache is saved whenever it is dirty, loaded or not.
    if (m_cache.IsDirty())
        m_cache.Save();
}

ContactRecord* CAddressBook::GetContact(int index)
{
    return index >= 0 && index < GetCount() ? &m_contacts[static_cast<std::size_t>(index)] : nullptr;
}

const ContactRecord* CAddressBook::GetContact(int index) const
{
    // The non-const version only looks up the record, so sharing it changes nothing.
    return const_cast<CAddressBook*>(this)->GetContact(index);
}

void CAddressBook::Load(bool firstLoad)
{
    // The flag file is read only on a first load; a reload merges the contacts' current choices
    // instead, so they survive the clearing of m_contacts below.
    if (firstLoad || !m_loaded) {
        m_flagsChanged = false;
        m_flags.Load();
        m_loaded = true;
    } else {
        m_flags.MergeFrom(*this);
    }
    m_contacts.clear();
    // The stamp is raised as soon as the list is emptied, so an early return still publishes the
    // empty book; it is raised again once the cards are read and located.
    m_generation = NextSourceGeneration();
    m_sources.clear();
    m_cache.Load();
    // Through the gateway's choice of source, as the mail client decides;
    // only the card folder exists here.
    CMailGateway gateway;
    // Choosing Outlook, or a missing card folder, leaves the book empty and unlocated.
    if (gateway.UsesOutlook() || !ReadCards())
        return;
    LocateContacts();
    m_generation = NextSourceGeneration();
    const int stored = m_flags.GetCount();
    m_flags.ApplyTo(*this);
    // If applying the flags changed how many are stored, the flags are marked to be saved.
    if (m_flags.GetCount() != stored)
        m_flagsChanged = true;
}

const uint8_t* CAddressBook::InternEntryId(const std::string& entryId)
{
    // The returned bytes belong to the stored element and stay valid while it remains; nothing
    // here ever erases from m_entryIds, and an id seen before returns the existing element.
    return reinterpret_cast<const uint8_t*>(m_entryIds.insert(entryId).first->data());
}

bool CAddressBook::ReadCards()
{
    std::error_code ec;
    if (m_cardFolder.empty() || !fs::is_directory(m_cardFolder, ec))
        return false;
    CFileList files;
    files.ListFiles(m_cardFolder.string().c_str(), "vcf");
    std::vector<std::string> paths;
    for (int i = 0; i < files.GetCount(); ++i)
        paths.emplace_back(files.GetAt(i));
    // Paths are sorted so that, when one UID appears in two files, the same file wins on every
    // load.
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> skipped;
    for (const std::string& path : paths) {
        std::string text, why;
        if (!ReadCardFile(path, text, &why)) {
            // Each unreadable path is reported only once over the book's life; later loads skip it
            // quietly.
            if (m_reportedSkips.insert(path).second)
                skipped.push_back(why);
            continue;
        }
        const std::vector<VCard> cards = ParseVCards(text);
        for (std::size_t i = 0; i < cards.size(); ++i) {
            ContactRecord contact;
            VCardToContact(cards[i], contact);
            const std::string uid = VCardUid(cards[i]);
            // A card without UID is known by its file and place in it.
            const std::string entryId =
                !uid.empty() ? uid : fs::path(path).filename().string() + "#" + std::to_string(i);
            if (m_sources.count(entryId))
                continue; // the same card twice: the first one counts
            m_sources[entryId] = {path, static_cast<int>(i), !uid.empty()};
            contact.entryId = InternEntryId(entryId);
            contact.entryIdSize = static_cast<uint32_t>(entryId.size());
            // The record's key is formed from the hash of the id and the id's length.
            FormAddressBookContactId(contact, RecordKeyWord(entryId), contact.entryIdSize);
            m_contacts.push_back(contact);
        }
    }
    ReportSkippedCards(skipped);
    return true;
}

void CAddressBook::ReportSkippedCards(const std::vector<std::string>& skipped)
{
    CMessageSink* sink = m_ui->Messages();
    if (skipped.empty() || !sink)
        return;
    std::string text;
    for (const std::string& why : skipped)
        text += why + "\n";
    // The reasons are listed one per line, followed by a closing sentence in singular or plural
    // form.
    sink->ShowMessage(text + (skipped.size() == 1 ? "Les contacts de ce fichier ne sont pas repris."
                                                  : "Les contacts de ces fichiers ne sont pas repris."));
}

void CAddressBook::LocateBlock(ContactAddress& block)
{
    // Geocoding starts from the block's current position; the place's status and the precision
    // level come back filled in.
    GeocodedPlace place{block.x, block.y, 0, 0};
    int level = 0;
    m_cache.Locate(block.street, block.postCode, block.town, block.country, place, level, *m_locator);
    block.level = LevelIndex(level);
    block.x = place.x;
    block.y = place.y;
    block.status = place.status;
    // Each located block adds one to its level's count.
    ++m_counts[block.level];
}

void CAddressBook::LocateContacts()
{
    // The counts are reset even when nothing is located, so old totals never remain.
    std::fill(std::begin(m_counts), std::end(m_counts), 0);
    if (m_contacts.empty() || !m_locator)
        return;
    {
        // The lock and the progress end with this scope, before the cache is saved.
        CLocatingPassLock lock(*m_ui, LocatingMode::AddressBook);
        const int count = GetCount();
        CLocatingProgress progress(*m_ui, count);
        // Neither "Annuler" nor "Abréger" is offered: the pass always runs
        // to its last contact.
        for (int i = 0; i < count; ++i) {
            ContactRecord& contact = m_contacts[static_cast<std::size_t>(i)];
            // A block counts as an address only when it has a town or a post code; a street alone
            // is not enough.
            const bool home = contact.home.town[0] || contact.home.postCode[0];
            const bool office = contact.office.town[0] || contact.office.postCode[0];
            if (home)
                LocateBlock(contact.home);
            if (office)
                LocateBlock(contact.office);
            // A contact with neither address counts once at level 0; a contact with both adds two
            // counts.
            if (!home && !office)
                ++m_counts[0];
            progress.Counted(i, m_counts);
        }
        progress.Finish(m_counts);
    }
    m_cache.Save();
}

void CAddressBook::SetShowOutlook(bool show)
{
    showOutlook = show;
    // Each setter mirrors the choice into the flags, which the next SaveChanges writes.
    m_flags.showOutlook = show;
    m_flagsChanged = true;
}

void CAddressBook::SetShowOffice(bool show)
{
    showOffice = show;
    m_flags.showOffice = show;
    m_flagsChanged = true;
}

void CAddressBook::SetShowHome(bool show)
{
    showHome = show;
    m_flags.showHome = show;
    m_flagsChanged = true;
}

// The member pointer lets one routine serve both home and office; a null contact is ignored.
void CAddressBook::SetBlockShown(ContactRecord* contact, ContactAddress ContactRecord::*block, bool shown)
{
    if (!contact)
        return;
    (contact->*block).shown = shown;
    m_flags.Store(*contact);
    m_flagsChanged = true;
}

void CAddressBook::SetContactHomeShown(ContactRecord* contact, bool shown)
{
    SetBlockShown(contact, &ContactRecord::home, shown);
}

void CAddressBook::SetContactOfficeShown(ContactRecord* contact, bool shown)
{
    SetBlockShown(contact, &ContactRecord::office, shown);
}

const CAddressBook::CardSource* CAddressBook::FindSource(const ContactRecord& contact) const
{
    if (!contact.entryId || !contact.entryIdSize)
        return nullptr;
    // The interned bytes are copied into a string to match the keys of m_sources.
    const std::string entryId(reinterpret_cast<const char*>(contact.entryId), contact.entryIdSize);
    const auto it = m_sources.find(entryId);
    return it == m_sources.end() ? nullptr : &it->second;
}

fs::path CAddressBook::SourceOf(const ContactRecord& contact) const
{
    const CardSource* source = FindSource(contact);
    return source ? source->path : fs::path();
}

bool CAddressBook::UpdateContact(const ContactRecord& contact)
{
    const CardSource* source = FindSource(contact);
    if (!source)
        return false;
    const std::string entryId(reinterpret_cast<const char*>(contact.entryId), contact.entryIdSize);
    const fs::path path = source->path;
    // The file is read again: another program may have changed it since.
    std::string text, why;
    if (!ReadCardFile(path, text, &why))
        return false;
    std::vector<VCard> cards = ParseVCards(text);
    VCard* card = nullptr;
    for (std::size_t i = 0; i < cards.size() && !card; ++i)
        if (source->hasUid ? VCardUid(cards[i]) == entryId : static_cast<int>(i) == source->cardIndex)
            card = &cards[i];
    if (!card)
        return false;
    ContactToVCard(contact, *card);
    // Every card of the file is written back, so the other cards in it are kept as they were
    // parsed.
    if (!tvsettings::WriteFileAtomically(path, WriteVCards(cards)))
        return false;
    // The whole book is reloaded so the edit is read back from the file.
    Load(false);
    return true;
}

bool CAddressBook::CreateContact(const ContactRecord& contact, std::string* failure)
{
    std::error_code ec;
    const std::string uid = NewUuid();
    const fs::path path = m_cardFolder / (uid + ".vcf");
    tvsettings::WriteFailure written;
    // The file is named after a fresh UUID, and an existing file of that name is never
    // overwritten.
    if (m_cardFolder.empty() || fs::exists(path, ec)
        || !tvsettings::WriteFileAtomically(path, WriteVCards({NewVCard(contact, "urn:uuid:" + uid)}),
                                            tvsettings::FileAccess::Private, &written)) {
        if (failure) {
            *failure = kContactNotSaved;
            // Write details are added only when the write itself was attempted and failed; an
            // empty card folder gets the short text alone.
            if (written.stage != tvsettings::WriteFailure::Ok)
                *failure += "\n" + FileWriteFailedText(path.string(), written);
        }
        return false;
    }
    Load(false);
    return true;
}

bool CAddressBook::ShowContact(const ContactRecord& contact, std::string* failure)
{
    const CardSource* source = FindSource(contact);
    if (!source)
        return false;
    const std::string path = fs::absolute(source->path).string();
    // The path is converted to Windows-1252 for display in the messages.
    const std::string shown = tvc::Utf8ToCp1252(path);
    std::string why;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        why = "La fiche du contact " + shown + " est introuvable.";
    } else if (const int status = tvplatform::RunProgram({"xdg-open", path}); status < 0) {
        why = "La fiche du contact " + shown + " n'a pas pu \xEAtre ouverte.";
    } else if (status != 0) {
        // xdg-open says nothing when no program of the desktop opens the
        // file: it only ends with a status other than 0.
        why = NoCardViewerText(shown);
    }
    if (!why.empty()) {
        if (failure)
            *failure = why;
        return false;
    }
    // Once the viewer has opened the card, the book is reloaded when the program becomes active
    // again, so edits made outside are read back.
    m_reloadWhenActive = true;
    return true;
}

void CAddressBook::OnProgramActivated()
{
    if (!m_reloadWhenActive)
        return;
    // The flag is cleared first, so each showing causes at most one reload.
    m_reloadWhenActive = false;
    Load(false);
}
