// Areas triangulated by the engine's workers: nothing starts before the
// paint releases its jobs, the triangles that arrive are those made in
// place, sets unloaded (or workers destroyed) with jobs under way lose
// only their triangles, and the workers run where normal work cannot starve
// them.
#include "mapengine/engine/SurfaceTessellator.h"
#include "mapengine/engine/TriangulationWorkers.h"
#include "mapengine/mapdb/MapShape.h"
#include "mapengine/mapdb/MapShapeTypes.h"
#include "tools/mapbuilder/ShapeWriter.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using mapbuilder::ShapeSpec;

ShapeSpec Square(uint8_t type, float x, float y, float side, uint8_t part = ShapePart::Single)
{
    return ShapeSpec::Polyline(type, {x, x + side, x + side, x}, {y, y, y + side, y + side}, part);
}

std::unique_ptr<MapShapeSet> Parsed(const std::vector<ShapeSpec>& shapes)
{
    auto set = std::make_unique<MapShapeSet>();
    const std::string bytes = mapbuilder::EncodeShapeSet(shapes);
    EXPECT_GT(set->Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    return set;
}

struct Area {
    const char* what;
    std::vector<ShapeSpec> rings;
    bool exact;
};

std::vector<Area> Areas()
{
    using namespace ShapeType;
    return {
        {"a concave U",
         {ShapeSpec::Polyline(Fill, {-150, -90, -90, -105, -105, -135, -135, -150},
                              {-150, -150, -90, -90, -135, -135, -90, -90})},
         true},
        {"a square with a hole",
         {Square(Fill3D, -60, -60, 80, ShapePart::Outer), Square(Fill3D, -40, -40, 30, ShapePart::Hole)},
         true},
        {"two rings with a hole each",
         {Square(Fill3D, 30, 30, 80, ShapePart::Outer), Square(Fill3D, 50, 50, 20, ShapePart::Hole),
          Square(Fill3D, 110, 40, 60, ShapePart::Outer), Square(Fill3D, 130, 60, 20, ShapePart::Hole)},
         true},
        {"a bow tie (no exact triangles)", {ShapeSpec::Polyline(Fill, {60, 140, 140, 60}, {-150, -90, -150, -90})},
         false},
    };
}

} // namespace

TEST(TriangulationWorkers, TrianglesArriveAfterTheReleaseAsMadeInPlace)
{
    CTriangulationWorkers workers(2);
    const std::vector<Area> areas = Areas();
    std::vector<std::unique_ptr<MapShapeSet>> sets;
    for (const Area& a : areas) {
        sets.push_back(Parsed(a.rings));
        const MapShapeSet& set = *sets.back();
        workers.Submit(set, set.Shapes(), 0, set.Count() - 1);
        // Held until the paint releases them: none may have started.
        EXPECT_TRUE(set.Awaits(0)) << a.what;
        EXPECT_EQ(set.Triangles(0), nullptr) << a.what;
    }
    workers.WaitIdle();
    for (size_t i = 0; i < areas.size(); ++i) {
        const MapShapeSet& set = *sets[i];
        const SurfaceTriangles* t = set.Triangles(0);
        ASSERT_NE(t, nullptr) << areas[i].what;
        EXPECT_FALSE(set.Awaits(0)) << areas[i].what;
        EXPECT_EQ(t->exact, areas[i].exact) << areas[i].what;
        const SurfaceTriangles inPlace = TessellateSurface(set.Shapes(), 0, set.Count() - 1);
        EXPECT_EQ(t->xy, inPlace.xy) << areas[i].what;
        EXPECT_EQ(t, set.Triangles(0)) << areas[i].what << ": taken in once, then kept";
    }
}

TEST(TriangulationWorkers, UnloadedSetsAndStoppedWorkersLoseOnlyTheirTriangles)
{
    const std::vector<Area> areas = Areas();
    {
        // Sets freed before and while their jobs run (ASan watches the reads).
        CTriangulationWorkers workers(3);
        for (int round = 0; round < 50; ++round) {
            std::vector<std::unique_ptr<MapShapeSet>> sets;
            for (const Area& a : areas) {
                sets.push_back(Parsed(a.rings));
                workers.Submit(*sets.back(), sets.back()->Shapes(), 0, sets.back()->Count() - 1);
            }
            sets[0]->Free();
            if (round % 2)
                workers.Release();
            sets.clear();
        }
        workers.WaitIdle();
        // A set reloaded in the same place asks again and gets its triangles.
        auto set = Parsed(areas[1].rings);
        EXPECT_FALSE(set->Awaits(0));
        workers.Submit(*set, set->Shapes(), 0, set->Count() - 1);
        workers.WaitIdle();
        ASSERT_NE(set->Triangles(0), nullptr);
        EXPECT_TRUE(set->Triangles(0)->exact);
    }
    {
        // Workers destroyed with jobs queued and running: the sets keep waiting
        // and draw through the stencil.
        auto set = Parsed(areas[2].rings);
        {
            CTriangulationWorkers workers(1);
            for (int i = 0; i < 200; ++i) {
                auto other = Parsed(areas[i % areas.size()].rings);
                workers.Submit(*other, other->Shapes(), 0, other->Count() - 1);
                workers.Release();
            }
            workers.Submit(*set, set->Shapes(), 0, set->Count() - 1);
        }
        EXPECT_TRUE(set->Awaits(0));
        EXPECT_EQ(set->Triangles(0), nullptr);
    }
}

namespace {

struct ThreadPriority {
    int policy = -1;
    int nice = 0;
};

// What the kernel reports for the live threads of that name (fields 19 and
// 41 of their stat, counted after the name's closing parenthesis).
std::vector<ThreadPriority> PrioritiesOfThreads(const std::string& name)
{
    std::vector<ThreadPriority> found;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string threadName;
        std::getline(comm, threadName);
        if (threadName != name)
            continue;
        std::ifstream statFile(task.path() / "stat");
        const std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::vector<std::string> f{std::istream_iterator<std::string>(fields), {}};
        if (f.size() < 39)
            continue;
        found.push_back({std::stoi(f[41 - 3]), std::stoi(f[19 - 3])});
    }
    return found;
}

} // namespace

// The workers allocate from the heap every thread shares: a worker preempted
// while it holds the heap's lock must get the processor back beside normal
// work (a user's compile, a busy loop), or the window's thread waits in
// malloc for as long as it is starved. The idle class is starved so; a
// raised nice in the normal class is not.
TEST(TriangulationWorkers, WorkersRunInTheNormalClassBelowTheDrawing)
{
    constexpr int kThreads = 2;
    CTriangulationWorkers workers(kThreads);
    auto set = Parsed(Areas()[1].rings);
    workers.Submit(*set, set->Shapes(), 0, set->Count() - 1);
    workers.WaitIdle();
    // Each worker names itself once its priority is set, as it starts.
    std::vector<ThreadPriority> live;
    for (int tries = 0; tries < 1000 && live.size() < kThreads; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        live = PrioritiesOfThreads(CTriangulationWorkers::kThreadName);
    }
    ASSERT_EQ(live.size(), static_cast<size_t>(kThreads)) << "the workers' threads are not found by their name";
    const int drawingNice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    for (const ThreadPriority& p : live) {
        EXPECT_EQ(p.policy, SCHED_OTHER) << "not the normal class (SCHED_IDLE is " << SCHED_IDLE << ")";
        EXPECT_GT(p.nice, drawingNice) << "not below the drawing's thread";
    }
}
