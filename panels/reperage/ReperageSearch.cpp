/*
 * Runs a Repérage search over sales clients, address-book contacts or contact-base companies and
 * keeps its result in m_found. Search empties m_found, dispatches on the source, and each source
 * search appends the entries inside the radius to m_collected; FinishEntries sorts them by
 * distance, puts the centre client first and copies them into m_found. Client positions, spatial
 * indexes, actions sorted by client code and the period bounds are cached and rebuilt when the
 * source's generation changes. Level promotions are gathered during the search and written to the
 * records only by WritePromotions, which Calculate calls after Publish.
 */
#include "panels/reperage/ReperageSearch.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <type_traits>
#include <utility>

#include "mapengine/foundation/GeoGeometry.h"
#include "mapengine/foundation/TextHelpers.h"
#include "mapengine/stats/NumberText.h"
#include "sources/addressbook/AddressBook.h"
#include "sources/contactbase/ContactBase.h"
#include "sources/geocoder/Geocoder.h"
#include "platform/work/WorkProgress.h"
#include "sources/salesfolder/SalesFolder.h"

namespace {

// Rows gone through between two looks at the search's progress.
constexpr int kStepRows = 4096;

// The first differing word of the three decides. The same comparison both sorts the action index
// and searches it with equal_range, so the two must stay in agreement.
bool CodeLess(const SalesCode& a, const SalesCode& b)
{
    return std::lexicographical_compare(a.words, a.words + 3, b.words, b.words + 3);
}

// The result is compared with a radius in metres, and stored as the entry's distance, which is in
// metres.
float Distance(float cx, float cy, float x, float y)
{
    return static_cast<float>(GreatCircleDistance(cx, cy, x, y));
}

bool SameDay(const ReperageDate& a, const ReperageDate& b)
{
    return a.day == b.day && a.month == b.month && a.year == b.year;
}


// snprintf with "%s" truncates text to kTextSize - 1 characters and always terminates out.
void CopyText(char (&out)[ReperageResultSet::kTextSize], const char* text)
{
    std::snprintf(out, sizeof out, "%s", text);
}

// Day, month and year, zero-padded to two, two and four digits and separated by slashes.
void FormatDay(char (&out)[ReperageResultSet::kTextSize], const ReperageDate& d)
{
    std::snprintf(out, sizeof out, "%02ld/%02ld/%04ld", static_cast<long>(d.day), static_cast<long>(d.month),
                  static_cast<long>(d.year));
}

} // namespace

// The fields are given to mktime as local time; tm_isdst -1 lets the C library decide whether
// summer time applies. mktime returns -1 when the time cannot be represented.
int64_t LocalTime(const ReperageDate& d, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = d.year - 1900;
    t.tm_mon = d.month - 1;
    t.tm_mday = d.day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t));
}

// Reads a kilometre count and returns metres: " 2,5" skips the space, spans "2,5", becomes "2.5"
// and gives 2500. A null text, or one whose first non-space character is neither a digit nor a
// decimal mark, gives 0; characters after the number are ignored.
float ParseRadiusMetres(const char* text)
{
    if (!text)
        return 0;
    while (*text == ' ')
        ++text;
    // Digits and one decimal mark only (the French comma or a point): no
    // sign, no exponent, no locale.
    const char* end = text;
    while (*end >= '0' && *end <= '9')
        ++end;
    if (*end == '.' || *end == ',')
        for (++end; *end >= '0' && *end <= '9'; ++end) {
        }
    const std::string number = WithDecimalMark(std::string(text, end), '.');
    double km = 0;
    // from_chars with fixed format refuses exponents, and a failed parse gives 0 like an empty
    // text.
    if (end == text ||
        std::from_chars(number.data(), number.data() + number.size(), km, std::chars_format::fixed).ec != std::errc())
        return 0;
    return static_cast<float>(km * 1000);
}

