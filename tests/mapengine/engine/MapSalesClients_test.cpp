// Pixel probes of the sales clients (markers of their level, value discs)
// and of a search result (shaded disc, centre, markers of its series) drawn
// through the engine's marker sources, on the generated demo map.
#include "EngineFixture.h"

#include "mapengine/engine/MapMarkerSource.h"
#include "mapengine/engine/MarkerGrid.h"
#include "mapengine/style/MapFormat.h"
#include "tools/mapres/Markers.h"

#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace demomap;

namespace {

struct FakeClients : IMapMarkerSource {
    std::vector<Marker> markers;
    bool IsShown() const override { return true; }
    int GetMarkerCount() const override { return static_cast<int>(markers.size()); }
    bool GetMarker(int i, Marker& out) const override
    {
        out = markers[static_cast<std::size_t>(i)];
        return true;
    }
};

struct FakeResult : IMapSearchResultSource {
    std::vector<Marker> markers;
    Disc disc;
    bool shown = true;
    bool IsShown() const override { return shown; }
    int GetMarkerCount() const override { return static_cast<int>(markers.size()); }
    bool GetMarker(int i, Marker& out) const override
    {
        out = markers[static_cast<std::size_t>(i)];
        return true;
    }
    bool GetDisc(Disc& out) const override
    {
        out = disc;
        return shown;
    }
};

bool Near(const Pixel& got, const Pixel& want, int tolerance)
{
    return std::abs(got[0] - want[0]) <= tolerance && std::abs(got[1] - want[1]) <= tolerance &&
           std::abs(got[2] - want[2]) <= tolerance;
}

Pixel LevelPixel(int level)
{
    const mapres::Rgb c = mapres::LevelColour(level);
    return {c.r, c.g, c.b};
}

class SalesOverlayTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        std::string error;
        ASSERT_TRUE(mapres::WriteResFolder(m_dir.str() + "/Format/Res", &error)) << error;
    }
    // Whether a pixel of that colour lies within 3 pixels of (x, y).
    bool ColourNear(int x, int y, const Pixel& want)
    {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (Near(At(static_cast<float>(x + dx), static_cast<float>(y + dy)), want, 2))
                    return true;
        return false;
    }
};

TEST_F(SalesOverlayTest, ClientMarkersOfTheirLevelAndValueDiscsBySign)
{
    FakeClients clients;
    clients.markers = {{-100, 0, 6, "Gagnant", 100}, {100, 0, 2, "Perdant", -25}, {0, 0, 6, "Origine", 50}};
    m_engine.SetClientMarkers(&clients, true);
    Paint();
    EXPECT_TRUE(ColourNear(-100, 0, LevelPixel(6)));
    EXPECT_TRUE(ColourNear(100, 0, LevelPixel(4))) << "below town: drawn as town";
    EXPECT_FALSE(ColourNear(0, 0, LevelPixel(6))) << "a client at (0, 0) has no place";
    // Radii 60 and 30 pixels: blue above 0, red below, half transparent.
    const Pixel blue = {127, 127, 255}, red = {255, 127, 127};
    EXPECT_TRUE(Near(At(-100 + 50, 0), blue, 6));
    EXPECT_FALSE(Near(At(-100 + 66, 0), blue, 6));
    EXPECT_TRUE(Near(At(100 + 25, 0), red, 6));
    EXPECT_FALSE(Near(At(100 + 36, 0), red, 6));

    // Without the option, markers only.
    m_engine.SetClientMarkers(&clients, false);
    Paint();
    EXPECT_EQ(At(-100 + 50, 0), kWhite);
    EXPECT_TRUE(ColourNear(-100, 0, LevelPixel(6)));

    m_engine.SetClientMarkers(nullptr);
    Paint();
    EXPECT_FALSE(ColourNear(-100, 0, LevelPixel(6)));
}

TEST_F(SalesOverlayTest, ClientNamePlatesWithTheFormatsSwitch)
{
    FakeClients clients;
    clients.markers = {{-100, 0, 6, "Librairie", 0}};
    m_engine.SetClientMarkers(&clients);
    const Pixel plate = {240, 255, 240};
    auto plates = [&] {
        return CountPixels(kWidth / 2 - 140, kHeight / 2 - 34, kWidth / 2 - 60, kHeight / 2 - 14,
                           [&](int r, int g, int b) { return Near({r, g, b}, plate, 0); });
    };
    Paint();
    EXPECT_EQ(plates(), 0);
    CMapFormat* format = m_engine.FindFormat(m_engine.GetFormatId());
    ASSERT_NE(format, nullptr);
    format->showClientNames = 1;
    Paint();
    EXPECT_GT(plates(), 30) << "a plate 24 pixels below the client";
    format->showClients = 0;
    Paint();
    EXPECT_EQ(plates(), 0) << "no clients in this format";
    EXPECT_FALSE(ColourNear(-100, 0, LevelPixel(6)));
    format->showClients = 1;
    format->showClientNames = 0;
    m_engine.SetClientMarkers(nullptr);
}

