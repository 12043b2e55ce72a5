// Layers, layer files and blocks: round trips through the builder, block
// suitability, windowed loading while panning, and damaged members.
#include "mapengine/mapdb/LayerFile.h"
#include "mapengine/mapdb/MapLayer.h"
#include "tests/mapengine/mapdb/MapDbFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using namespace mapbuilder;
using namespace mapdbtest;

namespace {

// Indexes of the block's cells that are loaded now.
std::set<int> LoadedCells(const CLayerBlock& b)
{
    std::set<int> loaded;
    for (int i = 0; i < b.GetCellCount(); ++i)
        if (b.GetCell(i)->IsLoaded())
            loaded.insert(i);
    return loaded;
}

// Cell indexes run row by row, c + r * cols, with both ranges inclusive.
std::set<int> CellsOf(int firstCol, int lastCol, int firstRow, int lastRow, int cols)
{
    std::set<int> cells;
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstCol; c <= lastCol; ++c)
            cells.insert(c + r * cols);
    return cells;
}

// Three blocks: a detailed detailedCells x detailedCells grid for scales 100 to 400 with a 50 %
// margin; an absent block that keeps its slot; and a 2 x 2 overview that loads whole, for scales
// above 400, datum NTF, coordinate mode 1.
LayerSpec SampleLayer(int detailedCells = 10)
{
    LayerSpec layer;
    layer.id = 201;
    layer.name = "Routes principales";
    BlockSpec detailed = NumberedBlock(detailedCells, detailedCells);
    detailed.maxScale = 400;
    detailed.minScale = 100;
    detailed.margin = 50;
    BlockSpec absent;
    absent.present = false;
    BlockSpec overview = NumberedBlock(2, 2);
    overview.loadAll = 1;
    overview.minScale = 400;
    overview.datum = "NTF";
    overview.coordinateMode = 1;
    layer.blocks = {detailed, absent, overview};
    return layer;
}

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The extra member 00999.mln must not disturb finding layer 201; a failed ASSERT here
        // stops the test before its body runs.
        country = WriteAndOpen(dir, "France", {LayerMember(SampleLayer()), {"00999.mln", "other member"}});
        ASSERT_TRUE(country);
        file.SetCountry(country.get());
        ASSERT_TRUE(file.Open("00201.MLN"));
    }
    // Members are destroyed in reverse order, so the file goes before the country it points to,
    // and the country before the temporary folder.
    tvtest::TempDir dir;
    std::unique_ptr<CMapCountry> country;
    CLayerFile file;
};

TEST_F(LayerTest, HeaderAndBlocksReadBack)
{
    EXPECT_EQ(file.GetLayerId(), 201);
    EXPECT_STREQ(file.GetName(), "Routes principales");
    ASSERT_EQ(file.GetBlockCount(), 3);
    const CLayerBlock* b = file.GetBlock(0);
    EXPECT_FLOAT_EQ(b->GetMinScale(), 100);
    EXPECT_FLOAT_EQ(b->GetMaxScale(), 400);
    EXPECT_FALSE(b->IsLoadAll());
    // The detailed block was given no datum and reads back as WGS84.
    EXPECT_STREQ(b->GetDatum(), "WGS84");
    EXPECT_EQ(b->GetMargin(), 50);
    EXPECT_EQ(b->GetCellCount(), 100);
    EXPECT_EQ(b->GetGrid().Cols(), 10);
    EXPECT_DOUBLE_EQ(b->GetGrid().CellWidth(), 1.0);
    // The absent block keeps index 1 with no cells, so the overview stays at index 2.
    EXPECT_EQ(file.GetBlock(1)->GetCellCount(), 0); // absent block
    const CLayerBlock* overview = file.GetBlock(2);
    EXPECT_TRUE(overview->IsLoadAll());
    EXPECT_STREQ(overview->GetDatum(), "NTF");
    EXPECT_EQ(overview->GetCoordinateMode(), 1);
    EXPECT_EQ(file.GetBlock(3), nullptr);
}