// Walks the clients in stored order, comparing the first n folded characters. Returns the row that
// matches, else the row before the first client that compares after key (0 if that is row 0), else
// the last row. For clients in name order this is where key falls. An empty folder returns -1.
int FindClientRow(const CSalesFolder& folder, const char* key, int n)
{
    const std::vector<SalesClientRecord>& clients = folder.Clients();
    for (std::size_t row = 0; row < clients.size(); ++row) {
        const int c = CompareFoldedN(key, clients[row].name, n);
        if (c == 0)
            return static_cast<int>(row);
        if (c < 0)
            return row == 0 ? 0 : static_cast<int>(row) - 1;
    }
    return static_cast<int>(clients.size()) - 1;
}

// The period runs from midnight of its first day to 23:59:59 of its last, both in local time.
int64_t StartOfDay(const ReperageDate& d) { return LocalTime(d, 0, 0, 0); }
int64_t LastSecondOfDay(const ReperageDate& d) { return LocalTime(d, 23, 59, 59); }

// A new folder drops results taken from clients, which point into the old folder's records, and
// frees the search's room. DropStaleResults then also catches the same folder at a new generation.
void CReperageSearch::SetSalesFolder(CSalesFolder* folder)
{
    if (folder != m_folder && m_set.source == kReperageClients)
        m_set.Clear();
    if (folder != m_folder)
        ReleaseRoom();
    m_folder = folder;
    DropStaleResults();
}

void CReperageSearch::SetContactBase(CContactBase* base)
{
    if (base != m_base && m_set.source == kReperageCompanies)
        m_set.Clear();
    if (base != m_base)
        ReleaseRoom();
    m_base = base;
    DropStaleResults();
}

void CReperageSearch::SetAddressBook(CAddressBook* book)
{
    if (book != m_book && m_set.source == kReperageContacts)
        m_set.Clear();
    if (book != m_book)
        ReleaseRoom();
    m_book = book;
    DropStaleResults();
}

void CReperageSearch::SetGeocoder(CGeocoder* geocoder)
{
    // Nothing is dropped here; RefreshClientIndex sees a changed geocoder through m_clientGeocoder
    // and rebuilds the client positions.
    m_geocoder = geocoder;
}

// m_set is stale when its source object is gone, was replaced, or has a generation other than the
// one recorded by SetOrigin. Stale results are cleared, so readers see count 0 rather than
// pointers into rebuilt records. Returns whether it cleared.
bool CReperageSearch::DropStaleResults()
{
    bool stale = false;
    switch (m_set.source) {
    case kReperageClients:
        stale = !m_folder || !m_set.IsFrom(m_folder, m_folder->GetGeneration());
        break;
    case kReperageCompanies:
        stale = !m_base || !m_set.IsFrom(m_base, m_base->GetGeneration());
        break;
    case kReperageContacts:
        stale = !m_book || !m_set.IsFrom(m_book, m_book->GetGeneration());
        break;
    default:
        break;
    }
    if (stale)
        m_set.Clear();
    return stale;
}

ReperageResultSet& CReperageSearch::Results()
{
    // Each read of the results goes through the staleness check first.
    DropStaleResults();
    return m_set;
}

int CReperageSearch::CompareResultsByDistance(const ReperageResult& a, const ReperageResult& b)
{
    // Returns 1, -1 or 0 in the manner of a qsort comparator.
    return a.distance > b.distance ? 1 : (a.distance < b.distance ? -1 : 0);
}

CReperageSearch::Outcome CReperageSearch::Calculate(const ReperageCriteria& c)
{
    // The search writes no level itself; the promotions it gathered reach the records only in
    // WritePromotions, after Publish.
    const Outcome outcome = Search(c);
    Publish();
    WritePromotions();
    return outcome;
}

bool CReperageSearch::Step(uint64_t steps)
{
    // With no progress object there is nothing to report and the search always goes on.
    if (!m_progress)
        return true;
    m_progress->Advance(steps);
    return !m_progress->IsStopped();
}

void CReperageSearch::ExpectRows(std::size_t rows)
{
    if (m_progress)
        m_progress->Expect(rows);
}

