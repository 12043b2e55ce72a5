/*
 * Holds the route panel's steps and the computed leg, and keeps the map view and the road book in
 * step with them. Every edit of the steps first drops any computed result through ClearResults,
 * then tells the view through StepsChanged; the edit methods return the row to keep selected.
 * Compute runs one leg, from the first step to the second, through IRouteComputeHost. The host
 * owns the busy flag, the progress window and the message pump through which a cancel arrives
 * mid-computation. SearchedStepOffsets sets a step's marker off its road by house-number parity.
 */
#include "routing/panel/RoutePanelModel.h"

#include <cmath>
#include <utility>

#include "mapengine/foundation/GeoGeometry.h"
#include "panels/addresssearch/StreetSearch.h"
#include "routing/panel/RouteEnd.h"
#include "routing/panel/RouteOptionsValues.h"
#include "routing/panel/TownStep.h"

namespace {

// Metres in a degree, with its inverse below, used to turn a segment's direction into metres and a
// marker's offset back into degrees.
constexpr double kMetresPerDegree = 111111;
constexpr double kDegreesPerMetre = 9.000009e-6;
constexpr double kRadiansPerDegree = 0.017453292519943295;

} // namespace

CRoutePanelModel::~CRoutePanelModel()
{
    // The view keeps pointers to the route and the steps.
    if (m_view) {
        m_view->ClearRoute();
        m_view->ClearRouteSteps();
    }
}

// The road book is given empty legs first, since it points at the results freed below. The swap
// with an empty vector gives the polyline's memory back instead of only emptying it.
void CRoutePanelModel::ClearResults()
{
    if (m_roadBook)
        m_roadBook(RoadBookLegs{});
    if (m_view)
        m_view->ClearRoute();
    std::vector<float>().swap(m_polyline);
    m_results[0].FreeSegments();
    m_results[0].instructions.clear();
    m_legCount = 0;
    m_routeComputed = false;
}

void CRoutePanelModel::StepsChanged()
{
    if (!m_view)
        return;
    m_view->SetRouteSteps(m_points, m_pointCount);
    m_view->Redraw();
}

AddPointResult CRoutePanelModel::AddRoutePoint(const RoadSegment* segment, int houseNumber, float fraction,
                                               uint8_t side, float offsetX, float offsetY)
{
    // The full check comes first, so a full list reports Full even for a null segment.
    if (m_pointCount >= kMaxPoints)
        return AddPointResult::Full;
    if (!segment)
        return AddPointResult::NoSegment;
    // A step on the same segment, at the same fraction and on the same side, is already there.
    // Fractions are compared exactly, so a point a hair away counts as a new step.
    for (int i = 0; i < m_pointCount; ++i) {
        const RoutePoint& p = m_points[i];
        if (p.segment.id == segment->id && p.fraction == fraction && p.side == side)
            return AddPointResult::Duplicate;
    }
    // The computed route is dropped only once the step is sure to be added.
    ClearResults();
    RoutePoint& p = m_points[m_pointCount];
    p.houseNumber = houseNumber;
    p.segment.CopyWithCountry(*segment);
    p.fraction = fraction;
    p.side = side;
    p.offsetX = offsetX;
    p.offsetY = offsetY;
    p.x = p.y = 0;
    p.segment.PointAtFraction(p.x, p.y, fraction);
    ++m_pointCount;
    StepsChanged();
    return AddPointResult::Added;
}

// Places the town's step with the options as they stand, then adds it like any step, with no house
// number or offset, so Duplicate applies to it too.
AddPointResult CRoutePanelModel::AddTownStep(const StreetAddressFields& fields, const RouteOptionsValues& values,
                                             std::string& message)
{
    message.clear();
    if (m_pointCount >= kMaxPoints)
        return AddPointResult::Full;
    RoutePoint step;
    if (!m_database || !PlaceTownStep(*m_database, fields, ToRouteOptions(values), step, message))
        return AddPointResult::TownNotPlaced;
    return AddRoutePoint(&step.segment, 0, step.fraction, step.side, 0, 0);
}

// The later steps move down one place each. The return is -1, so no row stays selected, and an
// out-of-range index still clears the results.
int CRoutePanelModel::DeletePoint(int selected)
{
    ClearResults();
    if (selected >= 0 && selected < m_pointCount) {
        for (int i = selected; i + 1 < m_pointCount; ++i)
            m_points[i].CopyFrom(m_points[i + 1]);
        --m_pointCount;
    }
    StepsChanged();
    return -1;
}

