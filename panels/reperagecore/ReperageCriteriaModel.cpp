/*
 * Holds the state of the criteria page: the source and selector, the centre (a map point or a
 * sales client), the radius, the client category, the task filter and its period. Load and Save
 * keep these values under one settings section. SetSource is the hub: each source, folder, base,
 * type or centre change goes through it to rebuild the type, task-type and task lists. Initialise
 * must run first, since SetCentre, SelectCentreClient and FindClientByName do nothing until it
 * has. Calculate takes a snapshot from Criteria, runs CReperageSearch directly or through the work
 * runner, and reports back only through the events callbacks.
 */
#include "panels/reperagecore/ReperageCriteriaModel.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "mapengine/foundation/RegistrySettings.h"
#include "mapengine/stats/NumberText.h"
#include "panels/reperagecore/ReperageTexts.h"
#include "sources/contactbase/ContactBase.h"
#include "sources/salesfolder/SalesFolder.h"

namespace {

namespace rs = reperage_settings;
const char kSection[] = "Settings";
// The literal is split after the escape because 'e' is a hex digit and would otherwise be read
// into the same escape; this text is source entry 1 when no base with entries is loaded.
const char kNoBase[] = "Base de contacts (non charg\xE9" "e)";
// The only entry of the type and sub-type lists where a source offers no choice, and the first
// entry of the client category list.
const char kAll[] = "Tous";

// CalendarDate and ReperageDate list their fields in different orders; the braces follow
// ReperageDate's day, month, year.
ReperageDate ToSearchDate(const CalendarDate& d) { return {d.day, d.month, d.year}; }

// Runs an optional callback only when it is set, so a default-built events struct makes every
// notification a no-op.
template <typename F>
void Call(const F& f)
{
    if (f)
        f();
}

} // namespace

// The order parsed from an empty text gives the client list a column order even if Load is never
// called.
CReperageCriteriaModel::CReperageCriteriaModel(ReperageCriteriaEvents events)
    : m_events(std::move(events)), m_order(ParsePermutationOrder("", kColumnCount))
{
}

// Only reads values; the lists they select from are rebuilt later by Initialise through SetSource.
void CReperageCriteriaModel::Load(CRegistrySettings& reg, const CalendarDate& today)
{
    m_order = ParsePermutationOrder(reg.GetString(kSection, rs::kClientOrder, rs::kClientOrderDefault), kColumnCount);
    m_category = reg.GetString(kSection, rs::kCategory, "");
    m_addressKind = ParseAddressKind(reg.GetString(kSection, rs::kAddressKind, ""));
    m_lastClient = reg.GetString(kSection, rs::kLastClient, "");
    m_period = ParseTaskPeriod(reg.GetString(kSection, rs::kTaskPeriod, ""), today);
    m_taskTypeText = reg.GetString(kSection, rs::kTaskType, "");
    // The stored radius is read with a point decimal mark and normalised by ParseRadiusSetting,
    // then shown with a comma; Save makes the reverse trip.
    m_radius = WithDecimalMark(ParseRadiusSetting(WithDecimalMark(reg.GetString(kSection, rs::kRadius, ""), '.')), ',');
    m_zoomAuto = ParseFlag(reg.GetString(kSection, rs::kZoomAuto, rs::kZoomAutoDefault));
}

void CReperageCriteriaModel::Save(CRegistrySettings& reg) const
{
    reg.SetString(kSection, rs::kLastClient, m_lastClient.c_str());
    reg.SetString(kSection, rs::kClientOrder, FormatColumnOrder(m_order).c_str());
    reg.SetString(kSection, rs::kCategory, m_category.c_str());
    reg.SetString(kSection, rs::kRadius, ParseRadiusSetting(WithDecimalMark(m_radius, '.')).c_str());
    reg.SetString(kSection, rs::kZoomAuto, m_zoomAuto ? "1" : "0");
    reg.SetString(kSection, rs::kAddressKind, std::to_string(m_addressKind).c_str());
    // When the task-type list is empty (no folder, or another selector), the stored task type is
    // left as it was rather than overwritten.
    if (m_taskTypeIndex >= 0 && m_taskTypeIndex < static_cast<int>(m_taskTypes.size()))
        reg.SetString(kSection, rs::kTaskType, m_taskTypeText.c_str());
    reg.SetString(kSection, rs::kTaskPeriod, FormatTaskPeriod(m_period).c_str());
}