CReperageSearch::Outcome CReperageSearch::Search(const ReperageCriteria& c, CWorkProgress* progress)
{
    // The guard holds a reference to m_progress, set to progress in its initializer, and nulls it
    // on every return, so the progress object is never kept past this call.
    struct Progress {
        CWorkProgress*& held;
        ~Progress() { held = nullptr; }
    } during{m_progress = progress};
    // Emptied before anything else, so even kNoCentre leaves no old entries behind.
    m_found.EmptyKeepingRoom();
    m_collected.clear();
    if (!c.centreDefined)
        return kNoCentre;
    m_found.searched = true;
    // A radius text that does not parse gives 0, and because entries need a distance below the
    // radius, nothing is found.
    const float radius = ParseRadiusMetres(c.radiusText.c_str());
    m_found.radius = radius;
    m_found.taskFilter = false;
    std::vector<ReperageResult>& entries = m_collected;
    bool ran = false;
    switch (c.source) {
    case kReperageClients:
        ran = SearchClients(c, radius, entries);
        break;
    case kReperageContacts:
        ran = SearchContacts(c, radius, entries);
        break;
    case kReperageCompanies:
        ran = SearchCompanies(c, radius, entries);
        break;
    default:
        break;
    }
    // A user stop takes precedence over the source's return value: whatever was collected is
    // dropped and kCancelled returned. kStopped means the source search gave up on its own, such
    // as with no folder, no base, or a centre client below promoted level 2.
    if (m_progress && m_progress->IsStopped()) {
        m_found.EmptyKeepingRoom();
        return kCancelled;
    }
    if (!ran)
        return kStopped;
    // Only a completed search sorts and copies its entries; after kStopped the found set keeps its
    // parameters but has no entries.
    FinishEntries();
    return kDone;
}

void CReperageSearch::WritePromotions()
{
    // Promotions are written only while the same source object is set at the same generation as
    // when they were gathered; otherwise they are dropped. Both lists are emptied either way.
    if (!m_companyPromotions.empty() && m_base && m_base == m_promotedBase &&
        m_companyGeneration == m_base->GetGeneration())
        for (int32_t row : m_companyPromotions)
            if (ContactBaseRecord* r = m_base->GetRecord(row))
                r->level = static_cast<uint8_t>(PromotedLevel(r->level, r->status));
    m_companyPromotions.clear();
    if (m_book && m_book == m_promotedBook && m_promotedBookGeneration == m_book->GetGeneration())
        for (ContactAddress* block : m_blockPromotions)
            block->level = PromotedLevel(block->level, block->status);
    m_blockPromotions.clear();
}