TEST_F(LayerTest, BlockSuitability)
{
    const CLayerBlock& b = *file.GetBlock(0);
    struct Case {
        float scale;
        int mode;
        const char* datum;
        bool suits;
    } cases[] = {
        {100, 0, "WGS84", false}, {101, 0, "WGS84", true}, {400, 0, "WGS84", true},
        {401, 0, "WGS84", false}, {200, 0, "wgs84", false}, {200, 1, "WGS84", false},
        {200, 0, nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(b.Suits(c.scale, c.mode, c.datum), c.suits) << c.scale << " " << c.mode;

    CLayerBlock open; // both bounds 0: every scale
    EXPECT_EQ(open.GetMinScale(), 0);
    EXPECT_TRUE(open.Suits(0.01f, 0, ""));
    EXPECT_TRUE(open.Suits(1e9f, 0, ""));
}

TEST_F(LayerTest, PanningLoadsAndUnloadsOneColumnOfCells)
{
    const CLayerBlock& b = *file.GetBlock(0);
    // Margin 50 %: [2.6, 4.4] grows by half a cell to [2.1, 4.9].
    ASSERT_TRUE(file.LoadWindow(200, 2.6f, 2.6f, 4.4f, 4.4f, 0, "WGS84"));
    // Columns and rows 2 to 4 of the 10-wide grid: nine cells.
    EXPECT_EQ(LoadedCells(b), CellsOf(2, 4, 2, 4, 10));
    EXPECT_TRUE(b.IsLoaded());

    ASSERT_TRUE(file.LoadWindow(200, 3.6f, 2.6f, 5.4f, 4.4f, 0, "WGS84"));
    // Moving one cell east unloads column 2 and loads column 5; the other six cells stay.
    EXPECT_EQ(LoadedCells(b), CellsOf(3, 5, 2, 4, 10));

    // A window off the grid unloads everything and loads nothing...
    file.LoadWindow(200, 30, 30, 31, 31, 0, "WGS84");
    EXPECT_TRUE(LoadedCells(b).empty());
    // ...and coming back to the last window on the grid loads its cells again.
    file.LoadWindow(200, 3.6f, 2.6f, 5.4f, 4.4f, 0, "WGS84");
    EXPECT_EQ(LoadedCells(b), CellsOf(3, 5, 2, 4, 10));

    // The values read back through every level.
    ColumnRef r;
    // Arguments are block, cell, column and row: cell 34 is column 4, row 3, inside the window,
    // and NumberedBlock stored 34 there.
    file.GetColumn(r, 0, 34, 0, 0);
    ASSERT_NE(r.value, nullptr);
    int32_t v;
    std::memcpy(&v, r.value, 4);
    EXPECT_EQ(v, 34);
    EXPECT_EQ(r.layerName, "Routes principales");
    EXPECT_EQ(r.countryName, "France");
    file.GetColumn(r, 0, 0, 0, 0); // not loaded
    EXPECT_EQ(r.value, nullptr);
    // A cell that is not loaded also leaves the layer and country names empty.
    EXPECT_TRUE(r.layerName.empty());
    file.GetColumn(r, 3, 0, 0, 0); // no such block
    EXPECT_EQ(r.column, nullptr);

    // A scale the block does not serve unloads it; the overview block has another datum.
    file.LoadWindow(1000, 3.6f, 2.6f, 5.4f, 4.4f, 0, "WGS84");
    EXPECT_TRUE(LoadedCells(b).empty());
    EXPECT_FALSE(b.IsLoaded());
    EXPECT_TRUE(LoadedCells(*file.GetBlock(2)).empty());
    // The window covers part of one overview cell, yet all four are loaded.
    file.LoadWindow(1000, 0, 0, 0.5f, 0.5f, 1, "NTF"); // a load-all block loads whole
    EXPECT_EQ(LoadedCells(*file.GetBlock(2)).size(), 4u);

    file.UnloadAll();
    EXPECT_TRUE(LoadedCells(*file.GetBlock(2)).empty());
}

TEST_F(LayerTest, UpdateWindowOnlyUnloads)
{
    CLayerBlock& b = *file.GetBlock(0);
    file.LoadWindow(200, 2.6f, 2.6f, 4.4f, 4.4f, 0, "WGS84");
    file.SelectMember();
    b.UpdateWindow(200, 3.6f, 2.6f, 5.4f, 4.4f, 0, "WGS84");
    // The update unloads column 2 but does not load column 5, leaving columns 3 and 4.
    EXPECT_EQ(LoadedCells(b), CellsOf(3, 4, 2, 4, 10));
    b.UpdateWindow(1000, 3.6f, 2.6f, 5.4f, 4.4f, 0, "WGS84");
    EXPECT_TRUE(LoadedCells(b).empty());
}

TEST_F(LayerTest, LoadAllBlockStaysLoadedWhileItSuits)
{
    CLayerBlock& overview = *file.GetBlock(2);
    file.LoadWindow(1000, 0, 0, 0.5f, 0.5f, 1, "NTF");
    ASSERT_EQ(LoadedCells(overview).size(), 4u);

    // The paint's update keeps it whole...
    file.SelectMember();
    // A load-all block ignores how small the window is while the view suits it.
    overview.UpdateWindow(1000, 0.2f, 0.2f, 0.3f, 0.3f, 1, "NTF");
    EXPECT_EQ(LoadedCells(overview).size(), 4u);
    // ...until a view it does not suit unloads it.
    overview.UpdateWindow(1000, 0.2f, 0.2f, 0.3f, 0.3f, 0, "NTF");
    EXPECT_TRUE(LoadedCells(overview).empty());
    EXPECT_FALSE(overview.IsLoaded());
}

TEST(MapLayer, FilesPerCountry)
{
    tvtest::TempDir dir;
    auto france = WriteAndOpen(dir, "France", {LayerMember(SampleLayer())}, "France");
    auto belgium = WriteAndOpen(dir, "Belgique", {LayerMember(SampleLayer())}, "Belgique");
    auto empty = WriteAndOpen(dir, "Vide", {{"00202.mln", "x"}}, "Vide");
    CMapLayer layer(201, "Routes");
    EXPECT_EQ(layer.GetId(), 201);
    // A null country, or one without layer 201's member, opens no file.
    EXPECT_FALSE(layer.OpenForCountry(nullptr));
    EXPECT_FALSE(layer.OpenForCountry(empty.get()));
    EXPECT_TRUE(layer.OpenForCountry(france.get()));
    EXPECT_TRUE(layer.OpenForCountry(belgium.get()));
    // Opening the same country again replaces its file, so two files remain.
    EXPECT_TRUE(layer.OpenForCountry(france.get())); // replaces the first file
    EXPECT_EQ(layer.GetFiles().GetCount(), 2);
    ASSERT_NE(layer.FindFile(france.get()), nullptr);
    EXPECT_EQ(layer.FindFile(france.get())->GetCountry(), france.get());
    EXPECT_EQ(layer.FindFile(empty.get()), nullptr);

    // LoadAllCells returns 2 with two open files and LoadAllCellsLight 1 after one is closed.
    EXPECT_EQ(layer.LoadAllCells(), 2);
    ColumnRef r;
    // Cell 99, the last of the 10 x 10 block, is read from the Belgian file.
    layer.GetColumn(r, belgium.get(), 0, 99, 0, 0);
    ASSERT_NE(r.value, nullptr);
    EXPECT_EQ(r.countryName, "Belgique");
    layer.GetColumn(r, empty.get(), 0, 99, 0, 0);
    EXPECT_EQ(r.value, nullptr);

    layer.CloseForCountry(france.get());
    EXPECT_EQ(layer.GetFiles().GetCount(), 1);
    EXPECT_EQ(layer.FindFile(france.get()), nullptr);
    EXPECT_EQ(layer.LoadAllCellsLight(), 1);
}

// A member truncated anywhere, or with offsets and counts that point outside
// it, opens without blocks or with blocks without cells, and loads nothing
// that does not lie in the member.
TEST(LayerDamage, TruncatedMembersNeverReadOutsideThemselves)
{
    tvtest::TempDir dir;
    LayerLayout layout;
    std::string full = EncodeLayer(SampleLayer(3), &layout);
    std::set<size_t> cuts;
    for (size_t n = 0; n < full.size(); n += 17)
        cuts.insert(n);
    // Around the ends of the header, the block table, a block header and its cell table.
    size_t block0 = static_cast<size_t>(layout.blockOffsets[0]);
    // Edges at 268, 292, block0 + 64 and block0 + 64 + 72, with a few bytes before and after each.
    for (size_t edge : {size_t{268}, size_t{292}, block0 + 64, block0 + 64 + 72})
        for (size_t n = edge - 2; n <= edge + 1; ++n)
            cuts.insert(n);
    // The member is followed by another one, so that reading past the
    // member's end would still find bytes in the file.
    for (size_t n : cuts) {
        auto country = WriteAndOpen(dir, "C",
                                    {{"00201.mln", full.substr(0, n)}, {"00202.mln", full.substr(n)}});
        CLayerFile f;
        f.SetCountry(country.get());
        bool opened = f.Open("00201.mln");
        // The open needs at least 268 + 24 = 292 bytes, the header and the block table complete;
        // any shorter prefix opens nothing.
        EXPECT_EQ(opened, n >= 268 + 24) << n;
        f.LoadAllCells();
        for (int b = 0; b < f.GetBlockCount(); ++b)
            for (int c = 0; c < f.GetBlock(b)->GetCellCount(); ++c) {
                const CLayerCell* cell = f.GetBlock(b)->GetCell(c);
                if (cell->IsLoaded()) {
                    // Whatever loaded must end within the n bytes of the member.
                    EXPECT_LE(cell->GetOffset() + cell->GetSize(), static_cast<int>(n)) << n;
                }
            }
    }
}

TEST(LayerDamage, BadTablesAndHeaders)
{
    tvtest::TempDir dir;
    LayerLayout layout;
    std::string good = EncodeLayer(SampleLayer(), &layout);
    // Copies the good member and overwrites the int32 at the given byte offset.
    auto patch = [&](size_t at, int32_t v) {
        std::string s = good;
        std::memcpy(&s[at], &v, 4);
        return s;
    };
    size_t block0 = static_cast<size_t>(layout.blockOffsets[0]);
    struct Case {
        const char* what;
        std::string member;
        bool opens;
        // One cell with a bad table entry is refused while the other 99 of the 100 load.
        int cellsInBlock0; // -1: not checked
    } cases[] = {
        {"bad magic", patch(0, 0x4E4C4D00), false, -1},
        {"negative block count", patch(264, -1), false, -1},
        {"huge block count", patch(264, 0x20000000), false, -1},
        {"block offset past the member", patch(268 + 12, static_cast<int32_t>(good.size())), true, 0},
        {"negative block offset", patch(268 + 12, -64), true, 0},
        {"cell count not the grid's", patch(block0 + 56, 99), true, 0},
        {"negative cell count", patch(block0 + 56, -1), true, 0},
        {"grid of no columns", patch(block0 + 48, 0), true, 0},
        {"cell past the member", patch(block0 + 64 + 400 + 4 * 5, static_cast<int32_t>(good.size())), true, 99},
        {"cell of negative size", patch(block0 + 64 + 4 * 5, -8), true, 99},
        {"cell size past the member", patch(block0 + 64 + 4 * 5, 0x7fff0000), true, 99},
    };
    for (const Case& c : cases) {
        // A 4096-byte member follows, so that reading past the patched member's end would still
        // find bytes.
        auto country = WriteAndOpen(dir, "X", {{"00201.mln", c.member}, {"00202.mln", std::string(4096, 'x')}});
        CLayerFile f;
        f.SetCountry(country.get());
        EXPECT_EQ(f.Open("00201.mln"), c.opens) << c.what;
        if (!c.opens)
            continue;
        f.LoadAllCells();
        const CLayerBlock* b = f.GetBlock(0);
        if (c.cellsInBlock0 >= 0) {
            EXPECT_EQ(static_cast<int>(LoadedCells(*b).size()), c.cellsInBlock0) << c.what;
        }
        // Damage in block 0 leaves the overview block's four cells loading.
        EXPECT_EQ(LoadedCells(*f.GetBlock(2)).size(), 4u) << c.what; // the other blocks are intact
    }
}

} // namespace