// The flag is set before SetSource because SetSource reaches FindClientByName and SetCentre, which
// return early while it is false.
void CReperageCriteriaModel::Initialise()
{
    m_initialised = true;
    SetSource(m_selector, true);
}

void CReperageCriteriaModel::ClearResults()
{
    Call(m_events.clearResults);
}

// The centre client belongs to the previous folder, so it is dropped on any real change; lists and
// results are rebuilt only while the clients source is shown.
void CReperageCriteriaModel::SetSalesFolder(CSalesFolder* folder)
{
    if (folder == m_folder)
        return;
    m_folder = folder;
    m_search.SetSalesFolder(folder);
    m_centreClient = nullptr;
    if (m_source == kReperageClients) {
        m_tasks.clear();
        SetSource(kReperageClients, true);
        m_search.Results().Clear();
        ClearResults();
    }
}

// Unlike SetSalesFolder there is no same-pointer check, and the rebuild depends on the selector
// rather than the current source.
void CReperageCriteriaModel::SetContactBase(CContactBase* base)
{
    m_base = base;
    m_search.SetContactBase(base);
    if (m_selector == kReperageCompanies) {
        SetSource(kReperageCompanies, true);
        m_search.Results().Clear();
        ClearResults();
    }
}

std::string CReperageCriteriaModel::SourceEntry(int index) const
{
    if (index == 0)
        return "Carnet d'adresses"; // the desktop's, as the contacts page names it
    if (index == 1)
        return m_base && m_base->GetCount() > 0 ? m_base->GetFileName() : kNoBase;
    return std::string();
}

// Image 0 for entry 0 and for an unloaded base; a loaded base's kind picks image 2, 3 or 4.
int CReperageCriteriaModel::SourceImage(int index) const
{
    if (index != 1 || !m_base || m_base->GetCount() == 0)
        return 0;
    switch (m_base->GetKind()) {
    case CContactBase::kKindQvtOther: return 2;
    case CContactBase::kKindQvt: return 3;
    case CContactBase::kKindCsv: return 4;
    default: return 0;
    }
}

// Clients and any other source leave m_types empty here; for clients SetSource fills it from the
// folder's classifications.
void CReperageCriteriaModel::FillTypesOfSource()
{
    m_types.clear();
    if (m_source == kReperageContacts) {
        m_types = {"Adresses de bureau", "Adresses de domicile", "Adresses de bureau et de domicile"};
        m_typeIndex = m_addressKind;
    } else if (m_source == kReperageCompanies) {
        m_types = {kAll};
        m_typeIndex = 0;
    }
    m_subTypes = {kAll};
    m_subTypeIndex = 0;
}

// Works in two stages. A real change of source forgets a client centre and refills the type list.
// A change or a forced call then clears results and the selection; for clients it also rebuilds
// the category list and re-finds the last stored client as the centre. Task types and the task
// list are refilled on every call.
void CReperageCriteriaModel::SetSource(int source, bool force)
{
    const bool changed = source != m_source;
    if (changed) {
        m_source = source;
        m_clientRows = 0;
        m_tasks.clear();
        // Only a client centre is reset; a map-point centre survives a change of source.
        if (m_centreClient) {
            m_centreClient = nullptr;
            m_name.clear();
            m_centreDefined = m_pointCentre = false;
            m_centreX = m_centreY = 0;
        }
        FillTypesOfSource();
    }
    if (changed || force) {
        ClearResults();
        m_clientRows = 0;
        m_tasks.clear();
        m_centreClient = nullptr;
        m_selectedRow = -1;
        if (source == kReperageClients) {
            m_types = {kAll};
            m_typeIndex = 0;
            if (m_folder)
                for (const SalesCodeEntry& e : m_folder->Classifications()) {
                    m_types.push_back(e.label);
                    // The m_typeIndex test keeps the first classification whose label matches the
                    // stored category.
                    if (m_category == e.label && m_typeIndex == 0)
                        m_typeIndex = static_cast<int>(m_types.size()) - 1;
                }
            if (m_folder) {
                m_clientRows = m_folder->GetClientCount();
                // A map point already chosen as the centre is not replaced by the stored client;
                // FindClientByName leaves the found row in m_selectedRow.
                if (m_clientRows > 0 && !m_pointCentre && FindClientByName()) {
                    SalesClientRecord* client = m_folder->GetClient(m_selectedRow);
                    // FindClientByName succeeds only while the selector is clients, so this
                    // SetCentre does not call SetSource again.
                    SetCentre(client, 0, 0);
                    SelectCentreClient(client);
                }
            }
        }
    }
    FillTaskTypes();
    FillTaskList();
}

