/*
 * Prints one page of the road book on an IRoadBookCanvas, in twips from kLeft. PaginateRoadBook
 * first fills the state with the rows per page, the page count and the page's first row.
 * RoadBookPrintTitle names the page from that state. PrintRoadBookPage draws the head (title,
 * departure and arrival, options line, the band of column titles) and then the page's rows. The
 * canvas keeps its current font and colours between calls, so each step selects its own, and the
 * head leaves the Rows font and black on white selected for the rows.
 */
#include "routing/panel/RoadBookPrint.h"

#include <cstdio>

#include "shell/viewcore/PrintLayout.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kGreen = 0x008000;  // RGB 0,128,0
// The background of the departure and arrival lines and of the column titles' band.
constexpr uint32_t kBand = 0xF0F0F0;   // RGB 240,240,240
// The left margin, where the head's lines and the first column start.
constexpr int kLeft = 800;

// A printed column's title, left edge and width in twips.
struct Column {
    const char* title;
    int x, width;
};
// Each column starts where the one before ends (800 + 1500 = 2300, 2300 + 1500 = 3800), so
// together they span the 10000 twips the title band fills from kLeft. The chrono comes first here,
// unlike the list's column numbers that RoadBookCellText takes.
const Column kColumns[5] = {
    {"Chrono", 800, 1500}, {"Compteur Km", 2300, 1500}, {"Nom de route", 3800, 4000}, {"Distance", 7800, 1500},
    {"Temps", 9300, 1500}};

// Only the height is kept, for spacing lines where the width does not matter.
int TextHeight(IRoadBookCanvas& canvas, const std::string& text)
{
    int w = 0, h = 0;
    canvas.MeasureText(text, w, h);
    return h;
}

// The blank kept between a column's text and the next column.
constexpr int kColumnGap = 100;

// A text in its box of the text's height. In a column (width given) a text
// too wide for it ends with "..." short of the next column.
int Line(IRoadBookCanvas& canvas, int x, int y, int width, const std::string& text)
{
    const auto measure = [&canvas](const std::string& t) {
        int w = 0, h = 0;
        canvas.MeasureText(t, w, h);
        return w;
    };
    // A width of 0 marks a free line, such as a head line, which is drawn whole. In a column the
    // fit keeps kColumnGap clear, so a 1500-twip column holds 1400 twips of text.
    const std::string shown = width > 0 ? FitTextToWidth(text, width - kColumnGap, measure) : text;
    int w = 0, h = 0;
    canvas.MeasureText(shown, w, h);
    // The box takes the column's width so that its edge stays fixed; a free line's box is only as
    // wide as its text.
    canvas.DrawText(x, y, x + (width > 0 ? width : w), y + h, shown);
    // The height of the shown text, which callers use to space the next line.
    return h;
}

// The road name in its column: in the rows' font (some 65 characters),
// else in the narrower one where that holds it whole ("Rond-Point :
// prendre : " before a long street name runs past it), else cut there.
void NameCell(IRoadBookCanvas& canvas, int x, int y, int width, const std::string& name)
{
    int w = 0, h = 0;
    canvas.MeasureText(name, w, h);
    // The test uses the same gap that Line keeps, so a name that passes here is never cut by Line.
    if (w <= width - kColumnGap) {
        Line(canvas, x, y, width, name);
        return;
    }
    // Even in the narrower font Line still ends a name with "..." if it does not fit.
    canvas.SelectFont(RoadBookFont::NarrowRows);
    Line(canvas, x, y, width, name);
    // The rows' font is put back, because the row's later cells and the later rows are drawn in
    // it.
    canvas.SelectFont(RoadBookFont::Rows);
}