void CReperageSearch::FinishEntries()
{
    // Collected in record order; equal distances keep that order. The
    // distances are sorted with their places, the centre client's put
    // first, then the entries copied once into the found set's room: a
    // million entries of 48 bytes are slow to shuffle about.
    const std::vector<ReperageResult>& entries = m_collected;
    // Pairs of distance and collected index. Pairs compare the distance first and the index
    // second, so equal distances stay in record order without a stable sort.
    m_order.resize(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        m_order[i] = {entries[i].distance, static_cast<int32_t>(i)};
    std::sort(m_order.begin(), m_order.end());
    if (m_found.centreClient) {
        auto it = std::find_if(m_order.begin(), m_order.end(), [&](const std::pair<float, int32_t>& o) {
            return entries[static_cast<std::size_t>(o.second)].client == m_found.centreClient;
        });
        if (it != m_order.end())
            std::rotate(m_order.begin(), it, it + 1);
    }
    m_found.SetEntriesInOrder(entries, m_order);
}

void CReperageSearch::ReleaseRoom()
{
    // Frees the found set and both scratch vectors, used when a source object changes.
    m_found.Clear();
    m_collected = {};
    m_order = {};
}

void CReperageSearch::Rows(const CLocatedPointIndex& index, int count, float cx, float cy, float radius,
                           std::vector<int32_t>& rows) const
{
    // With the index, only its candidates for the circle are returned; without it, every row from
    // 0 to count - 1, the later distance test doing the filtering.
    if (m_useIndex) {
        index.Candidates(cx, cy, radius, rows);
        return;
    }
    rows.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        rows[static_cast<std::size_t>(i)] = i;
}

// ---- Sales clients

bool CReperageSearch::ComputeClientPosition(const SalesClientRecord* client, float& x, float& y, int32_t& level,
                                            int& status)
{
    // Level and status come from the folder's own location; a client with no areas or no country
    // fails. A position of exactly (0, 0) falls back to the geocoder's town position, trying the
    // area ids from the last to the first. The level is the folder's value even then.
    level = 0;
    status = 0;
    if (!m_folder)
        return false;
    level = m_folder->GetClientLocationOf(client, status, x, y);
    CMapCountry* country = nullptr;
    int32_t ids[3] = {-1, -1, -1};
    if (!m_folder->GetClientAreasOf(client, country, ids) || !country)
        return false;
    if (x != 0 || y != 0)
        return true;
    if (!m_geocoder)
        return false;
    for (int i = 2; i >= 0; --i)
        if (ids[i] != -1 && m_geocoder->GetTownPosition(country, ids[i], x, y))
            return true;
    return false;
}

bool CReperageSearch::RefreshClientIndex()
{
    // Caches position, level, status and success for every client, rebuilt when the folder's
    // generation or the geocoder changes. A client that failed, or whose promoted level is below
    // 2, is left out of the spatial index. A stop part way returns false before the generation is
    // recorded, so the next call starts over.
    if (m_clientGeneration == m_folder->GetGeneration() && m_clientGeocoder == m_geocoder)
        return true;
    const int n = m_folder->GetClientCount();
    m_clientPlaces.assign(static_cast<std::size_t>(n), {});
    m_clientX.assign(static_cast<std::size_t>(n), 0);
    m_clientY.assign(static_cast<std::size_t>(n), 0);
    std::vector<uint8_t> skip(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        int status = 0;
        ClientPlace& p = m_clientPlaces[k];
        p.ok = ComputeClientPosition(m_folder->GetClient(i), m_clientX[k], m_clientY[k], p.level, status);
        p.status = static_cast<uint8_t>(status);
        skip[k] = !p.ok || PromotedLevel(p.level, status) < 2;
        // The test fires after rows 4095, 8191 and so on, each time reporting 4096 rows.
        if (i % kStepRows == kStepRows - 1 && !Step(kStepRows))
            return false;
    }
    m_clientIndex.Build(n, m_clientX.data(), m_clientY.data(), skip.data());
    m_clientGeneration = m_folder->GetGeneration();
    m_clientGeocoder = m_geocoder;
    return true;
}

bool CReperageSearch::GetClientPosition(const SalesClientRecord* client, float& x, float& y, int32_t& level,
                                        int& status)
{
    level = 0;
    status = 0;
    if (!m_folder)
        return false;
    RefreshClientIndex();
    // Served from the cache by the client's row; a client the folder gives no row is computed
    // directly.
    const int row = m_folder->RowOf(client);
    if (row < 0)
        return ComputeClientPosition(client, x, y, level, status);
    const auto k = static_cast<std::size_t>(row);
    const ClientPlace& p = m_clientPlaces[k];
    level = p.level;
    status = p.status;
    x = m_clientX[k];
    y = m_clientY[k];
    return p.ok;
}

void CReperageSearch::RefreshActionIndex()
{
    // Action rows sorted by client code, stably so that one client's actions keep their stored
    // order; rebuilt per folder generation.
    if (m_actionGeneration == m_folder->GetGeneration())
        return;
    const std::vector<ActionRecord>& actions = m_folder->Actions();
    m_actionsByClient.resize(actions.size());
    for (std::size_t i = 0; i < actions.size(); ++i)
        m_actionsByClient[i] = static_cast<int32_t>(i);
    std::stable_sort(m_actionsByClient.begin(), m_actionsByClient.end(), [&](int32_t a, int32_t b) {
        return CodeLess(actions[static_cast<std::size_t>(a)].clientCode, actions[static_cast<std::size_t>(b)].clientCode);
    });
    m_actionGeneration = m_folder->GetGeneration();
}

void CReperageSearch::SetPeriod(const ReperageCriteria& c)
{
    // Local-time conversions are slow: once per period, not per client.
    if (m_periodValid && SameDay(m_periodDays[0], c.periodStart) && SameDay(m_periodDays[1], c.periodEnd))
        return;
    m_periodStart = StartOfDay(c.periodStart);
    m_periodEnd = LastSecondOfDay(c.periodEnd);
    m_periodDays[0] = c.periodStart;
    m_periodDays[1] = c.periodEnd;
    m_periodValid = true;
}

bool CReperageSearch::HasCommonTask(const SalesClientRecord* client, const ReperageCriteria& c)
{
    // A client shares a task when one of its actions falls in the period and either any kind
    // counts (task type 1) or its action code is that of one of the centre's tasks in c.taskList.
    if (!client || !m_folder)
        return false;
    SetPeriod(c);
    const std::vector<ActionRecord>& actions = m_folder->Actions();
    auto shares = [&](const ActionRecord& a) {
        if (a.clientCode != client->clientCode || a.date < m_periodStart || a.date >= m_periodEnd)
            return false;
        if (c.taskTypeIndex == 1)
            return true;
        for (const ActionRecord* task : c.taskList)
            if (task && task->actionCode == a.actionCode)
                return true;
        return false;
    };
    // Without the index every action is scanned; with it, equal_range finds the run of rows
    // carrying this client's code.
    if (!m_useIndex)
        return std::any_of(actions.begin(), actions.end(), shares);
    RefreshActionIndex();
    // equal_range calls the comparator both ways round, (code, row) and (row, code); if constexpr
    // picks the side that is the code.
    auto [first, last] = std::equal_range(
        m_actionsByClient.begin(), m_actionsByClient.end(), client->clientCode, [&](const auto& a, const auto& b) {
            if constexpr (std::is_same_v<std::decay_t<decltype(a)>, SalesCode>)
                return CodeLess(a, actions[static_cast<std::size_t>(b)].clientCode);
            else
                return CodeLess(actions[static_cast<std::size_t>(a)].clientCode, b);
        });
    return std::any_of(first, last, [&](int32_t row) { return shares(actions[static_cast<std::size_t>(row)]); });
}

void CReperageSearch::CentreOnClient(SalesClientRecord* client, ReperageCriteria& c)
{
    // The centre is defined only when a position is found with a level above 1; otherwise the
    // criteria keep centreClient but no centre, and Search then returns kNoCentre.
    c.pointCentre = false;
    c.centreClient = client;
    c.centreDefined = false;
    float x = 0, y = 0;
    int32_t level = 0;
    int status = 0;
    if (!client || !GetClientPosition(client, x, y, level, status))
        return;
    c.centreDefined = level > 1;
    c.centreX = c.centreDefined ? x : 0;
    c.centreY = c.centreDefined ? y : 0;
}

std::vector<const ActionRecord*> CReperageSearch::FillTaskList(const ReperageCriteria& c)
{
    std::vector<const ActionRecord*> tasks;
    // taskTypeIndex 1 takes every action of the centre client in the period; 2 and above take only
    // the action code at index taskTypeIndex - 2, and an index past the table gives no tasks.
    if (!m_folder || !c.centreClient || c.taskTypeIndex <= 0)
        return tasks;
    const SalesCodeEntry* type = nullptr;
    if (c.taskTypeIndex >= 2) {
        if (c.taskTypeIndex - 2 >= m_folder->GetActionCodeCount())
            return tasks;
        type = &m_folder->ActionCodes()[static_cast<std::size_t>(c.taskTypeIndex - 2)];
    }
    SetPeriod(c);
    for (const ActionRecord& a : m_folder->Actions())
        if (a.clientCode == c.centreClient->clientCode && a.date >= m_periodStart && a.date < m_periodEnd &&
            (!type || a.actionCode == type->code))
            tasks.push_back(&a);
    return tasks;
}

bool CReperageSearch::CategoryCode(const ReperageCriteria& c, SalesCode& code) const
{
    code.Clear();
    // typeIndex 0 or below means no category filter. Otherwise entry typeIndex - 1's label is
    // looked up and the code of the first entry with that label is used, so entries with equal
    // labels all give one code.
    if (c.typeIndex <= 0)
        return false;
    const std::vector<SalesCodeEntry>& table = m_folder->Classifications();
    if (static_cast<std::size_t>(c.typeIndex) > table.size())
        return true; // no such entry: the empty code
    const char* label = table[static_cast<std::size_t>(c.typeIndex - 1)].label;
    for (const SalesCodeEntry& e : table)
        if (std::strncmp(e.label, label, sizeof e.label) == 0) {
            code = e.code;
            break;
        }
    return true;
}

bool CReperageSearch::SearchClients(const ReperageCriteria& c, float radius, std::vector<ReperageResult>& out)
{
    // The task filter's labels are written before the search can stop, so the set describes its
    // criteria even without entries.
    m_found.source = kReperageClients;
    m_found.taskFilter = c.taskTypeIndex > 0;
    if (m_found.taskFilter) {
        if (c.taskTypeIndex == 1)
            CopyText(m_found.taskType, "Toutes");
        else if (m_folder && c.taskTypeIndex - 2 < m_folder->GetActionCodeCount())
            CopyText(m_found.taskType, m_folder->ActionCodes()[static_cast<std::size_t>(c.taskTypeIndex - 2)].label);
        FormatDay(m_found.periodStart, c.periodStart);
        FormatDay(m_found.periodEnd, c.periodEnd);
    }
    if (!m_folder)
        return false;
    m_found.SetOrigin(m_folder, m_folder->GetGeneration());
    m_found.centreClient = c.centreClient;
    // A centre client decides the centre by its own position and must reach promoted level 2;
    // otherwise a point centre is used, and with neither the search stops.
    if (c.centreClient) {
        int status = 0;
        if (!GetClientPosition(c.centreClient, m_found.centreX, m_found.centreY, m_found.centreLevel, status))
            return false;
        m_found.centreStatus = static_cast<uint8_t>(status);
        m_found.centreLevel = PromotedLevel(m_found.centreLevel, status);
        if (m_found.centreLevel < 2)
            return false;
    } else if (c.pointCentre) {
        m_found.centreX = c.centreX;
        m_found.centreY = c.centreY;
    } else {
        return false;
    }
    SalesCode category;
    const bool byCategory = CategoryCode(c, category);
    // When the index must be rebuilt, the total counts two passes over the clients: the rebuild
    // and the search.
    if (m_progress && m_clientGeneration != m_folder->GetGeneration())
        m_progress->SetTotal(2 * static_cast<uint64_t>(m_folder->GetClientCount()));
    if (!RefreshClientIndex())
        return false;
    std::vector<int32_t> rows;
    Rows(m_clientIndex, m_folder->GetClientCount(), m_found.centreX, m_found.centreY, radius, rows);
    ExpectRows(rows.size());
    out.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i % kStepRows == kStepRows - 1 && !Step(kStepRows))
            return false;
        const int32_t row = rows[i];
        SalesClientRecord* client = m_folder->GetClient(row);
        // The centre client skips the category and task tests, so it is listed whenever it lies
        // within the radius; FinishEntries later puts it first.
        const bool isCentre = client == c.centreClient;
        if (byCategory && !isCentre && client->classificationCode != category)
            continue;
        const auto k = static_cast<std::size_t>(row);
        const ClientPlace& p = m_clientPlaces[k];
        if (!p.ok)
            continue;
        const int32_t level = PromotedLevel(p.level, p.status);
        if (level < 2)
            continue;
        const float d = Distance(m_found.centreX, m_found.centreY, m_clientX[k], m_clientY[k]);
        // Written as a negation so that a NaN distance or radius also skips the entry.
        if (!(d < radius))
            continue;
        if (m_found.taskFilter && !isCentre && !HasCommonTask(client, c))
            continue;
        ReperageResult r;
        r.client = client;
        r.checked = 1;
        r.distance = d;
        r.level = level;
        r.status = p.status;
        r.x = m_clientX[k];
        r.y = m_clientY[k];
        out.push_back(r);
    }
    return true;
}