CriteriaEnables CReperageCriteriaModel::Enables() const
{
    CriteriaState s;
    s.hasFolder = m_folder != nullptr;
    s.hasBase = m_base != nullptr && m_base->GetCount() > 0;
    s.hasCentreClient = m_centreClient != nullptr;
    s.centreDefined = m_centreDefined;
    s.selector = m_selector;
    s.source = m_source;
    s.taskTypeIndex = m_taskTypeIndex;
    return ComputeCriteriaEnables(s);
}

bool CReperageCriteriaModel::CentreLabelIsPrompt() const
{
    // Prompt only when there is neither a client centre (with a folder) nor a point centre.
    return !(m_centreClient && m_folder) && !m_pointCentre;
}

std::string CReperageCriteriaModel::CentreLabel() const
{
    if (m_centreClient && m_folder)
        return m_centreClient->name;
    if (m_pointCentre)
        return FormatCentrePoint(m_centreX, m_centreY);
    return "(clic droit sur la carte)";
}

void CReperageCriteriaModel::SelectRow(int row)
{
    // Any row outside the list, including every row when m_clientRows is 0, becomes -1.
    m_selectedRow = row >= 0 && row < m_clientRows ? row : -1;
}

// Looks for an exact match of the stored last client among the folder's names. When none matches,
// the stored name is cleared so later calls do not look for it again.
bool CReperageCriteriaModel::FindClientByName()
{
    if (!m_initialised || !m_folder || m_selector != kReperageClients)
        return false;
    if (m_folder->GetClientCount() == 0) {
        m_name.clear();
        m_selectedRow = -1;
        return false;
    }
    for (int row = 0; !m_lastClient.empty() && row < m_folder->GetClientCount(); ++row)
        if (m_lastClient == m_folder->GetClient(row)->name) {
            SelectRow(row);
            m_name = m_lastClient;
            return true;
        }
    m_selectedRow = -1;
    m_lastClient.clear();
    m_name.clear();
    return false;
}

// With a client, the selector switches to clients (forced SetSource), the client becomes the
// centre, its row is selected, and the search computes the centre point. Without a client, x and y
// are a map point. A point at 0,0 counts as no point: m_pointCentre stays false and the label
// keeps its prompt. The task list is refilled in every case.
void CReperageCriteriaModel::SetCentre(SalesClientRecord* client, float x, float y)
{
    if (!m_initialised)
        return;
    m_centreX = x;
    m_centreY = y;
    ClearResults();
    if (client) {
        m_pointCentre = false;
        if (m_folder) {
            if (m_selector != kReperageClients) {
                m_selector = kReperageClients;
                SetSource(kReperageClients, true);
            }
            m_centreClient = client;
            if (m_folder->GetClientCount() > 0) {
                // Compared over the client's whole name: the name field may
                // hold another client's name, or nothing (which would pick row 0).
                SelectRow(FindClientRow(*m_folder, client->name, static_cast<int>(std::strlen(client->name))));
                if (m_selectedRow >= 0)
                    m_lastClient = m_folder->GetClient(m_selectedRow)->name;
            }
            ReperageCriteria c;
            // CentreOnClient writes into a scratch criteria; its centre overrides the x and y
            // passed in.
            m_search.CentreOnClient(client, c);
            m_centreDefined = c.centreDefined;
            m_centreX = c.centreX;
            m_centreY = c.centreY;
        }
    } else {
        m_pointCentre = x != 0 || y != 0;
        if (m_selector != kReperageClients) {
            if (m_pointCentre)
                m_centreDefined = true;
        } else {
            m_centreClient = nullptr;
            m_name.clear();
            m_lastClient.clear();
            m_selectedRow = -1;
            FillTaskTypes();
        }
    }
    if (m_pointCentre) {
        m_centreDefined = true;
        m_name.clear();
    }
    FillTaskList();
}

