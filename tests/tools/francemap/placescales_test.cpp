// Every locality class is stored in the block each scale reads wherever a
// sheet shows that class: a town the sheet draws at a scale is there to draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "mapengine/mapdb/CellColumn.h"
#include "mapengine/mapdb/LayerBlock.h"
#include "mapengine/mapdb/LayerCell.h"
#include "mapengine/mapdb/LayerFile.h"
#include "mapengine/mapdb/MapLayer.h"
#include "mapengine/style/LayerStyle.h"
#include "mapengine/style/MapFormat.h"
#include "tests/tools/francemap/SmallDemoMap.h"
#include "tools/francemap/ShapeLayer.h"
#include "tools/francemap/StyleSheets.h"

namespace fm = francemap;
using francemap_test::FranceMapSmall;

namespace {

// The largest scale at which a style shows its objects, by point or name; 0
// for every scale, -1 for none.
float ShownMax(const CLayerStyle& s)
{
    float max = -1;
    for (int kind : {kStylePoint, kStyleLabel})
        if (s.enabled[kind]) {
            const float m = s.ranges[kind].maximum;
            if (m == 0)
                return 0;
            max = std::max(max, m);
        }
    return max;
}

// The area ids of the localities of each class in the block of layer 91 a
// paint at that scale reads.
std::map<int, std::set<int64_t>> LocalitiesAt(CMapCountry& country, float scale)
{
    std::map<int, std::set<int64_t>> byClass;
    CMapLayer layer(91);
    if (!layer.OpenForCountry(&country))
        return byClass;
    layer.LoadAllCells();
    const CLayerFile* file = layer.FindFile(&country);
    for (int b = 0; file && b < file->GetBlockCount(); ++b) {
        const CLayerBlock* block = file->GetBlock(b);
        if (!block->Suits(scale, country.GetCoordinateMode(), country.GetDatum()))
            continue;
        for (int c = 0; c < block->GetCellCount(); ++c) {
            const CLayerCell* cell = block->GetCell(c);
            const CCellColumn* ids = cell ? cell->GetColumnPtr(fm::kAreaIdColumn) : nullptr;
            const CCellColumn* classes = cell ? cell->GetColumnPtr(fm::kClassColumn) : nullptr;
            for (int row = 0; ids && classes && row < classes->Data().Count(); ++row) {
                int64_t id = 0, type = 0;
                if (ids->Data().IntegerAt(row, id) && classes->Data().IntegerAt(row, type))
                    byClass[static_cast<int>(type)].insert(id);
            }
        }
    }
    return byClass;
}

} // namespace

TEST(DemoMapSheets, LocalityClassesShownAsTheBuilderStoresThem)
{
    for (const auto& [file, text] : fm::BuildStyleSheets()) {
        CMapFormat format;
        ASSERT_TRUE(format.LoadText("Format/" + file, text)) << file;
        for (int type = 1; type <= fm::kLocalityClassCount; ++type)
            if (const CLayerStyle* s = format.FindStyle(91, type))
                EXPECT_EQ(ShownMax(*s), static_cast<float>(fm::LocalityShownMax(type))) << file << " class " << type;
    }
}

TEST_F(FranceMapSmall, EveryLocalityClassIsInTheBlockOfEachScaleItsStyleShows)
{
    const auto all = LocalitiesAt(france, 0.01f);
    // The small map holds towns of 50,000 to 100,000 and of 1,000 to 5,000.
    ASSERT_TRUE(all.count(4) && all.count(6));
    // Each block's bounds and the scales between them.
    const float scales[] = {2, 15, 40, 59, 60, 61, 100, 150, 151, 400, 500, 799, 800, 801, 1500, 2000, 2001,
                            2999, 3000, 3001, 10000};
    const auto sheets = fm::BuildStyleSheets();
    CMapFormat general;
    ASSERT_TRUE(general.LoadText("Format/" + sheets[0].first, sheets[0].second));
    for (float scale : scales) {
        const auto read = LocalitiesAt(france, scale);
        for (const auto& [type, ids] : all) {
            const CLayerStyle* style = general.FindStyle(91, type);
            ASSERT_NE(style, nullptr) << "class " << type;
            const float max = ShownMax(*style);
            if (max < 0 || (max > 0 && scale > max))
                continue;
            const auto it = read.find(type);
            const size_t held = it == read.end() ? 0 : it->second.size();
            EXPECT_EQ(held, ids.size()) << "class " << type << " at " << scale << " m/px (shown to " << max << ")";
        }
    }
}
