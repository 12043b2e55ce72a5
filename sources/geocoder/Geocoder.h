#pragma once
// The address database: the countries of the map database and the layers
// holding administrative units, their names, post codes, areas and
// boundaries, street names and street-type words, plus the map engine's road
// layers. Town look-up, the administrative hierarchy, street and
// house-number search, road-segment names and the segments near a point.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <tuple>
#include <utility>
#include <vector>

#include "mapengine/foundation/GeoGeometry.h"
#include "mapengine/foundation/PointerList.h"
#include "mapengine/mapdb/RoadSegment.h"

class CMapCountry;
class ShapeArena;
class CLayerCell;
class CLayerFile;
class CMapLayer;
class ColumnData;
class IGeocodeUi;
struct CountryTables;

// Layer ids of the map database that the geocoder reads.
namespace geolayer {
constexpr int kTowns = 9;
constexpr int kTownNames = 10;
constexpr int kPostCodes = 16;
constexpr int kTownBoundaries = 17;
constexpr int kFirstRoad = 201; // 201 to 205
constexpr int kRoadCount = 5;
constexpr int kRouteStreetTypes = 300;
constexpr int kStreetNames = 301;
constexpr int kStreetTypes = 304;
} // namespace geolayer

// Precision levels of a located address.
enum GeocodeLevel : int {
    kLevelNotLocated = 0,
    kLevelCountry = 1,
    kLevelRegion = 2,
    kLevelDepartement = 3,
    kLevelTown = 4,
    kLevelStreet = 5,
    kLevelHouseNumber = 6,
};

// Town look-up statuses.
enum TownStatus : int {
    kTownFound = 0,
    kTownCountryNotCovered = 1,
    kTownPostCodeMissing = 2,
    kTownNotFound = 3,
    kTownSeveral = 4,
};

// What a town look-up gives besides its result.
struct TownLookupResult {
    std::vector<int32_t> candidates; // unit ids, appended
    int status = kTownFound;
    bool nameWritten = false;
    std::string name;                // with wantName
    bool departementSet = false;
    std::string departement;         // two characters, with wantDepartement
    bool matchedByCodeAndName = false;
};

struct TownLookupOptions {
    bool wantName = false;        // the caller wants the town's name
    bool parentFallback = false;
    bool wantDepartement = false; // the département buffer is given
};

// The display parts of a segment's name; the type words carry their blank.
struct SegmentNameParts {
    std::string typeBefore, name, typeAfter, roadNumber, exitName;
};

// The display parts of a segment's name read in a street-name and a type-word
// table: the first ordinary name with its type word, the first road number
// and exit name; without an ordinary name "Sortie" and the exit, else the
// road number. Names whose text is blank are passed over.
void SegmentNamesFrom(const RoadSegment& segment, const ColumnData* names, const ColumnData* types,
                      SegmentNameParts& out);

// The same choice as indexes: -1 for none.
struct SegmentNameIds {
    int32_t typeBefore = -1, nameId = -1, typeAfter = -1, roadNumber = -1, exit = -1;
    bool operator==(const SegmentNameIds&) const = default;
};

// One address search (FindAddress) and what it gives back.
struct AddressSearch {
    // In.
    std::string countryText, townName, postCode;
    int houseNumber = 0;
    bool hasStreet = false; // without a street every street of the town is taken
    std::string streetText;
    bool loose = false;
    bool interactive = false; // messages and the town choice through ui
    bool pump = false;        // key presses dispatched, the abort flag obeyed
    IGeocodeUi* ui = nullptr;
    bool wantName = false;
    bool wantDepartement = false;
    // In and out: a town chosen earlier is taken without a look-up.
    bool townChosen = false;
    int32_t chosenTownId = -1;
    // Out.
    int status = kTownFound;
    bool streetSearched = false; // a town was found and its streets searched
    bool nameWritten = false;
    std::string townNameOut;
    bool departementSet = false;
    std::string departement;
    bool matchedByCodeAndName = false;
    CMapCountry* country = nullptr;
    int32_t townId = -1; // the town whose streets were searched
};

