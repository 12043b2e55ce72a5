// The candidates one paint offers, generated as a map database would give
// them: at city scale many street sections, house-block place labels and a
// few road numbers; at country scale town labels in groups and the road
// numbers and exits of the motorway network cut into many segments.
#include "mapengine/labels/LabelLayout.h"
#include "mapengine/labels/LabelPlacer.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Positions are drawn inside this window, and Place gives the placer the same size, so every
// candidate starts on screen; road numbers that walk from a random start can still leave it.
constexpr float kWidth = 1280, kHeight = 1024;

// Owns everything the candidates point into: place labels keep pointers into names, and segments
// into points, so a frame must outlive its paints and these vectors must not grow once those
// pointers are taken.
struct Frame {
    std::vector<std::string> names;
    std::vector<CPlaceLabel> places;
    std::vector<CRoadNumberLabel> numbers;
    std::vector<CExitLabel> exits;
    std::vector<std::vector<float>> points;
    std::vector<RoadSegment> segments;
    std::vector<CStreetNameLabel*> streets;
    std::vector<std::unique_ptr<CStreetNameLabel>> streetKeys;
};

// Names are all built first and reserved, so the pointers taken in the second loop stay valid;
// each name is 4 to 22 'A's plus its index, so no two are equal.
void MakePlaces(Frame& f, std::mt19937& rng, int count, int groups)
{
    std::uniform_real_distribution<float> x(0, kWidth), y(0, kHeight);
    std::uniform_int_distribution<int> len(4, 22), group(1, groups);
    f.names.reserve(count);
    for (int i = 0; i < count; ++i)
        f.names.push_back(std::string(static_cast<size_t>(len(rng)), 'A') + std::to_string(i));
    for (int i = 0; i < count; ++i) {
        CPlaceLabel l;
        l.objectText = f.names[i].c_str();
        l.group = static_cast<int16_t>(group(rng));
        int hh = 0;
        // The box is 7 pixels per character by 13: a 6-character name gives a 42-pixel-wide box.
        PlaceLabelBox(x(rng), y(rng), 7 * static_cast<int>(f.names[i].size()), 13, i % 3 == 0, l.box, hh);
        f.places.push_back(l);
    }
}

// Roads cut into segments: each offers its number once per segment.
void MakeRoadNumbers(Frame& f, std::mt19937& rng, int roads, int segmentsPerRoad)
{
    // Each road starts at a random point and moves by the same step of up to 25 pixels per axis
    // for each segment, so its numbers form a straight run.
    std::uniform_real_distribution<float> x(0, kWidth), y(0, kHeight), dir(-1, 1);
    for (int r = 0; r < roads; ++r) {
        float px = x(rng), py = y(rng);
        const float dx = dir(rng) * 25, dy = dir(rng) * 25;
        for (int s = 0; s < segmentsPerRoad; ++s, px += dx, py += dy) {
            CRoadNumberLabel n;
            n.group = 2;
            // Every segment of a road shares the road's name id, so the placer sees the same
            // number offered many times.
            n.nameRef.nameId = r;
            n.nameRef.flags = 0x2000;
            CentredLabelBox(px, py, 30, 14, n.box);
            n.SetText(("A " + std::to_string(r)).c_str());
            f.numbers.push_back(n);
            // One exit every tenth segment (s = 0, 10, 20…); its id r * 1000 + s stays distinct
            // while a road has fewer than 1000 segments.
            if (s % 10 == 0) {
                CExitLabel e;
                e.group = 3;
                e.nameRef.nameId = r * 1000 + s;
                CentredLabelBox(px + 20, py, 60, 14, e.box);
                e.SetText("SORTIE");
                f.exits.push_back(e);
            }
        }
    }
}