// Returns the step's new row, or the same index when it cannot move (the first row, or out of
// range).
int CRoutePanelModel::MoveUp(int selected)
{
    ClearResults();
    if (selected > 0 && selected < m_pointCount) {
        std::swap(m_points[selected - 1], m_points[selected]);
        --selected;
    }
    StepsChanged();
    return selected;
}

int CRoutePanelModel::MoveDown(int selected)
{
    ClearResults();
    // The bound m_pointCount - 1 keeps the last row from moving down.
    if (selected >= 0 && selected < m_pointCount - 1) {
        std::swap(m_points[selected], m_points[selected + 1]);
        ++selected;
    }
    StepsChanged();
    return selected;
}

// With 5 steps, j runs over 0 and 1, swapping 0 with 4 and 1 with 3; the middle step stays, and a
// selected row 1 becomes 3.
int CRoutePanelModel::Reverse(int selected)
{
    ClearResults();
    for (int j = 0; j < m_pointCount / 2; ++j)
        std::swap(m_points[j], m_points[m_pointCount - 1 - j]);
    if (selected >= 0 && selected < m_pointCount)
        selected = m_pointCount - 1 - selected;
    StepsChanged();
    return selected;
}

void CRoutePanelModel::ClearRoutes()
{
    m_pointCount = 0;
    ClearResults();
    if (m_view) {
        m_view->ClearRouteSteps();
        m_view->Redraw();
    }
}

RoutePanelButtons CRoutePanelModel::Buttons(int sel, bool searchResultsCurrent, bool searchResultSelected,
                                            bool townStep) const
{
    // While a computation runs, every button is off and the add tip is empty.
    const bool idle = !m_computing;
    const bool selected = sel >= 0 && sel < m_pointCount;
    RoutePanelButtons b;
    b.reverse = m_pointCount >= 2 && idle;
    b.compute = m_pointCount >= 2 && idle;
    // Clear needs one step or a computed route.
    b.clear = (m_routeComputed || m_pointCount >= 1) && idle;
    const bool streetChosen = searchResultsCurrent && searchResultSelected;
    b.add = (streetChosen || townStep) && m_pointCount < kMaxPoints && idle;
    if (!idle)
        b.addTip.clear();
    else if (b.add)
        b.addTip = streetChosen ? kAddStreetTip : kAddTownTip;
    else
        b.addTip = m_pointCount >= kMaxPoints ? kFullTip : searchResultsCurrent ? kChooseStreetTip : kNoSearchTip;
    b.remove = selected && idle;
    b.up = m_pointCount >= 2 && selected && sel >= 1 && idle;
    b.down = m_pointCount >= 2 && selected && sel < m_pointCount - 1 && idle;
    return b;
}

// Column 0 is the house number, empty below 1; columns 1 to 8 are the street search's columns 0 to
// 7 for the step's segment.
std::string CRoutePanelModel::CellText(int row, int column) const
{
    if (row < 0 || row >= m_pointCount)
        return {};
    const RoutePoint& p = m_points[row];
    if (column == 0)
        return p.houseNumber >= 1 ? std::to_string(p.houseNumber) : std::string();
    if (column < 1 || column > 8 || !m_database)
        return {};
    return StreetColumnText(*m_database, p.segment, column - 1);
}

// Locality indexes 0 to 4 map to street columns 3 to 7.
std::string CRoutePanelModel::FormatLocality(int index, const RoadSegment& segment) const
{
    if (index < 0 || index > 4 || !m_database)
        return {};
    return StreetColumnText(*m_database, segment, 3 + index);
}

std::string CRoutePanelModel::LocalityOf(const RoutePoint& point) const
{
    std::string locality = FormatLocality(0, point.segment);
    if (locality.empty())
        locality = FormatLocality(1, point.segment);
    // A road with no town on its sides is still named with its place.
    return locality.empty() && m_database ? RouteEndPlace(*m_database, point) : locality;
}

