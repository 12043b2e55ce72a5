// The general map of the full demo map names the towns across the border in
// French, at the scales where the French towns of their size are named.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mapengine/labels/MapLabel.h"
#include "tests/support/DemoMapTest.h"
#include "tests/support/MapFolderView.h"

namespace {

bool Named(const std::vector<DrawnLabel>& labels, const std::string& text)
{
    return std::any_of(labels.begin(), labels.end(),
                       [&](const DrawnLabel& l) { return l.kind == CMapLabel::kPlace && l.text == text; });
}

size_t TimesNamed(const std::vector<DrawnLabel>& labels, const std::string& text)
{
    return static_cast<size_t>(std::count_if(labels.begin(), labels.end(), [&](const DrawnLabel& l) {
        return l.kind == CMapLabel::kPlace && l.text == text;
    }));
}

} // namespace

using GeneralMapPlaces = tvtest::DemoMapTest;

TEST_F(GeneralMapPlaces, TownsAcrossTheBorderAreNamedInFrench)
{
    struct Case {
        const char* what;
        float x, y, scale;
        const char* town;  // the French name, Windows-1252
        const char* peer;  // a French town of its size named in the same view
    } cases[] = {
        // Gen\xE8ve (over 100,000) beside the French towns named at each scale.
        {"Gen\xE8ve in its canton", 6.15f, 46.20f, 30, "Gen\xE8ve", "Annemasse"},
        {"Gen\xE8ve and the Petit Lac", 6.15f, 46.20f, 100, "Gen\xE8ve", "Annecy"},
        {"Gen\xE8ve at a d\xE9partement's scale", 6.15f, 46.20f, 200, "Gen\xE8ve", "Annecy"},
        {"Gen\xE8ve between Lyon and Grenoble", 5.50f, 45.60f, 1000, "Gen\xE8ve", "Grenoble"},
        {"B\xE2le beside Mulhouse", 7.45f, 47.65f, 200, "B\xE2le", "Mulhouse"},
    };
    tvtest::MapFolderEngine view(map, "Generale", 1024, 768);
    ASSERT_TRUE(view.Ok());
    for (const Case& c : cases) {
        view.Paint({"Generale", 0, c.x, c.y, c.scale});
        const std::vector<DrawnLabel>& labels = view.Engine().DrawnLabels();
        EXPECT_TRUE(Named(labels, c.peer)) << c.what << ": " << c.peer << " unnamed";
        EXPECT_TRUE(Named(labels, c.town)) << c.what << ": " << c.town << " unnamed";
    }
}

// Monaco, a country folder of its own, is named as the towns of its size
// (GeoNames: 33,000 inhabitants), and once.
TEST_F(GeneralMapPlaces, MonacoIsNamedOnceAsTheTownsOfItsSize)
{
    struct Case {
        float scale;
        const char* peer; // a French town of its size named in the same view
    } cases[] = {{10, "Beausoleil"}, {30, "Menton"}, {50, "Menton"}, {100, "Menton"}};
    tvtest::MapFolderEngine view(map, "Generale", 1024, 768);
    ASSERT_TRUE(view.Ok());
    for (const Case& c : cases) {
        view.Paint({"Generale", 0, 7.42f, 43.74f, c.scale});
        const std::vector<DrawnLabel>& labels = view.Engine().DrawnLabels();
        EXPECT_TRUE(Named(labels, c.peer)) << c.scale << " m/px: " << c.peer << " unnamed";
        EXPECT_EQ(TimesNamed(labels, "Monaco"), 1u) << c.scale << " m/px";
    }
}

// A name is written once where two sources draw the same water: the bays
// of \xC8ze and of Saint-Laurent (the water of Nice-Monaco and the water
// areas of France) were each written twice, one under the other.
TEST_F(GeneralMapPlaces, ABayIsNamedOnce)
{
    tvtest::MapFolderEngine view(map, "Generale", 1024, 768);
    ASSERT_TRUE(view.Ok());
    for (float scale : {5.f, 10.f, 15.f, 20.f}) {
        view.Paint({"Generale", 0, 7.375f, 43.72f, scale});
        const std::vector<DrawnLabel>& labels = view.Engine().DrawnLabels();
        for (const char* bay : {"Baie d'\xC8ze", "Baie de Saint-Laurent"})
            EXPECT_LE(TimesNamed(labels, bay), 1u) << bay << " at " << scale << " m/px";
        EXPECT_TRUE(Named(labels, "Baie d'\xC8ze")) << scale << " m/px";
    }
}
