/*
 * Exercises CGridIndex, which maps points in a rectangle onto a row-major grid of equal cells and
 * tracks a window of cells across successive SetWindow calls. Set fixes the layout, and CellAt,
 * CellBounds and the neighbour methods then work on indices row * cols + col. Each of them refuses
 * work while the layout is not valid. Each SetWindow also keeps the last valid window as the
 * previous one and their overlap, until ResetWindows or Clear.
 */
#include "mapengine/foundation/GridIndex.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// 4 columns x 3 rows of 1 x 2 units from (10, 20) to (14, 26):
//   row 2:  8  9 10 11
//   row 1:  4  5  6  7
//   row 0:  0  1  2  3
CGridIndex Grid4x3()
{
    // Width (14 - 10) / 4 = 1 and height (26 - 20) / 3 = 2, so cell index = row * 4 + col in the
    // picture above.
    CGridIndex g;
    g.Set(4, 3, 10.0, 20.0, 14.0, 26.0);
    return g;
}

// Checks the inclusive bounds and that the stored counts agree with them, e.g. columns 1 to 3 give
// cols 3.
void ExpectRange(const GridRange& r, int c0, int c1, int r0, int r1)
{
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(r.firstCol, c0);
    EXPECT_EQ(r.lastCol, c1);
    EXPECT_EQ(r.firstRow, r0);
    EXPECT_EQ(r.lastRow, r1);
    EXPECT_EQ(r.cols, c1 - c0 + 1);
    EXPECT_EQ(r.rows, r1 - r0 + 1);
}

TEST(GridIndex, SetComputesLayout)
{
    CGridIndex g = Grid4x3();
    ASSERT_TRUE(g.IsValid());
    EXPECT_EQ(g.CellCount(), 12);
    EXPECT_DOUBLE_EQ(g.CellWidth(), 1.0);
    EXPECT_DOUBLE_EQ(g.CellHeight(), 2.0);
    EXPECT_FALSE(g.Window().valid);
}

TEST(GridIndex, BadLayoutLeavesGridNotValid)
{
    struct Case {
        int cols, rows;
        double xmin, ymin, xmax, ymax;
    };
    // 65536 * 65536 is 4294967296 cells, more than an int holds, so that layout is refused like
    // the others.
    const Case cases[] = {
        {0, 3, 10, 20, 14, 26},       // no column
        {4, -1, 10, 20, 14, 26},      // negative rows
        {4, 3, 10, 20, 10, 26},       // xmax == xmin
        {4, 3, 10, 26, 14, 20},       // ymax below ymin
        {4, 3, 10, 20, kInf, 26}, // infinite extent
        {65536, 65536, 0, 0, 1, 1},   // cell count beyond int
    };
    for (const Case& c : cases) {
        // Each case starts from a valid grid, so a false IsValid shows that a bad Set drops the
        // earlier layout rather than keeping it.
        CGridIndex g = Grid4x3();
        g.Set(c.cols, c.rows, c.xmin, c.ymin, c.xmax, c.ymax);
        EXPECT_FALSE(g.IsValid()) << c.cols << "x" << c.rows;
        // The sentinels show that refused calls leave their output arguments untouched.
        int index = -7, out = -7;
        double a, b, d, e;
        EXPECT_FALSE(g.CellAt(11, 21, index));
        EXPECT_FALSE(g.SetWindow(10, 20, 14, 26));
        EXPECT_FALSE(g.North(out, 0));
        EXPECT_FALSE(g.East(out, 0));
        EXPECT_FALSE(g.CellBounds(0, a, b, d, e));
        EXPECT_EQ(index, -7);
        EXPECT_EQ(out, -7);
    }
}

TEST(GridIndex, CellAtEdges)
{
    CGridIndex g = Grid4x3();
    struct Case {
        double x, y;
        bool found;
        int index;
    };
    // For (11.5, 22.0), col = floor(11.5 - 10) = 1 and row = (22 - 20) / 2 = 1, so 1 * 4 + 1 = 5.
    // A point on a cell's lower or western edge belongs to that cell, while the grid's own east
    // and north edges lie outside.
    const Case cases[] = {
        {10.0, 20.0, true, 0},   // south-west corner is in cell 0
        {13.999, 25.999, true, 11},
        {14.0, 21.0, false, 0},  // east edge is outside
        {12.5, 26.0, false, 0},  // north edge is outside
        {9.999, 21.0, false, 0},
        {11.5, 22.0, true, 5},   // on a row boundary: the upper row
        {kNaN, 21.0, false, 0},
    };
    for (const Case& c : cases) {
        int index = -1;
        EXPECT_EQ(g.CellAt(c.x, c.y, index), c.found) << c.x << "," << c.y;
        if (c.found) {
            EXPECT_EQ(index, c.index) << c.x << "," << c.y;
        }
    }
}

