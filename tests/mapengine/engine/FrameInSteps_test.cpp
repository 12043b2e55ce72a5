// The window's full frame drawn in steps, the caller's loop running between
// them, on the real demo map with companies' markers: the frame equals, byte
// for byte, the frame drawn in one call (its pixels, its kept copy, its
// labels), whether a part ends between layers or between two cells of one;
// a change made between two steps gives the frame of what stands once it is
// presented (the frame of the view it began with when only the view moved,
// then the moved view's) and no step reads a source let go of and freed
// meanwhile (the sanitizer build sees a read of the freed source).
#include "mapengine/engine/MapMarkerSource.h"
#include "mapengine/stats/AreaStatistics.h"
#include "mapengine/stats/ColourScale.h"
#include "tests/support/DemoMapTest.h"
#include "tests/support/MapFolderView.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using tvtest::MapFolderEngine;
using tvtest::MapView;

constexpr int kWidth = 640, kHeight = 512;

// Companies on a spiral about a point, every level from 2 to 7.
class Companies : public IMapMarkerSource {
public:
    Companies(float x, float y, float spread, int count)
    {
        for (int i = 0; i < count; ++i) {
            const float turn = 0.37f * static_cast<float>(i);
            const float r = spread * std::sqrt(static_cast<float>(i) / static_cast<float>(count));
            m_entries.push_back({x + r * std::cos(turn), y + r * std::sin(turn), 2 + i % 6});
        }
    }
    bool IsShown() const override { return true; }
    int GetMarkerCount() const override { return static_cast<int>(m_entries.size()); }
    bool GetMarker(int index, Marker& out) const override
    {
        const Entry& e = m_entries[static_cast<size_t>(index)];
        out.x = e.x;
        out.y = e.y;
        out.level = e.level;
        out.name = "Soci\xE9t\xE9";
        return true;
    }

private:
    struct Entry {
        float x, y;
        int level;
    };
    std::vector<Entry> m_entries;
};

// A Repérage's result: companies about its centre, and its disc.
class Results : public IMapSearchResultSource {
public:
    Results(float x, float y, float spread, int count) : m_entries(x, y, spread, count)
    {
        m_disc.x = x;
        m_disc.y = y;
        m_disc.radius = 2000;
        m_disc.firstBitmap = 24;  // "RB0.bmp"
        m_disc.centreBitmap = 48; // "Centre.bmp"
    }
    bool IsShown() const override { return true; }
    int GetMarkerCount() const override { return m_entries.GetMarkerCount(); }
    bool GetMarker(int index, Marker& out) const override { return m_entries.GetMarker(index, out); }
    bool GetDisc(Disc& out) const override
    {
        out = m_disc;
        return true;
    }

private:
    Companies m_entries;
    Disc m_disc;
};

// Statistics over the areas of the three statistic layers (the sheets'
// communes, départements and régions): every area id below 1000 a value.
std::unique_ptr<CAreaStatistics> AreaStatistics(const CMapCountry* country)
{
    auto statistics = std::make_unique<CAreaStatistics>();
    const int32_t levels[3] = {2, 3, 4}, layers[3] = {34, 33, 32};
    statistics->SetLevelLayers(levels, layers);
    for (int32_t id = 0; id < 1000; ++id) {
        const int32_t ids[3] = {id, id, id};
        statistics->AddValue(country, ids, (id * 37) % 101);
    }
    return statistics;
}

CColourScale RedToBlue()
{
    CColourScale scale;
    scale.roundToClasses = 0;
    scale.minimumColour = 0x000000FF;
    scale.maximumColour = 0x00FF0000;
    scale.neutralColour = 0x0000FF00;
    return scale;
}

struct Frame {
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> kept;
    std::vector<std::string> labels;
};

// The frame's pixels in the engine's viewport (a frame begun again at
// another size leaves the first size's start around it), its kept copy and
// its labels.
Frame Taken(MapFolderEngine& e)
{
    Frame f;
    int x0, y0, x1, y1;
    e.Engine().GetViewportRect(x0, y0, x1, y1);
    e.Engine().GetContext().MakeCurrent();
    glFinish();
    f.pixels.resize(static_cast<size_t>(x1 - x0 + 1) * (y1 - y0 + 1) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, x1 - x0 + 1, y1 - y0 + 1, GL_RGBA, GL_UNSIGNED_BYTE, f.pixels.data());
    e.Engine().SetRestoreOnly(true);
    int viewport[4];
    if (const uint8_t* kept = e.Engine().ShownFrame(viewport))
        f.kept.assign(kept, kept + static_cast<size_t>(viewport[2]) * viewport[3] * 4);
    for (const DrawnLabel& l : e.Engine().DrawnLabels())
        f.labels.push_back(l.text);
    return f;
}