// Expands the street-type abbreviations of a typed street ("av" -> "avenue",
// "r" -> "rue", "bd." -> "boulevard"...), each at its first occurrence that
// stands as a word.
void ExpandStreetAbbreviations(std::string& street);
// The forms people type that the map's names spell otherwise: no blank after
// an apostrophe ("l' Amiral" -> "l'Amiral"), and "St", "Ste", "Sgt" (with or
// without a full stop) as "Saint", "Sainte", "Sergent" wherever they stand
// as words. True when the text changed.
bool NormalizeStreetText(std::string& street);
// The street text with "1er", "Ier" and "Premier", where they stand as words,
// written in each of the other two forms: the national address base writes
// "Pierre Ier", the road data "Pierre 1er", some names "Albert Premier" or
// "Premier Mai". The forms not typed, in that order; none when the text
// holds none of them.
std::vector<std::string> OtherSpellingsOfFirst(const std::string& street);

class CGeocoder {
public:
    CGeocoder();
    ~CGeocoder();
    CGeocoder(const CGeocoder&) = delete;
    CGeocoder& operator=(const CGeocoder&) = delete;

    // Countries and layers.
    void ClearAll();
    CMapCountry* AddCountry(CMapCountry* country);
    CMapLayer* GetLayer(int id);
    CMapLayer* AddMapLayer(CMapLayer* layer);
    CMapLayer* FindLayer(int id) const;
    void SetTownBoundaryLayer(int id) { m_townBoundaryLayer = id; }
    void SetPostCodeLayer(int id);
    void SetTownLayer(int id);
    void SetTownNameLayer(int id);
    void SetStreetNameLayer(int id);
    void SetStreetTypeLayer(int id) { m_streetTypeLayer = id; }
    void SetRouteStreetTypeLayer(int id) { m_routeStreetTypeLayer = id; }
    void SetAreaLayer(int slot, int id);
    CMapCountry* FindCountry(const char* name) const;
    const CPointerList& GetCountries() const { return m_countries; }

    // The application's abort flag (Esc while busy): interactive street
    // searches and the segments-near query stop when it is set.
    void SetAbortFlag(const std::atomic<bool>* flag) { m_abort = flag; }
    bool AbortRequested() const { return m_abort && m_abort->load(); }

    // Town look-up.
    bool LookupTown(CMapCountry* country, const char* postCode, const char* townName,
                    TownLookupResult& out, bool detailed, const TownLookupOptions& options = {});
    bool FindTown(CMapCountry* country, const char* postCode, const char* townName, TownLookupResult& out,
                  const TownLookupOptions& options = {});
    bool FindTownDetailed(CMapCountry* country, const char* postCode, const char* townName,
                          TownLookupResult& out, const TownLookupOptions& options = {});
    bool IsTownInCountry(CMapCountry* country, int32_t unitId, const char* countryText);
    // The town (level 4) a unit lies in, the unit itself at level 4 or above
    // (or unknown).
    int32_t TownOfUnit(CMapCountry* country, int32_t unitId);

    // Administrative hierarchy: false for a null country, an id of -1 or a
    // missing layer file.
    bool GetTownLevel(CMapCountry* country, int32_t unitId, uint8_t& level, int32_t& parentRow);
    bool GetTownAt(CMapCountry* country, int32_t row, int32_t& unitId, uint8_t& level, int32_t& parentRow);
    bool GetTownName(CMapCountry* country, int32_t unitId, std::string& name);
    bool GetTownNameIndex(CMapCountry* country, int32_t unitId, int32_t& nameIndex);
    bool GetUniquePostCode(CMapCountry* country, int32_t unitId, std::string& postCode);
    bool GetTownPosition(CMapCountry* country, int32_t unitId, float& x, float& y);
    bool GetTownExtent(CMapCountry* country, int32_t unitId, CGeoBox& box);
    int GetTownExtents(CMapCountry* country, int32_t unitId, std::vector<CGeoBox>& boxes);
    bool GetBoundaryAnchorInBox(CMapCountry* country, int32_t row, const CGeoBox& box, float& x, float& y);
    // The commune whose outline holds the point, in the first country that
    // has one; false when none does (abroad, at sea): a road that carries no
    // commune on its sides (a border road, one of the national extract that
    // runs into a neighbour) is still named with its place.
    bool FindTownAt(float x, float y, CMapCountry*& country, int32_t& unitId);
    // Whether a country of the map has outlines of its communes.
    bool HasTownOutlines();

