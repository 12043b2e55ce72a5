#pragma once
// A map folder (geographic, WGS84) written with the map database builder:
// Pays/France with the "Rue de Rivoli" (layer 201) and its word tables, the
// town, town-name and post-code tables, a station (layer 81) and a commune
// area (layer 34) with their names; Format with one style sheet.
#include <cstdint>
#include <string>

namespace streetmap {

// The street runs east along y = kStreetY from kStreetX0 to kStreetX1: even
// numbers 2 to 100 on its right (south) in town 75102, odd 1 to 99 on its
// left (north) in town 75101.
constexpr float kStreetY = 48.85f;
constexpr float kStreetX0 = 2.349f;
constexpr float kStreetX1 = 2.351f;
constexpr int32_t kLeftTown = 75101;  // "Paris 1er", two post codes
constexpr int32_t kRightTown = 75102; // "Paris 2e", post code "75002"
// The "Avenue de l'Op\xE9ra" runs east along y = kAvenueY over the same
// stretch, without house numbers, in town 75102 on both sides.
constexpr float kAvenueY = 48.8515f;
// A station, class 2 of layer 81 (" Gare"), named "Gare Saint-Lazare".
constexpr float kStationX = 2.350f;
constexpr float kStationY = 48.8505f;
// A commune square east of the street: area id 75056, name "Paris".
constexpr float kAreaX0 = 2.353f, kAreaY0 = 48.849f, kAreaX1 = 2.356f, kAreaY1 = 48.851f;
constexpr int32_t kAreaId = 75056;
constexpr char kSheet[] = "Plan.fmt";

// Name references of the street-name table (301) and type words (304).
constexpr int32_t kRivoliName = 1;   // "de Rivoli"
constexpr int32_t kMotorwayName = 2; // "A 13"
constexpr int32_t kExitName = 3;     // "Porte Maillot"
constexpr int32_t kBlankName = 4;    // " " (ignored as a name)
constexpr int32_t kOperaName = 5;    // "de l'Op\xE9ra"
constexpr uint16_t kRueWord = 1;     // "Rue"
constexpr uint16_t kAvenueWord = 2;  // "Avenue"

bool WriteStreetMap(const std::string& root);

// Settings of a program started on the street map in dir (its settings
// folder): the map folder, and the user values given (none: the map's own
// home view and default format).
bool UseStreetMap(const std::string& dir, const std::string& userValues = "");

} // namespace streetmap