// An engine over the demo map with the companies shown, warm: the view's
// blocks loaded and its areas triangulated by a first paint.
struct Painter {
    MapFolderEngine engine;
    Painter(const std::string& map, const char* sheet, const IMapMarkerSource* companies)
        : engine(map, sheet, kWidth, kHeight)
    {
        if (engine.Ok())
            engine.Engine().SetContactBaseMarkers(companies);
    }
    void Warm(const MapView& v)
    {
        engine.Paint(v);
        engine.Engine().WaitForSurfaceTriangles();
    }
    Frame OneCall(const MapView& v)
    {
        engine.Paint(v);
        return Taken(engine);
    }
    // Steps of no budget: one step, a layer's one cell, a call. between(k)
    // runs before call k.
    Frame InSteps(const MapView& v, int& calls, const std::function<void(int)>& between = {},
                  std::chrono::steady_clock::duration budget = std::chrono::steady_clock::duration::zero())
    {
        CMapEngine& e = engine.Engine();
        e.SetView(v.mode, "WGS84", v.scale, v.x, v.y, e.GetFormatId());
        e.SetRestoreOnly(false);
        calls = 0;
        CMapEngine::PaintProgress progress;
        do {
            if (between)
                between(calls);
            progress = e.PaintSteps(nullptr, budget);
            ++calls;
        } while (progress == CMapEngine::PaintProgress::UnderWay && calls < 100000);
        EXPECT_EQ(progress, CMapEngine::PaintProgress::Presented);
        EXPECT_FALSE(e.IsPaintUnderWay());
        return Taken(engine);
    }
};

void ExpectSameFrame(const Frame& steps, const Frame& whole, const std::string& what)
{
    EXPECT_TRUE(steps.pixels == whole.pixels) << what << ": the pixels differ";
    EXPECT_FALSE(whole.kept.empty()) << what;
    EXPECT_TRUE(steps.kept == whole.kept) << what << ": the kept frame differs";
    EXPECT_EQ(steps.labels, whole.labels) << what;
}

struct NamedView {
    const char* name;
    MapView view;
    bool statistics; // the sheet's statistic layer coloured by area
};

const NamedView kViews[] = {
    {"France", {"Generale", 0, 2.6f, 46.5f, 1400}, false},
    {"Ile-de-France", {"Generale", 0, 2.5f, 48.7f, 250}, false},
    {"Hauts-de-Seine", {"Generale", 0, 2.24f, 48.85f, 30}, false},
    {"Paris, street map", {"Rues", 0, 2.35f, 48.86f, 4}, false},
    {"Meudon, street map", {"Rues", 0, 2.236f, 48.815f, 2.5f}, false},
    {"France, statistics by departement", {"Statistique-departements", 0, 2.6f, 46.5f, 1400}, true},
    {"Ile-de-France, statistics by commune", {"Statistique-communes", 0, 2.5f, 48.7f, 250}, true},
};

// How long each part draws: none (a step, or a layer's cell, a call) and
// a few milliseconds (parts end wherever the time passed).
const std::chrono::steady_clock::duration kParts[] = {std::chrono::steady_clock::duration::zero(),
                                                      std::chrono::milliseconds(2)};

} // namespace

using FrameInSteps = tvtest::DemoMapTest;

TEST_F(FrameInSteps, EqualsTheFrameDrawnInOneCall)
{
    for (const NamedView& n : kViews) {
        const MapView& v = n.view;
        Companies companies(v.x, v.y, v.scale * 300, 20000);
        Painter whole(map, v.sheet, &companies), steps(map, v.sheet, &companies);
        ASSERT_TRUE(whole.engine.Ok() && steps.engine.Ok()) << n.name;
        // The statistics know each engine's country as its own.
        const CColourScale scale = RedToBlue();
        std::unique_ptr<CAreaStatistics> statistics[2];
        if (n.statistics)
            for (int i = 0; i < 2; ++i) {
                CMapEngine& e = (i == 0 ? whole : steps).engine.Engine();
                statistics[i] = AreaStatistics(e.GetCurrentCountry());
                e.SetStatistics(statistics[i].get(), &scale);
            }
        whole.Warm(v);
        steps.Warm(v);
        const Frame once = whole.OneCall(v);
        for (const auto part : kParts) {
            const std::string what = std::string(n.name) + ", parts of " +
                                     std::to_string(std::chrono::duration<double, std::milli>(part).count()) + " ms";
            int calls = 0;
            const Frame inSteps = steps.InSteps(v, calls, {}, part);
            if (part == std::chrono::steady_clock::duration::zero()) {
                // Every layer, the labels, the markers and the present a call
                // each at the least; a layer's cells, a call each.
                const int layers = steps.engine.Engine().GetLayers().GetCount();
                EXPECT_GT(calls, layers + 4) << what << ": a layer drawn in one call";
            }
            ExpectSameFrame(inSteps, once, what);
        }
        whole.engine.Engine().SetContactBaseMarkers(nullptr);
        const Frame withoutCompanies = whole.OneCall(v);
        EXPECT_FALSE(withoutCompanies.pixels == once.pixels) << n.name << ": the companies are drawn";
        if (n.statistics) {
            whole.engine.Engine().SetStatistics(nullptr, nullptr);
            EXPECT_FALSE(whole.OneCall(v).pixels == withoutCompanies.pixels) << n.name << ": the statistics are drawn";
        }
    }
}

