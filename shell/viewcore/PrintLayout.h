#pragma once
// Page arithmetic of printing the map: the picture fitted on page 1 and the
// statistics sheet that follows it, page by page.
#include <functional>
#include <string>
#include <vector>

// Where the picture lands on the page, in device pixels.
struct PagePlacement {
    int x = 0, y = 0, width = 0, height = 0;
};

// The picture scaled to the page keeping its proportions, to 90 % of the
// side it fills, centred. Empty when a size is not positive.
PagePlacement FitPictureOnPage(int pageWidth, int pageHeight, int pictureWidth,
                               int pictureHeight);

// Level of the statistics sheet printed with a statistics format (2 -> 2,
// 3 -> 1, 4 -> 0); -1 for other formats or without folder or statistic.
int StatisticsMapIndex(int formatId, bool hasSalesFolder, bool hasStatistic);

struct SheetPagination {
    int linesPerPage = 0;
    int sheetPages = 0;  // pages after the map
    int minPage = 1;
    int maxPage = 1;
};

// Sheet lines per page from the page's printable height in millimetres
// (5 mm a line under a 40 mm head), at least one however short the page.
int SheetLinesPerPage(int pageHeightMm);

// The print range for lineCount sheet lines; no sheet without lines.
SheetPagination PaginateSheet(int pageHeightMm, int lineCount);

struct SheetPage {
    bool isSheet = false;
    int index = -1;      // from 0
    int firstLine = 0;
};
SheetPage SheetPageOf(int page, const SheetPagination& pagination);

// Title lines of a sheet page: the name and the page number from 1, the
// second title taking the number when there is one.
std::vector<std::string> SheetTitleLines(const std::string& name, const std::string& secondTitle,
                                         int sheetPageNumber);
// The unit line under the titles.
std::string SheetUnitLine(const std::string& unit);

// One sheet line cut into its columns: "name:value:share", "#" for the
// emphasis font. A line without ":" draws nothing.
struct SheetLineCells {
    bool empty = false;
    bool emphasis = false;
    bool draws = false;
    std::string columns[3];
};
SheetLineCells SplitSheetLine(const std::string& line);

// The text as a printed column shows it: whole when `measure` finds it (its
// trailing blanks aside) no wider than `width`, else cut and ended with
// "\x85" (Windows-1252's "...") so that it fits; "\x85" alone when not even
// one character does.
std::string FitTextToWidth(const std::string& text, int width, const std::function<int(const std::string&)>& measure);