TEST(GridIndex, Neighbours)
{
    CGridIndex g = Grid4x3();
    using Op = bool (CGridIndex::*)(int&, int) const;
    // Each case names a neighbour method through a member-function pointer, so one loop drives all
    // eight directions and the out-of-range starts.
    struct Case {
        const char* name;
        Op op;
        int index;
        int expected; // -1: refused
    };
    // Cell 5 is column 1, row 1, so it has all eight neighbours: north adds 4, south subtracts 4,
    // and east and west change it by 1.
    const Case cases[] = {
        {"North", &CGridIndex::North, 5, 9},
        {"North of last row", &CGridIndex::North, 9, -1},
        {"NorthEast", &CGridIndex::NorthEast, 5, 10},
        {"NorthEast of last column", &CGridIndex::NorthEast, 7, -1},
        {"East", &CGridIndex::East, 5, 6},
        {"East of last column", &CGridIndex::East, 3, -1}, // 4 exists but is the next row
        {"SouthEast", &CGridIndex::SouthEast, 5, 2},
        {"SouthEast of first row", &CGridIndex::SouthEast, 1, -1},
        {"South", &CGridIndex::South, 5, 1},
        {"South of first row", &CGridIndex::South, 2, -1},
        {"SouthWest", &CGridIndex::SouthWest, 5, 0},
        {"SouthWest of first column", &CGridIndex::SouthWest, 4, -1},
        {"West", &CGridIndex::West, 5, 4},
        {"West of first column", &CGridIndex::West, 4, -1}, // 3 exists but is the previous row
        {"NorthWest", &CGridIndex::NorthWest, 5, 8},
        {"NorthWest of last row", &CGridIndex::NorthWest, 10, -1},
        {"East of a cell before the grid", &CGridIndex::East, -1, -1},
        {"North of a cell past the grid", &CGridIndex::North, 12, -1},
    };
    for (const Case& c : cases) {
        int out = -99;
        const bool ok = (g.*c.op)(out, c.index);
        EXPECT_EQ(ok, c.expected >= 0) << c.name;
        EXPECT_EQ(out, ok ? c.expected : -99) << c.name;
    }
}

TEST(GridIndex, CellBounds)
{
    CGridIndex g = Grid4x3();
    double x0, y0, x1, y1;
    // Cell 6 is column 2, row 1, so x runs from 10 + 2 to 10 + 3 and y from 20 + 1 * 2 to 20 + 2 *
    // 2.
    ASSERT_TRUE(g.CellBounds(6, x0, y0, x1, y1));
    EXPECT_DOUBLE_EQ(x0, 12.0);
    EXPECT_DOUBLE_EQ(y0, 22.0);
    EXPECT_DOUBLE_EQ(x1, 13.0);
    EXPECT_DOUBLE_EQ(y1, 24.0);
    EXPECT_FALSE(g.CellBounds(12, x0, y0, x1, y1));
    EXPECT_FALSE(g.CellBounds(-1, x0, y0, x1, y1));
}

TEST(GridIndex, WindowIsClippedToTheGrid)
{
    CGridIndex g = Grid4x3();
    // Columns floor(11.5 - 10) = 1 to floor(40 - 10) = 30 clip to 1..3, and rows floor((17 - 20) /
    // 2) = -2 to floor((23 - 20) / 2) = 1 clip to 0..1.
    ASSERT_TRUE(g.SetWindow(11.5, 17.0, 40.0, 23.0));
    ExpectRange(g.Window(), 1, 3, 0, 1);
    EXPECT_TRUE(g.InWindow(1, 0));
    EXPECT_TRUE(g.InWindow(3, 1));
    EXPECT_FALSE(g.InWindow(0, 0));
    EXPECT_FALSE(g.InWindow(1, 2));
    // The first window has no previous window and no overlap.
    EXPECT_FALSE(g.PreviousWindow().valid);
    EXPECT_FALSE(g.Overlap().valid);
    EXPECT_FALSE(g.InPreviousWindow(1, 0));
}

