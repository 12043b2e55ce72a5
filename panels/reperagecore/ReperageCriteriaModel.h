#pragma once
// The "Critères" page without its window: the source, the centre (a map
// point or a sales client), the radius, the client category, the task filter
// and its period, the stored values, and "Calculer". The window shows what
// the model holds and hands it the user's changes; the model never writes
// into a control, so its own changes (the name text above all) cannot come
// back as user changes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "panels/reperage/ReperageSearch.h"
#include "panels/reperagecore/ReperageColumns.h"
#include "panels/reperagecore/ReperageDetails.h"
#include "panels/reperagecore/ReperagePageSettings.h"
#include "sources/geocache/WorkWhilePumping.h"

class CRegistrySettings;
class CAddressBook;

// What the model asks of the pages around it.
struct ReperageCriteriaEvents {
    std::function<void()> clearResults;                         // the results page shows nothing
    std::function<void(ReperageResultSet*, bool zoom)> showResults; // then the "Résultats" page
    std::function<bool()> resultsShown;                         // the results page holds a set
    // What a search found, before it is published, on the search's thread:
    // the map sorts the markers into its grid there.
    std::function<void(const ReperageResultSet& found)> found;
    // A name typed in the name field moved the centre: a target marker left
    // at the view's centre goes.
    std::function<void()> nameCentreChanged;
    std::function<void(int row)> showClientLocation;
    // The address book as it is when a search runs (it is loaded after the
    // pages are made).
    std::function<CAddressBook*()> addressBook;
};

class CReperageCriteriaModel {
public:
    static constexpr int kColumnCount = 8;

    explicit CReperageCriteriaModel(ReperageCriteriaEvents events = {});

    // Stored values (OnInitDialog, OnDestroy).
    void Load(CRegistrySettings& settings, const CalendarDate& today);
    void Save(CRegistrySettings& settings) const;
    // The page is up: source selector 0 by force.
    void Initialise();
    bool IsInitialised() const { return m_initialised; }

    // Sources.
    void SetSalesFolder(CSalesFolder* folder);
    void SetContactBase(CContactBase* base);
    void SetAddressBook(CAddressBook* book) { m_search.SetAddressBook(book); }
    void SetGeocoder(CGeocoder* geocoder) { m_search.SetGeocoder(geocoder); }
    void SetSource(int source, bool force);

    // The map view's two commands.
    void SetCentre(SalesClientRecord* client, float x, float y);
    void SelectCentreClient(SalesClientRecord* client);

    // The user's changes.
    void OnSourceChange(int selector);
    void OnTypeChange(int index);
    void OnTaskTypeChange(int index);
    // False when the date had to be moved to the other end (the window beeps).
    bool OnPeriodStartChange(const CalendarDate& date);
    bool OnPeriodEndChange(const CalendarDate& date);
    void OnRadiusChange(const std::string& text);
    void OnZoomAuto() { m_zoomAuto = !m_zoomAuto; }
    void OnNameChange(const std::string& text);
    void OnClientRowSelected(int row);
    void MoveClientColumn(int position, int delta);
    // "Calculer": fills the set and shows it; with a centre and a radius
    // that reads as no distance, only clears the results (kBadRadius). The
    // search runs through the work runner when one is set (off the window's
    // thread, with "Annuler": kCancelled leaves the results shown before).
    CReperageSearch::Outcome Calculate();
    void SetWorkRunner(StoppableWorkRunner runner) { m_runner = std::move(runner); }
    const StoppableWorkRunner& WorkRunner() const { return m_runner; }
    // A search under way through the runner: its set is not to be read.
    bool IsSearching() const { return m_searching; }

    // What the window shows.
    CriteriaEnables Enables() const;
    std::string CentreLabel() const;
    bool CentreLabelIsPrompt() const; // "(clic droit sur la carte)" in red
    std::string SourceEntry(int index) const;
    int SourceImage(int index) const;
    const std::vector<std::string>& TypeEntries() const { return m_types; }
    const std::vector<std::string>& SubTypeEntries() const { return m_subTypes; }
    const std::vector<std::string>& TaskTypeEntries() const { return m_taskTypes; }
    int ClientRowCount() const { return m_clientRows; }
    std::string ClientCell(int row, int column) const;
    int ClientImage(int row) const;
    // Headings and widths of the client list: the eight ordered columns
    // (an id outside 0..7 gives an empty heading), then the folder's extra ones.
    std::vector<ReperageColumnDef> ClientColumns() const;
    int TaskRowCount() const { return static_cast<int>(m_tasks.size()); }
    std::string TaskCell(int row, int column) const;

    int Source() const { return m_source; }
    int Selector() const { return m_selector; }
    int TypeIndex() const { return m_typeIndex; }
    int TaskTypeIndex() const { return m_taskTypeIndex; }
    const TaskPeriod& Period() const { return m_period; }
    const std::string& NameText() const { return m_name; }
    const std::string& RadiusText() const { return m_radius; }
    bool ZoomAuto() const { return m_zoomAuto; }
    bool CentreDefined() const { return m_centreDefined; }
    bool PointCentre() const { return m_pointCentre; }
    float CentreX() const { return m_centreX; }
    float CentreY() const { return m_centreY; }
    SalesClientRecord* CentreClient() const { return m_centreClient; }
    const std::string& LastCentreClient() const { return m_lastClient; }
    int SelectedClientRow() const { return m_selectedRow; }
    const std::vector<int>& ClientOrder() const { return m_order; }
    int AddressKind() const { return m_addressKind; }
    bool TaskCodeFound() const { return m_taskCodeFound; }
    ReperageResultSet& Results() { return m_search.Results(); }
    CReperageSearch& Search() { return m_search; }
    CSalesFolder* SalesFolder() const { return m_folder; }
    CContactBase* ContactBase() const { return m_base; }

private:
    void ClearResults();
    CReperageSearch::Outcome RunSearch();
    void FillTaskTypes();
    void GetSelectedTaskCode();
    void FillTaskList();
    bool FindClientByName();
    void FillTypesOfSource();
    void SelectRow(int row);
    ReperageCriteria Criteria() const;

    ReperageCriteriaEvents m_events;
    CReperageSearch m_search;
    StoppableWorkRunner m_runner;
    bool m_searching = false;
    CSalesFolder* m_folder = nullptr;
    CContactBase* m_base = nullptr;
    bool m_initialised = false;
    int m_source = -1;
    int m_selector = 0;
    int m_typeIndex = -1;
    int m_subTypeIndex = 0;
    int m_taskTypeIndex = 0;
    TaskPeriod m_period;
    std::string m_name;
    std::string m_radius = "1,500"; // shown with the French decimal comma, stored with a point
    bool m_centreDefined = false;
    bool m_pointCentre = false;
    float m_centreX = 0;
    float m_centreY = 0;
    SalesClientRecord* m_centreClient = nullptr;
    bool m_zoomAuto = true;
    std::string m_lastClient, m_category, m_taskTypeText;
    int m_addressKind = 0;
    int m_selectedRow = -1;
    int m_clientRows = 0;
    std::vector<int> m_order;
    bool m_taskCodeFound = false; // the chosen task type is one of the folder's
    std::vector<const ActionRecord*> m_tasks;
    std::vector<std::string> m_types, m_subTypes, m_taskTypes;
};
