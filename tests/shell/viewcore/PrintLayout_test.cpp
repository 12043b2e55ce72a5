/*
 * Checks the print layout helpers: fitting the map picture on a page, splitting the statistics
 * sheet across the pages after the map page, building sheet titles and lines, and cutting texts to
 * a column width. Each test feeds fixed inputs through one helper and compares every returned
 * field. On a failure it streams the inputs, so the failing case is named.
 */
#include "shell/viewcore/PrintLayout.h"

#include <gtest/gtest.h>

TEST(PrintLayout, PictureFitsThePageCentred)
{
    // pw and ph are the page size, w and h the picture size, and want is the expected placement.
    // The cases show the picture scaled to 90% of the page side that limits it, then centred. For
    // example, 4800x6600 with 1000x700 gives width 4320, height 4320*0.7 = 3024, x = 240 and y =
    // (6600-3024)/2 = 1788.
    struct Case {
        int pw, ph, w, h;
        PagePlacement want;
    } cases[] = {
        {4800, 6600, 1000, 700, {240, 1788, 4320, 3024}},   // portrait page, wide picture
        {4800, 6600, 500, 1000, {915, 330, 2970, 5940}},    // tall picture fills the height
        {6600, 4800, 1000, 700, {330, 321, 5940, 4158}},    // landscape page, g < r
        {6600, 4800, 1000, 800, {600, 240, 5400, 4320}},    // landscape page, g >= r
        {1000, 1000, 100, 100, {50, 50, 900, 900}},
    };
    for (const Case& c : cases) {
        const PagePlacement p = FitPictureOnPage(c.pw, c.ph, c.w, c.h);
        EXPECT_EQ(p.x, c.want.x) << c.pw << "x" << c.ph << " " << c.w << "x" << c.h;
        EXPECT_EQ(p.y, c.want.y);
        EXPECT_EQ(p.width, c.want.width);
        EXPECT_EQ(p.height, c.want.height);
    }
    // A zero picture side or a zero page side yields a zero size.
    EXPECT_EQ(FitPictureOnPage(4800, 6600, 0, 700).width, 0);
    EXPECT_EQ(FitPictureOnPage(0, 6600, 10, 10).height, 0);
}

TEST(PrintLayout, SheetPagination)
{
    struct Case {
        // By these cases, sheetPages is lines / linesPerPage + 1: 120/49 = 2 gives 3, and 98/49 =
        // 2 also gives 3, with the last page empty. maxPage adds the map page, and linesPerPage is
        // at least one whenever there are lines.
        int mm, lines, perPage, sheetPages, maxPage;
    } cases[] = {
        {287, 120, 49, 3, 4},
        {287, 98, 49, 3, 4},   // the last sheet page is empty
        {287, 0, 0, 0, 1},     // no lines: the map alone
        {45, 3, 1, 4, 5},
        {44, 3, 1, 4, 5},      // under one whole line a page: still one line a page
        {10, 2, 1, 3, 4},
        {0, 1, 1, 2, 3},
    };
    for (const Case& c : cases) {
        const SheetPagination p = PaginateSheet(c.mm, c.lines);
        EXPECT_EQ(p.linesPerPage, c.perPage) << c.mm << " mm, " << c.lines << " lines";
        EXPECT_EQ(p.sheetPages, c.sheetPages);
        EXPECT_EQ(p.minPage, 1);
        EXPECT_EQ(p.maxPage, c.maxPage);
    }
    // Page 1 is the map and pages 2 to 4 are sheet pages, each starting at line index * 49. Page
    // 5, past maxPage, is not a sheet page.
    const SheetPagination p = PaginateSheet(287, 120);
    struct PageCase {
        int page;
        bool sheet;
        int index, first;
    } pages[] = {{1, false, -1, 0}, {2, true, 0, 0}, {3, true, 1, 49}, {4, true, 2, 98},
                 {5, false, -1, 0}};
    for (const PageCase& c : pages) {
        const SheetPage s = SheetPageOf(c.page, p);
        EXPECT_EQ(s.isSheet, c.sheet) << c.page;
        EXPECT_EQ(s.index, c.index) << c.page;
        EXPECT_EQ(s.firstLine, c.first) << c.page;
    }
}

TEST(PrintLayout, StatisticsIndexTitlesAndLines)
{
    // The index counts down as the page rises, so page 2 gives 2 and page 4 gives 0. Page 1, or
    // either flag false, gives -1.
    EXPECT_EQ(StatisticsMapIndex(2, true, true), 2);
    EXPECT_EQ(StatisticsMapIndex(3, true, true), 1);
    EXPECT_EQ(StatisticsMapIndex(4, true, true), 0);
    EXPECT_EQ(StatisticsMapIndex(1, true, true), -1);
    EXPECT_EQ(StatisticsMapIndex(2, false, true), -1);
    EXPECT_EQ(StatisticsMapIndex(2, true, false), -1);

    // The page suffix goes on the last title line only, and an empty second text adds no line.
    EXPECT_EQ(SheetTitleLines("CA", "", 2), std::vector<std::string>{"CA (Page 2) "});
    EXPECT_EQ(SheetTitleLines("CA", "2025", 1),
              (std::vector<std::string>{"CA", "2025 (Page 1) "}));
    EXPECT_EQ(SheetUnitLine("\x80"), " (unit\xE9 : \x80) \n");

    // Lines split at their first two colons, so the third column keeps any later colons ("6:7"). A
    // leading '#' sets emphasis and is dropped, a single colon leaves the third column empty, and
    // a line with no colon is not drawn.
    const SheetLineCells three = SplitSheetLine("Ain:1 234:12.3 %");
    EXPECT_TRUE(three.draws);
    EXPECT_FALSE(three.emphasis);
    EXPECT_EQ(three.columns[0], "Ain");
    EXPECT_EQ(three.columns[1], "1 234");
    EXPECT_EQ(three.columns[2], "12.3 %");
    const SheetLineCells two = SplitSheetLine("#Total:5:6:7");
    EXPECT_TRUE(two.emphasis);
    EXPECT_EQ(two.columns[0], "Total");
    EXPECT_EQ(two.columns[2], "6:7");
    const SheetLineCells rest = SplitSheetLine("Ain:1 234");
    EXPECT_EQ(rest.columns[1], "1 234");
    EXPECT_TRUE(rest.columns[2].empty());
    EXPECT_FALSE(SplitSheetLine("no colon").draws);
    EXPECT_TRUE(SplitSheetLine("").empty);
}

// Ten units a character: a column of 60 holds six.
TEST(PrintLayout, TextsFitTheirColumnWholeOrCutWithAnEllipsis)
{
    // Ten units a byte, so the widths below read as character counts.
    const auto measure = [](const std::string& t) { return static_cast<int>(t.size()) * 10; };
    struct Case {
        const char* name;
        const char* text;
        int width;
        const char* shown;
    };
    // Trailing blanks are not measured. A cut text keeps as many characters as fit together with
    // the mark, so Mouffetard at 60 keeps five. It drops blanks before the mark and falls back to
    // the mark alone.
    const Case cases[] = {
        {"fits", "Foch", 60, "Foch"},
        {"fills the column exactly", "Rivoli", 60, "Rivoli"},
        {"trailing blanks past the column", " 1.2  ", 40, " 1.2  "},
        {"cut, the mark counted", "Mouffetard", 60, "Mouff\x85"},
        {"no blank before the mark", "Rue de Rivoli", 50, "Rue\x85"},
        {"not one character fits", "Foch", 15, "\x85"},
        {"empty", "", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitTextToWidth(c.text, c.width, measure), c.shown) << c.name;
}
