#pragma once
// Builds the demo map folder of France from open data: Pays/France and
// Pays/Monaco (Info.mln, Info.fcp), Format (style sheets) and Format/Res
// (font texture and markers), with the sources and licences in SOURCES.txt.
#include <cstdint>
#include <string>
#include <vector>

namespace francemap {

// The country's area id: ISO 3166 numeric, as in the town table.
constexpr int32_t kFranceAreaId = 250;

// The home view: metropolitan France and Corsica whole in a map view of
// 640 x 480 pixels (a first window on a small screen), the centre between
// their extremes.
constexpr float kFranceHomeX = 2.2f, kFranceHomeY = 46.2f, kFranceHomeScale = 2400;

struct BuildOptions {
    std::string output;     // the map folder (DossierCarto)
    std::string sharedData; // ../shared/data, or empty when absent
    std::string cache;      // registry cache of scripts/fetch-demo-data.sh, or empty
    bool small = false;     // régions, départements, communes of the Hauts-de-Seine, Meudon
    std::string addressHoldout; // file for the addresses held out of the house numbers, or empty
};

struct BuildReport {
    std::vector<std::string> built;   // one line per layer written
    std::vector<std::string> leftOut; // what a missing source left out
};

bool BuildFranceMap(const BuildOptions& options, BuildReport& report, std::string* error = nullptr);

// Numeric area id of an INSEE code: régions and communes as numbers, with
// Corsica's "2A" and "2B" as "20" in commune codes; the départements 2A and
// 2B become 201 and 202. -1 for a code that is not one.
int32_t InseeAreaId(const std::string& code, bool departement);

} // namespace francemap
