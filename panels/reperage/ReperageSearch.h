#pragma once
// The Repérage search without its page: the criteria the page holds, the
// three sources and the geocoder, and the result set it fills. The criteria
// page's "Calculer" handler fills a ReperageCriteria and calls Calculate,
// then shows the set.
//
// Each source's located records sit in a grid index rebuilt whenever the
// source's generation stamp changes (load, reload, relocation), and the
// folder's actions in an index by client code; the indexed search keeps
// exactly the entries of a full scan, in the same order.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "panels/reperage/LocatedPointIndex.h"
#include "panels/reperage/ReperageResultSet.h"

class CSalesFolder;
class CContactBase;
class CAddressBook;
class CGeocoder;
class CWorkProgress;
struct ActionRecord;
struct ContactAddress;
struct SalesCode;

// A calendar day; the time of day plays no part.
struct ReperageDate {
    int day = 1;
    int month = 1;
    int year = 2000;
};

struct ReperageCriteria {
    int32_t source = kReperageClients;
    bool centreDefined = false;
    bool pointCentre = false;
    float centreX = 0;
    float centreY = 0;
    SalesClientRecord* centreClient = nullptr;
    std::string radiusText = "1.500"; // kilometres
    // Source 0: 0 office, 1 home, 2 both. Source 2: 0 "Tous", then the
    // folder's classifications in table order.
    int typeIndex = 0;
    // 0 "Aucune", 1 "Toutes", 2 and above the folder's action types.
    int taskTypeIndex = 0;
    ReperageDate periodStart;
    ReperageDate periodEnd;
    // The centre client's tasks of the chosen type in the period (FillTaskList).
    std::vector<const ActionRecord*> taskList;
};

// Promotion rule: a position whose town was found counts at least as a town.
inline int32_t PromotedLevel(int32_t level, int status)
{
    return status == 0 && level < 4 ? 4 : level;
}

// Seconds since 1970 of a local time of that day.
int64_t LocalTime(const ReperageDate& d, int hour, int minute, int second);

// The number at the start of the "Rayon (km)" text, in metres; 0 for text
// that does not start with a number. A comma or a point separates decimals.
float ParseRadiusMetres(const char* text);

// Seconds since 1970 of 00:00:00 and of 23:59:59 of a local day.
int64_t StartOfDay(const ReperageDate& d);
int64_t LastSecondOfDay(const ReperageDate& d);

// The criteria page's client-list row for a typed name: the first client
// whose name equals key over n folded characters, else the one before the
// first that sorts after it (row 0 at the start), else the last row; -1
// when the folder has no client.
int FindClientRow(const CSalesFolder& folder, const char* key, int n);

class CReperageSearch {
public:
    // kBadRadius: the radius reads as no distance; nothing was searched
    // (said by the criteria page, which checks the radius first).
    // kCancelled: "Annuler" stopped the search; Results() are as before.
    enum Outcome { kNoCentre, kStopped, kDone, kBadRadius, kCancelled };

    // Setting a source clears the results that point into the one it
    // replaces.
    void SetSalesFolder(CSalesFolder* folder);
    void SetContactBase(CContactBase* base);
    void SetAddressBook(CAddressBook* book);
    CAddressBook* AddressBook() const { return m_book; }
    void SetGeocoder(CGeocoder* geocoder);
    // Off: every record is measured and every action read (the reference
    // of the indexed search).
    void SetUseIndex(bool on) { m_useIndex = on; }

    // The set, first cleared when the records it points into were
    // replaced, reloaded or relocated since the search.
    ReperageResultSet& Results();
    // Clears the set when its source changed; true when it did.
    bool DropStaleResults();

    // The search, then the promoted levels written back: Search and
    // WritePromotions on the calling thread.
    Outcome Calculate(const ReperageCriteria& criteria);
    // The search alone: fills a set of its own from the sources, which it
    // reads without writing, and tells progress how far it has come; a
    // progress stopped (its "Annuler") ends it at its next step (kCancelled).
    // It may run on a thread of its own while the window answers and shows
    // Results(), as long as no source changes meanwhile.
    Outcome Search(const ReperageCriteria& criteria, CWorkProgress* progress = nullptr);
    // What the last Search found, until it is published or let go.
    const ReperageResultSet& Found() const { return m_found; }
    // What the last Search found becomes Results().
    void Publish() { m_set.TakeFrom(m_found); }
    // The precision levels that the searches so far raised (a located town
    // counts as a town, see PromotedLevel), written back into the records:
    // later displays show them. On the thread that owns the records.
    void WritePromotions();
    // What the last Search found let go (a search stopped by "Annuler"):
    // Results() stay as they were.
    void DiscardResults() { m_found.EmptyKeepingRoom(); }
    // The memory kept from one search to the next given back (a source
    // replaced: its next search may find far fewer).
    void ReleaseRoom();