// What a painter's frame draws from, each freed at will: the companies of a
// base, a Repérage's result and the statistics.
struct Sources {
    std::unique_ptr<Companies> companies;
    std::unique_ptr<Results> results;
    std::unique_ptr<CAreaStatistics> statistics;
    CColourScale scale = RedToBlue();

    Sources(CMapEngine& e, const MapView& v)
        : companies(std::make_unique<Companies>(v.x, v.y, v.scale * 300, 20000)),
          results(std::make_unique<Results>(v.x, v.y, v.scale * 100, 5000)),
          statistics(AreaStatistics(e.GetCurrentCountry()))
    {
        e.SetContactBaseMarkers(companies.get());
        e.SetSearchMarkers(results.get(), 0x0000FF);
        e.SetStatistics(statistics.get(), &scale);
    }
};

// What changes between two steps, and the frames expected: the first once
// the paint in steps ends, the second from the next paint in steps.
struct ChangeCase {
    const char* name;
    // The change, made on the painter's engine; its sources may be freed.
    std::function<void(CMapEngine&, Sources&)> change;
    // The reference painter's state for the first frame, and for the second.
    bool firstAsChanged;
};

TEST_F(FrameInSteps, AChangeBetweenStepsGivesTheFrameOfWhatStands)
{
    // A sheet with a statistic layer: every source is read by the frame.
    const MapView v{"Statistique-communes", 0, 2.24f, 48.85f, 30};
    const MapView moved{"Statistique-communes", 0, 2.26f, 48.86f, 40};
    const ChangeCase cases[] = {
        // The frame under way ends in the view it began with; the next
        // paint draws the view as it stands.
        {"view moved and zoomed",
         [&](CMapEngine& e, Sources&) {
             e.SetScale(moved.scale);
             e.SetCenter(moved.x, moved.y);
         },
         false},
        // The companies let go of and freed: the frame is begun again
        // without them, nothing read of the freed source.
        {"companies let go of and freed",
         [](CMapEngine& e, Sources& s) {
             e.SetContactBaseMarkers(nullptr);
             s.companies.reset();
         },
         true},
        // The statistics let go of and freed (a statistic window closed):
        // the areas' colours are read no more.
        {"statistics let go of and freed",
         [](CMapEngine& e, Sources& s) {
             e.SetStatistics(nullptr, nullptr);
             s.statistics.reset();
         },
         true},
        // A new search's result replaces the one shown, which is freed.
        {"result replaced, the old one freed",
         [](CMapEngine& e, Sources& s) {
             auto other = std::make_unique<Results>(2.25f, 48.84f, 3000, 800);
             e.SetSearchMarkers(other.get(), 0x00FF00);
             s.results = std::move(other);
         },
         true},
        // Another window size: the frame is begun again at that size.
        {"viewport made smaller",
         [](CMapEngine& e, Sources&) { e.SetViewport(0, 0, kWidth / 2 - 1, kHeight - 41); },
         true},
    };
    // The calls of a whole frame, to make the change at its start, inside
    // its layers and near its end.
    int frameCalls = 0;
    {
        Painter probe(map, v.sheet, nullptr);
        ASSERT_TRUE(probe.engine.Ok());
        Sources sources(probe.engine.Engine(), v);
        probe.Warm(v);
        probe.InSteps(v, frameCalls);
    }
    ASSERT_GT(frameCalls, 12);
    for (const ChangeCase& c : cases) {
        for (int at : {1, 6, frameCalls / 3, frameCalls / 2, frameCalls - 2}) {
            const std::string what = std::string(c.name) + ", before call " + std::to_string(at) + " of " +
                                     std::to_string(frameCalls);
            Painter steps(map, v.sheet, nullptr), whole(map, v.sheet, nullptr);
            ASSERT_TRUE(whole.engine.Ok() && steps.engine.Ok()) << what;
            Sources stepSources(steps.engine.Engine(), v), wholeSources(whole.engine.Engine(), v);
            steps.Warm(v);
            whole.Warm(v);
            int calls = 0;
            bool changed = false;
            const Frame first = steps.InSteps(v, calls, [&](int call) {
                if (call == at) {
                    c.change(steps.engine.Engine(), stepSources);
                    changed = true;
                }
            });
            ASSERT_TRUE(changed) << what << ": the frame ended before";
            const MapView afterwards = c.firstAsChanged ? v : moved;
            if (c.firstAsChanged)
                c.change(whole.engine.Engine(), wholeSources);
            ExpectSameFrame(first, whole.OneCall(v), what + ", first frame");
            if (!c.firstAsChanged)
                c.change(whole.engine.Engine(), wholeSources);
            // The next frame: the view as it stands (a paint in steps takes
            // the engine's view; the reference is set to the same).
            CMapEngine& e = steps.engine.Engine();
            const MapView now{v.sheet, 0, e.GetView().CenterX(), e.GetView().CenterY(), e.GetScale()};
            EXPECT_NEAR(now.x, afterwards.x, 1e-4) << what;
            const Frame second = steps.InSteps(now, calls);
            ExpectSameFrame(second, whole.OneCall(now), what + ", next frame");
        }
    }
}
