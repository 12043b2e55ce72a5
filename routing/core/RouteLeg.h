#pragma once
// One leg of a route computed without a window: network selection, graph
// build, the ends placed on the leg's network and search in order, each
// stage timed, then the labels of the two ends. The route panel's
// computation and the `route` command both run it; progress, pumping and
// "Interrompre" come through the step callback and the cancel seam.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "routing/core/RouteCancel.h"
#include "mapengine/mapdb/RoutePoint.h"
#include "routing/core/RouteResult.h"
#include "routing/core/RouteTypes.h"

class CGeocoder;
class CRouteGraph;
struct RouteEnds;

struct RouteLegStats {
    double selectionSeconds = 0, buildSeconds = 0, searchSeconds = 0;
    double mainNetworkSeconds = 0; // the ends placed on the leg's network
    size_t segments = 0; // copies read by the selection
    int nodes = 0, edges = 0;
    int64_t pops = 0; // edges settled by the search
};

struct RouteLegHooks {
    // The step text ("Sélection du réseau routier..."...).
    std::function<void(const char* step)> step;
    // The searched graph, before it is destroyed (the reference search of the
    // benchmark and the tests).
    std::function<void(const CRouteGraph& graph, const RouteEnds& ends)> searched;
    // The locality of a point's label, "" when none.
    std::function<std::string(const RoutePoint& point)> locality;
};

// Returns the RouteError; the polyline and the result's lines are set on
// success. The result's segment pointers are nulled when the selection goes.
int ComputeRouteLeg(CGeocoder& database, const RoutePoint& departure, const RoutePoint& arrival,
                    const RouteOptions& options, CRouteResult& result, std::vector<float>& polyline,
                    const RouteCancel* cancel, const RouteLegHooks& hooks = {}, RouteLegStats* stats = nullptr);

// Farther than this from its road, in metres, the point of a route end does
// not lie on it: it joins the road in either direction.
constexpr float kBesideRoadMetres = 50;

// Beyond this distance from the point it stands for, in metres, a route
// end says how far it lies from it.
constexpr double kFarEndMetres = 300;

// Appends to each label whose end of the polyline lies more than
// kFarEndMetres from its point ", à 1.2 km du point demandé": the road
// nearest a point, and the leg's network beyond it, may lie well away.
void NoteEndDistances(CRouteResult& result, const std::vector<float>& polyline, float x1, float y1, float x2,
                      float y2);

// The label of a route end: the house number when above 0, the street (type
// word before, name, type word after) and the locality in brackets, with
// single blanks: "29 Rue de Rivoli (Paris)"; no brackets without a locality.
std::string FormatRouteLabel(int32_t houseNumber, const std::string& before, const std::string& name,
                             const std::string& after, const std::string& locality);
