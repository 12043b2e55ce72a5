/*
 * Page arithmetic for printing: where the picture sits on page 1, which statistics level goes with
 * a format, how sheet lines spread over the pages after the map, and how one sheet line is split
 * and fitted to a column. PaginateSheet fixes the page range, and SheetPageOf then maps each page
 * number into it.
 */
#include "shell/viewcore/PrintLayout.h"

namespace {

constexpr int kSheetHeadMm = 40;
constexpr int kSheetLineMm = 5;
constexpr double kPictureShare = 0.9;

} // namespace

PagePlacement FitPictureOnPage(int pageWidth, int pageHeight, int pictureWidth,
                               int pictureHeight)
{
    PagePlacement p;
    if (pageWidth <= 0 || pageHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return p;
    const double g = static_cast<double>(pictureHeight) / pictureWidth;
    const double r = static_cast<double>(pageHeight) / pageWidth;
    double w, h;
    // The height-to-width ratios decide the binding side: a picture relatively taller than the
    // page fills its height, otherwise its width. Equal ratios go to the height on a landscape
    // page and to the width on a portrait or square one. For example, page 1000x1400 and picture
    // 400x300 give g 0.75 below r 1.4, so 1000x750, then 900x675 at (50, 362).
    if ((r >= 1 && g > r) || (r < 1 && g >= r)) {
        h = pageHeight;
        w = pageHeight / g;
    } else {
        w = pageWidth;
        h = pageWidth * g;
    }
    p.width = static_cast<int>(w * kPictureShare);
    p.height = static_cast<int>(h * kPictureShare);
    p.x = (pageWidth - p.width) / 2;
    p.y = (pageHeight - p.height) / 2;
    return p;
}

int StatisticsMapIndex(int formatId, bool hasSalesFolder, bool hasStatistic)
{
    if (!hasSalesFolder || !hasStatistic)
        return -1;
    switch (formatId) {
    case 2: return 2;
    case 3: return 1;
    case 4: return 0;
    default: return -1;
    }
}

int SheetLinesPerPage(int pageHeightMm)
{
    // A page of 44 mm or less holds no whole line under the head: print one
    // line a page rather than divide by zero.
    const int lines = (pageHeightMm - kSheetHeadMm) / kSheetLineMm;
    return lines > 0 ? lines : 1;
}

SheetPagination PaginateSheet(int pageHeightMm, int lineCount)
{
    SheetPagination p;
    if (lineCount > 0) {
        p.linesPerPage = SheetLinesPerPage(pageHeightMm);
        p.sheetPages = lineCount / p.linesPerPage + 1;
    }
    // Page 1 is the map, so the last page is one past the sheet's pages; with no lines the range
    // is page 1 alone.
    p.maxPage = p.sheetPages + 1;
    return p;
}

SheetPage SheetPageOf(int page, const SheetPagination& pagination)
{
    SheetPage s;
    // Page 2 is sheet index 0; page 1 and any page past the sheet give a non-sheet result with
    // index -1.
    if (page > 1 && page - 2 < pagination.sheetPages) {
        s.isSheet = true;
        s.index = page - 2;
        s.firstLine = pagination.linesPerPage * (page - 2);
    }
    return s;
}

std::vector<std::string> SheetTitleLines(const std::string& name, const std::string& secondTitle,
                                         int sheetPageNumber)
{
    const std::string number = " (Page " + std::to_string(sheetPageNumber) + ") ";
    if (secondTitle.empty())
        return {name + number};
    return {name, secondTitle + number};
}

std::string SheetUnitLine(const std::string& unit)
{
    return " (unit\xE9 : " + unit + ") \n";
}

SheetLineCells SplitSheetLine(const std::string& line)
{
    SheetLineCells c;
    if (line.empty()) {
        c.empty = true;
        return c;
    }
    std::string text = line;
    if (text[0] == '#') {
        c.emphasis = true;
        text.erase(0, 1);
    }
    // Only the first two colons split the line; any further colon stays in the last column.
    const size_t first = text.find(':');
    if (first == std::string::npos)
        return c;
    c.draws = true;
    c.columns[0] = text.substr(0, first);
    const size_t second = text.find(':', first + 1);
    if (second == std::string::npos) {
        c.columns[1] = text.substr(first + 1);
    } else {
        c.columns[1] = text.substr(first + 1, second - first - 1);
        c.columns[2] = text.substr(second + 1);
    }
    return c;
}

std::string FitTextToWidth(const std::string& text, int width, const std::function<int(const std::string&)>& measure)
{
    // Blanks at the end show nothing: they may run past the column.
    std::string visible = text;
    while (!visible.empty() && visible.back() == ' ')
        visible.pop_back();
    if (measure(visible) <= width)
        return text;
    const auto cut = [&text](std::size_t length) {
        std::string shown = text.substr(0, length);
        while (!shown.empty() && shown.back() == ' ')
            shown.pop_back();
        return shown + '\x85';
    };
    // The longest start that fits with its mark: the widths grow with the
    // length, so a binary search measures a few cuts only.
    std::size_t fits = 0, wider = text.size();
    // Throughout the search, cut(fits) fits or fits is 0, and cut(wider) is too wide or wider is
    // the full length; the loop stops once the two are adjacent.
    while (wider - fits > 1) {
        const std::size_t middle = fits + (wider - fits) / 2;
        if (measure(cut(middle)) <= width)
            fits = middle;
        else
            wider = middle;
    }
    return cut(fits);
}
