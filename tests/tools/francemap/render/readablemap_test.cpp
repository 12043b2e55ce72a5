// The full demo map reads as a road map should, in the reference views and
// in the views a user meets first (the home view, a région, Paris, the
// Trocadéro at street scale): no label drawn over another, a street's name
// once on a stretch of screen, the capital named; at a région's scale the
// trunk roads drawn whole, joined to the rest of the network, each number on
// its road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "mapengine/labels/LabelPlacer.h"
#include "mapengine/mapdb/CellColumn.h"
#include "mapengine/mapdb/ColumnData.h"
#include "mapengine/mapdb/ColumnRef.h"
#include "mapengine/mapdb/LayerBlock.h"
#include "mapengine/mapdb/LayerCell.h"
#include "mapengine/mapdb/LayerFile.h"
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/mapdb/MapLayer.h"
#include "mapengine/mapdb/RoadSegment.h"
#include "tests/support/DemoMapTest.h"
#include "tests/support/MapFolderView.h"

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979 / 180;

// The m/px of a view whose toolbar shows `metres` (the scale list's "504 m",
// "90 Km"): the width of 100 pixels of a geographic view, the aspect being
// 1 / cos(latitude).
float ScaleShowing(float metres, float latitude)
{
    return static_cast<float>(metres * std::cos(latitude * kRadiansPerDegree) / 100);
}

struct NamedView {
    const char* name;
    const char* sheet;
    float x, y, scale; // scale 0: the country's home view
    int width, height;
};

// Paris at the région's scale the issue was seen at ("90 Km").
const NamedView kRegion = {"r\xE9gion (90 Km)", "Generale", 2.35f, 48.86f, ScaleShowing(90000, 48.86f), 1024, 900};

const NamedView kViews[] = {
    // The reference views of francemap-views.
    {"France", "Generale", 2.6f, 46.5f, 1400, 1024, 900},
    {"home view", "Generale", 0, 0, 0, 640, 480},
    {"Hauts-de-Seine", "Generale", 2.24f, 48.85f, 30, 1024, 900},
    {"Meudon", "Rues", 2.236f, 48.815f, 2.5f, 1024, 900},
    {"Paris along the Seine", "Rues", 2.2925f, 48.8605f, 5, 1024, 900},
    {"Monaco", "Rues", 7.422f, 43.735f, 3, 1024, 900},
    {"statistics by commune", "Statistique-communes", 2.35f, 48.86f, 40, 1024, 900},
    {"statistics by d\xE9partement", "Statistique-departements", 2.6f, 46.5f, 1400, 1024, 900},
    // The program's first views: its home view in a larger window, a
    // région, Paris, the Trocadéro at street scale.
    {"home view, program window", "Generale", 0, 0, 0, 1200, 850},
    kRegion,
    {"Paris (10 Km)", "Generale", 2.3488f, 48.8534f, ScaleShowing(10000, 48.8534f), 1024, 900},
    {"Trocad\xE9ro (504 m)", "Generale", 2.2875f, 48.862f, ScaleShowing(504, 48.862f), 1024, 900},
    {"Trocad\xE9ro (356 m)", "Generale", 2.2875f, 48.862f, ScaleShowing(356, 48.862f), 1024, 900},
    {"Trocad\xE9ro (504 m), street map", "Rues", 2.2875f, 48.862f, ScaleShowing(504, 48.862f), 1024, 900},
};

// An engine over the demo map painting a view.
struct PaintedView {
    tvtest::MapFolderEngine engine;
    NamedView view;

    PaintedView(const std::string& map, const NamedView& v) : engine(map, v.sheet, v.width, v.height), view(v)
    {
        if (!engine.Ok())
            return;
        if (view.scale == 0) {
            const CMapCountry* home = engine.Engine().GetCurrentCountry();
            view.x = home->GetHomeX();
            view.y = home->GetHomeY();
            view.scale = home->GetHomeScale();
        }
        engine.Paint({view.sheet, 0, view.x, view.y, view.scale});
    }
};