    // Position, precision level and geocoding status of a client of the
    // open folder, with the town's position when the client has none.
    bool GetClientPosition(const SalesClientRecord* client, float& x, float& y, int32_t& level, int& status);
    bool HasCommonTask(const SalesClientRecord* client, const ReperageCriteria& criteria);
    // A sales client made the centre: defined with the client's position
    // when it is located above the country, else undefined (at (0, 0) when
    // the level is known but too coarse).
    void CentreOnClient(SalesClientRecord* client, ReperageCriteria& criteria);
    // The centre client's actions of the chosen task type within the period.
    std::vector<const ActionRecord*> FillTaskList(const ReperageCriteria& criteria);
    static int CompareResultsByDistance(const ReperageResult& a, const ReperageResult& b);

    // Period bounds of the last task test: start of the first day, 23:59:59 of the last.
    int64_t PeriodStart() const { return m_periodStart; }
    int64_t PeriodEnd() const { return m_periodEnd; }

private:
    struct ClientPlace {
        bool ok = false;
        int32_t level = 0;
        uint8_t status = 0;
    };

    // A source's search; false when there was nothing to search (kStopped).
    bool SearchClients(const ReperageCriteria& c, float radius, std::vector<ReperageResult>& out);
    bool SearchContacts(const ReperageCriteria& c, float radius, std::vector<ReperageResult>& out);
    bool SearchCompanies(const ReperageCriteria& c, float radius, std::vector<ReperageResult>& out);
    // m_collected sorted by distance into m_found.
    void FinishEntries();
    // A step of the search done (steps rows): false once its progress was
    // stopped.
    bool Step(uint64_t steps = 1);
    // The rows left to go through.
    void ExpectRows(std::size_t rows);

    bool ComputeClientPosition(const SalesClientRecord* client, float& x, float& y, int32_t& level, int& status);
    // Each index rebuilt when its source's stamp changed; false when the
    // progress was stopped first (the index is left to build).
    bool RefreshClientIndex();
    void RefreshActionIndex();
    bool RefreshCompanyIndex();
    void RefreshContactIndexes();
    void SetPeriod(const ReperageCriteria& c);
    bool CategoryCode(const ReperageCriteria& c, SalesCode& code) const;
    // Rows of the records to measure: the grid's candidates, or every row.
    void Rows(const CLocatedPointIndex& index, int count, float cx, float cy, float radius,
              std::vector<int32_t>& rows) const;

    ReperageResultSet m_set;
    CSalesFolder* m_folder = nullptr;
    CContactBase* m_base = nullptr;
    CAddressBook* m_book = nullptr;
    CGeocoder* m_geocoder = nullptr;
    bool m_useIndex = true;
    CWorkProgress* m_progress = nullptr; // of the search under way, if any
    ReperageResultSet m_found;           // filled by Search, then published
    // Kept with their room from one search to the next, as the found set's
    // entries are (Publish hands it the room of the set shown before): a
    // search of a million entries otherwise faulted in 100 MB of new pages.
    std::vector<ReperageResult> m_collected;        // in record order
    std::vector<std::pair<float, int32_t>> m_order; // distance, place in m_collected
    int64_t m_periodStart = 0;
    int64_t m_periodEnd = 0;
    ReperageDate m_periodDays[2];
    bool m_periodValid = false;

    // Sales clients: resolved places and the grid, for one folder generation.
    uint64_t m_clientGeneration = 0;
    const CGeocoder* m_clientGeocoder = nullptr;
    std::vector<ClientPlace> m_clientPlaces;
    std::vector<float> m_clientX, m_clientY;
    CLocatedPointIndex m_clientIndex;
    // Action rows ordered by client code, then table order.
    uint64_t m_actionGeneration = 0;
    std::vector<int32_t> m_actionsByClient;
    // Companies: promoted once per base generation, then indexed; the rows
    // whose level the index raised, until written back.
    uint64_t m_companyGeneration = 0;
    CLocatedPointIndex m_companyIndex;
    std::vector<int32_t> m_companyPromotions;
    const CContactBase* m_promotedBase = nullptr;
    // Address-book blocks raised by the searches, until written back.
    std::vector<ContactAddress*> m_blockPromotions;
    const CAddressBook* m_promotedBook = nullptr;
    uint64_t m_promotedBookGeneration = 0;
    // Address-book blocks: office and home grids.
    uint64_t m_contactGeneration = 0;
    CLocatedPointIndex m_contactIndex[2];
};
