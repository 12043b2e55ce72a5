#pragma once
// A small map folder for the geocoder's tests, benchmarks and fuzz target,
// laid out as the demo map writes its tables (town table 9, names 10, post
// codes 16, street names 301, type words 304 and 300, road layers 201-205)
// with area layers 1-5 and the boundary layer 17:
// - France (Côte-d'Or 21, Saône-et-Loire 71, région Bourgogne): Dijon with
//   an agglomeration of the same name and one called Fontaine inside it;
//   Villeneuve in both départements; the post code 21300 shared by Chenove,
//   Marsannay and Perrigny; Saint-Apollinaire; Grandville, whose area has a
//   box taller than a street search takes;
// - streets with even/odd ranges, without ranges, a range with a zero bound,
//   a motorway with a road number and an exit name;
// - Belgique: Bruxelles, Rue Neuve.
// France's aliases are "FRANCE" and "FR" (the demo map writes "France": either case
// makes the country French).
// Link tv_geo_test_map.
#include <cstdint>
#include <string>

namespace geotest {

// Unit ids of the town table.
enum Unit : int32_t {
    kFrance = 250,
    kBourgogne = 127,
    kCoteDOr = 21,
    kSaoneEtLoire = 71,
    kVilleneuve21 = 2101,
    kChenove = 2102,
    kMarsannay = 2103,
    kPerrigny = 2104,
    kDijon = 2105,
    kDijonAgglomeration = 2106,
    kFontaine = 2109,
    kSaintApollinaire = 2110,
    kGrandville = 2111,
    kVilleneuve71 = 7101,
    kBelgique = 56,
    kBruxelles = 5601,
};

// Points of the fixture's streets (degrees).
struct Street {
    float x0, y0, x1, y1;
};
// Rue de la Liberté, Dijon: two segments in a row, 1-21/2-20 then 23-41/22-40.
constexpr Street kLiberteA{5.005f, 47.305f, 5.015f, 47.305f};
constexpr Street kLiberteB{5.015f, 47.305f, 5.025f, 47.305f};
// Avenue Foch, in Fontaine (inside Dijon): 1-9/2-10.
constexpr Street kFoch{5.002f, 47.335f, 5.008f, 47.335f};
// Boulevard Carnot, Dijon: no numbers; its second name Boulevard Sadi Carnot.
constexpr Street kCarnot{5.01f, 47.31f, 5.01f, 47.32f};
// Rue Rameau, Dijon: the first range 0-8 (only 8), the second none.
constexpr Street kRameau{5.03f, 47.31f, 5.035f, 47.31f};
// Rue Monge, in the agglomeration Dijon: 1-11/2-12.
constexpr Street kMonge{5.025f, 47.302f, 5.035f, 47.302f};
// Place Darcy, Dijon.
constexpr Street kDarcy{5.02f, 47.325f, 5.022f, 47.327f};
// Rue de la Gare, Villeneuve (71) 1-15/2-16, and Chenove 1-5/2-6.
constexpr Street kGare71{4.805f, 46.705f, 4.815f, 46.705f};
constexpr Street kGareChenove{5.005f, 47.27f, 5.015f, 47.27f};
// Grande Rue (no type word), Villeneuve (21): 1-31/2-30.
constexpr Street kGrandeRue{5.105f, 47.31f, 5.115f, 47.31f};
// Rue de Dijon, Saint-Apollinaire.
constexpr Street kRueDeDijon{5.085f, 47.34f, 5.095f, 47.34f};
// Rue Haute, Grandville (its small box).
constexpr Street kHaute{5.205f, 47.31f, 5.215f, 47.31f};
// Motorway A 38 in Dijon: a segment with the road number, one with the exit name.
constexpr Street kA38{5.001f, 47.315f, 5.004f, 47.318f};
constexpr Street kA38Exit{5.004f, 47.318f, 5.006f, 47.319f};
// Rue Neuve, Bruxelles: 1-99/2-98.
constexpr Street kRueNeuve{4.345f, 50.85f, 4.355f, 50.85f};

// Writes root/Pays/France and root/Pays/Belgique; false when a file could
// not be written.
bool WriteGeoTestMap(const std::string& root);

// Units inside communes as the demo map writes them (built by
// francemap::AddInnerUnitsAndPostCodes from official-list-like rows, level 5
// without outlines): Sévérac d'Aveyron with its former communes Lapanouse (no
// row of its own) and Sévérac-le-Château (a row of 12150 under its name),
// 12150 shared with the commune Verrières (12520 too); Arvieu, whose post
// office is written "SALLES CURAN" under 12410, beside Salles-Curan; Paris with
// its 1er (75001) and 16e (75016, shared with Boulogne-Billancourt)
// arrondissements. France's first alias is "France". Streets: Avenue d'Iéna,
// Paris 1-21/2-20; Rue de la Paix, Sévérac 1-9/2-10.
enum InnerUnitsMapUnit : int32_t {
    kAveyron = 12,
    kParisDepartement = 75,
    kHautsDeSeine = 92,
    kArvieu = 12011,
    kSallesCuran = 12253,
    kSeverac = 12270,
    kParis = 75056,
    kBoulogne = 92012,
    kVerrieres = 12291,
    kLapanouse = 1012123,
    kSeveracLeChateau = 1012270,
    kParis1 = 1075101,
    kParis16 = 1075116,
};
constexpr Street kIena{2.29f, 48.865f, 2.30f, 48.867f};
constexpr Street kPaixSeverac{3.05f, 44.32f, 3.06f, 44.32f};
bool WriteInnerUnitsMap(const std::string& root);

// A dense town for the measurements: Densiville (21990), a box of about
// 2.3 x 2.2 km across four cells of the demo map's road grid, with `streets`
// parallel streets "Rue du Numéro k" each cut in `pieces` segments numbered
// 20p+1..20p+19 and 20p+2..20p+20.
constexpr int32_t kDenseTown = 21990;
constexpr float kDenseX0 = 5.015f, kDenseY0 = 47.01f, kDenseWidth = 0.03f, kDenseHeight = 0.02f;
bool WriteDenseTownMap(const std::string& root, int streets, int pieces);
std::string DenseStreetName(int k);

} // namespace geotest