// Streets of several connected sections each, some spread over two cells.
void MakeStreets(Frame& f, int streets, int sectionsPerStreet)
{
    f.points.reserve(static_cast<size_t>(streets) * sectionsPerStreet);
    f.segments.reserve(static_cast<size_t>(streets) * sectionsPerStreet);
    for (int s = 0; s < streets; ++s) {
        auto key = std::make_unique<CStreetNameLabel>();
        RoadSegment keySegment;
        // Streets share 50 units in turn, so many streets fall in the same unit.
        keySegment.leftUnit = 77000 + s % 50;
        keySegment.rightUnit = 77000 + s % 50;
        RoadNameRef name;
        name.nameId = s;
        key->SetKey(name, keySegment);
        key->SetText("RUE DE LA R\xC9PUBLIQUE");
        // Streets are stacked in columns of 400: street 401 gets y0 = 0.001 and x0 = 0.01; six
        // sections span 0.006, less than the 0.01 between columns.
        const float y0 = static_cast<float>(s % 400) * 0.001f, x0 = static_cast<float>(s / 400) * 0.01f;
        for (int k = 0; k < sectionsPerStreet; ++k) {
            // Each section starts where the previous one ended in x, which keeps a street's
            // sections connected.
            f.points.push_back({x0 + k * 0.001f, x0 + (k + 1) * 0.001f, y0, y0});
            RoadSegment seg;
            seg.points = f.points.back().data();
            seg.pointCount = 2;
            seg.length = 70;
            seg.leftUnit = keySegment.leftUnit;
            seg.rightUnit = keySegment.rightUnit;
            f.segments.push_back(seg);
        }
        f.streetKeys.push_back(std::move(key));
    }
}

void Place(benchmark::State& state, Frame& f, int sectionsPerStreet)
{
    // kept holds the last paint's count, while drawnStreets adds up over every paint and is
    // divided by the iterations at the end.
    int64_t kept = 0, drawnStreets = 0;
    for (auto _ : state) {
        // A new placer for each iteration, so every timed pass is one whole paint from empty.
        CLabelPlacer placer;
        placer.SetWindow(static_cast<int>(kWidth), static_cast<int>(kHeight));
        for (const CPlaceLabel& l : f.places)
            placer.AddPlaceLabel(l, true);
        for (const CRoadNumberLabel& l : f.numbers)
            placer.AddRoadNumberLabel(l);
        for (const CExitLabel& l : f.exits)
            placer.AddExitLabel(l);
        for (size_t i = 0; i < f.segments.size(); ++i)
            placer.AddStreetPiece(*f.streetKeys[i / static_cast<size_t>(sectionsPerStreet)], f.segments[i]);
        placer.PlaceCandidates();
        // The street chaining of the drawing.
        HashCursor cur;
        for (void* p = placer.StreetGroups().GetFirst(cur); p; p = placer.StreetGroups().GetNext(cur)) {
            int chains, first, count;
            if (static_cast<CStreetNameLabel*>(p)->BuildPolyline(chains, first, count) > 0)
                ++drawnStreets;
        }
        kept = placer.Labels().GetCount();
        benchmark::DoNotOptimize(kept);
    }
    state.counters["labels_kept"] = static_cast<double>(kept);
    state.counters["candidates"] =
        static_cast<double>(f.places.size() + f.numbers.size() + f.exits.size() + f.segments.size());
    state.counters["streets"] = static_cast<double>(drawnStreets) / static_cast<double>(state.iterations());
}

void BM_PlaceLabelsCityScale(benchmark::State& state)
{
    // Fixed seeds keep the frame the same from run to run: 1500 places, 300 numbers, 30 exits and
    // 12,000 street pieces, 13,830 candidates.
    std::mt19937 rng(7);
    Frame f;
    MakePlaces(f, rng, 1500, 4);
    MakeRoadNumbers(f, rng, 10, 30);
    MakeStreets(f, 2000, 6);
    Place(state, f, 6);
}
BENCHMARK(BM_PlaceLabelsCityScale)->Unit(benchmark::kMillisecond);

void BM_PlaceLabelsCountryScale(benchmark::State& state)
{
    // No streets at this scale: 6000 places, 7200 numbers and 720 exits.
    std::mt19937 rng(11);
    Frame f;
    MakePlaces(f, rng, 6000, 3);
    MakeRoadNumbers(f, rng, 120, 60);
    Place(state, f, 1);
}
BENCHMARK(BM_PlaceLabelsCountryScale)->Unit(benchmark::kMillisecond);

} // namespace
