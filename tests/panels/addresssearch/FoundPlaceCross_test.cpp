// The target cross after a place search on the demo map of France: the map
// centred on the found place's point as the page centres it, the cross drawn
// there, and none of the cross's pixels inside the found place's name.
#include "panels/addresssearch/PlaceSearch.h"

#include <gtest/gtest.h>

#include <strings.h>

#include "mapengine/labels/MapLabel.h"
#include "sources/geocoder/AddressDatabase.h"
#include "tests/support/MapFolderView.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;

struct FoundPlace {
    const char* name; // as the list and the map write it
    int level;        // 0 région, 2 commune
    float scale;      // m/px of the view it is seen at
};

// The places the cross was seen over, at scales that write their names.
const FoundPlace kFound[] = {
    {"Marseille", 2, 100},
    {"Lyon", 2, 100},
    {"Paris", 2, 200},
    {"Strasbourg", 2, 100},
    {"Auvergne-Rh\xF4ne-Alpes", 0, 1000},
    {"Corse", 0, 1000},
};

bool Contains(const LabelBox& b, float x, float y)
{
    return b[0] <= x && x <= b[2] && b[1] <= y && y <= b[3];
}

TEST(FoundPlaceCross, TheCrossMarksThePlaceWithoutCrossingItsName)
{
    const std::string map = CEglOffscreenSurface::IsAvailable() ? tvtest::DemoMapFolder() : std::string();
    if (map.empty())
        GTEST_SKIP() << "no EGL or no demo map: set TV_DEMO_MAP or run scripts/build-demo-map.sh";
    CAddressDatabase db;
    ASSERT_TRUE(db.Open(map));
    CPlaceSearch places(db.Geocoder());
    for (const std::string& entry : places.BaseEntries())
        if (strncasecmp(entry.c_str(), "France", 6) == 0)
            places.SetCountry(places.FindDatabase(entry));
    ASSERT_NE(places.Country(), nullptr);
    tvtest::MapFolderEngine painter(map, "Generale", kWidth, kHeight);
    ASSERT_TRUE(painter.Ok());
    CMapEngine& engine = painter.Engine();

    for (const FoundPlace& found : kFound) {
        SCOPED_TRACE(found.name);
        places.SetLevel(found.level);
        const int row = places.FilterByName(found.name);
        ASSERT_EQ(places.RowName(row), found.name);
        float x = 0, y = 0;
        ASSERT_TRUE(places.PlacePoint(row, x, y));
        const tvtest::MapView view{"Generale", 0, x, y, found.scale};

        // Without the cross (the target beside the centre is not drawn), then with it.
        engine.SetTargetMarker(x + 1, y, 0);
        painter.Paint(view);
        const std::vector<uint8_t> without = painter.Pixels();
        engine.SetTargetMarker(x, y, 0);
        painter.Paint(view);
        ASSERT_TRUE(engine.IsTargetAtCenter());
        const std::vector<uint8_t> with = painter.Pixels();

        std::vector<LabelBox> name;
        for (const DrawnLabel& l : engine.DrawnLabels())
            if (l.kind == CMapLabel::kPlace && l.text == found.name)
                name.insert(name.end(), l.boxes.begin(), l.boxes.end());
        ASSERT_FALSE(name.empty()) << "the place's name is written at " << found.scale << " m/px";
        int crossPixels = 0, overName = 0;
        for (int py = 0; py < kHeight; ++py)
            for (int px = 0; px < kWidth; ++px) {
                const size_t i = (static_cast<size_t>(py) * kWidth + px) * 4;
                if (std::equal(with.begin() + i, with.begin() + i + 3, without.begin() + i))
                    continue;
                ++crossPixels;
                for (const LabelBox& b : name)
                    overName += Contains(b, px + 0.5f, py + 0.5f);
            }
        EXPECT_GT(crossPixels, 40) << "the cross is drawn";
        EXPECT_EQ(overName, 0) << "pixels of the cross inside the name";
    }
}

} // namespace