// Only names the client and selects its row; the centre and the results are left as they are. A
// null client clears the name, the stored client and the row.
void CReperageCriteriaModel::SelectCentreClient(SalesClientRecord* client)
{
    if (!m_initialised || !m_folder || m_selector != kReperageClients)
        return;
    if (!client) {
        m_name.clear();
        m_lastClient.clear();
        m_selectedRow = -1;
        return;
    }
    m_name = client->name;
    m_lastClient = m_name;
    if (m_folder->GetClientCount() > 0) {
        SelectRow(FindClientRow(*m_folder, m_name.c_str(), static_cast<int>(m_name.size())));
        // The name of the found row, not the typed text, becomes the stored last client.
        if (m_selectedRow >= 0)
            m_lastClient = m_folder->GetClient(m_selectedRow)->name;
    }
}

void CReperageCriteriaModel::OnSourceChange(int selector)
{
    m_selector = selector;
    SetSource(selector, true);
}

// For contacts, the index is the address kind, and an index outside 0..2 becomes 0. For clients,
// the index picks a category label; index 0 stores "Tous", which matches no classification, so the
// list comes back at index 0. For companies, the index is only kept.
void CReperageCriteriaModel::OnTypeChange(int index)
{
    m_typeIndex = index;
    if (m_selector == kReperageContacts) {
        m_addressKind = index >= 0 && index <= 2 ? index : 0;
        SetSource(kReperageContacts, true);
    } else if (m_selector == kReperageClients) {
        m_category = index >= 0 && index < static_cast<int>(m_types.size()) ? m_types[index] : std::string();
        SetSource(kReperageClients, true);
    }
}

void CReperageCriteriaModel::OnTaskTypeChange(int index)
{
    m_taskTypeIndex = index;
    // The text is kept so that Save stores a type that can be found again by label once the
    // folder's codes have changed order.
    m_taskTypeText =
        index >= 0 && index < static_cast<int>(m_taskTypes.size()) ? m_taskTypes[index] : std::string();
    GetSelectedTaskCode();
    FillTaskList();
    ClearResults();
}

bool CReperageCriteriaModel::OnPeriodStartChange(const CalendarDate& date)
{
    // A start after the end is clamped to the end and false is returned; for example, if the end
    // is the 10th and the user picks the 12th, the start becomes the 10th.
    const bool kept = CompareDates(date, m_period.end) <= 0;
    m_period.start = kept ? date : m_period.end;
    FillTaskList();
    ClearResults();
    return kept;
}

bool CReperageCriteriaModel::OnPeriodEndChange(const CalendarDate& date)
{
    // The mirror case: an end before the start is moved to the start.
    const bool kept = CompareDates(date, m_period.start) >= 0;
    m_period.end = kept ? date : m_period.start;
    FillTaskList();
    ClearResults();
    return kept;
}

// The text is not checked here; Calculate rejects a radius that reads as no distance. Results are
// cleared only when the results page holds a set.
void CReperageCriteriaModel::OnRadiusChange(const std::string& text)
{
    m_radius = text;
    if (m_events.resultsShown && m_events.resultsShown())
        ClearResults();
}

void CReperageCriteriaModel::OnNameChange(const std::string& text)
{
    m_name = text;
    // Without a folder the text is only stored.
    if (!m_folder)
        return;
    if (m_folder->GetClientCount() > 0) {
        SelectRow(FindClientRow(*m_folder, m_name.c_str(), static_cast<int>(m_name.size())));
        // No matching row: the centre stays and no event is sent.
        if (m_selectedRow < 0)
            return;
        SalesClientRecord* client = m_folder->GetClient(m_selectedRow);
        m_lastClient = client->name;
        SetCentre(client, 0, 0);
    }
    // Also fires when the folder has no clients, without the centre having moved.
    Call(m_events.nameCentreChanged);
}