void CRoutePanelModel::Compute(const RouteOptionsValues& values, IRouteComputeHost& host,
                               const RouteLegComputer& computer)
{
    // The host's busy flag turns away a second computation, for example one started from a message
    // pumped during this one.
    bool& busy = host.BusyFlag();
    if (busy)
        return;
    // The results are cleared even when the checks below then refuse to compute.
    ClearResults();
    const RouteOptions options = ToRouteOptions(values);
    // With fewer than two steps or a speed below 1, nothing is computed and no message is shown.
    if (m_pointCount < 2 || options.maxSpeed < 1)
        return;
    // Only the cheapest criterion reads the costs, so only it checks them.
    if (options.mode == kCheapest && !RouteCostsUsable(options)) {
        host.ShowMessage(kInvalidCostsMessage);
        return;
    }
    // Busy and computing are set before the controls refresh, so that Buttons turns them all off.
    busy = true;
    m_computing = true;
    host.RefreshControls();
    // The cancel flag is reset before the progress opens, because the progress window is where a
    // cancel comes from.
    m_cancel = false;
    host.OpenProgress();
    // One 50 ms pump lets the progress window show; a cancel given then skips the leg.
    host.Pump(50);
    if (!m_cancel)
        ComputeLeg(options, host, computer);
    host.CloseProgress();
    busy = false;
    m_computing = false;
    host.RefreshControls();
    // A cancelled computation leaves no partial route behind; the road book is shown only when it
    // was not cancelled.
    if (m_cancel) {
        ClearResults();
        host.RefreshControls();
    } else {
        host.ShowRoadBook(Legs());
    }
    if (m_view)
        m_view->Redraw();
}

// The leg always runs from step 0 to step 1. The given computer, if any, replaces ComputeRouteLeg;
// with neither, the error stays kRouteNoPolyline.
int CRoutePanelModel::ComputeLeg(const RouteOptions& options, IRouteComputeHost& host,
                                 const RouteLegComputer& computer)
{
    host.SetLegText("D\xE9part -> Arriv\xE9" "e");
    RouteCancel cancel;
    cancel.flag = &m_cancel;
    cancel.pump = [&host](int milliseconds) { host.Pump(milliseconds); };
    RouteLegHooks hooks;
    hooks.step = [&host](const char* text) { host.SetStepText(text); };
    // The localities come through LocalityOf, so a road with no town on its sides is still named
    // by its place.
    hooks.locality = [this](const RoutePoint& point) { return LocalityOf(point); };
    int error = kRouteNoPolyline;
    if (computer)
        error = computer(m_points[0], m_points[1], options, m_results[0], m_polyline, &cancel, hooks);
    else if (m_database)
        error = ComputeRouteLeg(*m_database, m_points[0], m_points[1], options, m_results[0], m_polyline, &cancel,
                                hooks);
    // On success the empty lines are merged before the end distances are noted. The polyline holds
    // x, y pairs, so the view receives size / 2 points.
    if (error == kRouteOk) {
        MergeEmptyLines(m_results[0].instructions);
        NoteEndDistances(m_results[0], m_polyline, m_points[0].x, m_points[0].y, m_points[1].x, m_points[1].y);
        if (m_view)
            m_view->SetRoute(static_cast<int>(m_polyline.size() / 2), m_polyline.data());
        m_routeComputed = true;
        m_legCount = 1;
    } else if (error != kRouteCancelled) {
        host.ShowMessage(RouteErrorText(error));
    }
    return error;
}

// Sets a house-number step's marker off its road, in degrees. It works from the north and east
// components of the segment's piece at fraction, turned to one side or the other by the house
// number's parity against the first range's start.
void SearchedStepOffsets(const RoadSegment& segment, float fraction, int houseNumber, float& offsetX,
                         float& offsetY)
{
    offsetX = offsetY = 0;
    const int n = segment.pointCount;
    // With no house number, fewer than two points or no coordinates, the offsets stay 0.
    if (houseNumber < 1 || n < 2 || !segment.X())
        return;
    const float* x = segment.X();
    const float* y = segment.Y();
    int k = 0;
    VertexCountAtFraction(fraction, k, x, y, n);
    // k is clamped so that k + 1 is a point: with 5 points, k stays in 0..3.
    if (k < 0)
        k = 0;
    if (k > n - 2)
        k = n - 2;
    const double dx = static_cast<double>(x[k + 1]) - x[k];
    const double dy = static_cast<double>(y[k + 1]) - y[k];
    const double c = std::cos(x[0] * kRadiansPerDegree);
    const double north = dy * kMetresPerDegree;
    const double east = c * dx * kMetresPerDegree;
    const double length = std::sqrt(north * north + east * east);
    // Two equal points in a row leave no direction to set the marker off by.
    if (length == 0 || c == 0)
        return;
    const double nn = north / length, ee = east / length;
    // House 12 on a segment whose first range starts at 1 has the other parity, so the sign is -1.
    const double sign = (houseNumber % 2) != (segment.firstRangeStart % 2) ? -1 : 1;
    offsetX = static_cast<float>(sign * nn * kDegreesPerMetre);
    offsetY = static_cast<float>(-sign * ee / (c * kMetresPerDegree));
}