    // Streets. Segments are appended as copies carrying their country. With
    // ui the too-wide message is shown; with pump (and ui) key presses are
    // dispatched and the abort flag ends the search with what was found.
    int FindStreet(CMapCountry* country, int32_t townId, const char* postCode, std::vector<RoadSegment>& results,
                   int houseNumber, const char* streetText, bool loose, bool pump, IGeocodeUi* ui = nullptr);
    // Results sorted by name, repeats removed; returns their number.
    int FindAddress(AddressSearch& search, std::vector<RoadSegment>& results);
    // Every segment of the town that carries the street's name (the first
    // name of the given segment, as a first or a further name), each once:
    // the whole street of a street answer, on which its place is chosen.
    int FindStreetSegments(CMapCountry* country, int32_t townId, const RoadSegment& street,
                           std::vector<RoadSegment>& results);
    // The segments of road layer 201 + layerIndex lying within dx, dy of
    // (x, y) (nearest point of their line), with every required flag bit and
    // no excluded one. With arrays, the copies' arrays are taken from it and
    // live as long as it does.
    int FindRoadSegmentsNear(float x, float y, float dx, float dy, int layerIndex, std::vector<RoadSegment>& results,
                             uint32_t required, uint32_t excluded, ShapeArena* arrays = nullptr);

    // Names.
    bool GetStreetName(CMapCountry* country, const RoadNameRef& ref, std::string& text);
    bool GetStreetTypePrefix(CMapCountry* country, const RoadNameRef& ref, std::string& text);
    bool GetStreetTypeSuffix(CMapCountry* country, const RoadNameRef& ref, std::string& text);
    bool GetRouteStreetTypePrefix(CMapCountry* country, const RoadNameRef& ref, std::string& text);
    bool GetRouteStreetTypeSuffix(CMapCountry* country, const RoadNameRef& ref, std::string& text);
    void GetSegmentName(const RoadSegment& segment, SegmentNameParts& out);
    // The same for a segment of the map (which carries no country).
    void GetSegmentName(const RoadSegment& segment, CMapCountry* country, SegmentNameParts& out)
    {
        NamesWith(m_streetTypeLayer, segment, country, out);
    }
    void GetRouteSegmentName(const RoadSegment& segment, SegmentNameParts& out);
    static void GetSegmentNameIds(const RoadSegment& segment, SegmentNameIds& out);
    // The street names of a segment after the one GetSegmentNameIds picks: a
    // road made of several streets, or a street the address base spells
    // otherwise, is found under each of them.
    static void GetFurtherNames(const RoadSegment& segment, std::vector<const RoadNameRef*>& out);
    // The indexes of one street name alone.
    static SegmentNameIds NameIdsOf(const RoadNameRef& ref);
    static int CompareRoadSegments(const RoadSegment& a, const RoadSegment& b);

    // Road cells loaded in the road layers' files (for the measurements).
    int CountLoadedRoadCells() const;

