#pragma once
// The route panel without its windows: the departure and the arrival, the
// list operations that forget the computed route, the buttons' enabled
// rule, the display offsets of a searched step, the list's texts and one
// computation ("Calculer") with its progress, messages and cancel.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "routing/core/RouteLeg.h"
#include "mapengine/mapdb/RoutePoint.h"
#include "routing/core/RouteResult.h"
#include "routing/panel/RoadBook.h"

class CGeocoder;
struct RouteOptionsValues;
struct StreetAddressFields;

// What the panel asks of the map view (the view keeps pointers to the steps
// and the polyline; it is told to forget them before they change).
class IRouteMapView {
public:
    virtual ~IRouteMapView() = default;
    virtual void SetRoute(int count, const float* points) = 0;
    virtual void ClearRoute() = 0;
    virtual void SetRouteSteps(const RoutePoint* steps, int count) = 0;
    virtual void ClearRouteSteps() = 0;
    // Redraws with the current format.
    virtual void Redraw() = 0;
};

// The window side of a computation.
class IRouteComputeHost {
public:
    virtual ~IRouteComputeHost() = default;
    virtual bool& BusyFlag() = 0;
    // The sub-pages' controls and the panel's buttons.
    virtual void RefreshControls() = 0;
    virtual void OpenProgress() = 0;
    virtual void CloseProgress() = 0;
    virtual void SetLegText(const std::string& text) = 0;
    virtual void SetStepText(const std::string& text) = 0;
    // Dispatches pending messages for up to the given milliseconds.
    virtual void Pump(int milliseconds) = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    // The road book gets the legs and is shown.
    virtual void ShowRoadBook(const RoadBookLegs& legs) = 0;
};

// One leg's computation (the engine's ComputeRouteLeg; tests give fakes).
using RouteLegComputer =
    std::function<int(const RoutePoint& departure, const RoutePoint& arrival, const RouteOptions& options,
                      CRouteResult& result, std::vector<float>& polyline, const RouteCancel* cancel,
                      const RouteLegHooks& hooks)>;

struct RoutePanelButtons {
    bool reverse = false, compute = false, clear = false, add = false, remove = false, up = false, down = false;
    // "Ajouter"'s tool tip: what it adds, or why it is greyed; "" while a
    // computation runs.
    std::string addTip;
};

// TownNotPlaced: a town step whose town or road was not found (its message
// says what is missing).
enum class AddPointResult { Added, Full, NoSegment, Duplicate, TownNotPlaced };

class CRoutePanelModel {
public:
    static constexpr int kMaxPoints = 2;
    static constexpr const char* kFullMessage = "Le nombre maximum d'\xE9tapes est atteint. Ajout refus\xE9.";
    static constexpr const char* kDuplicateMessage = "Cette \xE9tape est d\xE9j\xE0 d\xE9" "finie dans la liste.";
    static constexpr const char* kAddStreetTip = "Ajouter la rue choisie comme \xE9tape";
    static constexpr const char* kAddTownTip = "Ajouter la commune comme \xE9tape (son centre, sur la route la plus proche)";
    static constexpr const char* kFullTip =
        "Les deux \xE9tapes sont d\xE9j\xE0 d\xE9" "finies : supprimez-en une pour en ajouter une autre.";
    static constexpr const char* kChooseStreetTip =
        "Choisissez une rue dans la liste, ou videz le champ de la rue pour ajouter la commune.";
    static constexpr const char* kNoSearchTip =
        "Recherchez l'adresse (Exacte) puis choisissez la rue dans la liste, ou indiquez une commune seule "
        "(code postal et nom, sans rue).";

    explicit CRoutePanelModel(CGeocoder* database) : m_database(database) {}
    ~CRoutePanelModel();
    CRoutePanelModel(const CRoutePanelModel&) = delete;
    CRoutePanelModel& operator=(const CRoutePanelModel&) = delete;

    void SetView(IRouteMapView* view) { m_view = view; }
    // The road book's SetResults: called with no legs whenever the route is
    // forgotten.
    void SetRoadBook(std::function<void(const RoadBookLegs&)> setResults) { m_roadBook = std::move(setResults); }

    // Appends a step; the result says which message, if any, to show.
    AddPointResult AddRoutePoint(const RoadSegment* segment, int houseNumber, float fraction, uint8_t side,
                                 float offsetX, float offsetY);
    // "Ajouter" with a town and no street: the town's point on the nearest
    // road the options admit; message is set for TownNotPlaced.
    AddPointResult AddTownStep(const StreetAddressFields& fields, const RouteOptionsValues& values,
                               std::string& message);
    // Each returns the selected row afterwards (-1 when none).
    int DeletePoint(int selected);
    int MoveUp(int selected);
    int MoveDown(int selected);
    int Reverse(int selected);
    void ClearRoutes();
    void ClearResults();

    // townStep: the address fields hold a town and no street, which
    // "Ajouter" takes as a step when no street of the list is selected.
    RoutePanelButtons Buttons(int selectedPoint, bool searchResultsCurrent, bool searchResultSelected,
                              bool townStep = false) const;

    // Point list columns: 0 house number, 1-3 the street's name parts, 4-8
    // agglomération, commune, département, région, pays.
    std::string CellText(int row, int column) const;
    // Level index 0 (Agglomération) to 4 (Pays).
    std::string FormatLocality(int index, const RoadSegment& segment) const;

    // "Calculer". The leg computer defaults to the engine's.
    void Compute(const RouteOptionsValues& values, IRouteComputeHost& host, const RouteLegComputer& computer = {});
    // "Interrompre".
    void RequestCancel() { m_cancel = true; }

    int PointCount() const { return m_pointCount; }
    const RoutePoint& Point(int i) const { return m_points[i]; }
    bool Computing() const { return m_computing; }
    bool RouteComputed() const { return m_routeComputed; }
    const std::vector<float>& Polyline() const { return m_polyline; }
    RoadBookLegs Legs() const { return {m_legCount, m_results}; }
    const CRouteResult& Result() const { return m_results[0]; }

private:
    void StepsChanged();
    int ComputeLeg(const RouteOptions& options, IRouteComputeHost& host, const RouteLegComputer& computer);
    std::string LocalityOf(const RoutePoint& point) const;

    CGeocoder* m_database;
    IRouteMapView* m_view = nullptr;
    std::function<void(const RoadBookLegs&)> m_roadBook;
    RoutePoint m_points[kMaxPoints];
    int m_pointCount = 0;
    bool m_computing = false;
    bool m_routeComputed = false;
    std::vector<float> m_polyline; // (x, y) pairs
    CRouteResult m_results[1];
    int m_legCount = 0;
    std::atomic<bool> m_cancel{false};
};

// The offsets of a searched step's marker, about a metre beside the road on
// its house number's side (the cosine is of the segment's first x, as the
// marker has always been placed); 0, 0 without a number or on a part of no
// length.
void SearchedStepOffsets(const RoadSegment& segment, float fraction, int houseNumber, float& offsetX,
                         float& offsetY);