// ---- Address-book contacts

void CReperageSearch::RefreshContactIndexes()
{
    // Rebuilt per book generation: office positions go into index 0 and home positions into index
    // 1, with no skip list, so level filtering happens in the search.
    if (m_contactGeneration == m_book->GetGeneration())
        return;
    const int n = m_book->GetCount();
    std::vector<float> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
    for (int kind = 0; kind < 2; ++kind) {
        for (int i = 0; i < n; ++i) {
            const ContactRecord* contact = m_book->GetContact(i);
            const ContactAddress& block = kind == 0 ? contact->office : contact->home;
            x[static_cast<std::size_t>(i)] = block.x;
            y[static_cast<std::size_t>(i)] = block.y;
        }
        m_contactIndex[kind].Build(n, x.data(), y.data());
    }
    m_contactGeneration = m_book->GetGeneration();
}

bool CReperageSearch::SearchContacts(const ReperageCriteria& c, float radius, std::vector<ReperageResult>& out)
{
    m_found.source = kReperageContacts;
    m_found.centreX = c.centreX;
    m_found.centreY = c.centreY;
    // Unlike the other sources, a missing book is a finished search with no entries rather than
    // kStopped.
    if (!m_book)
        return true;
    m_found.SetOrigin(m_book, m_book->GetGeneration());
    // typeIndex 0 searches office blocks, 1 home blocks and 2 both; any other value searches
    // neither.
    const bool office = c.typeIndex == 0 || c.typeIndex == 2, home = c.typeIndex == 1 || c.typeIndex == 2;
    const int n = m_book->GetCount();
    ExpectRows(static_cast<std::size_t>(n));
    // Only the blocks the contacts page lists are searched: a home address
    // with a level, an office address with a level or a company. That is read
    // before the promotion, which reaches every chosen block, found or not
    // (written back afterwards).
    std::vector<uint8_t> listed(static_cast<std::size_t>(n));
    // Promotions gathered for an earlier book or generation are dropped; for the same book and
    // generation the list is kept.
    if (m_promotedBook != m_book || m_promotedBookGeneration != m_book->GetGeneration())
        m_blockPromotions.clear();
    m_promotedBook = m_book;
    m_promotedBookGeneration = m_book->GetGeneration();
    for (int i = 0; i < n; ++i) {
        ContactRecord* contact = m_book->GetContact(i);
        // Bit 1 marks a listed office block and bit 2 a listed home block, read from the stored
        // levels before any promotion is written.
        listed[static_cast<std::size_t>(i)] =
            (contact->office.level != 0 || contact->company[0] != '\0' ? 1 : 0) | (contact->home.level != 0 ? 2 : 0);
        // Each chosen block whose promoted level differs from its stored one is queued, whether or
        // not it ends up in range.
        for (ContactAddress* block : {office ? &contact->office : nullptr, home ? &contact->home : nullptr})
            if (block && PromotedLevel(block->level, block->status) != block->level)
                m_blockPromotions.push_back(block);
        if (i % kStepRows == kStepRows - 1 && !Step(kStepRows))
            return false;
    }
    RefreshContactIndexes();
    std::vector<int32_t> rows[2];
    if (office)
        Rows(m_contactIndex[0], n, c.centreX, c.centreY, radius, rows[0]);
    if (home)
        Rows(m_contactIndex[1], n, c.centreX, c.centreY, radius, rows[1]);
    // Contact order, office block before home block.
    std::size_t a = 0, b = 0;
    while (a < rows[0].size() || b < rows[1].size()) {
        // Merges the two row lists by row number, taking the office block on a tie, so that a
        // contact's office entry comes before its home entry.
        const bool takeOffice = b >= rows[1].size() || (a < rows[0].size() && rows[0][a] <= rows[1][b]);
        const int32_t row = takeOffice ? rows[0][a++] : rows[1][b++];
        ContactRecord* contact = m_book->GetContact(row);
        const ContactAddress& block = takeOffice ? contact->office : contact->home;
        const int32_t level = PromotedLevel(block.level, block.status);
        // A block needs its listed bit and a promoted level above 3.
        if (!(listed[static_cast<std::size_t>(row)] & (takeOffice ? 1 : 2)) || level <= 3)
            continue;
        const float d = Distance(c.centreX, c.centreY, block.x, block.y);
        if (!(d < radius))
            continue;
        ReperageResult r;
        r.contact = contact;
        (takeOffice ? r.officeAddress : r.homeAddress) = 1;
        r.checked = 1;
        r.distance = d;
        r.level = level;
        r.status = static_cast<uint8_t>(block.status);
        r.x = block.x;
        r.y = block.y;
        out.push_back(r);
    }
    return true;
}