    int GetTownLayerId() const { return m_townLayer; }
    int GetStreetNameLayerId() const { return m_streetNameLayer; }
    int GetStreetTypeLayerId() const { return m_streetTypeLayer; }

private:
    friend struct CountryTables;
    // The boxes a street search of the town reads: the extents of its
    // outlines, else of its parent's, else of its grandparent's.
    std::vector<CGeoBox> TownSearchBoxes(CMapCountry* country, int32_t townId);
    // The country's files of the road layers 201-205 (null where absent).
    void RoadFilesOf(CMapCountry* country, CLayerFile* (&files)[geolayer::kRoadCount]);
    // The per-country indexes built once from the tables (cleared when the
    // layers change).
    CountryTables* Tables(CMapCountry* country);
    void DropTables();
    // The unit of the level at or above a unit, -1 when none.
    int32_t AncestorAtLevel(CMapCountry* country, int32_t unitId, uint8_t level);
    // The unit of level 3 above a unit, -1 when none.
    int32_t DepartementOf(CMapCountry* country, int32_t unitId);
    // The town that every row of a post code's run is or holds, -1 when none.
    int32_t OneTownOfRows(CMapCountry* country, const ColumnData* units, int first, int count);
    // The one unit of the run directly inside town and named after it
    // ("Paris 16e Arrondissement"), else town.
    int32_t DistrictOfTownInRows(CMapCountry* country, int32_t town, const ColumnData* units, int first, int count);
    // The one town (with its nested units) that a normalised name names, when
    // it lies in the département of codeUnit; -1 otherwise.
    int32_t TownNamedInDepartement(CMapCountry* country, const std::string& normalised, int32_t codeUnit);
    // The (name id, row) pairs of a road cell's segments sorted by name id,
    // built the first time the cell is searched; the cell's content is the
    // file's, so the index outlives its unloading.
    const std::vector<std::pair<int32_t, int32_t>>& CellNameIndex(CMapCountry* country, int layerIndex, int block,
                                                                  int cell, const ColumnData& roads);
    // The cells of one road block in the grid order of a street search that
    // hold a segment of one of the names (sorted ids) and meet the box;
    // cells of the box never read before are read and indexed first (with
    // beforeCell, which may end the walk: false). A cell that holds none of
    // the names can accept no segment, so it is not visited.
    bool ForEachNamedRoadCell(CLayerFile& file, CMapCountry& country, int layerIndex, const CGeoBox& box,
                              const std::vector<int32_t>& names, const std::function<bool()>& beforeCell,
                              const std::function<void(const CLayerCell&, int block, int cell)>& visit);
    // The segment's names read in the country's tables (pool segments carry
    // no country).
    void NamesWith(int typeLayer, const RoadSegment& segment, CMapCountry* country, SegmentNameParts& out);
    bool TypeWord(int typeLayer, CMapCountry* country, const RoadNameRef& ref, bool prefix, std::string& text);

    CPointerList m_countries;    // CMapCountry, not owned
    CPointerList m_ownLayers;    // CMapLayer, owned
    CPointerList m_sharedLayers; // CMapLayer of the map engine, not owned
    int m_townBoundaryLayer = 0;
    int m_postCodeLayer = 0;
    int m_townLayer = 0;
    int m_townNameLayer = 0;
    int m_areaLayers[6] = {};
    int m_streetNameLayer = 0;
    int m_streetTypeLayer = 0;
    int m_routeStreetTypeLayer = 0;
    const std::atomic<bool>* m_abort = nullptr;
    std::map<const CMapCountry*, std::unique_ptr<CountryTables>> m_tables;
    // A street search looks up every cell of its boxes: hashed, not ordered.
    struct CellKey {
        int country, layer, block, cell;
        bool operator==(const CellKey&) const = default;
    };
    struct CellKeyHash {
        size_t operator()(const CellKey& k) const
        {
            const uint64_t high = (static_cast<uint64_t>(static_cast<uint32_t>(k.country)) << 32) |
                                  static_cast<uint32_t>(k.layer);
            const uint64_t low = (static_cast<uint64_t>(static_cast<uint32_t>(k.block)) << 32) |
                                 static_cast<uint32_t>(k.cell);
            return std::hash<uint64_t>()(high * 0x9E3779B97F4A7C15ull ^ low);
        }
    };
    std::unordered_map<CellKey, std::vector<std::pair<int32_t, int32_t>>, CellKeyHash> m_cellNames;
    // Per road block: which cells are indexed, and for each street name the
    // cells (ascending) holding one of its segments.
    struct BlockNames {
        std::vector<uint8_t> indexed;
        std::unordered_map<int32_t, std::vector<int32_t>> cellsByName;
    };
    std::unordered_map<CellKey, BlockNames, CellKeyHash> m_blockNames; // cell = -1
};