// A thousand clients on a 10-kilometre grid around a 400-metre view: once
// sorted into cells, a paint reads the clients near the view, not every one,
// until the set changes; the ones in the view are still drawn.
TEST_F(SalesOverlayTest, AViewReadsTheClientsUnderItNotEveryOne)
{
    struct CountedClients : FakeClients {
        mutable int reads = 0;
        uint64_t generation = 1;
        bool GetMarker(int i, Marker& out) const override
        {
            ++reads;
            return FakeClients::GetMarker(i, out);
        }
        uint64_t GetGeneration() const override { return generation; }
    } clients;
    for (int row = 0; row < 32; ++row)
        for (int col = 0; col < 32; ++col)
            clients.markers.push_back({-5000 + col * 320.f, -5000 + row * 320.f, 6, "Client", 1});
    clients.markers.push_back({-100, 0, 6, "Vu", 1}); // in the view, drawn last
    const int total = static_cast<int>(clients.markers.size());
    m_engine.SetClientMarkers(&clients);
    Paint();
    clients.reads = 0;
    Paint();
    EXPECT_GT(clients.reads, 0);
    EXPECT_LT(clients.reads, total / 10) << "of " << total;
    EXPECT_TRUE(ColourNear(-100, 0, LevelPixel(6)));

    // A new set (its stamp changes) is read whole once, then by cells again.
    clients.markers.back().x = 100;
    clients.generation = 2;
    clients.reads = 0;
    Paint();
    EXPECT_GE(clients.reads, total);
    EXPECT_TRUE(ColourNear(100, 0, LevelPixel(6)));
    EXPECT_FALSE(ColourNear(-100, 0, LevelPixel(6)));
    clients.reads = 0;
    Paint();
    EXPECT_LT(clients.reads, total / 10);
    m_engine.SetClientMarkers(nullptr);
}

TEST_F(SalesOverlayTest, SearchResultDiscCentreAndMarkers)
{
    FakeResult result;
    result.disc.x = 0;
    result.disc.y = 100;
    result.disc.radius = 60; // metres: 60 pixels at 1 m a pixel
    result.disc.firstBitmap = 24;  // "RB0.bmp"
    result.disc.centreBitmap = 48; // "Centre.bmp"
    result.markers = {{-120, 100, 5, "", 0}};
    m_engine.SetSearchMarkers(&result, 0x00FF00FF);
    Paint();
    EXPECT_TRUE(ColourNear(-120, 100, LevelPixel(5)));
    EXPECT_TRUE(ColourNear(0, 100, {200, 0, 0})) << "the centre's cross";
    // Clear at the centre, tinted towards the rim in the set's colour
    // (magenta: green goes down), nothing outside.
    const Pixel rim = At(0, 100 + 55);
    EXPECT_LT(rim[1], 250);
    EXPECT_GE(rim[0], 250);
    EXPECT_GE(rim[2], 250);
    EXPECT_LT(At(0, 100 + 55)[1], At(0, 100 + 20)[1]) << "shaded from the centre out";
    EXPECT_EQ(At(0, 100 + 66), kWhite);

    result.shown = false;
    Paint();
    EXPECT_EQ(At(0, 100 + 55), kWhite);
    EXPECT_FALSE(ColourNear(-120, 100, LevelPixel(5)));
    m_engine.SetSearchMarkers(nullptr, 0);
}

// A result of many markers is read and placed on all cores in runs: each
// place shows the last of its markers, as when they were drawn one by one.
TEST_F(SalesOverlayTest, ManyResultMarkersLeaveEachPlaceToItsLastMarker)
{
    FakeResult result;
    result.disc.x = 0;
    result.disc.y = 100;
    result.disc.radius = 400;
    result.disc.firstBitmap = 24;  // "RB0.bmp"
    result.disc.centreBitmap = 48; // "Centre.bmp"
    constexpr int kPlaces = 6, kCount = 100000;
    auto levelOf = [](int i) { return 2 + (i / kPlaces) % 5; };
    for (int i = 0; i < kCount; ++i)
        result.markers.push_back({-150.0f + 60.0f * static_cast<float>(i % kPlaces), 160, levelOf(i), "", 0});
    m_engine.SetSearchMarkers(&result, 0x00FF00FF);
    Paint();
    for (int place = 0; place < kPlaces; ++place) {
        SCOPED_TRACE("place " + std::to_string(place));
        const int last = kCount - kPlaces + ((place - kCount % kPlaces + kPlaces) % kPlaces);
        ASSERT_EQ(last % kPlaces, place);
        const int x = -150 + 60 * place;
        EXPECT_TRUE(ColourNear(x, 160, LevelPixel(levelOf(last))));
        EXPECT_FALSE(ColourNear(x, 160, LevelPixel(levelOf(last - kPlaces)))) << "an earlier marker on top";
    }
    m_engine.SetSearchMarkers(nullptr, 0);
}