LabelBox Union(const std::vector<LabelBox>& boxes)
{
    LabelBox u = boxes.front();
    for (const LabelBox& b : boxes)
        u = {std::min(u[0], b[0]), std::min(u[1], b[1]), std::max(u[2], b[2]), std::max(u[3], b[3])};
    return u;
}

float Gap(const LabelBox& a, const LabelBox& b)
{
    const float dx = std::max(0.f, std::max(a[0] - b[2], b[0] - a[2]));
    const float dy = std::max(0.f, std::max(a[1] - b[3], b[1] - a[3]));
    return std::hypot(dx, dy);
}

std::string Describe(const DrawnLabel& l, const LabelBox& b)
{
    char where[96];
    std::snprintf(where, sizeof where, " (kind %d) at %.0f,%.0f-%.0f,%.0f", l.kind, b[0], b[1], b[2], b[3]);
    return "\"" + l.text + "\"" + where;
}

} // namespace

using ReadableMap = tvtest::DemoMapTest;

TEST_F(ReadableMap, NoLabelCoversAnotherInTheStandardViews)
{
    for (const NamedView& v : kViews) {
        PaintedView painted(map, v);
        ASSERT_TRUE(painted.engine.Ok()) << v.name;
        const std::vector<DrawnLabel>& labels = painted.engine.Engine().DrawnLabels();
        EXPECT_GT(labels.size(), 5u) << v.name;
        for (size_t i = 0; i < labels.size(); ++i) {
            ASSERT_FALSE(labels[i].boxes.empty()) << v.name;
            for (const LabelBox& a : labels[i].boxes) {
                EXPECT_TRUE(a[0] >= 0 && a[1] >= 0 && a[2] <= float(v.width) && a[3] <= float(v.height))
                    << v.name << ": " << Describe(labels[i], a) << " leaves the window";
                for (size_t j = i + 1; j < labels.size(); ++j)
                    for (const LabelBox& b : labels[j].boxes)
                        EXPECT_FALSE(LabelBoxesOverlap(a.data(), b.data()))
                            << v.name << ": " << Describe(labels[i], a) << " over " << Describe(labels[j], b);
            }
            if (labels[i].kind != CMapLabel::kStreetName)
                continue;
            for (size_t j = i + 1; j < labels.size(); ++j)
                if (labels[j].kind == CMapLabel::kStreetName && labels[j].text == labels[i].text)
                    EXPECT_GE(Gap(Union(labels[i].boxes), Union(labels[j].boxes)), CLabelPlacer::kSameStreetDistance)
                        << v.name << ": " << labels[i].text << " twice";
        }
        const bool paris = std::any_of(labels.begin(), labels.end(), [](const DrawnLabel& l) {
            return l.kind == CMapLabel::kPlace && l.text == "Paris";
        });
        if (std::strcmp(v.name, kRegion.name) == 0)
            EXPECT_TRUE(paris) << v.name << ": the capital is named";
    }
}

namespace {

// The road segments of a layer's blocks drawn at a scale, in the loaded
// cells of a layer.
std::vector<const RoadSegment*> DrawnSegments(const CMapLayer& layer, float scale)
{
    std::vector<const RoadSegment*> out;
    PointerListNode* cur = nullptr;
    for (void* p = layer.GetFiles().GetFirst(cur); cur; p = layer.GetFiles().GetNext(cur)) {
        const auto* file = static_cast<const CLayerFile*>(p);
        for (int b = 0; b < file->GetBlockCount(); ++b) {
            const CLayerBlock* block = file->GetBlock(b);
            if (!block || !block->Suits(scale, 0, "WGS84"))
                continue;
            for (int c = 0; c < block->GetCellCount(); ++c)
                if (const CLayerCell* cell = block->GetCell(c); cell && cell->IsLoaded() && cell->RoadData())
                    for (int row = 0; row < cell->RoadData()->Count(); ++row)
                        if (const RoadSegment* s = cell->RoadData()->Road(row); s && s->pointCount >= 2)
                            out.push_back(s);
        }
    }
    return out;
}

// A drawn segment in window pixels of the view, with its road numbers.
struct ScreenRoad {
    std::vector<float> x, y;
    std::vector<int32_t> numbers;