// ---- Contact-base companies

bool CReperageSearch::RefreshCompanyIndex()
{
    // Rebuilt per base generation: every company whose promoted level differs is queued, and those
    // at promoted level 3 or below are left out of the index. A stop part way empties the queue
    // and leaves the generation unrecorded.
    if (m_companyGeneration == m_base->GetGeneration())
        return true;
    const int n = m_base->GetCount();
    std::vector<float> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
    std::vector<uint8_t> skip(static_cast<std::size_t>(n));
    // The promotion of every company, as the first search of a base does
    // (written back afterwards); levels change only with a new generation
    // after that.
    m_companyPromotions.clear();
    m_promotedBase = m_base;
    for (int i = 0; i < n; ++i) {
        const ContactBaseRecord* r = std::as_const(*m_base).GetRecord(i);
        const int32_t level = PromotedLevel(r->level, r->status);
        if (level != r->level)
            m_companyPromotions.push_back(i);
        x[static_cast<std::size_t>(i)] = r->x;
        y[static_cast<std::size_t>(i)] = r->y;
        skip[static_cast<std::size_t>(i)] = level <= 3;
        if (i % kStepRows == kStepRows - 1 && !Step(kStepRows)) {
            m_companyPromotions.clear();
            return false;
        }
    }
    m_companyIndex.Build(n, x.data(), y.data(), skip.data());
    m_companyGeneration = m_base->GetGeneration();
    return true;
}

