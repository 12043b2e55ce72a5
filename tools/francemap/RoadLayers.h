#pragma once
// Road layers 201-205 of a country from a real road graph, with the word
// pools their names refer to (300 and 304 street-type words, 301 street names).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/geoimport/Features.h"
#include "tools/mapbuilder/LayerWriter.h"

namespace francemap {

struct EdgeHouseNumbers;
struct WholeRoadStats;

constexpr int kRoadBookTypeLayer = 300;

// The largest scales (metres per pixel) at which a style sheet draws the
// main roads (201-203) and the streets (204, 205): the road blocks end
// there, so that a wider view loads none of their cells. The geocoder loads
// at 0.01 m/px, inside every block.
constexpr float kMainRoadMaxScale = 120;
constexpr float kStreetMaxScale = 10;
// From this scale on the main roads are drawn from simplified copies.
constexpr float kRoadOverviewScale = 20;
// The largest scales of the tertiary and secondary roads (203).
constexpr float kTertiaryMaxScale = 40;
constexpr float kMinorRoadMaxScale = 60;
// A road map of France shows its motorways and trunk roads at every scale
// and its primary roads down to the scale of a few régions, where they reach
// every chef-lieu: beyond the main road blocks, their carriageways (links
// left out) are drawn from copies simplified for the scale, a whole road
// from junction to junction.
constexpr float kRegionRoadScale = 300;
constexpr float kCountryRoadScale = 600; // from here the coarsest copies
constexpr float kPrimaryRoadMaxScale = 800;
// Beyond, only the primary roads to the towns on the coast, down to the
// scale where a few régions fill a frame: wider, all France shows, and the
// trunk roads alone make its road map.
constexpr float kCoastRoadMaxScale = 1200;
constexpr int kStreetNameLayer = 301;
constexpr int kTypeWordLayer = 304;

// The road layer (201 main roads ... 205 streets) of an OpenStreetMap class;
// 0 for a class that is no road.
int RoadLayerOf(const std::string& highway);

// Corsica's primary roads are the island's trunk roads: its territorial
// roads (T 10, T 20...) and their stretches through the towns, which the
// data leaves unnumbered.
bool IsTerritorialRoad(const geoimport::RoadEdge& e);

// The layer a road is drawn in beyond the main road blocks: 201 for the
// motorways, trunk and territorial roads, 202 for the other primary roads,
// 0 for the roads not drawn there (links, minor roads).
int WideLayerOf(const geoimport::RoadEdge& e);

// A pedestrian street is on the map and searchable, but closed to cars: no
// route runs along it.
bool IsClosedToCars(const std::string& highway);

// Whether an edge of a street graph goes on the map: a road for cars, or a
// named pedestrian street (it carries addresses). Footways, cycleways,
// bridleways, paths and steps never do, nor replace or join a road.
bool IsMapStreet(const geoimport::RoadEdge& e);

// Only the edges that go on the map (IsMapStreet) are kept.
void KeepMapStreets(geoimport::RoadNetwork& network);

// The street names and street-type words of a country, in Windows-1252.
class StreetPools {
public:
    StreetPools();
    // Index of a name in the name pool (0 = no name), added when new.
    int32_t Name(const std::string& text);
    // Index of a type word (0 = none).
    uint16_t TypeWord(const std::string& word);
    // "Avenue de Verdun" -> type "Avenue", name "de Verdun"; a name that
    // begins with no known type word keeps it whole with no type.
    void Split(const std::string& street, std::string& type, std::string& name) const;

    const std::vector<std::string>& Names() const { return m_names; }
    const std::vector<std::string>& Types() const { return m_types; }

private:
    std::vector<std::string> m_names;
    std::map<std::string, int32_t> m_nameIndex;
    std::vector<std::string> m_types;
    std::map<std::string, uint16_t> m_typeIndex;
};

// A layer of one load-all block of one cell (tables and pools).
mapbuilder::LayerSpec OneCellLayer(int32_t id, const std::string& name, mapbuilder::CellSpec cell);

// A column of fixed-size texts, each field wide enough for the longest text
// and its NUL (a multiple of 4 bytes).
mapbuilder::ColumnSpec FixedTexts(const std::vector<std::string>& texts);

// A pool layer: one load-all block, one cell, one column of fixed-size texts.
mapbuilder::LayerSpec BuildPoolLayer(int32_t id, const std::string& name,
                                     const std::vector<std::string>& texts);

// Whether a point lies at the coast in a town the roads of a country's
// scale lead to (see RoadsToTheCoast).
using CoastTownTest = std::function<bool(const geoimport::Point&)>;

// The five road layers (absent levels are left out). unitAt gives the
// administrative unit (town id) at a point, 0 when unknown. houseNumbers,
// when given, holds the house-number ranges of the network's edges by index;
// wholeRoads, when given, receives how the wide scales' roads were made whole;
// atCoastTown, when given, draws the primary roads to the towns on the coast
// beyond the primary roads' scale.
std::vector<mapbuilder::LayerSpec> BuildRoadLayers(
    const geoimport::RoadNetwork& network, StreetPools& pools,
    const std::function<int32_t(const geoimport::Point&)>& unitAt, size_t* segmentCount = nullptr,
    const std::vector<EdgeHouseNumbers>* houseNumbers = nullptr, WholeRoadStats* wholeRoads = nullptr,
    const CoastTownTest& atCoastTown = {});

} // namespace francemap
