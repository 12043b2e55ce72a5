// The route panel of the running program on the demo map of France: a step
// from the address search and one from the map, the route computed, drawn
// and listed in the road book against the engine's lines, a line's stretch
// highlighted, the road book printed on two pages, an interrupted
// computation; no route page in the directory edition.
#include "routing/ui/RoutePanel.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include "editions/EditionSettings.h"
#include "shell/pages/StreetSearchPage.h"
#include "routing/core/RouteTypes.h"
#include "routing/panel/RoutePanelLayout.h"
#include "routing/panel/RoutePictures.h"
#include "shell/viewcore/MapContextMenu.h"
#include "routing/ui/RoadBookPage.h"
#include "routing/ui/RouteOptionsPage.h"
#include "routing/ui/RouteProgressDialog.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/OwnerDrawPopup.h"
#include "shell/controls/SkinStatic.h"
#include "tests/panels/addresssearchui/DemoMapApp.h"
#include "tests/support/DesktopInput.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/WindowManager.h"
#include "tests/support/WxPump.h"

namespace {

constexpr int kRouteStepItem = 3;

struct YesAnswers : IStreetSearchQuestions {
    bool AskYesNo(const std::string&) override { return true; }
};

class RoutePanelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A desktop's window manager, as the user has one.
        if (!s_wm.Start(&s_why))
            return;
        s_run.Start("\"AppPage\"=\"3\"\n\"Format2D\"=\"0\"\n"
                    "\"Position2D\"=\"0,WGS84,1.0000,+2.350000,+48.850000\"\n");
        if (s_run.started)
            s_run.app->SetMessageSink(&s_sink);
    }
    static void TearDownTestSuite()
    {
        s_run.Stop();
        s_wm.Stop();
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_why.empty()) << s_why;
        if (s_run.map.empty())
            GTEST_SKIP() << "no demo map: run scripts/build-demo-map.sh";
        ASSERT_TRUE(s_run.started) << "the program did not start (run under xvfb-run)";
        frame = s_run.app->MainFrame();
        panel = frame->SidePanel()->Route();
        ASSERT_NE(panel, nullptr);
        view = frame->ActiveView();
        ASSERT_NE(view, nullptr);
        panel->StreetPage()->SetQuestions(&answers);
        view->SetFormat(0); // a road map: steps can be added on it
        s_sink.messages.clear();
    }

    // Finds a street and leaves its rows in the page; false when none.
    bool Search(const char* postCode, int number, const char* street)
    {
        panel->StreetPage()->SetAddress("France", "Paris", postCode, number, street);
        return panel->StreetPage()->RunSearch(kExactSearch) > 0;
    }
    void RightClickOn(float x, float y)
    {
        wxGLCanvas* canvas = view->GLCanvas();
        float wx = 0, wy = 0;
        view->Engine().MapToScreen(x, y, wx, wy);
        const wxPoint at(static_cast<int>(wx + 0.5f), canvas->GetClientSize().y - 1 - static_cast<int>(wy + 0.5f));
        for (wxEventType type : {wxEVT_MOTION, wxEVT_RIGHT_DOWN}) {
            wxMouseEvent e(type);
            e.SetEventObject(canvas);
            e.SetPosition(at);
            canvas->GetEventHandler()->ProcessEvent(e);
        }
        wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, canvas->GetId(), canvas->ClientToScreen(at));
        menu.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(menu);
        ASSERT_NE(view->ContextPopup(), nullptr);
        ASSERT_TRUE(view->ContextPopup()->Choose(kRouteStepItem));
    }
    // Adds the departure from the address search and the arrival from the map.
    void AddTwoSteps()
    {
        panel->OnClearRoutes();
        ASSERT_TRUE(Search("75004", 10, "rue de Rivoli"));
        if (panel->StreetPage()->ResultList()->GetItemCount() > 1)
            panel->StreetPage()->ResultList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        panel->UpdateButtons();
        ASSERT_TRUE(panel->Button(CRoutePanel::kAddId)->IsEnabled());
        panel->OnAdd();
        ASSERT_EQ(panel->Model().PointCount(), 1) << ::testing::PrintToString(s_sink.messages);
        EXPECT_EQ(panel->Model().Point(0).houseNumber, 10);
        EXPECT_NE(panel->Model().Point(0).offsetX + panel->Model().Point(0).offsetY, 0.0f)
            << "a numbered step lies beside the road";
        EXPECT_FALSE(panel->StreetPage()->HasSelection()) << "the added row is deselected";
        // The same result again is refused.
        panel->StreetPage()->ResultList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        panel->OnAdd();
        EXPECT_EQ(panel->Model().PointCount(), 1);
        ASSERT_EQ(s_sink.messages.size(), 1u);
        EXPECT_EQ(s_sink.messages[0], CRoutePanelModel::kDuplicateMessage);
        s_sink.messages.clear();

        ASSERT_TRUE(Search("75005", 0, "rue Mouffetard"));
        float x = 0, y = 0;
        int marker = 0;
        ASSERT_TRUE(panel->StreetPage()->Search().ResultPoint(0, x, y, marker));
        // At the start-up view a pixel spans kilometres and the nearest road
        // to the clicked pixel may be another street: click at street scale.
        view->CenterOn(x, y);
        view->ZoomToWidth(1000);
        tvtest::Pump(50);
        RightClickOn(x, y);
        ASSERT_EQ(panel->Model().PointCount(), 2) << ::testing::PrintToString(s_sink.messages);
        EXPECT_EQ(panel->PointList()->GetItemCount(), 2);
        EXPECT_EQ(tvc::FromWx(panel->PointList()->GetItemText(1, 2)), "Mouffetard");
        EXPECT_FALSE(panel->PointList()->GetItemText(1, 5).empty()) << "the map's step names its commune";
    }

    // Types into a field of the street search as the user does (each text
    // change notifies the page and the panel).
    void Type(int editId, const char* text)
    {
        wxTextCtrl* edit = panel->StreetPage()->Edit(editId);
        ASSERT_NE(edit, nullptr);
        edit->SetValue(tvc::ToWx(text));
    }
    void TypeTown(const char* postCode, const char* town)
    {
        Type(CStreetSearchPage::kNumberEditId, "");
        Type(CStreetSearchPage::kStreetEditId, "");
        Type(CStreetSearchPage::kPostCodeEditId, postCode);
        Type(CStreetSearchPage::kTownEditId, town);
    }
    // A click on one of the panel's skinned buttons.
    void Click(int id)
    {
        CSkinStatic* button = panel->Button(id);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsEnabled()) << id;
        wxCommandEvent click(wxEVT_MENU, id);
        click.SetEventObject(button);
        panel->GetEventHandler()->ProcessEvent(click);
        tvtest::Pump(20);
    }
    void DeleteStep(int row)
    {
        panel->PointList()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        Click(CRoutePanel::kDeleteId);
    }
    std::string Cell(int row, int column) const { return tvc::FromWx(panel->PointList()->GetItemText(row, column)); }

    static inline tvtest::WindowManager s_wm;
    static inline std::string s_why;
    static inline tvtest::DemoMapApp s_run;
    static inline tvtest::RecordingSink s_sink;
    YesAnswers answers;
    CMainFrame* frame = nullptr;
    CRoutePanel* panel = nullptr;
    CTibravelView* view = nullptr;
};

} // namespace