    int32_t First() const { return numbers.empty() ? -1 : numbers.front(); }
    bool Seen(int width, int height) const
    {
        for (size_t k = 0; k < x.size(); ++k)
            if (x[k] >= 0 && x[k] < float(width) && y[k] >= 0 && y[k] < float(height))
                return true;
        return false;
    }
};

ScreenRoad OnScreen(CMapEngine& engine, const RoadSegment& s)
{
    ScreenRoad r;
    for (int k = 0; k < s.nameCount; ++k)
        if (s.names[k].IsRoadNumber())
            r.numbers.push_back(s.names[k].nameId);
    for (int k = 0; k < s.pointCount; ++k) {
        float wx, wy;
        engine.MapToScreen(s.X()[k], s.Y()[k], wx, wy);
        r.x.push_back(wx);
        r.y.push_back(wy);
    }
    return r;
}

float Distance(float px, float py, const ScreenRoad& r)
{
    float best = 1e30f;
    for (size_t i = 1; i < r.x.size(); ++i) {
        const float dx = r.x[i] - r.x[i - 1], dy = r.y[i] - r.y[i - 1];
        const float l = dx * dx + dy * dy;
        const float t = l > 0 ? std::clamp(((px - r.x[i - 1]) * dx + (py - r.y[i - 1]) * dy) / l, 0.f, 1.f) : 0;
        best = std::min(best, std::hypot(px - (r.x[i - 1] + t * dx), py - (r.y[i - 1] + t * dy)));
    }
    return best;
}

// Roads whose pieces lie within `join` pixels of one another on screen,
// found through a grid of their points.
class ScreenNetwork {
public:
    // join 0: the roads are only looked up.
    ScreenNetwork(std::vector<ScreenRoad> roads, float join) : m_roads(std::move(roads)), m_join(join)
    {
        m_parent.resize(m_roads.size());
        std::iota(m_parent.begin(), m_parent.end(), 0);
        for (size_t i = 0; i < m_roads.size(); ++i)
            for (size_t k = 0; k < m_roads[i].x.size(); ++k)
                m_grid[Cell(m_roads[i].x[k], m_roads[i].y[k])].push_back(i);
        for (size_t i = 0; i < m_roads.size() && m_join > 0; ++i)
            for (size_t end : {size_t(0), m_roads[i].x.size() - 1})
                for (size_t j : Near(m_roads[i].x[end], m_roads[i].y[end]))
                    if (j != i && Distance(m_roads[i].x[end], m_roads[i].y[end], m_roads[j]) <= m_join)
                        m_parent[Root(i)] = Root(j);
    }

    size_t Root(size_t i)
    {
        while (m_parent[i] != i)
            i = m_parent[i] = m_parent[m_parent[i]];
        return i;
    }
    const std::vector<ScreenRoad>& Roads() const { return m_roads; }

    // The roads with a point near (x, y): every road a segment within the
    // grid's cell size of it may belong to (long segments have few points,
    // so the grid is coarse).
    std::vector<size_t> Near(float x, float y) const
    {
        std::vector<size_t> out;
        const auto [cx, cy] = Cell(x, y);
        for (long dx = -kReach; dx <= kReach; ++dx)
            for (long dy = -kReach; dy <= kReach; ++dy)
                if (auto it = m_grid.find({cx + dx, cy + dy}); it != m_grid.end())
                    out.insert(out.end(), it->second.begin(), it->second.end());
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }

private:
    static constexpr float kCell = 64;
    // Simplified copies keep a vertex at least every cell or so along a
    // bend; straight stretches are longer: reach three cells around.
    static constexpr long kReach = 3;
    static std::pair<long, long> Cell(float x, float y)
    {
        return {static_cast<long>(std::floor(x / kCell)), static_cast<long>(std::floor(y / kCell))};
    }