void CReperageCriteriaModel::OnClientRowSelected(int row)
{
    if (!m_folder || row < 0 || row >= m_clientRows)
        return;
    // The map is asked to show the client only when the selection really moves, compared before
    // m_selectedRow is updated.
    if (row != m_selectedRow)
        if (m_events.showClientLocation)
            m_events.showClientLocation(row);
    m_selectedRow = row;
    SalesClientRecord* client = m_folder->GetClient(row);
    SetCentre(client, 0, 0);
    m_name = client->name;
    m_lastClient = m_name;
}

// An out-of-range move is ignored silently.
void CReperageCriteriaModel::MoveClientColumn(int position, int delta)
{
    ::MoveColumn(m_order, position, delta);
}

// Only the clients selector with a folder gets a list: "Aucune", "Toutes", then the folder's
// action-code labels. The stored text restores the index to the first matching code, else 1 for
// "Toutes", else 0. For example, codes A and B with stored text B give the list Aucune, Toutes, A,
// B at index 3.
void CReperageCriteriaModel::FillTaskTypes()
{
    m_tasks.clear();
    m_taskTypes.clear();
    if (m_selector != kReperageClients || !m_folder)
        return;
    m_taskTypes = {"Aucune", "Toutes"};
    m_taskTypeIndex = 0;
    for (const SalesCodeEntry& e : m_folder->ActionCodes()) {
        m_taskTypes.push_back(e.label);
        if (m_taskTypeIndex == 0 && m_taskTypeText == e.label)
            m_taskTypeIndex = static_cast<int>(m_taskTypes.size()) - 1;
    }
    if (m_taskTypeIndex == 0 && m_taskTypeText == "Toutes")
        m_taskTypeIndex = 1;
    GetSelectedTaskCode();
}

// True only when the selected entry's label equals one of the folder's action-code labels;
// "Aucune" and "Toutes" match only if a code bears that label.
void CReperageCriteriaModel::GetSelectedTaskCode()
{
    m_taskCodeFound = false;
    if (!m_folder || m_taskTypeIndex < 0 || m_taskTypeIndex >= static_cast<int>(m_taskTypes.size()))
        return;
    const std::vector<SalesCodeEntry>& codes = m_folder->ActionCodes();
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (m_taskTypes[static_cast<std::size_t>(m_taskTypeIndex)] == codes[i].label) {
            m_taskCodeFound = true;
            return;
        }
}

// A copy of the state for one search or task-list fill; results already built do not follow later
// edits.
ReperageCriteria CReperageCriteriaModel::Criteria() const
{
    ReperageCriteria c;
    c.source = m_source;
    c.centreDefined = m_centreDefined;
    c.pointCentre = m_pointCentre;
    c.centreX = m_centreX;
    c.centreY = m_centreY;
    c.centreClient = m_centreClient;
    c.radiusText = m_radius;
    c.typeIndex = m_typeIndex;
    // The task-type list is "Aucune", "Toutes", then the folder's action
    // codes in table order, as the search counts them.
    c.taskTypeIndex =
        m_taskTypeIndex >= 0 && m_taskTypeIndex < static_cast<int>(m_taskTypes.size()) ? m_taskTypeIndex : 0;
    c.periodStart = ToSearchDate(m_period.start);
    c.periodEnd = ToSearchDate(m_period.end);
    c.taskList = m_tasks;
    return c;
}

void CReperageCriteriaModel::FillTaskList()
{
    m_tasks.clear();
    // Tasks are listed only around a client centre, and only with a task type other than "Aucune"
    // (index 0).
    if (m_selector != kReperageClients || !m_folder || !m_centreClient || m_taskTypeIndex < 1)
        return;
    m_tasks = m_search.FillTaskList(Criteria());
}

CReperageSearch::Outcome CReperageCriteriaModel::Calculate()
{
    // "-3", "abc" or "0" would list nothing without a word: no entry lies
    // closer than no distance.
    if (m_centreDefined && !(ParseRadiusMetres(m_radius.c_str()) > 0)) {
        ClearResults();
        return CReperageSearch::kBadRadius;
    }
    if (m_events.addressBook) {
        // Another book empties the results: the page lets them go first.
        CAddressBook* book = m_events.addressBook();
        if (book != m_search.AddressBook())
            ClearResults();
        m_search.SetAddressBook(book);
    }
    // The old results are cleared after the search, so a search cancelled through the runner
    // leaves them shown.
    const CReperageSearch::Outcome outcome = RunSearch();
    // A search stopped by "Annuler" leaves the results shown as they were.
    if (outcome != CReperageSearch::kCancelled)
        ClearResults();
    // Only kDone hands the new set to the results page; any other outcome except kCancelled leaves
    // that page empty.
    if (outcome == CReperageSearch::kDone && m_events.showResults)
        m_events.showResults(&m_search.Results(), m_zoomAuto);
    return outcome;
}