bool CReperageSearch::SearchCompanies(const ReperageCriteria& c, float radius, std::vector<ReperageResult>& out)
{
    // Without a base the search stops with kStopped, unlike the contacts search.
    if (!m_base)
        return false;
    m_found.source = kReperageCompanies;
    m_found.centreX = c.centreX;
    m_found.centreY = c.centreY;
    m_found.SetOrigin(m_base, m_base->GetGeneration());
    if (m_progress && m_companyGeneration != m_base->GetGeneration())
        m_progress->SetTotal(2 * static_cast<uint64_t>(m_base->GetCount()));
    if (!RefreshCompanyIndex())
        return false;
    std::vector<int32_t> rows;
    Rows(m_companyIndex, m_base->GetCount(), c.centreX, c.centreY, radius, rows);
    ExpectRows(rows.size());
    out.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i % kStepRows == kStepRows - 1 && !Step(kStepRows))
            return false;
        // Read, not written: a record handed out for writing would have the
        // map read the looks of every company again.
        const ContactBaseRecord* company = std::as_const(*m_base).GetRecord(rows[i]);
        const int32_t level = PromotedLevel(company->level, company->status);
        if (level <= 3)
            continue;
        const float d = Distance(c.centreX, c.centreY, company->x, company->y);
        if (!(d < radius))
            continue;
        ReperageResult r;
        // The cast only stores the pointer, as the entry holds non-const record pointers.
        r.company = const_cast<ContactBaseRecord*>(company);
        r.checked = 1;
        r.distance = d;
        r.level = level;
        r.status = company->status;
        r.x = company->x;
        r.y = company->y;
        out.push_back(r);
    }
    return true;
}