    std::vector<ScreenRoad> m_roads;
    float m_join;
    std::vector<size_t> m_parent;
    std::map<std::pair<long, long>, std::vector<size_t>> m_grid;
};

CMapCountry* France(CMapEngine& engine)
{
    PointerListNode* cur = nullptr;
    for (void* p = engine.GetCountries().GetFirst(cur); cur; p = engine.GetCountries().GetNext(cur))
        if (std::strcmp(static_cast<CMapCountry*>(p)->GetName(), "France") == 0)
            return static_cast<CMapCountry*>(p);
    return nullptr;
}

// The name index of each text of the street-name pool (road numbers are
// name references into it).
std::map<std::string, int32_t> NameIndexes(CMapEngine& engine)
{
    std::map<std::string, int32_t> out;
    CMapLayer* names = engine.FindLayer(301);
    if (!names)
        return out;
    ColumnRef ref;
    names->GetColumn(ref, France(engine), 0, 0, 0, 0);
    if (!ref.column)
        return out;
    const ColumnData& texts = ref.column->Data();
    for (int row = 0; row < texts.Count(); ++row)
        if (const char* t = static_cast<const char*>(texts.ValueAt(row)))
            out.emplace(std::string(t, strnlen(t, static_cast<size_t>(texts.ElementSize()))), row);
    return out;
}

} // namespace

TEST_F(ReadableMap, RoadsAtARegionsScaleAreWholeAndCarryTheirNumbers)
{
    PaintedView painted(map, kRegion);
    ASSERT_TRUE(painted.engine.Ok());
    CMapEngine& engine = painted.engine.Engine();
    const float scale = kRegion.scale;

    // Every trunk road drawn at this scale over all of France, in the
    // view's pixels: a piece is the roads drawn within 3 pixels of one
    // another (a link, never drawn here, is shorter than that).
    CMapLayer main(201);
    CMapCountry* france = France(engine);
    ASSERT_TRUE(main.OpenForCountry(france));
    ASSERT_TRUE(main.FindFile(france)->LoadWindow(scale, -6, 41, 10, 52, 0, "WGS84"));
    std::vector<ScreenRoad> roads;
    for (const RoadSegment* s : DrawnSegments(main, scale))
        roads.push_back(OnScreen(engine, *s));
    ASSERT_GT(roads.size(), 1000u);
    ScreenNetwork network(std::move(roads), 3);
    // Each piece seen in the view joins another road: it holds two roads
    // (numbers, or a road without one) at least.
    std::map<size_t, std::vector<int32_t>> piecesInView;
    for (size_t i = 0; i < network.Roads().size(); ++i)
        if (network.Roads()[i].Seen(kRegion.width, kRegion.height))
            piecesInView[network.Root(i)];
    for (size_t i = 0; i < network.Roads().size(); ++i)
        if (auto it = piecesInView.find(network.Root(i)); it != piecesInView.end())
            it->second.push_back(network.Roads()[i].First());
    ASSERT_GT(piecesInView.size(), 0u);
    const std::map<std::string, int32_t> nameIndex = NameIndexes(engine);
    ASSERT_FALSE(nameIndex.empty());
    auto text = [&](int32_t number) {
        for (const auto& [t, index] : nameIndex)
            if (index == number)
                return t;
        return std::string("no number");
    };
    for (auto& [root, numbers] : piecesInView) {
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        const ScreenRoad& r = network.Roads()[root];
        EXPECT_GE(numbers.size(), 2u) << "a piece of " << text(numbers.front()) << " alone near window " << r.x[0]
                                      << "," << r.y[0];
    }

    // Every number drawn sits on a drawn road of that number: its plate's
    // middle within 2 pixels of it.
    std::vector<ScreenRoad> drawn;
    for (int id : {201, 202, 203})
        if (const CMapLayer* layer = engine.FindLayer(id))
            for (const RoadSegment* s : DrawnSegments(*layer, scale))
                drawn.push_back(OnScreen(engine, *s));
    const ScreenNetwork onScreen(std::move(drawn), 0);
    size_t numbers = 0;
    for (const DrawnLabel& label : engine.DrawnLabels()) {
        if (label.kind != CMapLabel::kRoadNumber)
            continue;
        ++numbers;
        const auto index = nameIndex.find(label.text);
        ASSERT_NE(index, nameIndex.end()) << label.text;
        const LabelBox& plate = label.boxes.front();
        const float cx = (plate[0] + plate[2]) / 2, cy = (plate[1] + plate[3]) / 2;
        bool onItsRoad = false;
        for (size_t i : onScreen.Near(cx, cy)) {
            const ScreenRoad& road = onScreen.Roads()[i];
            onItsRoad = onItsRoad || (std::count(road.numbers.begin(), road.numbers.end(), index->second) &&
                                      Distance(cx, cy, road) <= 2);
        }
        EXPECT_TRUE(onItsRoad) << label.text << " at " << cx << "," << cy << " has no road of its number under it";
    }
    EXPECT_GT(numbers, 10u);
}

