// The window's full frame drawn in steps, the caller's loop running between
// them, on the real demo map with companies' markers: the frame equals, byte
// for byte, the frame drawn in one call (its pixels, its kept copy, its
// labels); a change made between two steps gives the frame of what stands
// once it is presented (the frame of the view it began with when only the
// view moved, then the moved view's) and no step reads a source let go of and
// freed meanwhile (the sanitizer build sees a read of the freed source).
#include "mapengine/engine/MapMarkerSource.h"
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
    // Steps of no budget: one step a call. between(k) runs before call k.
    Frame InSteps(const MapView& v, int& calls, const std::function<void(int)>& between = {})
    {
        CMapEngine& e = engine.Engine();
        e.SetView(v.mode, "WGS84", v.scale, v.x, v.y, e.GetFormatId());
        e.SetRestoreOnly(false);
        calls = 0;
        CMapEngine::PaintProgress progress;
        do {
            if (between)
                between(calls);
            progress = e.PaintSteps(nullptr, std::chrono::steady_clock::duration::zero());
            ++calls;
        } while (progress == CMapEngine::PaintProgress::UnderWay && calls < 10000);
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
};

const NamedView kViews[] = {
    {"France", {"Generale", 0, 2.6f, 46.5f, 1400}},
    {"Ile-de-France", {"Generale", 0, 2.5f, 48.7f, 250}},
    {"Hauts-de-Seine", {"Generale", 0, 2.24f, 48.85f, 30}},
    {"Paris, street map", {"Rues", 0, 2.35f, 48.86f, 4}},
    {"Meudon, street map", {"Rues", 0, 2.236f, 48.815f, 2.5f}},
};

} // namespace

using FrameInSteps = tvtest::DemoMapTest;

TEST_F(FrameInSteps, EqualsTheFrameDrawnInOneCall)
{
    for (const NamedView& n : kViews) {
        const MapView& v = n.view;
        Companies companies(v.x, v.y, v.scale * 300, 20000);
        Painter whole(map, v.sheet, &companies), steps(map, v.sheet, &companies);
        ASSERT_TRUE(whole.engine.Ok() && steps.engine.Ok()) << n.name;
        whole.Warm(v);
        steps.Warm(v);
        int calls = 0;
        const Frame inSteps = steps.InSteps(v, calls);
        // Every layer, the labels, the markers and the present a call each.
        EXPECT_GT(calls, 5) << n.name;
        ExpectSameFrame(inSteps, whole.OneCall(v), n.name);
        whole.engine.Engine().SetContactBaseMarkers(nullptr);
        EXPECT_FALSE(whole.OneCall(v).pixels == inSteps.pixels) << n.name << ": the companies are drawn";
    }
}

// What changes between two steps, and the frames expected: the first once
// the paint in steps ends, the second from the next paint in steps.
struct ChangeCase {
    const char* name;
    // The change, made on the painter's engine; the companies may be freed.
    std::function<void(CMapEngine&, std::unique_ptr<Companies>&)> change;
    // The reference painter's state for the first frame, and for the second.
    bool firstAsChanged;
};

TEST_F(FrameInSteps, AChangeBetweenStepsGivesTheFrameOfWhatStands)
{
    const MapView v{"Generale", 0, 2.24f, 48.85f, 30};
    const MapView moved{"Generale", 0, 2.26f, 48.86f, 40};
    const ChangeCase cases[] = {
        // The frame under way ends in the view it began with; the next
        // paint draws the view as it stands.
        {"view moved and zoomed",
         [&](CMapEngine& e, std::unique_ptr<Companies>&) {
             e.SetScale(moved.scale);
             e.SetCenter(moved.x, moved.y);
         },
         false},
        // The companies let go of and freed: the frame is begun again
        // without them, nothing read of the freed source.
        {"companies let go of and freed",
         [](CMapEngine& e, std::unique_ptr<Companies>& companies) {
             e.SetContactBaseMarkers(nullptr);
             companies.reset();
         },
         true},
        // Another window size: the frame is begun again at that size.
        {"viewport made smaller",
         [](CMapEngine& e, std::unique_ptr<Companies>&) { e.SetViewport(0, 0, kWidth / 2 - 1, kHeight - 41); },
         true},
    };
    for (const ChangeCase& c : cases) {
        for (int at : {1, 6}) {
            const std::string what = std::string(c.name) + ", before call " + std::to_string(at);
            auto companies = std::make_unique<Companies>(v.x, v.y, v.scale * 300, 20000);
            const Companies reference(v.x, v.y, v.scale * 300, 20000);
            Painter steps(map, v.sheet, companies.get()), whole(map, v.sheet, &reference);
            ASSERT_TRUE(whole.engine.Ok() && steps.engine.Ok()) << what;
            steps.Warm(v);
            whole.Warm(v);
            int calls = 0;
            const Frame first = steps.InSteps(v, calls, [&](int call) {
                if (call == at)
                    c.change(steps.engine.Engine(), companies);
            });
            std::unique_ptr<Companies> unused;
            const MapView afterwards = c.firstAsChanged ? v : moved;
            if (c.firstAsChanged)
                c.change(whole.engine.Engine(), unused);
            ExpectSameFrame(first, whole.OneCall(v), what + ", first frame");
            if (!c.firstAsChanged)
                c.change(whole.engine.Engine(), unused);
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
