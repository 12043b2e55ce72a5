#pragma once
// The user's own contacts, read from a folder of vCard files (one card per
// contact, as desktop address books keep them), located on the map through
// the contacts' geocoding cache, with the contacts panel's display choices
// kept in the flag store. The application object owns one for the life of
// the process.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sources/addressbook/ContactFlagStore.h"
#include "sources/addressbook/ContactRecord.h"
#include "sources/geocache/ContactGeocodeCache.h"
#include "sources/geocache/LocatingUi.h"
#include "sources/geocache/SourceGeneration.h"

// The first line of the message when a new contact's card cannot be written.
extern const char* const kContactNotSaved;

class CAddressBook {
public:
    // dataFolder: where "SaveCtc.dat" and "SavePoint.dat" live; cardFolder:
    // the vCard folder.
    CAddressBook(std::filesystem::path dataFolder, std::filesystem::path cardFolder);
    // Writes what changed (SaveChanges).
    ~CAddressBook();
    CAddressBook(const CAddressBook&) = delete;
    CAddressBook& operator=(const CAddressBook&) = delete;

    // The geocoder that locates the cache's misses (no locating without one)
    // and the window side of the locating pass.
    void SetLocator(IAddressLocator* locator) { m_locator = locator; }
    void SetLocatingUi(ILocatingUi* ui) { m_ui = ui ? ui : &NullLocatingUi(); }

    // Merges the flags into the store and writes the flag file when they
    // changed, then the cache's file when it changed. A second call with
    // nothing changed since writes nothing.
    void SaveChanges();

    // (Re)reads and locates every contact; the first load reads the flag
    // file, a later one keeps the flags set since.
    void Load(bool firstLoad);

    int GetCount() const { return static_cast<int>(m_contacts.size()); }
    // Changes whenever the contacts are reloaded or located again.
    uint64_t GetGeneration() const { return m_generation; }
    ContactRecord* GetContact(int index);
    const ContactRecord* GetContact(int index) const;

    void SetShowOutlook(bool show);
    void SetShowOffice(bool show);
    void SetShowHome(bool show);
    void SetContactHomeShown(ContactRecord* contact, bool shown);
    void SetContactOfficeShown(ContactRecord* contact, bool shown);

    // Writes the edited contact back into the card it came from (its other
    // properties kept), then reloads.
    bool UpdateContact(const ContactRecord& contact);
    // Opens the contact's card with the desktop's handler; the book reloads
    // when the program is active again (OnProgramActivated). False when the
    // card could not be opened, with the message that tells the user why
    // and names the file in *failure (Windows-1252).
    bool ShowContact(const ContactRecord& contact, std::string* failure = nullptr);
    // Writes a new card "<uuid>.vcf" into the folder, then reloads. False
    // when the card cannot be written, with the message that tells the user
    // why in *failure (Windows-1252).
    bool CreateContact(const ContactRecord& contact, std::string* failure = nullptr);
    // The program became active again: reloads after a ShowContact.
    void OnProgramActivated();
    // Whether OnProgramActivated will reload (a card was opened elsewhere).
    bool ReloadsWhenActive() const { return m_reloadWhenActive; }

    const std::filesystem::path& GetCardFolder() const { return m_cardFolder; }
    // The card file a contact came from, empty when unknown.
    std::filesystem::path SourceOf(const ContactRecord& contact) const;
    bool FlagsChanged() const { return m_flagsChanged; }
    CContactFlagStore& FlagStore() { return m_flags; }
    CContactGeocodeCache& Cache() { return m_cache; }
    // What the last locating pass counted, per precision level.
    const int (&LastCounts() const)[kPrecisionLevelCount] { return m_counts; }

    // Display options (1 at creation). The first three are kept in the flag
    // file; the markers switch is the contacts panel's master switch.
    uint8_t showOutlook = 1;
    uint8_t showOffice = 1;
    uint8_t showHome = 1;
    uint8_t showMarkers = 1;

private:
    struct CardSource {
        std::filesystem::path path;
        int cardIndex = 0;
        bool hasUid = false;
    };

    bool ReadCards();
    // Tells the user of the card files that could not be read, each once.
    void ReportSkippedCards(const std::vector<std::string>& skipped);
    void LocateContacts();
    void LocateBlock(ContactAddress& block);
    // A shown flag changed: written through to the store, marked for saving.
    void SetBlockShown(ContactRecord* contact, ContactAddress ContactRecord::*block, bool shown);
    const uint8_t* InternEntryId(const std::string& entryId);
    const CardSource* FindSource(const ContactRecord& contact) const;

    std::filesystem::path m_cardFolder;
    std::vector<ContactRecord> m_contacts;
    uint64_t m_generation = NextSourceGeneration();
    std::map<std::string, CardSource> m_sources; // by entry id
    // Entry ids the records point to; never shrinks, so a record copied
    // before a reload still points to live bytes.
    std::set<std::string> m_entryIds;
    bool m_flagsChanged = false;
    bool m_loaded = false; // the flag file has been read
    bool m_reloadWhenActive = false;
    CContactFlagStore m_flags;
    CContactGeocodeCache m_cache;
    IAddressLocator* m_locator = nullptr;
    ILocatingUi* m_ui = &NullLocatingUi();
    int m_counts[kPrecisionLevelCount] = {};
    std::set<std::string> m_reportedSkips; // card files already said to be unreadable
};
