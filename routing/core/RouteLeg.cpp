/*
 * Computes one route leg from start to finish. It selects the road network around the two end
 * points, builds a CRouteGraph from it, moves copies of the ends onto that network and searches;
 * only on success does it label the ends from the database. Each stage's time and sizes go into
 * the caller's RouteLegStats, or into a local one when none is given. The selection and the graph
 * live in an inner block, so both are destroyed before the result forgets its segment pointers.
 * The polyline and the result's lines mean something only when kRouteOk comes back.
 * FormatRouteLabel and NoteEndDistances are here for the callers that shape end labels.
 */
#include "routing/core/RouteLeg.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "mapengine/foundation/GeoGeometry.h"
#include "routing/core/MainNetwork.h"
#include "routing/core/RoadNetworkSelection.h"
#include "routing/core/RouteGraph.h"
#include "sources/geocoder/Geocoder.h"

namespace {

using Clock = std::chrono::steady_clock;

// Seconds elapsed on the steady clock, so the stage timings are not thrown off by wall-clock
// changes.
double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The step hook is optional; without it the progress texts are dropped.
void Step(const RouteLegHooks& hooks, const char* text)
{
    if (hooks.step) hooks.step(text);
}

// Builds the label from the database's name parts of the point's own segment; without a locality
// hook the locality is empty, so FormatRouteLabel writes no brackets.
std::string LabelOf(CGeocoder& database, const RoutePoint& point, const RouteLegHooks& hooks)
{
    SegmentNameParts parts;
    database.GetSegmentName(point.segment, parts);
    return FormatRouteLabel(point.houseNumber, parts.typeBefore, parts.name, parts.typeAfter,
                            hooks.locality ? hooks.locality(point) : std::string());
}

} // namespace

// Example: 29, "Rue ", "de Rivoli", "", " Paris " gives "29 Rue de Rivoli ( Paris )". The filter
// drops the blank after "(" and keeps the one after "Paris", and the " )" pass removes that one,
// giving "29 Rue de Rivoli (Paris)".
std::string FormatRouteLabel(int32_t houseNumber, const std::string& before, const std::string& name,
                             const std::string& after, const std::string& locality)
{
    // The street-type words carry their own blank ("Rue ", "Avenue d'"), so
    // the street is their plain concatenation; blanks are then single, and a
    // label without a locality has no empty brackets.
    std::string text = houseNumber > 0 ? std::to_string(houseNumber) + " " : std::string();
    text += before + name + after;
    // A locality made only of blanks counts as none.
    if (locality.find_first_not_of(' ') != std::string::npos)
        text += " (" + locality + ")";
    std::string label;
    // A blank is kept only after a character that is neither a blank nor "(", so leading blanks,
    // doubled blanks and blanks just inside the brackets are all dropped.
    for (const char c : text)
        if (c != ' ' || (!label.empty() && label.back() != ' ' && label.back() != '('))
            label += c;
    while (!label.empty() && label.back() == ' ')
        label.pop_back();
    for (size_t blank; (blank = label.find(" )")) != std::string::npos;)
        label.erase(blank, 1);
    return label;
}

void NoteEndDistances(CRouteResult& result, const std::vector<float>& polyline, float x1, float y1, float x2,
                      float y2)
{
    // With no full x, y pair there is no end to measure from, so both labels stay as they are.
    if (polyline.size() < 2)
        return;
    // The index of the x of the last pair; the y follows it.
    const size_t last = polyline.size() - 2;
    // Up to kFarEndMetres the label is untouched. Below 1000 m the distance is rounded to tens
    // (347 becomes 350), and from 1000 m on it is written in km with one decimal (1234 becomes
    // 1.2). The rebuilt text is written back through snprintf, which cuts it to the 512-byte
    // label.
    auto note = [](char (&label)[512], double metres) {
        if (metres <= kFarEndMetres)
            return;
        char far[64];
        if (metres < 1000)
            std::snprintf(far, sizeof far, ", \xE0 %ld m du point demand\xE9", std::lround(metres / 10) * 10);
        else
            std::snprintf(far, sizeof far, ", \xE0 %.1f km du point demand\xE9", metres / 1000);
        const std::string text = std::string(label) + far;
        std::snprintf(label, sizeof label, "%s", text.c_str());
    };
    note(result.startLabel, GreatCircleDistance(x1, y1, polyline[0], polyline[1]));
    note(result.endLabel, GreatCircleDistance(x2, y2, polyline[last], polyline[last + 1]));
}