namespace {

// Views of the régions and of Paris where names crowd: a régional capital
// under its région's name, a plate over Lille, "Paris" twice, names run
// together on one line.
struct CrowdedView {
    NamedView view;
    const char* named; // a place that must be named, or null
    bool paris;        // the capital is in view: named once, larger than its suburbs
};

// All on the general map, in one window of 1024 x 768.
const CrowdedView kCrowdedViews[] = {
    {{"France", "Generale", 2.6f, 46.5f, 1400, 1024, 768}, "Dijon", true},
    {{"Bourgogne-Franche-Comt\xE9 (1,000 m/px)", "Generale", 5.04f, 47.32f, 1000, 1024, 768}, "Dijon", false},
    {{"Bourgogne-Franche-Comt\xE9 (500 m/px)", "Generale", 5.04f, 47.32f, 500, 1024, 768}, "Dijon", false},
    {{"Auvergne-Rh\xF4ne-Alpes (500 m/px)", "Generale", 4.39f, 45.43f, 500, 1024, 768}, "Saint-\xC9tienne", false},
    {{"Lille (500 m/px)", "Generale", 3.06f, 50.63f, 500, 1024, 768}, "Lille", false},
    {{"Paris (200 m/px)", "Generale", 2.35f, 48.86f, 200, 1024, 768}, "Paris", true},
    {{"Paris (100 m/px)", "Generale", 2.35f, 48.86f, 100, 1024, 768}, "Paris", true},
};

// The ink of a name with neither descender nor accent stands as high as its
// capitals: the names whose heights compare.
bool CapitalHigh(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z' && !std::strchr("gjpqy", c)) || c == '-' || c == ' ';
    });
}

} // namespace