TEST_F(RoutePanelTest, StepsFromTheSearchAndTheMapGiveARouteDrawnAndListed)
{
    AddTwoSteps();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(frame->SidePanel()->Current(), 3);
    EXPECT_EQ(tvc::FromWx(panel->PointList()->GetItemText(0, 0)), "10");
    EXPECT_EQ(tvc::FromWx(panel->PointList()->GetItemText(0, 2)), "de Rivoli");
    EXPECT_FALSE(panel->Button(CRoutePanel::kAddId)->IsEnabled()) << "two steps already";
    ASSERT_NE(panel->PointList()->GetImageList(wxIMAGE_LIST_SMALL), nullptr);
    EXPECT_EQ(panel->PointList()->GetImageList(wxIMAGE_LIST_SMALL)->GetImageCount(), 1);
    for (int row = 0; row < 2; ++row) {
        wxListItem item;
        item.SetId(row);
        item.SetMask(wxLIST_MASK_IMAGE);
        ASSERT_TRUE(panel->PointList()->GetItem(item));
        EXPECT_EQ(item.GetImage(), 0) << "each step shows the step picture";
    }

    // A third step from the map is refused with its message.
    RightClickOn(panel->Model().Point(1).x, panel->Model().Point(1).y);
    ASSERT_EQ(s_sink.messages.size(), 1u);
    EXPECT_EQ(s_sink.messages[0], CRoutePanelModel::kFullMessage);
    s_sink.messages.clear();

    ASSERT_TRUE(panel->Button(CRoutePanel::kComputeId)->IsEnabled());
    panel->OnCompute();
    ASSERT_TRUE(panel->Model().RouteComputed()) << ::testing::PrintToString(s_sink.messages);
    EXPECT_TRUE(s_sink.messages.empty());
    EXPECT_EQ(panel->Progress(), nullptr) << "the progress window is gone";
    EXPECT_FALSE(s_run.app->Services().busy);
    EXPECT_EQ(panel->CurrentSubPage(), CRoutePanel::kRoadBookPage);

    // Drawn: the view holds the panel's polyline.
    int count = 0;
    const float* drawn = view->Engine().GetRoute(count);
    EXPECT_EQ(drawn, panel->Model().Polyline().data());
    EXPECT_EQ(count * 2, static_cast<int>(panel->Model().Polyline().size()));
    EXPECT_GT(count, 2);

    // The road book shows the engine's lines and their totals.
    const CRouteResult& leg = panel->Model().Result();
    CRoadBookPage* book = panel->RoadBook();
    ASSERT_EQ(book->List()->GetItemCount(), leg.GetInstructionCount());
    ASSERT_GE(leg.GetInstructionCount(), 2);
    for (int i = 0; i < leg.GetInstructionCount(); ++i)
        for (int c = 1; c <= 5; ++c)
            EXPECT_EQ(tvc::FromWx(book->List()->GetItemText(i, c)), RoadBookCellText(*leg.GetInstruction(i), c))
                << i << "," << c;
    const RouteInstruction& last = *leg.GetInstruction(leg.GetInstructionCount() - 1);
    EXPECT_EQ(last.code, kArrival);
    char expected[96];
    std::snprintf(expected, sizeof expected, "Distance : %.1f km   Temps : %s", last.totalDistance * 0.001,
                  RoadBookTimeText(static_cast<float>(static_cast<long>(last.totalTime))).c_str());
    EXPECT_EQ(book->TotalsText(), expected);
    EXPECT_GT(last.totalDistance, 1000) << "Rivoli to Mouffetard is more than a kilometre";
    EXPECT_NE(std::string(leg.startLabel).find("10 "), std::string::npos) << leg.startLabel;
    EXPECT_TRUE(book->PrintButton()->IsEnabled());

    // A line's stretch up to the next line is highlighted (the first line
    // whose next one lies elsewhere on the route).
    int row = 0;
    while (row + 2 < leg.GetInstructionCount() && leg.GetInstruction(row)->x == leg.GetInstruction(row + 1)->x &&
           leg.GetInstruction(row)->y == leg.GetInstruction(row + 1)->y)
        ++row;
    book->OnRowChanged(row);
    int first = -1, lastPoint = -1, route = -1;
    view->Engine().GetHighlightedLeg(first, lastPoint, route);
    EXPECT_EQ(route, 0);
    EXPECT_GE(first, 0);
    EXPECT_GT(lastPoint, first);
    book->OnRowChanged(leg.GetInstructionCount() - 1); // the arrival has no next line: the highlight stays
    view->Engine().GetHighlightedLeg(first, lastPoint, route);
    EXPECT_EQ(route, 0);

    // Printed through the view's hooks, the road book before the result list.
    const int rows = book->GetRowCount();
    ASSERT_GE(rows, 3);
    view->SetRoadBookPrinting(book);
    view->SetResultListPrinting(nullptr);
    tvtest::TempDir dir;
    ViewPrintInfo info;
    info.pageHeightMm = 40 + 5 * (rows - 1); // one row short of a single page
    info.ppiX = info.ppiY = 96;
    for (int page = 1; page <= 2; ++page) {
        wxBitmap bitmap(1100, 1000, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        info.currentPage = page;
        if (page == 1)
            view->OnBeginPrinting(dc, info);
        view->OnPrepareDC(dc, info);
        view->PrintPage(dc, info);
        dc.SelectObject(wxNullBitmap);
        const std::string path = dir.file("feuille" + std::to_string(page) + ".bmp");
        wxLogNull quiet;
        ASSERT_TRUE(bitmap.SaveFile(tvc::ToWx(path), wxBITMAP_TYPE_BMP));
        const wxImage image = bitmap.ConvertToImage();
        // The title "Feuille de route" in green from x 800, y 1200 twips.
        bool green = false;
        for (int x = 800 * 96 / 1440; x < 800 * 96 / 1440 + 120 && !green; ++x)
            for (int y = 1200 * 96 / 1440; y < 1200 * 96 / 1440 + 18 && !green; ++y)
                green = image.GetRed(x, y) == 0 && image.GetGreen(x, y) == 128 && image.GetBlue(x, y) == 0;
        EXPECT_TRUE(green) << "page " << page;
    }
    EXPECT_EQ(info.maxPage, 2);
    EXPECT_EQ(book->PrintState().rowsPerPage, rows - 1);
    EXPECT_EQ(book->PrintState().firstRow, rows - 1);
    view->OnEndPrinting(info);
    EXPECT_EQ(book->PrintState().pageCount, 2);

    // A line activated, then a step activated: the map is centred on it.
    book->OnRowActivated(row + 1);
    EXPECT_TRUE(view->Engine().IsTargetAtCenter());
    view->CenterOn(2.30f, 48.80f);
    panel->OnPointActivated(1);
    EXPECT_TRUE(view->Engine().IsTargetAtCenter());

    // Reversing forgets the route: the view no longer draws it.
    panel->OnReverse();
    EXPECT_FALSE(panel->Model().RouteComputed());
    view->Engine().GetRoute(count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(book->List()->GetItemCount(), 0);
    EXPECT_EQ(book->TotalsText(), "");
}

// The road book's name column is narrow in the side panel: the row under
// the real pointer says its manoeuvre and its whole road name in a tool tip,
// row after row down the list, and none once the pointer has left it.
TEST_F(RoutePanelTest, TheRowUnderThePointerSaysItsManoeuvreAndWholeRoadName)
{
    tvtest::DesktopInput input;
    std::string why;
    ASSERT_TRUE(input.Ready(&why)) << why;
    AddTwoSteps();
    if (HasFatalFailure())
        return;
    Click(CRoutePanel::kComputeId);
    ASSERT_TRUE(panel->Model().RouteComputed()) << ::testing::PrintToString(s_sink.messages);
    ASSERT_TRUE(tvtest::MaximiseAndActivate(frame));
    CRoadBookPage* book = panel->RoadBook();
    wxListCtrl* list = book->List();
    tvtest::Pump(200);
    ASSERT_TRUE(list->IsShownOnScreen());

    // Down the name column, three pixels at a time.
    const wxPoint corner = list->GetScreenPosition();
    const int x = corner.x + list->GetColumnWidth(0) + list->GetColumnWidth(1) / 2;
    std::vector<std::string> seen;
    for (int y = 2; y < list->GetSize().y - 2; y += 3) {
        input.MoveTo(x, corner.y + y);
        tvtest::Pump(30);
        const std::string tip = book->ShownRowTip();
        EXPECT_EQ(tvc::FromWx(list->GetToolTipText()), tip);
        if (!tip.empty() && (seen.empty() || seen.back() != tip))
            seen.push_back(tip);
    }
    const CRouteResult& leg = panel->Model().Result();
    ASSERT_GE(seen.size(), 3u) << "rows passed under the pointer";
    bool cut = false;
    for (size_t row = 0; row < seen.size(); ++row) {
        const RouteInstruction& line = *leg.GetInstruction(static_cast<int>(row));
        EXPECT_EQ(seen[row], RoadBookRowTip(line)) << "row " << row;
        cut = cut || list->GetTextExtent(tvc::ToWx(RoadBookRoadName(line))).x > list->GetColumnWidth(1);
    }
    EXPECT_TRUE(cut) << "a name the column cuts passed under the pointer";

    input.MoveTo(corner.x + list->GetSize().x / 2, corner.y + list->GetSize().y + 60);
    tvtest::Pump(60);
    EXPECT_EQ(book->ShownRowTip(), "") << "the pointer has left the list";
}

// Whether the list's edge falls between two of its columns.
bool EdgeBetweenColumns(wxListCtrl* list)
{
    int sum = 0;
    for (int k = 0; k < list->GetColumnCount(); ++k) {
        sum += list->GetColumnWidth(k);
        if (sum == list->GetClientSize().x)
            return true;
    }
    return false;
}

// The road book as the user reads it: every figure column as wide as its
// title and values, the list's edge between two columns, the totals line as
// computed, no line of no length. The list's scroll bars come with GTK's
// next layout, after the rows: the edge is the one the list settles on.
void ExpectReadableRoadBook(CRoadBookPage* book, const CRouteResult& leg)
{
    wxListCtrl* list = book->List();
    ASSERT_EQ(list->GetItemCount(), leg.GetInstructionCount());
    for (int waited = 0; waited < 5000 && !EdgeBetweenColumns(list); waited += 50)
        tvtest::Pump(50);
    EXPECT_TRUE(EdgeBetweenColumns(list)) << "a column is cut at the list's edge (" << list->GetClientSize().x
                                          << " pixels)";
    for (int k = 0; k < 6; ++k) {
        wxListItem title;
        title.SetMask(wxLIST_MASK_TEXT);
        ASSERT_TRUE(list->GetColumn(k, title));
        const int width = list->GetColumnWidth(k);
        if (k >= 2) {
            EXPECT_GT(width, list->GetTextExtent(title.GetText()).x) << "title " << title.GetText();
            for (int row = 0; row < list->GetItemCount(); ++row)
                EXPECT_GT(width, list->GetTextExtent(list->GetItemText(row, k)).x) << "row " << row << " column " << k;
        }
    }
    for (int row = 0; row + 1 < leg.GetInstructionCount(); ++row)
        EXPECT_NE(tvc::FromWx(list->GetItemText(row, 2)), "0 m") << "row " << row << ": a line of no length";
    EXPECT_FALSE(book->TotalsText().empty());
    EXPECT_EQ(book->TotalsLine()->State().Text(), book->TotalsText()) << "the totals shown are the route's";
}

// A first route, its steps deleted, then a second one from two towns typed
// with their post codes, as a new user goes about it.
TEST_F(RoutePanelTest, ASecondRouteFromTwoTownsAfterTheFirstIsDeleted)
{
    AddTwoSteps();
    if (HasFatalFailure())
        return;
    Click(CRoutePanel::kComputeId);
    ASSERT_TRUE(panel->Model().RouteComputed()) << ::testing::PrintToString(s_sink.messages);
    CRoadBookPage* book = panel->RoadBook();
    ExpectReadableRoadBook(book, panel->Model().Result());
    const CSkinStaticState& print = book->PrintButton()->State();
    EXPECT_EQ(print.Look(SkinState::Normal).icon, routepictures::kPrintIcon) << "the print button shows a printer";
    EXPECT_EQ(print.Text(), " ") << "no word cut in a 32-pixel button";

    // Deleting a step forgets the route: no lines, no totals, no printing.
    DeleteStep(1);
    EXPECT_EQ(panel->Model().PointCount(), 1);
    EXPECT_EQ(book->List()->GetItemCount(), 0);
    EXPECT_EQ(book->TotalsLine()->State().Text(), "") << "the old totals stay on screen";
    EXPECT_FALSE(book->PrintButton()->IsEnabled());
    int count = -1;
    view->Engine().GetRoute(count);
    EXPECT_EQ(count, 0);
    DeleteStep(0);
    EXPECT_EQ(panel->Model().PointCount(), 0);
    EXPECT_FALSE(panel->Button(CRoutePanel::kClearId)->IsEnabled());

    // A town alone: the exact search keeps the post code typed, and
    // "Ajouter" takes the town without a street chosen.
    panel->ShowSubPage(CRoutePanel::kStepsPage);
    const wxRect found = panel->StreetPage()->ResultList()->GetRect();
    EXPECT_TRUE(wxRect(panel->StreetPage()->GetClientSize()).Contains(found))
        << "the streets found lie in their page: " << found.x << "," << found.y << " " << found.width << "x"
        << found.height;
    TypeTown("75001", "Paris");
    EXPECT_TRUE(panel->Button(CRoutePanel::kAddId)->IsEnabled()) << "a town alone is a step";
    panel->StreetPage()->RunSearch(kExactSearch);
    EXPECT_EQ(tvc::FromWx(panel->StreetPage()->Edit(CStreetSearchPage::kPostCodeEditId)->GetValue()), "75001");
    EXPECT_FALSE(panel->StreetPage()->HasSelection());
    Click(CRoutePanel::kAddId);
    ASSERT_EQ(panel->Model().PointCount(), 1) << ::testing::PrintToString(s_sink.messages);
    EXPECT_NE(Cell(0, 5).find("Paris"), std::string::npos) << Cell(0, 5);
    EXPECT_EQ(Cell(0, 0), "") << "a town has no house number";

    // The other town, on the demo map: placed in Marseille; then
    // taken back for a nearer one.
    TypeTown("13001", "Marseille");
    Click(CRoutePanel::kAddId);
    ASSERT_EQ(panel->Model().PointCount(), 2) << ::testing::PrintToString(s_sink.messages);
    EXPECT_NE(Cell(1, 5).find("Marseille"), std::string::npos) << Cell(1, 5);
    DeleteStep(1);
    TypeTown("78000", "Versailles");
    Click(CRoutePanel::kAddId);
    ASSERT_EQ(panel->Model().PointCount(), 2) << ::testing::PrintToString(s_sink.messages);
    EXPECT_NE(Cell(1, 5).find("Versailles"), std::string::npos) << Cell(1, 5);
    EXPECT_FALSE(panel->Button(CRoutePanel::kAddId)->IsEnabled());
    EXPECT_EQ(tvc::FromWx(panel->Button(CRoutePanel::kAddId)->GetToolTipText()), CRoutePanelModel::kFullTip);

    Click(CRoutePanel::kComputeId);
    ASSERT_TRUE(panel->Model().RouteComputed()) << ::testing::PrintToString(s_sink.messages);
    EXPECT_TRUE(s_sink.messages.empty()) << ::testing::PrintToString(s_sink.messages);
    const CRouteResult& leg = panel->Model().Result();
    ExpectReadableRoadBook(book, leg);
    EXPECT_GT(leg.GetInstruction(leg.GetInstructionCount() - 1)->totalDistance, 10000) << "Paris to Versailles";
    for (const char* label : {leg.startLabel, leg.endLabel})
        EXPECT_EQ(std::string(label).find("  "), std::string::npos) << label;
    EXPECT_NE(std::string(leg.startLabel).find("(Paris)"), std::string::npos) << leg.startLabel;
    EXPECT_NE(std::string(leg.endLabel).find("(Versailles)"), std::string::npos) << leg.endLabel;
    EXPECT_EQ(panel->CurrentSubPage(), CRoutePanel::kRoadBookPage);
}

// Two Corsican towns give a route inside Corsica, drawn there; a Corsican
// town and Nice cannot be joined, and the panel says so instead of routing
// from the mainland's coast.
TEST_F(RoutePanelTest, ARouteOnAnIslandStaysOnItsIsland)
{
    struct Case {
        const char* what;
        const char *fromCode, *fromTown, *toCode, *toTown;
        bool joined;
    } cases[] = {
        {"Ajaccio to Bastia", "20000", "Ajaccio", "20200", "Bastia", true},
        {"Ajaccio to Nice", "20000", "Ajaccio", "06000", "Nice", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel->OnClearRoutes();
        s_sink.messages.clear();
        panel->ShowSubPage(CRoutePanel::kStepsPage);
        TypeTown(c.fromCode, c.fromTown);
        Click(CRoutePanel::kAddId);
        TypeTown(c.toCode, c.toTown);
        Click(CRoutePanel::kAddId);
        ASSERT_EQ(panel->Model().PointCount(), 2) << ::testing::PrintToString(s_sink.messages);
        Click(CRoutePanel::kComputeId);
        int count = 0;
        const float* route = view->Engine().GetRoute(count);
        if (!c.joined) {
            EXPECT_FALSE(panel->Model().RouteComputed());
            ASSERT_EQ(s_sink.messages.size(), 1u) << ::testing::PrintToString(s_sink.messages);
            EXPECT_EQ(s_sink.messages[0], RouteErrorText(kRouteNoConnection));
            EXPECT_EQ(count, 0) << "no route drawn";
            continue;
        }
        ASSERT_TRUE(panel->Model().RouteComputed()) << ::testing::PrintToString(s_sink.messages);
        const CRouteResult& leg = panel->Model().Result();
        EXPECT_NE(std::string(leg.startLabel).find("(Ajaccio)"), std::string::npos) << leg.startLabel;
        const float km = leg.GetInstruction(leg.GetInstructionCount() - 1)->totalDistance / 1000;
        EXPECT_GT(km, 140) << "the road across Corsica";
        EXPECT_LT(km, 160) << "the road across Corsica";
        ASSERT_GT(count, 1);
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(route[2 * i] > 8.5f && route[2 * i + 1] > 41.3f && route[2 * i + 1] < 43.1f)
                << "point " << i << " at " << route[2 * i] << ", " << route[2 * i + 1];
    }
}

// On a statistics map "Ajouter une étape" is greyed, and says why.
TEST_F(RoutePanelTest, TheGreyedStepItemOfAStatisticsMapSaysWhy)
{
    view->SetFormat(2);
    const float x = view->Engine().GetView().CenterX(), y = view->Engine().GetView().CenterY();
    wxGLCanvas* canvas = view->GLCanvas();
    float wx = 0, wy = 0;
    view->Engine().MapToScreen(x, y, wx, wy);
    const wxPoint at(static_cast<int>(wx), canvas->GetClientSize().y - 1 - static_cast<int>(wy));
    wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, canvas->GetId(), canvas->ClientToScreen(at));
    menu.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(menu);
    COwnerDrawPopup* popup = view->ContextPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->Choose(kRouteStepItem)) << "greyed";
    popup->HoverAt(popup->ItemRect(kRouteStepItem).y + 1);
    EXPECT_EQ(tvc::FromWx(popup->GetToolTipText()), kRouteStepOnStatisticsTip);
    popup->HoverAt(popup->ItemRect(1).y + 1);
    EXPECT_EQ(popup->GetToolTipText(), "") << "an item that is not greyed has no such tip";
    popup->Dismiss();
    view->SetFormat(0);
}

TEST_F(RoutePanelTest, InterruptedComputationLeavesNoRouteAndNoMessage)
{
    AddTwoSteps();
    if (HasFatalFailure())
        return;
    panel->ShowSubPage(CRoutePanel::kStepsPage);
    bool pressed = false;
    panel->SetPumpHook([&] {
        if (CRouteProgressDialog* progress = panel->Progress()) {
            wxCommandEvent click(wxEVT_MENU, CRouteProgressDialog::kInterruptId);
            progress->GetEventHandler()->ProcessEvent(click);
            pressed = true;
            EXPECT_FALSE(panel->Button(CRoutePanel::kComputeId)->IsEnabled()) << "every button off meanwhile";
            EXPECT_FALSE(panel->Options()->Speed()->IsEnabled());
        }
    });
    panel->OnCompute();
    panel->SetPumpHook(nullptr);
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(panel->Model().RouteComputed());
    EXPECT_TRUE(s_sink.messages.empty());
    EXPECT_EQ(panel->Progress(), nullptr);
    EXPECT_FALSE(s_run.app->Services().busy);
    EXPECT_EQ(panel->CurrentSubPage(), CRoutePanel::kStepsPage) << "the road book is not shown";
    int count = -1;
    view->Engine().GetRoute(count);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(panel->Button(CRoutePanel::kComputeId)->IsEnabled());
    EXPECT_TRUE(panel->Options()->Speed()->IsEnabled());
}

// A short pane keeps room for the street search's results: the point list
// gives up height, and the rows stay in order down to "Calculer".
TEST_F(RoutePanelTest, ShortPaneKeepsAUsableStreetList)
{
    const wxSize before = panel->GetSize();
    for (int height : {395, 800}) {
        panel->SetSize(before.x, height);
        const RoutePanelRows rows = RoutePanelRowsFor(panel->GetClientSize().y);
        EXPECT_EQ(panel->StreetPage()->GetSize().y, rows.pageHeight) << height;
        EXPECT_GE(panel->StreetPage()->GetSize().y, kRouteMinPageHeight) << height;
        const wxRect list = panel->PointList()->GetRect();
        EXPECT_EQ(list.y, rows.listY) << height;
        EXPECT_EQ(list.height, rows.listHeight) << height;
        EXPECT_EQ(panel->Button(CRoutePanel::kUpId)->GetPosition().y, rows.buttonRowY) << height;
        EXPECT_LT(panel->StreetPage()->GetRect().GetBottom(), rows.buttonRowY) << height;
        EXPECT_LT(list.GetBottom(), panel->Button(CRoutePanel::kComputeId)->GetPosition().y) << height;
        EXPECT_GT(panel->StreetPage()->ResultList()->GetSize().y, 40) << height;
    }
    panel->SetSize(before);
}

// Each icon button and tab shows its picture in every state; the buttons'
// blank text lets the control paint it.
TEST_F(RoutePanelTest, IconButtonsAndTabsCarryTheirPictures)
{
    struct Case {
        int id;
        unsigned picture;
    };
    const Case cases[] = {{CRoutePanel::kUpId, routepictures::kUpIcon},
                          {CRoutePanel::kDownId, routepictures::kDownIcon},
                          {CRoutePanel::kDeleteId, routepictures::kDeleteIcon},
                          {CRoutePanel::kReverseId, routepictures::kReverseIcon},
                          {CRoutePanel::kClearId, routepictures::kClearIcon},
                          {CRoutePanel::kStepsTabId, routepictures::kStepsTabIcon},
                          {CRoutePanel::kRoadBookTabId, routepictures::kRoadBookTabIcon},
                          {CRoutePanel::kOptionsTabId, routepictures::kOptionsTabIcon}};
    for (const Case& c : cases) {
        const CSkinStaticState& state = panel->Button(c.id)->State();
        for (SkinState look : {SkinState::Normal, SkinState::Hover, SkinState::Disabled})
            EXPECT_EQ(state.Look(look).icon, c.picture) << c.id;
        EXPECT_FALSE(state.Text().empty()) << c.id;
        EXPECT_TRUE(tvc::ResourceBitmap(c.picture).IsOk()) << c.id;
    }
}

TEST_F(RoutePanelTest, TheDirectoryEditionHasNoRoutePage)
{
    auto* other = new wxFrame(nullptr, wxID_ANY, "annuaire");
    auto* side = new CSidePanel(other, kDirectoryEdition, frame->EngineSettings());
    EXPECT_EQ(side->Route(), nullptr);
    EXPECT_FALSE(side->Button(kRoutePage)->IsShown());
    other->Destroy();
    tvtest::Pump(20);
}
