/*
 * Lays out the printed list of checked results. Pagination derives the rows per page from the page
 * height and finds the set index of each page's first checked entry; PrintReperagePage then draws
 * one page on an abstract canvas. Drawing goes top to bottom in twips: a title box, one or two
 * criteria boxes, a shaded heading band, then checked rows from state.firstEntry until rowsPerPage
 * have been drawn. The state must come from PaginateReperagePrint for the same set, because
 * firstEntry is a set index and unchecked entries between rows are skipped while drawing.
 */
#include "panels/reperagecore/ReperagePrintLayout.h"
#include <algorithm>
#include <cstdio>
#include "mapengine/stats/NumberText.h"
#include "panels/reperage/ReperageResultSet.h"
#include "panels/reperagecore/ReperageTexts.h"
#include "shell/viewcore/PrintLayout.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0;
constexpr uint32_t kNavy = 0x800000;
constexpr uint32_t kBand = 0xF0F0F0;
constexpr int kLeft = 800;

struct PrintColumn {
    const char* heading;
    int left;
    int width;
};
// Each column starts where the previous one ends (800 + 2500 = 3300, and so on); widths are in
// twips.
constexpr PrintColumn kColumns[] = {{"Nom", 800, 2500},     {"Km", 3300, 500},
                                    {"Ville", 3800, 2000},  {"Code", 5800, 500},
                                    {"Adresse", 6300, 2000}, {"T\xE9l.Fixe", 8300, 1250},
                                    {"T\xE9l.Portable", 9550, 1250}};

const char* KindText(int source)
{
    return source == kReperageClients ? "clients" : source == kReperageContacts ? "contacts outlook" : "contacts";
}

// One criteria or title line in its own box; returns its text height.
int BoxedLine(IReperagePrintCanvas& canvas, const std::string& text, int y)
{
    int w = 0, h = 0;
    canvas.MeasureText(text, w, h);
    // The box is 15% wider than the measured text. Right and bottom are inclusive, hence the - 1.
    canvas.DrawText(kLeft, y, static_cast<int>(w * 1.15 + kLeft - 1), y + h - 1, text);
    return h;
}

// The blank kept between a cell's text and the next column.
constexpr int kColumnGap = 60;

// A cell's text, cut with "..." when it would run into the next column.
void DrawCell(IReperagePrintCanvas& canvas, const PrintColumn& column, int y, int h, const std::string& text)
{
    const auto measure = [&canvas](const std::string& t) {
        int w = 0, height = 0;
        canvas.MeasureText(t, w, height);
        return w;
    };
    canvas.DrawText(column.left, y, column.left + column.width, y + h - 1,
                    FitTextToWidth(text, column.width - kColumnGap, measure));
}

void DrawRow(IReperagePrintCanvas& canvas, const ReperageResult& e, int y, int h)
{
    const std::string cells[7] = {e.GetName(), " " + FixedText(e.distance * 0.001, 1) + " ",
                                  e.GetTown(), e.GetPostCode(), e.GetAddress(), e.GetPhone(), e.GetMobile()};
    for (int c = 0; c < 7; ++c)
        DrawCell(canvas, kColumns[c], y, h, cells[c]);
}

} // namespace

// A 297 mm page gives (297 - 40) / 5 = 51 rows.
int RowsPerPrintedPage(int pageHeightMm) { return std::max(1, (pageHeightMm - 40) / 5); }

int IndexOfCheckedEntry(const ReperageResultSet& set, int k)
{
    for (int i = 0; i < set.GetCount(); ++i)
        if (set.GetAt(i)->checked && k-- == 0)
            return i;
    return set.GetCount();
}

void PaginateReperagePrint(ReperagePrintState& state, const ReperageResultSet* set, int pageHeightMm,
                           int currentPage)
{
    state.pageCount = 1;
    state.rowsPerPage = 0;
    const int n = CountChecked(set);
    if (n > 0) {
        state.rowsPerPage = RowsPerPrintedPage(pageHeightMm);
        // With 51 rows, 51 checked entries give 2 pages and 50 give 1. With none, the single page
        // keeps rowsPerPage 0 and draws no row.
        state.pageCount = n / state.rowsPerPage + 1;
    }
    state.currentPage = std::clamp(currentPage, 1, state.pageCount);
    state.firstEntry = set ? IndexOfCheckedEntry(*set, (state.currentPage - 1) * state.rowsPerPage) : 0;
}

std::string ReperagePrintTitle(const ReperageResultSet& set, const std::string& centre, int page, int pageCount)
{
    std::string title = std::string("Liste des ") + KindText(set.source) + " rep\xE9r\xE9s (centre : " + centre + ")";
    if (pageCount > 1)
        title += " (Page " + std::to_string(page) + " / " + std::to_string(pageCount) + ") ";
    return title;
}

std::string ReperagePrintModeLine(const ReperageResultSet& set)
{
    std::string line = "Mode de rapprochement : Rayon < " + FrenchFixedText(set.radius * 0.001, 2) + " km";
    // The literal is split after \xE2 because the hex escape would otherwise take the following
    // "c" as another digit.
    return set.taskFilter ? line + " et t\xE2" "ches en commun" : line;
}

std::string ReperagePrintTaskLine(const ReperageResultSet& set)
{
    return std::string("Type de t\xE2" "che : ") + set.taskType + " du " + set.periodStart + " au " + set.periodEnd;
}

void PrintReperagePage(IReperagePrintCanvas& canvas, const ReperageResultSet& set, const ReperagePrintState& state,
                       const std::string& centre)
{
    canvas.SelectFont(ReperagePrintFont::Title);
    canvas.SetColours(kWhite, kNavy);
    int h = BoxedLine(canvas, ReperagePrintTitle(set, centre, state.currentPage, state.pageCount), 1200);
    int y = static_cast<int>(h * 1.1 + 1500);

    canvas.SelectFont(ReperagePrintFont::Criteria);
    canvas.SetColours(kBlack, kWhite);
    std::string lastLine = ReperagePrintModeLine(set);
    h = BoxedLine(canvas, lastLine, y);
    y = static_cast<int>(h * 1.1 + y);
    if (set.taskFilter) {
        lastLine = ReperagePrintTaskLine(set);
        h = BoxedLine(canvas, lastLine, y);
        y = static_cast<int>(h * 1.1 + y);
    }
    // Adds one more line height of blank space before the heading band.
    y = static_cast<int>(h * 1.1 + y);

    canvas.SelectFont(ReperagePrintFont::Headings);
    canvas.SetColours(kBlack, kBand);
    int bandWidth = 0, bandHeight = 0;
    // The band's height is that of the last criteria line, measured in the headings font.
    canvas.MeasureText(lastLine, bandWidth, bandHeight);
    canvas.FillRect(kLeft, y, kLeft + 9500, y + bandHeight, kBand);
    for (const PrintColumn& c : kColumns)
        DrawCell(canvas, c, y, h, c.heading);

    canvas.SelectFont(ReperagePrintFont::Rows);
    canvas.SetColours(kBlack, kWhite);
    int w = 0, rowHeight = 0;
    canvas.MeasureText(" ", w, rowHeight);
    y = static_cast<int>(rowHeight * 1.1 + y);
    int printed = 0;
    for (int i = state.firstEntry; i < set.GetCount() && printed < state.rowsPerPage; ++i) {
        const ReperageResult& e = *set.GetAt(i);
        if (!e.checked)
            continue;
        DrawRow(canvas, e, y, rowHeight);
        // Rows are spaced at 1.4 times the height of a space in the row font.
        y = static_cast<int>(rowHeight * 1.4 + y);
        ++printed;
    }
}
