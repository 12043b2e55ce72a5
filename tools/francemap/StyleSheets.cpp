#include "tools/francemap/StyleSheets.h"

#include "tools/francemap/RoadLayers.h"
#include "tools/francemap/SeaTiles.h"
#include "tools/francemap/ShapeLayer.h"
#include "tools/francemap/WaterLayers.h"

#include <algorithm>
#include <sstream>
#include <tuple>

namespace francemap {

namespace {

// The two blues of the water: the sea and the water joined to it (estuaries,
// bays, harbours, lagoons with a mouth, the beds of the rivers that open into
// them), and the lakes and the rest of the inland water.
struct Rgb {
    int r, g, b;
};
constexpr Rgb kSeaBlue{184, 211, 236}, kLakeBlue{170, 200, 235};

// Every place label of a format (areas, localities, water, background) is in
// this one group, so that none is written over another; the labels are
// placed in the order of their styles in the sheet, which makes that order
// their priority: the capital first, then the régions, the chefs-lieux and
// the départements, before the other towns.
constexpr int kPlaceLabelGroup = 1;

// Région names wherever the régions are drawn large enough to hold them.
constexpr double kRegionLabelMin = 120, kRegionLabelMax = 6000;

// One style record, written key by key.
class Record {
public:
    Record(const std::string& name, int layer, int type)
    {
        m_s << "NOM:" << name << "\nID:" << layer << "\nTYPE:" << type << "\nVISIBLE:1\n";
    }
    Record& Key(const std::string& key, const std::string& value)
    {
        m_s << key << ':' << value << '\n';
        return *this;
    }
    Record& Range(const std::string& key, double lo, double mid, double hi)
    {
        std::ostringstream v;
        v << lo << ',' << mid << ',' << hi;
        return Key(key, v.str());
    }
    Record& Colour(const std::string& key, int r, int g, int b, int a = 255)
    {
        return Key(key, std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + "," +
                            std::to_string(a));
    }
    Record& Colour(const std::string& key, Rgb c) { return Colour(key, c.r, c.g, c.b); }
    Record& Pixels(const std::string& key, double lo, double hi)
    {
        std::ostringstream v;
        v << lo << ',' << hi;
        return Key(key, v.str());
    }
    // Place labels between lo and hi, the large font (bold, largeSize
    // pixels) at or below mid.
    Record& Labels(double lo, double mid, double hi, int r = 40, int g = 40, int b = 40, int largeSize = 14)
    {
        Range("ECHTOPO", lo, mid, hi);
        Colour("COLTXTPOLICETOPO", r, g, b);
        // Outlined in the land's colour: readable over the roads and lines under it.
        Colour("COLFNDPOLICETOPO", 252, 250, 242);
        Key("GDEPOLICETOPO", "Arial," + std::to_string(largeSize) + ",1,0,0");
        Key("PTEPOLICETOPO", "Arial,12,0,0,0");
        Key("ZTOPO", "50");
        Key("TOPOUNIQUE", "1");
        // A name that meets another is tried once more one line lower.
        Key("TOPODEPLACE", "1");
        Key("TOPOPREMIER", "1");
        Key("TOPODEBORDEMAX", "4");
        Key("TOPOCOUCHE", std::to_string(kPlaceLabelGroup));
        return *this;
    }
    // An area drawn only as outlines still needs its surface on: the engine
    // draws an area of several rings (islands, holes) through its surface,
    // and without one neither its outlines nor its name. Alpha 0 keeps it unseen.
    Record& UnseenSurface(double hi)
    {
        Range("ECHSURFACE", 0, 0, hi);
        Colour("COLSURFACE", 0, 0, 0, 0);
        return Key("ZSURFACE", "2");
    }
    std::string Text() const { return m_s.str() + "[FIN]\n\n"; }

private:
    std::ostringstream m_s;
};

struct Sheet {
    std::string text;
    void Add(const Record& r) { text += r.Text(); }
};

std::string Header(const std::string& title, int statLayer)
{
    std::string h = "[FORMAT MIRELUNE 1.0]\n<TITRE>\n" + title + "\n<ECHELLE>\n1\n<CARROYAGE>\n0\n";
    if (statLayer) {
        h += "<IDGRAPHE>\n" + std::to_string(statLayer) + "," + std::to_string(kAreaLayerIdColumn) + "\n<TITREGRAPHE>\n1\n<COULEURGRAPHE>\n1\n"
             "<STATEXT>\n1\n<CLIENT>\n1\n<NOMCLIENT>\n0\n<CERCLECLIENT>\n0\n";
    } else {
        h += "<CLIENT>\n1\n<NOMCLIENT>\n0\n<CERCLECLIENT>\n1\n<CONTACT>\n1\n<NOMCONTACT>\n0\n";
    }
    return h + "\n";
}

// Background: sea, neighbouring countries, France. The area names come
// first: the area layers' labels (and the hover) read them from its cell.
void Background(Sheet& s, bool muted)
{
    s.Add(Record("Noms des zones", kAreaNameLayer, 0));
    s.Add(Record("Pays voisins", kNeighbourLayer, 0)
              .Range("ECHSURFACE", 0, 0, 0)
              .Colour("COLSURFACE", 236, 232, 224)
              .Key("ZSURFACE", "1")
              .Range("ECHCONTOUR", 0, 0, 0)
              .Colour("COLCONTOUR", 170, 165, 160)
              .Pixels("PIXCONTOUR", 1, 1)
              .Key("ZCONTOUR", "11")
              .Labels(300, 2000, 6000, 130, 120, 110));
    // Below a département's scale, the neighbours' detailed land and its
    // outline as lines (without the steps of the grid it was cut along).
    s.Add(Record("Pays voisins (terres)", kNeighbourLayer, kNeighbourGround)
              .Range("ECHSURFACE", 0, 0, 0)
              .Colour("COLSURFACE", 236, 232, 224)
              .Key("ZSURFACE", "1"));
    s.Add(Record("Pays voisins (contours)", kNeighbourLayer, kNeighbourOutline)
              .Range("ECHLIGNE", 0, 0, 0)
              .Colour("COLLIGNE", 170, 165, 160)
              .Pixels("PIXLIGNE", 1, 1)
              .Key("ZLIGNE", "11"));
    // France's land polygons under the communes: a gap between their
    // outlines is France's ground, not the neighbours'.
    s.Add(Record("France (terres)", kNeighbourLayer, kNeighbourFrance)
              .Range("ECHSURFACE", 0, 0, 0)
              .Colour("COLSURFACE", muted ? 245 : 252, muted ? 245 : 250, muted ? 245 : 242)
              .Key("ZSURFACE", "1.5"));
    s.Add(Record("Mers et oc\xE9" "ans", 41, kBackgroundSea)
              .Range("ECHSURFACE", 0, 0, 0)
              .Colour("COLSURFACE", kSeaBlue)
              .Key("ZSURFACE", "0.5")
              .Labels(400, 2000, 8000, 60, 100, 160));
    // Around France the ground is land, the water drawn over it (layer 44):
    // no gap between two countries' outlines shows the sea.
    s.Add(Record("Terre", 41, kBackgroundLand)
              .Range("ECHSURFACE", 0, 0, kLandGroundMaxScale)
              .Colour("COLSURFACE", 236, 232, 224)
              .Key("ZSURFACE", "0.6"));
    // The sea, estuaries, lagoons and large lakes over the areas (whose
    // outlines run out into them) and their boundary lines, under the roads.
    s.Add(Record("Eaux des c\xF4tes et des lacs", kSeaLayer, 0));
    s.Add(Record("Eau", kSeaLayer, kSeaWater)
              .Range("ECHSURFACE", 0, 0, kLandGroundMaxScale)
              .Colour("COLSURFACE", kSeaBlue)
              .Key("ZSURFACE", "17"));
    // The lakes of the land over the tiles' water, in the lakes' colour.
    s.Add(Record("Lac", kSeaLayer, kSeaLake)
              .Range("ECHSURFACE", 0, 0, kLandGroundMaxScale)
              .Colour("COLSURFACE", kLakeBlue)
              .Key("ZSURFACE", "17.05"));
    Record france("Pays", 31, 0);
    france.Range("ECHSURFACE", 0, 0, 0)
        .Colour("COLSURFACE", muted ? 245 : 252, muted ? 245 : 250, muted ? 245 : 242)
        .Key("ZSURFACE", "2")
        // Its coast is too coarse where the detailed water is drawn.
        .Range("ECHCONTOUR", kWaterDetailMaxScale, 0, 0)
        .Colour("COLCONTOUR", 80, 80, 80)
        .Pixels("PIXCONTOUR", 2, 2)
        .Key("ZCONTOUR", "16")
        .Labels(3000, 0, 0, 60, 60, 60);
    s.Add(france);
}

// Natural Earth's rivers for small scales; below, OpenStreetMap's rivers,
// canals, water surfaces and coasts (layer 43), which follow the river beds
// and harbours the streets run along.
void Hydrography(Sheet& s)
{
    s.Add(Record("Hydrographie", 42, 0).Range("ECHLIGNE", 0, 0, 0).Colour("COLLIGNE", 90, 140, 210));
    s.Add(Record("Rivi\xE8re/fleuve", 42, 2)
              .Range("ECHLIGNE", kWaterDetailMaxScale, 0, 3000)
              .Colour("COLLIGNE", 90, 140, 210)
              .Pixels("PIXLIGNE", 1, 3)
              .Key("TAILLELIGNE", "150")
              .Key("ZLIGNE", "9")
              .Labels(20, 150, 600, 40, 80, 170));
    // Natural Earth's large lakes where the water areas of France do not
    // draw them (border lakes, the neighbours' lakes), over the land
    // polygons' water and the neighbours, in the lakes' colour, as the land
    // polygons' lakes under them.
    s.Add(Record("Lac/\xE9tang", 42, 3)
              .Range("ECHSURFACE", 0, 0, 0)
              .Colour("COLSURFACE", kLakeBlue)
              .Key("ZSURFACE", "17.5")
              .Labels(20, 150, 600, 40, 80, 170));
    // Where the national water areas draw them, only at a country's scale.
    s.Add(Record("Lac/\xE9tang", 42, 4)
              .Range("ECHSURFACE", kLandGroundMaxScale, 0, 0)
              .Colour("COLSURFACE", kLakeBlue)
              .Key("ZSURFACE", "17.5"));

    s.Add(Record("Eaux (OpenStreetMap)", kWaterLayer, 0));
    // Land and sea along a coast the background draws too coarsely; the sea
    // at the depth of the land it covers, the land above it.
    s.Add(Record("Terre du littoral", kWaterLayer, kWaterLand)
              .Range("ECHSURFACE", 0, 0, kWaterDetailMaxScale)
              .Colour("COLSURFACE", 252, 250, 242)
              .Key("ZSURFACE", "2.6"));
    s.Add(Record("Mer", kWaterLayer, kWaterSea)
              .Range("ECHSURFACE", 0, 0, kWaterDetailMaxScale)
              .Colour("COLSURFACE", kSeaBlue)
              .Key("ZSURFACE", "2.7"));
    for (const auto& [type, blue] : {std::pair{kWaterSurface, kLakeBlue}, {kWaterSurfaceSea, kSeaBlue}})
        s.Add(Record("Plan d'eau", kWaterLayer, type)
                  .Range("ECHSURFACE", 0, 0, kWaterDetailMaxScale)
                  .Colour("COLSURFACE", blue)
                  .Key("ZSURFACE", "7")
                  .Labels(0, 5, 20, 40, 80, 170));
    // The water areas of all France over the areas' outlines and the coasts'
    // water, as the sea tiles are: in the sea's colour the sea and the water
    // joined to it, the others in the lakes' colour.
    s.Add(Record("Lac, r\xE9servoir, lit de fleuve", kWaterLayer, kWaterLake)
              .Range("ECHSURFACE", 0, 0, kLandGroundMaxScale)
              .Colour("COLSURFACE", kLakeBlue)
              .Key("ZSURFACE", "17.1")
              .Labels(0, 20, 600, 40, 80, 170));
    s.Add(Record("Baie, estuaire", kWaterLayer, kWaterBay)
              .Range("ECHSURFACE", 0, 0, kLandGroundMaxScale)
              .Colour("COLSURFACE", kSeaBlue)
              .Key("ZSURFACE", "17.2")
              .Labels(0, 20, 600, 40, 80, 170));
    for (const auto& [type, name, pixels] : {std::tuple{kWaterRiver, "Cours d'eau", 2.0}, {kWaterCanal, "Canal", 1.0}})
        s.Add(Record(name, kWaterLayer, type)
                  .Range("ECHLIGNE", 0, 0, kWaterDetailMaxScale)
                  .Colour("COLLIGNE", 90, 140, 210)
                  .Pixels("PIXLIGNE", 1, pixels)
                  .Key("ZLIGNE", "9"));
    // The big rivers as wide as their beds, in the colour of the water they
    // run in and under it: where a river's bed is drawn (Paris), the bed shows.
    for (const auto& [type, metres] : {std::pair{kWaterRiver250, 250}, {kWaterRiver150, 150}, {kWaterRiver80, 80},
                                       {kWaterRiver250Sea, 250}, {kWaterRiver150Sea, 150}, {kWaterRiver80Sea, 80}})
        s.Add(Record("Fleuve ou grande rivi\xE8re", kWaterLayer, type)
                  .Range("ECHLIGNE", 0, 0, kWaterDetailMaxScale)
                  .Colour("COLLIGNE", type < kWaterRiver250Sea ? kLakeBlue : kSeaBlue)
                  .Pixels("PIXLIGNE", 2, 40)
                  .Key("TAILLELIGNE", std::to_string(metres))
                  .Key("ZLIGNE", "6.9"));
}

// The régions: outlines and names.
void Regions(Sheet& s)
{
    s.Add(Record("R\xE9gions", 32, 0)
              .Range("ECHCONTOUR", 0, 0, 0)
              .Colour("COLCONTOUR", 140, 90, 150)
              .Pixels("PIXCONTOUR", 2, 2)
              .Key("ZCONTOUR", "15")
              .UnseenSurface(0)
              .Labels(kRegionLabelMin, 1600, kRegionLabelMax, 120, 60, 130));
}

// The départements and communes: outlines, and labels within the given ranges.
void Areas(Sheet& s, double communeMax, bool communeFill)
{
    s.Add(Record("D\xE9partements", 33, 0)
              .Range("ECHCONTOUR", 0, 0, 3000)
              .Colour("COLCONTOUR", 150, 150, 150)
              .Pixels("PIXCONTOUR", 1, 1)
              .Key("ZCONTOUR", "14")
              .UnseenSurface(3000)
              .Labels(80, 300, 1000, 90, 90, 90));
    // The communes are named by their localities (layer 91): a label of the
    // area as well would write each name twice.
    Record communes("Communes", 34, 0);
    communes.Range("ECHCONTOUR", 0, 0, communeMax)
        .Colour("COLCONTOUR", 200, 195, 190)
        .Pixels("PIXCONTOUR", 1, 1)
        .Key("ZCONTOUR", "13");
    if (communeFill)
        communes.Range("ECHSURFACE", 0, 0, communeMax).Colour("COLSURFACE", 250, 247, 238).Key("ZSURFACE", "3");
    else
        communes.UnseenSurface(communeMax);
    s.Add(communes);
}

// Localities by class: capital, chef-lieu and towns by population. Every
// commune keeps its name down to the scale the commune outlines show at.
constexpr double kCommuneLabelMax = 60;
// The capital is named in its own large font at every scale, clearly larger
// than a town around it.
constexpr double kCapitalLargeFontMax = 100000;

struct Locality {
    int type;
    const char* name;
    double max; // of the point, 0 for every scale
    double pixels;
};
constexpr Locality kLocalities[kLocalityClassCount] = {{1, "Capitale", 0, 7},
                                                       {2, "Chef-lieu", 3000, 6},
                                                       {3, "Ville > 100000 habitants", 2000, 5},
                                                       {4, "Ville de 50000 \xE0 100000 habitants", 800, 5},
                                                       {5, "Ville de 5000 \xE0 50000 habitants", 150, 4},
                                                       {6, "Ville de 1000 \xE0 5000 habitants", 40, 3},
                                                       {7, "Ville < 1000 habitants", 15, 3}};

// The largest scale of a class's name: every commune is named down to the
// scale of the commune outlines.
double LabelMax(const Locality& c) { return c.max == 0 ? 0 : std::max(c.max, kCommuneLabelMax); }

// The classes from minClass to maxClass: 1 the capital, 2 the chefs-lieux,
// 3 and on the towns by population. The first call adds the layer's record.
void Localities(Sheet& s, int minClass = 1, int maxClass = kLocalityClassCount)
{
    if (minClass == 1)
        s.Add(Record("Localit\xE9s", 91, 0).Range("ECHPOINT", 0, 0, 0));
    for (const Locality& c : kLocalities) {
        if (c.type < minClass || c.type > maxClass)
            continue;
        Record r(c.name, 91, c.type);
        r.Range("ECHPOINT", 0, 0, c.max)
            .Colour("COLPOINT", c.type <= 2 ? 170 : 60, c.type <= 2 ? 30 : 60, c.type <= 2 ? 30 : 60)
            .Pixels("PIXPOINT", c.pixels, c.pixels)
            .Key("ZPOINT", "30");
        if (c.type == 1)
            r.Labels(0, kCapitalLargeFontMax, 0, 20, 20, 20, 20);
        else
            r.Labels(0, c.max / 3, LabelMax(c), 20, 20, 20);
        s.Add(r);
    }
}

// The largest scales (m/px, 0 for none) at which a map draws its road
// levels: main roads (201, 202, 203) and the streets (204, 205).
struct RoadScales {
    double motorway, primary, minor, streets;
    double MaxOf(int layer) const
    {
        return layer == 201 ? motorway : layer == 202 ? primary : layer == 203 ? minor : streets;
    }
};

// The largest scale of a road level's numbers: where a main level is drawn
// beyond a town's scale, to its last scale (the primary roads' to a
// région's: wider, their plates would crowd out the trunk roads'), else to
// a town's surroundings.
double NumbersMax(int layer, double maxScale)
{
    if (maxScale != 0 && maxScale <= kMainRoadMaxScale)
        return std::min(maxScale, 60.0);
    return layer == 202 ? std::min(maxScale, double(kRegionRoadScale)) : maxScale;
}

// Roads: every level up to its scale, street names below streetNames m/px;
// the road numbers wherever their level is drawn.
void Roads(Sheet& s, const RoadScales& scales, double streetNames)
{
    // A road narrower than 4 pixels is drawn in its casing colour alone: the
    // main levels' casings carry their own colour, so that a région's or the
    // country's trunk and primary roads stand out from the minor ones.
    struct Level {
        int id;
        const char* name;
        int r, g, b;
        int casingR, casingG, casingB;
        double minPixels;
    } levels[] = {{201, "Route principale", 230, 120, 40, 180, 80, 30, 3},
                  {202, "Route secondaire", 245, 170, 60, 200, 130, 40, 3},
                  {203, "Autre route", 250, 215, 90, 120, 110, 100, 2},
                  {204, "Axe urbain", 255, 255, 255, 120, 110, 100, 2},
                  {205, "Rue et chemin", 255, 255, 255, 120, 110, 100, 1}};
    // The word pools the road columns link to: their cells must be loaded,
    // before the roads are drawn, for the streets to get their names.
    s.Add(Record("Types de voie", kTypeWordLayer, 0));
    s.Add(Record("Noms de voie", kStreetNameLayer, 0));
    for (const Level& l : levels) {
        Record r(l.name, l.id, 0);
        // Streets stop at town scale: beyond, a dense city's streets would
        // make every frame slow and the map unreadable.
        const double maxScale = scales.MaxOf(l.id);
        // Drawn beyond a town's scale: a road map, every trunk road numbered
        // as well as the motorways.
        const bool beyondTowns = maxScale == 0 || maxScale > kMainRoadMaxScale;
        r.Range("ECHROUTE", 0, 0, maxScale)
            .Colour("COLROUTEF", l.casingR, l.casingG, l.casingB)
            .Colour("COLROUTET", l.r, l.g, l.b)
            .Colour("COLAUTOF", 150, 40, 30)
            .Colour("COLAUTOT", 230, 90, 60)
            .Colour("COLFERRY", 80, 120, 200)
            .Colour("COLTERREF", 130, 110, 80)
            .Colour("COLTERRET", 230, 220, 190)
            .Colour("COLPRIVEF", 150, 150, 150)
            .Colour("COLPRIVET", 235, 235, 235)
            .Colour("COLPIETONF", 160, 160, 160)
            .Colour("COLPIETONT", 245, 240, 230)
            .Pixels("PIXROUTE", l.minPixels, 24)
            .Key("TAILLEVOIEROUTE", "6")
            .Key("ZROUTE", std::to_string(20 + (205 - l.id)))
            .Range("ECHTOPORUE", 0, 0, streetNames)
            .Range("ECHTOPOADMIN", 0, l.id == 201 && beyondTowns ? 0 : 20, NumbersMax(l.id, maxScale))
            .Colour("COLTXTTOPOADMIN", 255, 255, 255)
            .Colour("COLFNDTOPOADMIN", 200, 60, 40)
            .Key("POLICETOPOADMIN", "Arial,11,1,0,0")
            .Key("TOPOADMINDEBORDEMAX", "2")
            .Key("TOPOADMINCOUCHE", "5");
        s.Add(r);
    }
}

std::string StatisticsSheet(const std::string& title, int statLayer)
{
    Sheet s;
    s.text = Header(title, statLayer);
    Background(s, true);
    auto add = [&](int layer, const Record& r) {
        if (layer != statLayer)
            s.Add(r);
    };
    add(32, Record("R\xE9gions", 32, 0)
              .Range("ECHCONTOUR", 0, 0, 0)
              .Colour("COLCONTOUR", 60, 60, 60)
              .Pixels("PIXCONTOUR", statLayer == 32 ? 2 : 1, 2)
              .Key("ZCONTOUR", "15")
              .UnseenSurface(0)
              .Labels(kRegionLabelMin, 1600, kRegionLabelMax, 20, 20, 20));
    // The chief towns keep their names, so that a user finds Paris, Lyon or
    // Marseille: after the régions' names (the statistic's come last), before
    // the départements' and communes', which are tried lower where they meet.
    Sheet towns;
    Localities(towns, 1, 2);
    if (statLayer != 32)
        s.text += towns.text;
    add(33, Record("D\xE9partements", 33, 0)
              .Range("ECHCONTOUR", 0, 0, statLayer == 32 ? 0.001 : 0)
              .Colour("COLCONTOUR", 110, 110, 110)
              .Pixels("PIXCONTOUR", 1, 1)
              .Key("ZCONTOUR", "14")
              .UnseenSurface(statLayer == 32 ? 1000 : 0)
              .Labels(80, 300, 1000, 30, 30, 30));
    add(34, Record("Communes", 34, 0)
              .Range("ECHCONTOUR", 0, 0, 150)
              .Colour("COLCONTOUR", 160, 160, 160)
              .Pixels("PIXCONTOUR", 1, 1)
              .Key("ZCONTOUR", "13")
              .UnseenSurface(150)
              .Labels(0, 15, 60, 40, 40, 40));
    // The statistics layer is filled by the colour scale; its outlines stay.
    std::string sheet = s.text;
    std::string fill = Record("Zones statistiques", statLayer, 0)
                           .Range("ECHSURFACE", 0, 0, statLayer == 34 ? 400 : 0)
                           .Colour("COLSURFACE", 235, 235, 235)
                           .Key("ZSURFACE", "4")
                           .Range("ECHCONTOUR", 0, 0, statLayer == 34 ? 150 : 0)
                           .Colour("COLCONTOUR", 90, 90, 90)
                           .Pixels("PIXCONTOUR", 1, 1)
                           .Key("ZCONTOUR", "14.5")
                           .Labels(0, 40, statLayer == 34 ? 60 : statLayer == 33 ? 1600 : kRegionLabelMax, 20, 20, 20)
                           .Text();
    return statLayer == 32 ? sheet + fill + towns.text : sheet + fill;
}

} // namespace

double LocalityShownMax(int classIndex)
{
    for (const Locality& c : kLocalities)
        if (c.type == classIndex)
            return LabelMax(c);
    return 0;
}

std::vector<std::pair<std::string, std::string>> BuildStyleSheets()
{
    std::vector<std::pair<std::string, std::string>> sheets;
    // The general map and the street map differ in commune fills and road scales.
    auto map = [&](const char* file, const char* title, double communeMax, bool fill, const RoadScales& roads,
                   double streetNames) {
        Sheet s;
        s.text = Header(title, 0);
        Background(s, false);
        // The capital, the régions, the chefs-lieux, the départements, the
        // other towns: the order their names are placed in.
        Localities(s, 1, 1);
        Regions(s);
        Localities(s, 2, 2);
        Areas(s, communeMax, fill);
        Localities(s, 3);
        // After the areas and towns: their names go first.
        Hydrography(s);
        Roads(s, roads, streetNames);
        sheets.emplace_back(file, s.text);
    };
    // The general map is a road map at every scale (its primary roads beyond
    // their own scale are those to the towns on the coast); the street map
    // keeps to towns and their surroundings.
    map("Format1-Generale.txt", "Carte g\xE9n\xE9rale", 150, false,
        {0, kCoastRoadMaxScale, kMinorRoadMaxScale, kStreetMaxScale}, 6);
    map("Format2-Rues.txt", "Plan de ville", 400, true,
        {kMainRoadMaxScale, kMainRoadMaxScale, kMinorRoadMaxScale, kStreetMaxScale}, 12);
    sheets.emplace_back("Format3-Statistique-communes.txt", StatisticsSheet("Statistique par commune", 34));
    sheets.emplace_back("Format4-Statistique-departements.txt",
                        StatisticsSheet("Statistique par d\xE9partement", 33));
    sheets.emplace_back("Format5-Statistique-regions.txt", StatisticsSheet("Statistique par r\xE9gion", 32));
    return sheets;
}

} // namespace francemap