// A result that stamps its markers and keeps a grid of them sorted ahead of
// the paint, as the program's sorts it on the search's thread; it counts
// the markers read from it.
struct SortedResult : FakeResult {
    mutable int reads = 0;
    uint64_t looks = 1;
    std::vector<bool> checked;
    mutable CMarkerGrid grid;
    bool GetMarker(int i, Marker& out) const override
    {
        ++reads;
        return checked[static_cast<std::size_t>(i)] && FakeResult::GetMarker(i, out);
    }
    bool GetPlace(int i, float& x, float& y) const override
    {
        x = markers[static_cast<std::size_t>(i)].x;
        y = markers[static_cast<std::size_t>(i)].y;
        return true;
    }
    uint64_t GetGeneration() const override { return 7; }
    uint64_t GetLookGeneration() const override { return looks; }
    CMarkerGrid* SortedMarkers() const override { return &grid; }
};

// Results piled at a few thousand places (every level, boxes unticked here
// and there): drawn through their sorted grid, the markers under a later
// one of their level at their very place left out, each view gives the
// frame their markers read and drawn one by one give, byte for byte,
// painted twice and again after boxes changed; a paint reads no marker
// while the looks keep their stamp.
TEST_F(SalesOverlayTest, SortedResultMarkersDrawTheFrameOfEveryMarkerAtEveryView)
{
    SortedResult sorted;
    sorted.disc.x = 10;
    sorted.disc.y = -20;
    sorted.disc.radius = 250;
    sorted.disc.firstBitmap = 24;  // "RB0.bmp"
    sorted.disc.centreBitmap = 48; // "Centre.bmp"
    std::mt19937 random(5);
    std::uniform_int_distribution<int> place(0, 3999), level(0, 7);
    std::uniform_real_distribution<float> x(-330, 330), y(-260, 260);
    std::vector<std::pair<float, float>> places;
    for (int p = 0; p < 4000; ++p)
        places.emplace_back(x(random), y(random));
    for (int i = 0; i < 120000; ++i) {
        const auto [px, py] = places[static_cast<std::size_t>(place(random))];
        sorted.markers.push_back({px, py, level(random), "", 0});
        sorted.checked.push_back(i % 9 != 0);
    }
    FakeResult plain;
    plain.disc = sorted.disc;
    auto readOneByOne = [&] {
        plain.markers.clear();
        for (std::size_t i = 0; i < sorted.markers.size(); ++i)
            if (sorted.checked[i])
                plain.markers.push_back(sorted.markers[i]);
    };
    sorted.grid.Update(sorted, sorted.GetMarkerCount());
    ASSERT_TRUE(sorted.grid.KnowsLooks());
    struct View {
        const char* name;
        float scale, x, y;
    };
    const View views[] = {
        {"whole", 1, 0, 0},      {"panned by a fraction", 1, 7.3f, -3.6f}, {"closer", 0.5f, 40, 20},
        {"corner", 0.25f, -300, -240}, {"wider", 2, -10, 5}, {"off the markers", 1, 2000, 2000},
    };
    auto compare = [&](const View& v) {
        SCOPED_TRACE(v.name);
        m_engine.SetSearchMarkers(&plain, 0x00FF00FF);
        Paint(v.scale, v.x, v.y);
        const std::vector<uint8_t> oneByOne = FramePixels();
        m_engine.SetSearchMarkers(&sorted, 0x00FF00FF);
        sorted.reads = 0;
        for (int paint = 0; paint < 2; ++paint) {
            Paint(v.scale, v.x, v.y);
            EXPECT_EQ(FramePixels(), oneByOne) << "paint " << paint;
        }
        EXPECT_EQ(sorted.reads, 0) << "the places and levels are the grid's";
    };
    readOneByOne();
    for (const View& v : views)
        compare(v);
    EXPECT_EQ(sorted.grid.GetBuildCount(), 1);
    // Boxes ticked and unticked, levels changed: a new look stamp.
    for (std::size_t i = 0; i < sorted.markers.size(); i += 5) {
        sorted.checked[i] = !sorted.checked[i];
        sorted.markers[i].level = (sorted.markers[i].level + 3) % 8;
    }
    ++sorted.looks;
    m_engine.SetSearchMarkers(&sorted, 0x00FF00FF);
    Paint();
    readOneByOne();
    compare(views[0]);
    compare(views[2]);
    EXPECT_EQ(sorted.grid.GetBuildCount(), 1) << "the places kept";
    m_engine.SetSearchMarkers(nullptr, 0);
}

} // namespace