// Without a runner, the search runs on the caller's thread with no progress object and cannot be
// cancelled. With a runner, m_searching marks the run so readers keep away from the set; an
// unfinished run discards the new results.
CReperageSearch::Outcome CReperageCriteriaModel::RunSearch()
{
    const ReperageCriteria criteria = Criteria();
    // Starts as kCancelled in case the runner returns without calling the search.
    CReperageSearch::Outcome outcome = CReperageSearch::kCancelled;
    auto search = [&](CWorkProgress* progress) {
        outcome = m_search.Search(criteria, progress);
        if (outcome == CReperageSearch::kDone && m_events.found)
            m_events.found(m_search.Found());
    };
    if (!m_runner) {
        search(nullptr);
        m_search.Publish();
        m_search.WritePromotions();
        return outcome;
    }
    m_searching = true;
    // Both lambdas capture criteria and outcome by reference, so the runner must be done with them
    // before it returns.
    const bool finished = m_runner(kReperageWorkCaption, [&](CWorkProgress& progress) { search(&progress); });
    m_searching = false;
    // What the search raised, kept even when it was stopped after the index.
    m_search.WritePromotions();
    if (!finished) {
        // The results shown before stay.
        m_search.DiscardResults();
        return CReperageSearch::kCancelled;
    }
    m_search.Publish();
    return outcome;
}

// The eight fixed columns come in the stored order, then each extra column of the folder with
// width 90.
std::vector<ReperageColumnDef> CReperageCriteriaModel::ClientColumns() const
{
    std::vector<ReperageColumnDef> columns;
    const std::vector<ReperageColumnDef>& fixed = ClientListColumns();
    for (int id : m_order)
        columns.push_back(id >= 0 && id < static_cast<int>(fixed.size()) ? fixed[static_cast<std::size_t>(id)]
                                                                          : ReperageColumnDef{"", 0});
    for (int k = 0; m_folder && k < m_folder->GetExtraColumnCount(); ++k)
        columns.push_back({m_folder->GetExtraColumnName(k), 90});
    return columns;
}

// Columns below kColumnCount go through the order; higher ones are the folder's extra columns
// counted from 0, so column 9 reads extra value 1. A null extra value gives an empty cell.
std::string CReperageCriteriaModel::ClientCell(int row, int column) const
{
    if (!m_folder || row < 0 || row >= m_folder->GetClientCount() || column < 0)
        return std::string();
    const SalesClientRecord& client = m_folder->Clients()[static_cast<std::size_t>(row)];
    if (column < kColumnCount)
        return ClientListText(client, m_order[static_cast<std::size_t>(column)]);
    const char* value = m_folder->GetExtraValue(client, column - kColumnCount);
    return value ? std::string(value) : std::string();
}

int CReperageCriteriaModel::ClientImage(int row) const
{
    if (!m_folder || row < 0 || row >= m_folder->GetClientCount())
        return 0;
    int status = 0;
    float x = 0, y = 0;
    const int level = m_folder->GetClientLocation(row, status, x, y);
    return PromotedLevel(level, status);
}

// Column 0 is the task's date in local time as day/month/year, with tm_mon counted from 0 and
// tm_year from 1900. Other columns show the label of the task's action code, or nothing when the
// folder has no such code.
std::string CReperageCriteriaModel::TaskCell(int row, int column) const
{
    if (row < 0 || row >= TaskRowCount() || !m_folder)
        return std::string();
    const ActionRecord& a = *m_tasks[static_cast<std::size_t>(row)];
    if (column == 0) {
        const std::time_t t = a.date;
        std::tm local{};
        localtime_r(&t, &local);
        char text[40];
        std::snprintf(text, sizeof text, "%02d/%02d/%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
        return text;
    }
    const SalesCodeEntry* type = m_folder->FindActionCode(a.actionCode);
    return type ? std::string(type->label) : std::string();
}