int ComputeRouteLeg(CGeocoder& database, const RoutePoint& departure, const RoutePoint& arrival,
                    const RouteOptions& o, CRouteResult& result, std::vector<float>& polyline,
                    const RouteCancel* cancel, const RouteLegHooks& hooks, RouteLegStats* stats)
{
    RouteLegStats local;
    RouteLegStats& st = stats ? *stats : local;
    polyline.clear();
    // A cancel before any work returns with the polyline already cleared.
    if (cancel && cancel->Requested()) return kRouteCancelled;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The map positions of the two ends at their fractions along their segments; the selection is
    // made around them.
    departure.segment.PointAtFraction(x1, y1, departure.fraction);
    arrival.segment.PointAtFraction(x2, y2, arrival.fraction);

    int error = kRouteOk;
    {
        Step(hooks, "S\xE9lection du r\xE9seau routier...");
        auto start = Clock::now();
        CRoadNetworkSelection selection;
        selection.SetDatabase(&database);
        selection.Select(x1, y1, x2, y2, "WGS84", RequiredFlags(o), ExcludedFlags(o), cancel);
        st.selectionSeconds = Since(start);
        st.segments = selection.SegmentCount();

        result.SetDatabase(&database);
        result.SetOptions(o);
        Step(hooks, "Chargement en m\xE9moire du r\xE9seau routier...");
        start = Clock::now();
        CRouteGraph graph;
        graph.Build(selection.Arrays(), o.mode, o.maxSpeed, o.costPerHour, o.costTown, o.costRoad, o.costMotorway,
                    o.costToll, o.costFerry, o.costRail, VehicleBit(o.vehicleType), cancel);
        st.buildSeconds = Since(start);
        st.nodes = graph.NodeCount();
        st.edges = graph.EdgeCount();
        // A cancel that arrives during the build skips the search, so the error is kRouteCancelled
        // and the polyline stays empty.
        if (cancel && cancel->Requested()) {
            error = kRouteCancelled;
        } else {
            Step(hooks, "Calcul de l'itin\xE9raire...");
            start = Clock::now();
            // The search works on copies, so the caller's departure and arrival stay as given
            // while the main-network placement may move these.
            RoutePoint from(departure), to(arrival);
            PlaceEndsOnMainNetwork(graph, from, to);
            st.mainNetworkSeconds = Since(start);
            // An end more than kBesideRoadMetres from its road may join the road in either
            // direction.
            RouteEnds ends{from.segment.id, from.side != 0, from.fraction, o.allowDepartureOpposite,
                           to.segment.id,   to.side != 0,   to.fraction,   o.allowArrivalOpposite,
                           o.allowUTurn,    from.x,         from.y,        to.x,
                           to.y,
                           from.offRoadMetres > kBesideRoadMetres,
                           to.offRoadMetres > kBesideRoadMetres};
            start = Clock::now();
            int count = 0;
            // The returned bool is not needed: error carries the outcome that this function
            // returns.
            graph.FindRoute(ends, count, &polyline, &result, error, cancel);
            st.searchSeconds = Since(start);
            st.pops = graph.LastPopCount();
            // The labels come from the placed ends, so they name the roads the route actually
            // starts and ends on.
            if (error == kRouteOk) {
                result.SetStartLabel(LabelOf(database, from, hooks).c_str());
                result.SetEndLabel(LabelOf(database, to, hooks).c_str());
            }
            // Called on success and on failure alike, while the graph still exists.
            if (hooks.searched) hooks.searched(graph, ends);
        }
        if (cancel) cancel->PumpAndCheck(10);
        Step(hooks, cancel && cancel->Requested() ? "Annulation du calcul..." : "D\xE9" "chargement du r\xE9seau routier...");
    }
    // The selection's copies are gone: nothing may read the segments now.
    result.ForgetSegments();
    // kRouteOk, kRouteCancelled or the search's RouteError.
    return error;
}
