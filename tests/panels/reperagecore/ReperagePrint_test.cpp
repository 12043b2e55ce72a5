// Pagination and drawing of the printed result list on a canvas that
// records what it is asked to draw.
#include "panels/reperagecore/ReperagePrintLayout.h"

#include <gtest/gtest.h>

#include "tests/panels/reperagecore/ReperageSetFixture.h"

namespace {

// One DrawText call, kept with the font selected at that moment.
struct DrawnText {
    int left, top, right, bottom;
    std::string text;
    ReperagePrintFont font;
};

// Every character is 100 x 200 twips in every font.
class RecordingCanvas : public IReperagePrintCanvas {
public:
    // Every text drawn, in call order, so tests can index by position.
    std::vector<DrawnText> texts;
    int fills = 0;
    void SelectFont(ReperagePrintFont f) override { m_font = f; }
    void MeasureText(const std::string& text, int& w, int& h) override
    {
        w = static_cast<int>(text.size()) * 100;
        h = 200;
    }
    void SetColours(uint32_t, uint32_t) override {}
    void FillRect(int, int, int, int, uint32_t) override { ++fills; }
    void DrawText(int l, int t, int r, int b, const std::string& text) override
    {
        texts.push_back({l, t, r, b, text, m_font});
    }
    // Collects texts in the Rows font drawn at left 800, the first column of each printed row, to
    // show which entries a page holds.
    std::vector<std::string> RowNames() const
    {
        std::vector<std::string> names;
        for (const DrawnText& t : texts)
            if (t.font == ReperagePrintFont::Rows && t.left == 800)
                names.push_back(t.text);
        return names;
    }

private:
    // Rows until SelectFont is called.
    ReperagePrintFont m_font = ReperagePrintFont::Rows;
};

// A height of 297 gives 51 rows, and small or negative heights are clamped to 1. At one row a
// page, three checked contacts give four pages: the last full page is followed by a page of
// headings.
TEST(ReperagePrint, RowsPerPageIsNeverZero)
{
    EXPECT_EQ(RowsPerPrintedPage(297), 51);
    EXPECT_EQ(RowsPerPrintedPage(44), 1);
    EXPECT_EQ(RowsPerPrintedPage(10), 1);
    EXPECT_EQ(RowsPerPrintedPage(-5), 1);

    ReperageSetFixture f;
    f.CheckedContacts(3);
    ReperagePrintState state;
    PaginateReperagePrint(state, &f.set, 30, 1);
    EXPECT_EQ(state.rowsPerPage, 1);
    EXPECT_EQ(state.pageCount, 4);
}

// Fifty-one entries fill page 1 exactly, so page 2 starts at index 51, past the last entry, and
// prints headings only. With more than one page the title ends with "(Page n / m) ".
TEST(ReperagePrint, FullLastPageIsFollowedByAHeadingsPage)
{
    ReperageSetFixture f;
    f.CheckedContacts(51);
    ReperagePrintState state;
    PaginateReperagePrint(state, &f.set, 297, 2);
    EXPECT_EQ(state.pageCount, 2);
    EXPECT_EQ(state.firstEntry, 51);
    RecordingCanvas canvas;
    PrintReperagePage(canvas, f.set, state, "E 5.00000 - N 47.00000");
    EXPECT_TRUE(canvas.RowNames().empty());
    EXPECT_EQ(canvas.texts[0].text,
              "Liste des contacts outlook rep\xE9r\xE9s (centre : E 5.00000 - N 47.00000) (Page 2 / 2) ");
}

// Rows are checked when i % 3 != 0. Page 1 takes the first three checked entries, R1, R2 and R4,
// and page 2 starts at index 5, after R4's index 4.
TEST(ReperagePrint, SecondPageStartsAfterTheLastCheckedEntryOfTheFirst)
{
    ReperageSetFixture f;
    std::vector<ResultRow> rows;
    for (int i = 0; i < 8; ++i)
        rows.push_back({"R" + std::to_string(i), "", i % 3 != 0});
    f.Contacts(rows); // checked: R1 R2 R4 R5 R7
    ReperagePrintState state;
    // A height of 55 gives three rows per page.
    PaginateReperagePrint(state, &f.set, 55, 1); // 3 rows a page
    ASSERT_EQ(state.rowsPerPage, 3);
    EXPECT_EQ(state.pageCount, 2);
    RecordingCanvas page1;
    PrintReperagePage(page1, f.set, state, "c");
    EXPECT_EQ(page1.RowNames(), (std::vector<std::string>{"R1", "R2", "R4"}));
    PaginateReperagePrint(state, &f.set, 55, 2);
    EXPECT_EQ(state.firstEntry, 5);
    RecordingCanvas page2;
    PrintReperagePage(page2, f.set, state, "c");
    EXPECT_EQ(page2.RowNames(), (std::vector<std::string>{"R5", "R7"}));
}

TEST(ReperagePrint, OnePageListHasNoPageNumbersAndNoTaskLine)
{
    ReperageSetFixture f;
    f.Contacts({{"Martin", "", true, 6, 1234.5f}});
    ReperagePrintState state;
    PaginateReperagePrint(state, &f.set, 297, 1);
    RecordingCanvas canvas;
    PrintReperagePage(canvas, f.set, state, "W 1.50000 - N 47.25000");
    ASSERT_GE(canvas.texts.size(), 3u);
    EXPECT_EQ(canvas.texts[0].text, "Liste des contacts outlook rep\xE9r\xE9s (centre : W 1.50000 - N 47.25000)");
    EXPECT_EQ(canvas.texts[0].top, 1200);
    // The title's right edge is its measured width × 1.15, plus the 800 left margin, minus 1.
    EXPECT_EQ(canvas.texts[0].right, static_cast<int>(canvas.texts[0].text.size() * 100 * 1.15 + 800 - 1));
    EXPECT_EQ(canvas.texts[1].text, "Mode de rapprochement : Rayon < 1,50 km");
    EXPECT_EQ(canvas.texts[1].top, 1720);
    EXPECT_EQ(canvas.texts[2].text, "Nom") << "headings follow the mode line";
    EXPECT_EQ(canvas.texts[2].top, 2160);
    // Rows start 220 twips below the headings at 2160.
    EXPECT_EQ(canvas.texts[9].top, 2380) << "first row";
    EXPECT_EQ(canvas.texts[10].text, " 1.2 ");
    // One fill per page drawn.
    EXPECT_EQ(canvas.fills, 1);
}

// A task filter appends "et t\xE2ches en commun" to the mode line and adds a task line with type
// and dates. It is drawn third, before the headings.
TEST(ReperagePrint, TaskFilterAddsTheTaskLine)
{
    ReperageSetFixture f;
    f.Clients({{"Garage", ""}});
    f.set.taskFilter = true;
    std::strcpy(f.set.taskType, "Visite");
    std::strcpy(f.set.periodStart, "01/01/2009");
    std::strcpy(f.set.periodEnd, "31/12/2009");
    EXPECT_EQ(ReperagePrintModeLine(f.set), "Mode de rapprochement : Rayon < 1,50 km et t\xE2" "ches en commun");
    EXPECT_EQ(ReperagePrintTaskLine(f.set), "Type de t\xE2" "che : Visite du 01/01/2009 au 31/12/2009");
    ReperagePrintState state;
    PaginateReperagePrint(state, &f.set, 297, 1);
    RecordingCanvas canvas;
    PrintReperagePage(canvas, f.set, state, "Garage");
    EXPECT_EQ(canvas.texts[0].text, "Liste des clients rep\xE9r\xE9s (centre : Garage)");
    EXPECT_EQ(canvas.texts[2].text, ReperagePrintTaskLine(f.set));
}

// With no checked entry there is one page. Asking for page 3 leaves currentPage at 1, and a null
// set also gives one page.
TEST(ReperagePrint, NoCheckedEntryGivesOnePageOfHeadings)
{
    ReperageSetFixture f;
    f.Contacts({{"A", "", false}});
    ReperagePrintState state;
    PaginateReperagePrint(state, &f.set, 297, 3);
    EXPECT_EQ(state.pageCount, 1);
    EXPECT_EQ(state.currentPage, 1);
    RecordingCanvas canvas;
    PrintReperagePage(canvas, f.set, state, "c");
    EXPECT_TRUE(canvas.RowNames().empty());
    PaginateReperagePrint(state, nullptr, 297, 1);
    EXPECT_EQ(state.pageCount, 1);
}

} // namespace
