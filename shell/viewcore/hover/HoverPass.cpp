/*
 * Works out what lies under the cursor for the hover bubble. RunHoverPass builds one HoverProbe,
 * which turns the window point (y downward) into map coordinates. It first asks the reperage
 * source, then the address book, contact base and clients, each only while nothing has been found.
 * After them it asks the map itself: formats 2 and up look for a statistics area, and the others
 * look for a point of interest and then a road. The bubble's colour is taken from the finds at the
 * end.
 */
#include "shell/viewcore/hover/HoverPass.h"

#include "mapengine/engine/MapEngine.h"
#include "mapengine/mapdb/CellColumn.h"
#include "mapengine/mapdb/ColumnRef.h"
#include "mapengine/mapdb/MapLayer.h"
#include "mapengine/mapdb/RoadSegment.h"
#include "mapengine/mapdb/TableColumns.h"
#include "mapengine/stats/AreaStatistics.h"
#include "mapengine/style/MapFormat.h"
#include "shell/viewcore/hover/MapDbHoverNames.h"

#include <cmath>

namespace {

// Half-width in pixels of the square around the cursor that IsNear accepts.
constexpr float kNearPixels = 4;
// These pixel distances are multiplied by the engine's scale for the point and road searches: at
// scale 20 the point radius is 100 and the road distance 160.
constexpr float kPointPixels = 5;
constexpr float kRoadPixels = 8;
constexpr int kAreaNameLayer = 30;
constexpr int kAreaIdColumn = 0;
constexpr int kAreaNameColumn = 2;
constexpr int kPointNameLayer = 80;
constexpr int kPointLayers[] = {81, 82, 83, 84, 85};
// Point-of-interest cells: the name index into the names of layer 80, and
// the class byte.
constexpr int kPointNameColumn = 1;
constexpr int kPointClassColumn = 3;
constexpr int kRoadLayers[] = {201, 202, 203, 204, 205};

// The area layer a statistics format shows: 34 communes, 33 départements,
// 32 régions; 0 for other formats.
int AreaLayerOfFormat(int formatId)
{
    switch (formatId) {
    case 2: return 34;
    case 3: return 33;
    case 4: return 32;
    default: return 0;
    }
}

// The text at index of column 0 of cell 0 of block 0 of a layer's file for
// the country; empty when any of it is missing.
std::string NameAt(const CMapEngine& engine, int layerId, CMapCountry* country, int index)
{
    const CMapLayer* layer = engine.FindLayer(layerId);
    if (!layer || index < 0)
        return {};
    ColumnRef ref;
    layer->GetColumn(ref, country, 0, 0, 0, 0);
    return ref.column ? std::string(ColumnText(&ref.column->Data(), index)) : std::string();
}

void AddArea(const CMapEngine& engine, const HoverProbe& probe, const CAreaStatistics* statistic,
             HoverResult& result)
{
    // Only formats 2 to 4 have an area layer; any other format at 2 or above shows nothing here.
    const int layerId = AreaLayerOfFormat(engine.GetFormatId());
    int nameIndex = 0;
    CMapCountry* country = nullptr;
    if (!layerId ||
        !engine.FindObjectAt(probe.MapX(), probe.MapY(), layerId, kAreaNameColumn, nameIndex,
                             country))
        return;
    result.finds.area = true;
    const std::string name = NameAt(engine, kAreaNameLayer, country, nameIndex);
    // The value stays 0 without statistics, or when no area id is found at the point.
    double value = 0;
    if (statistic) {
        int areaId = 0;
        if (engine.FindObjectAt(probe.MapX(), probe.MapY(), layerId, kAreaIdColumn, areaId,
                                country)) {
            const int level = statistic->LevelOfLayer(layerId);
            // A layer the statistics do not know is read at level kLevels.
            value = statistic->GetValue(country, level < 0 ? CAreaStatistics::kLevels : level,
                                        areaId);
        }
    }
    result.statisticValue = value;
    AddAreaLines(result.lines, name, statistic != nullptr, value,
                 statistic ? statistic->grandTotal : 0, statistic ? statistic->unit : "");
}

bool AddPointOfInterest(const CMapEngine& engine, const HoverProbe& probe, HoverResult& result)
{
    const CMapFormat* format = engine.FindFormat(engine.GetFormatId());
    float radius = engine.GetScale() * kPointPixels;
    int foundLayer = 0, nameIndex = 0, classIndex = 0;
    CMapCountry* foundCountry = nullptr;
    for (int layerId : kPointLayers) {
        // The visible classes stand as the "names" the hit test checks: a
        // class is taken when its entry is not 0; the array ends with a 0.
        char visible[257] = {};
        // The fill is limited to 256 entries, which leaves the 257th as the end mark; with no
        // format the whole array stays 0.
        if (format)
            format->GetVisiblePointClasses(layerId, engine.GetScale(),
                                           reinterpret_cast<uint8_t*>(visible), 256);
        int value = 0, offset = 0;
        CMapCountry* country = nullptr;
        if (engine.FindLabelledObjectAt(probe.MapX(), probe.MapY(), layerId, kPointNameColumn,
                                        kPointClassColumn, value, offset, visible,
                                        static_cast<int>(sizeof visible), country, radius)) {
            // A hit in a later layer of kPointLayers replaces an earlier one, so the last layer
            // that hits is the one named.
            foundLayer = layerId;
            nameIndex = value;
            classIndex = offset;
            foundCountry = country;
        }
    }
    if (!foundLayer)
        return false;
    AddPointOfInterestLines(result.lines, foundLayer, classIndex,
                            NameAt(engine, kPointNameLayer, foundCountry, nameIndex));
    result.finds.pointOfInterest = true;
    return true;
}

void AddRoad(const CMapEngine& engine, const HoverProbe& probe, IHoverNames* names,
             HoverResult& result)
{
    float distance = engine.GetScale() * kRoadPixels;
    const RoadSegment* segment = nullptr;
    CMapCountry* country = nullptr;
    // The five road layers share distance, segment and country across their searches; segment
    // stays null unless a search sets it.
    for (int layerId : kRoadLayers)
        engine.FindLinesNear(probe.MapX(), probe.MapY(), layerId, distance, segment, country);
    if (!segment)
        return;
    SegmentNames text;
    if (names)
        names->GetSegmentName(*segment, country, text);
    RoadHover hover;
    HoverOnRoad(*segment, probe.MapX(), probe.MapY(), hover);
    // There is no town line without a street line or a name source.
    if (AddStreetLines(result.lines, text, hover.houseNumber) == 0 || !names)
        return;
    std::string town, code;
    if (!names->GetTownName(country, hover.townId, town) || town.empty())
        return;
    // A post code that is missing or shared with other units is left out of the town line.
    if (!names->GetUniquePostCode(country, hover.townId, code))
        code.clear();
    result.lines.Add(TownLine(town, code));
}

} // namespace

