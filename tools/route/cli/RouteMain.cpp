// route: the road route between two points of a map folder.
//   route <dossier carte> <départ> <arrivée> [options]
// A point is "lon,lat" in degrees or an address "rue;code postal;commune[;pays]".
// Options: --mode court|rapide|cher, --vehicule bus|camion|voiture|urgence|taxi,
// --vitesse <km/h>, --sans-peage, --sans-ferry, --autorail, --non-revetues,
// --demi-tour. Prints the road book and the totals on stdout, the time of
// each stage on stderr.
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/memory/HeapOnLargePages.h"
#include "routing/core/RouteLeg.h"
#include "routing/panel/RoadBook.h"
#include "sources/geocoder/AddressDatabase.h"
#include "tools/geocode/CsvText.h"
#include "tools/route/RoadBookText.h"
#include "tools/route/RouteEnd.h"

namespace {

constexpr const char* kUsage =
    "usage : route <dossier carte> <départ> <arrivée> [--mode court|rapide|cher] "
    "[--vehicule bus|camion|voiture|urgence|taxi] [--vitesse <km/h>] [--sans-peage] [--sans-ferry] "
    "[--autorail] [--non-revetues] [--demi-tour]\n"
    "  un point : \"lon,lat\" en degrés, ou une adresse \"rue;code postal;commune[;pays]\"\n";

// The words --mode and --vehicule accept, with the value each stands for.
struct NamedValue {
    const char* word;
    int32_t value;
};
constexpr NamedValue kModes[] = {{"court", kShortest}, {"rapide", kFastest}, {"cher", kCheapest}};
constexpr NamedValue kVehicles[] = {
    {"bus", kBus}, {"camion", kCamion}, {"voiture", kVoiture}, {"urgence", kUrgence}, {"taxi", kTaxi}};

// The value of a word the option accepts; false with the accepted words
// said on stderr.
template <size_t N>
bool ReadNamed(const char* option, const std::string& word, const NamedValue (&accepted)[N], int32_t& value)
{
    std::string words;
    for (const NamedValue& v : accepted) {
        if (word == v.word) {
            value = v.value;
            return true;
        }
        words += std::string(words.empty() ? "" : ", ") + v.word;
    }
    std::fprintf(stderr, "Valeur inconnue pour %s : %s (valeurs admises : %s)\n", option, word.c_str(), words.c_str());
    return false;
}

bool ParseOptions(int argc, char** argv, RouteOptions& o)
{
    for (int i = 4; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--mode" && hasValue) {
            if (!ReadNamed("--mode", argv[++i], kModes, o.mode))
                return false;
        } else if (a == "--vehicule" && hasValue) {
            if (!ReadNamed("--vehicule", argv[++i], kVehicles, o.vehicleType))
                return false;
        } else if (a == "--vitesse" && hasValue) {
            o.maxSpeed = std::strtof(argv[++i], nullptr);
        } else if (a == "--sans-peage") {
            o.allowToll = false;
        } else if (a == "--sans-ferry") {
            o.allowFerry = false;
        } else if (a == "--autorail") {
            o.allowRail = true;
        } else if (a == "--non-revetues") {
            o.allowUnpaved = true;
        } else if (a == "--demi-tour") {
            o.allowUTurn = true;
        } else {
            return false;
        }
    }
    return o.maxSpeed >= 1;
}

// "lon,lat", or else an address (level: the precision it was located at;
// -1 for a point given).
bool PointOf(CGeocoder& db, const std::string& text, routetool::LocatedAddress& at, std::string& message)
{
    at = {};
    at.level = -1;
    char* end = nullptr;
    const float lon = std::strtof(text.c_str(), &end);
    if (end != text.c_str() && *end == ',') {
        char* end2 = nullptr;
        const float lat = std::strtof(end + 1, &end2);
        if (end2 != end + 1 && *end2 == 0) {
            at.x = lon;
            at.y = lat;
            return true;
        }
    }
    return routetool::LocateAddress(db, text, at, message);
}

void Print(const std::string& cp1252, FILE* to)
{
    std::fputs(geocodetool::Cp1252ToUtf8(cp1252).c_str(), to);
}

} // namespace

int main(int argc, char** argv)
{
    // A national selection and its graph take some 330 MB of fresh memory.
    tvplatform::GrowHeapOnLargePages();
    RouteOptions options;
    if (argc < 4 || !ParseOptions(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!RouteCostsUsable(options)) {
        Print(std::string(kInvalidCostsMessage) + "\n", stderr);
        return 2;
    }
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    CAddressDatabase database;
    if (!database.Open(argv[1])) {
        std::fprintf(stderr, "Dossier de carte illisible : %s\n", argv[1]);
        return 1;
    }
    CGeocoder& db = database.Geocoder();
    RoutePoint ends[2];
    routetool::LocatedAddress asked[2];
    for (int k = 0; k < 2; ++k) {
        std::string message;
        if (!PointOf(db, argv[2 + k], asked[k], message)) {
            Print(message + "\n", stderr);
            return 1;
        }
        // An address found only at its town starts from the town's point: say so.
        if (asked[k].level >= 0)
            std::puts(routetool::LocatedLevelLine(k == 0, asked[k].level, argv[2 + k]).c_str());
        double nearest = -1;
        if (!routetool::PlaceRouteEnd(db, asked[k].x, asked[k].y, options, ends[k], &nearest)) {
            std::fprintf(stderr, "%s\n", routetool::NoRoadNearText(argv[2 + k], nearest).c_str());
            return 1;
        }
        if (asked[k].level >= 0)
            routetool::NameTypedNumber(asked[k], ends[k]);
    }
    const double placing = std::chrono::duration<double>(Clock::now() - start).count();
    CRouteResult result;
    std::vector<float> polyline;
    RouteLegStats stats;
    RouteLegHooks hooks;
    hooks.locality = [&db](const RoutePoint& point) { return routetool::EndLocality(db, point); };
    const int error = ComputeRouteLeg(db, ends[0], ends[1], options, result, polyline, nullptr, hooks, &stats);
    std::fprintf(stderr,
                 "Ouverture et placement : %.3f s\nS\xC3\xA9lection : %.3f s (%zu segments)\n"
                 "Graphe : %.3f s (%d n\xC5\x93uds, %d arcs)\nR\xC3\xA9seau principal : %.3f s\n"
                 "Recherche : %.3f s (%lld arcs trait\xC3\xA9s)\n",
                 placing, stats.selectionSeconds, stats.segments, stats.buildSeconds, stats.nodes, stats.edges,
                 stats.mainNetworkSeconds, stats.searchSeconds, static_cast<long long>(stats.pops));
    if (error != kRouteOk) {
        Print(routetool::RouteErrorLine(error) + "\n", stderr);
        return 1;
    }
    MergeEmptyLines(result.instructions);
    NoteEndDistances(result, polyline, asked[0].x, asked[0].y, asked[1].x, asked[1].y);
    Print(routetool::RoadBookText(result), stdout);
    return 0;
}