// Draws the head that every page repeats and returns the y where the first row goes.
int PrintHead(IRoadBookCanvas& canvas, const RoadBookLegs& legs, const RoadBookPrintState& state)
{
    canvas.SelectFont(RoadBookFont::Title);
    canvas.SetColours(kGreen, kWhite);
    const std::string title = RoadBookPrintTitle(state);
    int w = 0, h = 0;
    canvas.MeasureText(title, w, h);
    canvas.DrawText(kLeft, 1200, kLeft + static_cast<int>(1.15 * w), 1200 + h, title);
    // The next line starts 150 twips below the title's bottom (1200 + h), plus a tenth of the
    // title's height.
    int y = static_cast<int>(1.1 * h) + 1350;

    canvas.SelectFont(RoadBookFont::Ends);
    canvas.SetColours(kBlack, kBand);
    // The departure comes from the first leg and the arrival from the last, so legs must not be
    // empty; PrintRoadBookPage checks this first.
    const CRouteResult& first = legs.results[0];
    const CRouteResult& last = legs.results[legs.legCount - 1];
    h = Line(canvas, kLeft, y, 0, std::string("D\xE9part : ") + first.startLabel);
    y += static_cast<int>(1.1 * h);
    h = Line(canvas, kLeft, y, 0, std::string("Arriv\xE9" "e : ") + last.endLabel);
    y += static_cast<int>(1.1 * h);

    canvas.SelectFont(RoadBookFont::Options);
    canvas.SetColours(kBlack, kWhite);
    h = Line(canvas, kLeft, y, 0, RoadBookOptionsLine(first));
    // Twice the spacing leaves a blank line before the column titles.
    y += 2 * static_cast<int>(1.1 * h);

    // The band is as high as a title in the Options font, which is still selected.
    h = TextHeight(canvas, "Chrono");
    canvas.FillRect(kLeft, y, kLeft + 10000, y + h, kBand);
    canvas.SetColours(kBlack, kBand);
    for (const Column& c : kColumns)
        Line(canvas, c.x, y, c.width, c.title);
    canvas.SelectFont(RoadBookFont::Rows);
    canvas.SetColours(kBlack, kWhite);
    // The first row starts 1.1 times the height of the Rows font below the band's top.
    return y + static_cast<int>(1.1 * TextHeight(canvas, " "));
}

} // namespace

void PaginateRoadBook(RoadBookPrintState& state, int rowCount, int pageHeightMm, int currentPage)
{
    // Without rows, rowsPerPage stays 0, so the row loop draws nothing and the page shows only its
    // head.
    state.pageCount = 1;
    state.rowsPerPage = 0;
    if (rowCount > 0) {
        state.rowsPerPage = SheetLinesPerPage(pageHeightMm);
        state.pageCount = rowCount / state.rowsPerPage + 1;
    }
    state.currentPage = currentPage;
    // Pages count from 1: with 20 rows a page, page 3 starts at row 40; page 0 starts at row 0.
    state.firstRow = currentPage > 0 ? (currentPage - 1) * state.rowsPerPage : 0;
}

std::string RoadBookPrintTitle(const RoadBookPrintState& state)
{
    // A single page carries no page number.
    if (state.pageCount == 1)
        return "Feuille de route ";
    char text[64];
    std::snprintf(text, sizeof text, "Feuille de route (Page %ld/%ld) ", static_cast<long>(state.currentPage),
                  static_cast<long>(state.pageCount));
    return text;
}

void PrintRoadBookPage(IRoadBookCanvas& canvas, const RoadBookLegs& legs, const RoadBookPrintState& state)
{
    if (legs.Empty())
        return;
    int y = PrintHead(canvas, legs, state);
    const int rows = legs.RowCount();
    // The rows stop at the page's last row or at the legs' last line, whichever comes first.
    for (int r = state.firstRow; r < rows && r < state.firstRow + state.rowsPerPage; ++r) {
        const RouteInstruction& line = *legs.Row(r);
        // A distance of -1 marks the "Arrivée" line, which has no distance or time.
        const bool arrival = line.distance == -1;
        // The list's columns 5 and 4 (chrono and counter) are printed first.
        int h = Line(canvas, kColumns[0].x, y, kColumns[0].width, RoadBookCellText(line, 5));
        Line(canvas, kColumns[1].x, y, kColumns[1].width, RoadBookCellText(line, 4));
        // The 220-twip icon sits at the road-name column's left. The name starts 300 twips further
        // right and is narrowed to 3700 twips, so it ends at 7800, where the distance column
        // begins.
        canvas.DrawIcon(line.code, kColumns[2].x, y, 220);
        NameCell(canvas, 4100, y, 3700, RoadBookCellText(line, 1));
        if (!arrival) {
            Line(canvas, kColumns[3].x, y, kColumns[3].width, RoadBookCellText(line, 2));
            Line(canvas, kColumns[4].x, y, kColumns[4].width, RoadBookCellText(line, 3));
        }
        // Rows are spaced 1.4 times the height of the chrono's text.
        y += static_cast<int>(1.4 * h);
        // The first arrival line ends the page's rows.
        if (arrival)
            break;
    }
}