HoverProbe::HoverProbe(const CMapEngine& engine, int x, int y, int clientHeight)
    : m_engine(engine), m_x(x), m_y(y), m_clientHeight(clientHeight)
{
    // Window rows count down from the top and the engine's rows up from the bottom: with a client
    // height of 600, row 0 becomes 599.
    engine.ScreenToMap(static_cast<float>(x), static_cast<float>(clientHeight - y - 1), m_mapX,
                       m_mapY);
}

bool HoverProbe::IsNear(float mapX, float mapY) const
{
    float wx = 0, wy = 0;
    m_engine.MapToScreen(mapX, mapY, wx, wy);
    // The same flip back, so both axes are compared in window pixels; the test is a square, not a
    // circle.
    const float down = static_cast<float>(m_clientHeight) - wy - 1;
    return std::fabs(wx - static_cast<float>(m_x)) < kNearPixels &&
           std::fabs(down - static_cast<float>(m_y)) < kNearPixels;
}

bool HoverResult::AnyFound() const
{
    return finds.contact || finds.pointOfInterest || finds.area || finds.reperageClient ||
           finds.folderClient || finds.company;
}

HoverResult RunHoverPass(CMapEngine& engine, int x, int y, int clientHeight,
                         const HoverSources& sources)
{
    engine.SetRestoreOnly(true);
    const HoverProbe probe(engine, x, y, clientHeight);
    HoverResult result;
    if (sources.reperage)
        sources.reperage->AddHovered(probe, result);
    // Each marker source runs only while nothing has been found, so an earlier source's finds keep
    // the later ones from running.
    for (IHoverMarkers* markers : {sources.addressBook, sources.contactBase, sources.clients})
        if (markers && result.NothingFound())
            markers->AddHovered(probe, result);
    if (result.NothingFound()) {
        // Statistics formats (2 and up) look for an area; the others look for a point of interest,
        // then for a road only when no point was found.
        if (engine.GetFormatId() >= 2)
            AddArea(engine, probe, sources.statistic, result);
        else if (!AddPointOfInterest(engine, probe, result))
            AddRoad(engine, probe, sources.names, result);
    }
    result.colour = BubbleColour(result.finds);
    return result;
}

double HoverAroundPointValue(const HoverResult& result, int statType)
{
    if (statType == 0)
        return result.folderClientsFound;
    // Type 0 gives the count of folder clients; any other type gives the sales, with a
    // non-positive or NaN total read as 0.
    return result.folderClientSales > 0 ? result.folderClientSales : 0.0;
}