TEST(GridIndex, MovingWindowGivesPreviousAndOverlap)
{
    CGridIndex g = Grid4x3();
    g.SetWindow(10.0, 20.0, 11.5, 23.0); // cols 0-1, rows 0-1
    // Rows floor((22.5 - 20) / 2) = 1 to floor((25 - 20) / 2) = 2, so the only cell shared with
    // the first window is column 1, row 1.
    g.SetWindow(11.2, 22.5, 13.5, 25.0); // cols 1-3, rows 1-2
    ExpectRange(g.Window(), 1, 3, 1, 2);
    ExpectRange(g.PreviousWindow(), 0, 1, 0, 1);
    ExpectRange(g.Overlap(), 1, 1, 1, 1);
    EXPECT_TRUE(g.InPreviousWindow(0, 0));
    EXPECT_FALSE(g.InPreviousWindow(2, 1));

    // Equal windows overlap wholly.
    g.SetWindow(11.2, 22.5, 13.5, 25.0);
    ExpectRange(g.Overlap(), 1, 3, 1, 2);
    ExpectRange(g.PreviousWindow(), 1, 3, 1, 2);

    // Disjoint windows: no overlap.
    g.SetWindow(10.0, 20.0, 10.5, 21.0);
    ExpectRange(g.Window(), 0, 0, 0, 0);
    EXPECT_FALSE(g.Overlap().valid);
}

TEST(GridIndex, WindowOutsideTheGridKeepsTheOneBefore)
{
    CGridIndex g = Grid4x3();
    g.SetWindow(10.0, 20.0, 11.5, 23.0); // A: cols 0-1, rows 0-1
    g.SetWindow(12.0, 24.0, 13.0, 25.0); // B: cols 2-3, rows 2-2
    // Columns floor(-5 - 10) = -15 to floor(9 - 10) = -1 make 15 columns, all west of the grid.
    // The window is stored unclipped and marked not valid, yet SetWindow returns true because the
    // grid itself is valid.
    ASSERT_TRUE(g.SetWindow(-5.0, 21.0, 9.0, 22.0)); // west of the grid
    EXPECT_FALSE(g.Window().valid);
    EXPECT_EQ(g.Window().firstCol, -15);
    EXPECT_EQ(g.Window().cols, 15); // unclipped counts
    // B moves into the previous slot, but the invalid window is never recorded as a previous one,
    // as the next call shows.
    ExpectRange(g.PreviousWindow(), 2, 3, 2, 2);
    EXPECT_FALSE(g.Overlap().valid);
    EXPECT_FALSE(g.InWindow(0, 0));

    // The next valid window takes B, the last valid one, as its previous window.
    g.SetWindow(12.0, 24.0, 12.5, 24.5);
    ExpectRange(g.PreviousWindow(), 2, 3, 2, 2);
    ExpectRange(g.Overlap(), 2, 2, 2, 2);
}

TEST(GridIndex, FarAwayOrUndefinedRectangleIsNotValid)
{
    CGridIndex g = Grid4x3();
    // SetWindow's result follows the grid's validity, so for coordinates this extreme or NaN it
    // succeeds while the window alone is reported as not valid.
    EXPECT_TRUE(g.SetWindow(1e300, 1e300, 1e301, 1e301));
    EXPECT_FALSE(g.Window().valid);
    EXPECT_TRUE(g.SetWindow(kNaN, 20.0, kNaN, 26.0));
    EXPECT_FALSE(g.Window().valid);
}

TEST(GridIndex, ResetWindowsAndClear)
{
    CGridIndex g = Grid4x3();
    g.SetWindow(10.0, 20.0, 11.5, 23.0);
    g.SetWindow(10.0, 20.0, 11.5, 23.0);
    ASSERT_TRUE(g.Overlap().valid);
    // ResetWindows clears the current, previous and overlap ranges but leaves the layout, unlike
    // Clear below.
    g.ResetWindows();
    EXPECT_FALSE(g.Window().valid);
    EXPECT_FALSE(g.PreviousWindow().valid);
    EXPECT_FALSE(g.Overlap().valid);
    EXPECT_TRUE(g.IsValid());
    // After a reset the next window again has no previous window.
    g.SetWindow(10.0, 20.0, 11.5, 23.0);
    EXPECT_FALSE(g.PreviousWindow().valid);

    // Clear drops the layout too, so the cell count falls to 0 until a new Set.
    g.Clear();
    EXPECT_FALSE(g.IsValid());
    EXPECT_EQ(g.CellCount(), 0);
    EXPECT_FALSE(g.Window().valid);
}

} // namespace