// Every name reads on its own: none over another place's marker (the towns
// are marked only with their names), a régional capital named where it is
// marked, two names on one line a blank of the larger apart, the capital
// named once and clearly larger than the towns around it.
TEST_F(ReadableMap, NamesKeepClearOfMarkersAndOfEachOther)
{
    tvtest::MapFolderEngine engine(map, "Generale", 1024, 768);
    ASSERT_TRUE(engine.Ok());
    for (const CrowdedView& crowded : kCrowdedViews) {
        const NamedView& v = crowded.view;
        engine.Paint({v.sheet, 0, v.x, v.y, v.scale});
        const std::vector<DrawnLabel>& labels = engine.Engine().DrawnLabels();
        int overMarkers = 0;
        for (size_t m = 0; m < labels.size(); ++m) {
            if (!labels[m].hasMarker)
                continue;
            for (size_t i = 0; i < labels.size(); ++i)
                for (const LabelBox& b : labels[i].boxes)
                    if (i != m && LabelBoxesOverlap(b.data(), labels[m].marker.data())) {
                        ++overMarkers;
                        ADD_FAILURE() << v.name << ": " << Describe(labels[i], b) << " over the marker of \""
                                      << labels[m].text << "\"";
                    }
        }
        EXPECT_EQ(overMarkers, 0) << v.name;

        const auto named = [&](const char* text) {
            return std::count_if(labels.begin(), labels.end(),
                                 [&](const DrawnLabel& l) { return l.kind == CMapLabel::kPlace && l.text == text; });
        };
        const auto marked = std::find_if(labels.begin(), labels.end(), [&](const DrawnLabel& l) {
            return l.kind == CMapLabel::kPlace && l.text == crowded.named && l.hasMarker;
        });
        EXPECT_NE(marked, labels.end()) << v.name << ": " << crowded.named << " named at its marker";

        float suburbs = 0, capital = 0;
        for (size_t i = 0; i < labels.size(); ++i) {
            if (labels[i].kind != CMapLabel::kPlace)
                continue;
            const LabelBox& a = labels[i].boxes.front();
            if (labels[i].hasMarker && CapitalHigh(labels[i].text)) {
                float& height = labels[i].text == "Paris" ? capital : suburbs;
                height = std::max(height, a[3] - a[1]);
            }
            for (size_t j = i + 1; j < labels.size(); ++j) {
                if (labels[j].kind != CMapLabel::kPlace)
                    continue;
                const LabelBox& b = labels[j].boxes.front();
                const bool oneLine = a[1] < b[3] && b[1] < a[3];
                const float gap = std::max(a[0] - b[2], b[0] - a[2]);
                const float blank = std::max(labels[i].beside, labels[j].beside);
                EXPECT_GT(blank, 1) << v.name << ": " << labels[i].text << " has the room of a blank";
                if (oneLine)
                    EXPECT_GT(gap, blank) << v.name << ": \"" << labels[i].text << "\" and \"" << labels[j].text
                                          << "\" " << gap << " px apart on one line";
            }
        }
        if (crowded.paris) {
            EXPECT_EQ(named("Paris"), 1) << v.name << ": the capital named once";
            EXPECT_GE(capital, 1.25f * suburbs) << v.name << ": the capital clearly larger than its suburbs";
        }
    }
}

// A préfecture keeps its name and marker wherever its class is shown: an
// area's name that meets it gives way, and where the towns on either side
// leave no room level with its marker, it is named above or below it. Le
// Puy-en-Velay lies between Aurillac and Valence at a région's scale, under
// the names of its région and département; the views are moved about it so
// that the names around it fall in every place.
TEST_F(ReadableMap, APrefectureIsNamedWhereverItsClassIsShown)
{
    constexpr int kWidth = 1024, kHeight = 768;
    constexpr float kLon = 3.885f, kLat = 45.043f;
    tvtest::MapFolderEngine engine(map, "Generale", kWidth, kHeight);
    ASSERT_TRUE(engine.Ok());
    int views = 0, missing = 0;
    for (float scale : {150.f, 400.f, 1000.f, 1500.f}) {
        // Offsets of a third of the frame, in degrees at this scale.
        const float dx = scale * kWidth / 3 / 78000, dy = scale * kHeight / 3 / 111000;
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j) {
                engine.Paint({"Generale", 0, kLon + i * dx, kLat + j * dy, scale});
                const std::vector<DrawnLabel>& labels = engine.Engine().DrawnLabels();
                const bool named = std::any_of(labels.begin(), labels.end(), [](const DrawnLabel& l) {
                    return l.kind == CMapLabel::kPlace && l.text == "Le Puy-en-Velay" && l.hasMarker;
                });
                ++views;
                if (!named) {
                    ++missing;
                    ADD_FAILURE() << "Le Puy-en-Velay unnamed at " << scale << " m/px, centre offset " << i << ","
                                  << j;
                }
            }
    }
    EXPECT_EQ(missing, 0) << "of " << views << " views";
}
