// The statistics pages in the running program on the demo map of France: a
// sales folder opened through the document's command colours the
// départements of its clients and of its sales (read back from the map's
// pixels), the options page's class changes reach the map, the hover bubble
// gives the clients' sales totals, and the statistic is exported and printed
// with its sheet.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <wx/generic/printps.h>
#include <wx/choice.h>
#include <wx/glcanvas.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "mapengine/foundation/TextHelpers.h"
#include "mapengine/stats/AreaStatistics.h"
#include "mapengine/stats/ColourScale.h"
#include "panels/ui/StatListCtrl.h"
#include "panels/ui/StatsAroundPointDialog.h"
#include "panels/ui/StatPages.h"
#include "panels/ui/StatisticsPanel.h"
#include "panels/ui/reperage/ReperageCriteriaPage.h"
#include "panels/ui/reperage/ReperagePanel.h"
#include "app/ui/MainFrame.h"
#include "app/ui/SidePanel.h"
#include "app/ui/TibravelApp.h"
#include "shell/framecore/CommandIds.h"
#include "shell/controls/CustomControls.h"
#include "shell/controls/OwnerDrawPopup.h"
#include "platform/settings/FileMessages.h"
#include "shell/controls/core/OwnerDrawMenu.h"
#include "shell/view/MapPrintout.h"
#include "shell/view/MapTooltipDialog.h"
#include "shell/view/TibravelDoc.h"
#include "shell/view/TibravelView.h"
#include "shell/viewcore/MapContextMenu.h"
#include "sources/salesfolder/SalesFolder.h"
#include "tests/panels/sidepanelprogram/DemoMapClients.h"
#include "tests/sources/salesfolder/SalesFixtures.h"
#include "tests/support/BackBufferPixel.h"
#include "tests/support/FakeProgram.h"
#include "tests/support/FileFaults.h"
#include "tests/support/MapFolderView.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/RunningApp.h"
#include "tests/support/TestSupport.h"
#include "tools/salesfolder/SalesFolderWriter.h"

namespace {

using tvtest::Pump;

// Map format set in SetUp before every test, so each test starts on the département map whatever
// format an earlier test left.
constexpr int kDepartementsFormat = 3; // "Format4-Statistique-departements"
// Index into the three area ids from GetClientAreasOf and into the statistic's minimum and maximum
// arrays, so ids[1] is the département id that GetValue is asked about.
constexpr int kDepartementLevel = 1;   // région 0, département 1, commune 2
// Layer that AreaAt passes to FindObjectAt; its ids are compared with ids[kDepartementLevel] from
// GetClientAreasOf, so both must number the same areas or ProbesAround rejects every point.
constexpr int kDepartementLayer = 33;
// These item indexes are given to ContextPopup()->Choose and follow the order of the map's context
// menu; a reordered menu needs them changed.
constexpr int kReperageAroundClientItem = 5; // of the map's context menu
constexpr int kMessageToClientItem = 6;
constexpr int kStatisticsAroundPointItem = 8;
constexpr int kExportStatisticsItem = 9;

using democlients::FolderData;
using democlients::kClients;

struct Rgb {
    int r, g, b;
};

// Unpacks a colour whose low byte is red and third byte blue, as ColourOf returns it: 0x00FF8040
// gives r=64, g=128, b=255.
Rgb RgbOf(uint32_t bgr)
{
    return {static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF)};
}

// Tolerates up to 6 per channel so blending and dithering do not fail a match: (100,100,100) and
// (106,94,100) are close, (107,100,100) is not.
bool Close(Rgb a, Rgb b)
{
    return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6;
}

// The application, the temporary profile and the opened sales folder live for the whole suite, so
// each test sees what earlier ones left; SetUp re-reads the pointers and restores the side page,
// statistic page and format each test relies on.
class StatisticsProgramTest : public ::testing::Test {
protected:
    // Runs once before the first test: writes a test profile and the sales tables into a temporary
    // directory, then starts the program on them.
    static void SetUpTestSuite()
    {
        s_map = tvtest::DemoMapFolder();
        // Without a demo map s_dir stays null and SetUp skips every test, so TearDownTestSuite
        // deletes a null pointer.
        if (s_map.empty())
            return;
        s_dir = new tvtest::TempDir;
        // Between Dijon and Lyon at 800 m a pixel, on the départements.
        tvtest::UseTestProfile(s_dir->str(), s_map,
                               "[Software\\Dravelin\\Trevolunde\\Mirelune]\n"
                               "\"Position2D\"=\"0,WGS84,800.0000,+4.950000,+46.550000\"\n\"Format2D\"=\"3\"\n"
                               "[Software\\Dravelin\\Trevolunde\\Settings]\n\"StatPage\"=\"0\"\n\"StatType\"=\"0\"\n");
        // Kept rather than asserted here, because an assertion in SetUpTestSuite would not stop
        // the tests; SetUp asserts it for each test instead.
        s_written = WriteSalesTables(s_dir->file("dossier/Trevolunde"), FolderData(), 4);
        s_app = new CTibravelApp;
        // Recorded for SetUp, which fails each test with a hint when no display let the program
        // start.
        s_started = tvtest::StartApp(s_app);
    }
    static void TearDownTestSuite() { delete s_dir; }

    void SetUp() override
    {
        if (s_map.empty())
            GTEST_SKIP() << "no demo map: run scripts/build-demo-map.sh";
        ASSERT_TRUE(s_written);
        ASSERT_TRUE(s_started) << "the program did not start (run under xvfb-run)";
        frame = s_app->MainFrame();
        view = frame->ActiveView();
        ASSERT_NE(view, nullptr);
        canvas = view->GLCanvas();
        stats = frame->SidePanel()->Statistics();
        ASSERT_NE(stats, nullptr);
        // Only the first test opens the folder; the chooser hands over the written tables' path
        // instead of showing a dialog, and later tests reuse the open folder.
        if (!frame->Document()->IsFolderOpen()) {
            frame->SetSalesFolderChooser([](std::string& path, std::string& name) {
                path = s_dir->file("dossier/Trevolunde");
                name = "Dossier d'essai";
                return true;
            });
            Command(cmd::kOpenSalesFolder);
        }
        folder = frame->Document()->SalesFolder();
        ASSERT_TRUE(frame->Document()->IsFolderOpen());
        // Restores side page 1, the clients statistic and the département format, which a previous
        // test may have changed.
        frame->ShowSidePage(1);
        stats->SelectPage(0);
        view->SetFormat(kDepartementsFormat);
        Pump(100);
    }

    void Command(int id)
    {
        // Command ids go through WxIdOf and the frame's handler as a menu event, as a menu click
        // would; the pump lets the work the handler schedules finish before the test looks.
        wxCommandEvent e(wxEVT_MENU, WxIdOf(id));
        frame->GetEventHandler()->ProcessEvent(e);
        Pump(200);
    }
    const SalesClientRecord* Client(const char* code) const
    {
        return folder->FindClientByCode(salestest::Code(code));
    }
    wxPoint PixelOf(float x, float y)
    {
        float wx = 0, wy = 0;
        view->Engine().MapToScreen(x, y, wx, wy);
        // The engine's screen y grows upward from the bottom, wx's downward from the top: with a
        // 600-pixel-high canvas, wy=100.4 becomes 600-1-100 = 499.
        return {static_cast<int>(std::lround(wx)), canvas->GetClientSize().y - 1 - static_cast<int>(std::lround(wy))};
    }
    int AreaAt(wxPoint p)
    {
        float x = 0, y = 0;
        // The inverse of PixelOf's flip, so a point from PixelOf maps back to the same map
        // position.
        view->Engine().ScreenToMap(static_cast<float>(p.x), static_cast<float>(canvas->GetClientSize().y - 1 - p.y),
                                   x, y);
        int id = -1;
        CMapCountry* country = nullptr;
        // Gives -1 where no object of the layer lies under the point, which never equals a real
        // département id in ProbesAround.
        return view->Engine().FindObjectAt(x, y, kDepartementLayer, 0, id, country) ? id : -1;
    }
    Rgb Pixel(wxPoint p)
    {
        const mapres::Rgb c = tvtest::BackBufferPixel(*view, p);
        return {c.r, c.g, c.b};
    }
    // Points of the client's département well inside it (the four points 3
    // pixels around are in it too), away from every client's marker.
    std::vector<wxPoint> ProbesAround(const SalesClientRecord* client, CMapCountry*& country, int& areaId)
    {
        int32_t ids[3] = {-1, -1, -1};
        EXPECT_TRUE(folder->GetClientAreasOf(client, country, ids));
        // The département id of the client, used both to keep probes inside it and by the caller
        // to read the statistic's value.
        areaId = ids[kDepartementLevel];
        std::vector<wxPoint> markers;
        // Includes the client itself, so probes also keep clear of its own marker.
        for (const salestest::ClientSpec& c : kClients) {
            int status = 0;
            float x = 0, y = 0;
            folder->GetClientLocationOf(Client(c.code), status, x, y);
            markers.push_back(PixelOf(x, y));
        }
        int status = 0;
        float x = 0, y = 0;
        folder->GetClientLocationOf(client, status, x, y);
        const wxPoint at = PixelOf(x, y);
        std::vector<wxPoint> probes;
        // Five rings of radius 14, 21, 28, 35 and 42 pixels, eight directions each: at most 40
        // candidate points.
        for (int r = 14; r <= 42; r += 7)
            for (int dir = 0; dir < 8; ++dir) {
                const double a = dir * M_PI / 4;
                // The casts truncate toward zero: at r=14 and dir=1, 14*cos(pi/4) is 9.9, giving
                // (at.x+9, at.y+9), which lies inside the 12-pixel box of the client's own marker
                // and is dropped.
                const wxPoint p(at.x + static_cast<int>(r * std::cos(a)), at.y + static_cast<int>(r * std::sin(a)));
                bool clear = true;
                for (wxPoint m : markers)
                    clear = clear && (std::abs(m.x - p.x) > 12 || std::abs(m.y - p.y) > 12);
                // The point and the four points 3 pixels around it must all fall in the
                // département, so a probe near a border or its antialiased edge is dropped.
                for (wxPoint d : {wxPoint(0, 0), wxPoint(3, 0), wxPoint(-3, 0), wxPoint(0, 3), wxPoint(0, -3)})
                    clear = clear && AreaAt(p + d) == areaId;
                if (clear)
                    probes.push_back(p);
            }
        return probes;
    }
    // Most probes of the client's département show the colour of its value.
    void ExpectDepartementColour(const char* code, float value, const CAreaStatistics& statistic,
                                 const CColourScale& scale)
    {
        int areaId = -1;
        CMapCountry* country = nullptr;
        const std::vector<wxPoint> probes = ProbesAround(Client(code), country, areaId);
        // Fewer than three probes would make the two-thirds rule below too easy to pass or fail by
        // one pixel.
        ASSERT_GE(probes.size(), 3u) << code << ": no point inside its d\xE9partement";
        EXPECT_FLOAT_EQ(statistic.GetValue(country, kDepartementLevel, areaId), value)
            << code;
        // The expected colour comes from the same scale and the statistic's own département range
        // that the map is drawn with.
        const Rgb expected = RgbOf(scale.ColourOf(value, statistic.minimum[kDepartementLevel],
                                                  statistic.maximum[kDepartementLevel]));
        int matching = 0;
        for (wxPoint p : probes)
            matching += Close(Pixel(p), expected) ? 1 : 0;
        const Rgb first = Pixel(probes[0]);
        // At least two thirds of the probes must match, leaving room for labels or roads over
        // some: of 7 probes, 5 suffice (15 >= 14) and 4 do not (12 < 14).
        EXPECT_GE(matching * 3, static_cast<int>(probes.size()) * 2)
            << code << ": " << matching << " of " << probes.size() << " probes; expected " << expected.r << ","
            << expected.g << "," << expected.b << " first " << first.r << "," << first.g << "," << first.b;
    }
    void Render()
    {
        // Pixels are read from the back buffer, so a full render must be asked for and pumped
        // before any colour check.
        view->RequestFullRender();
        Pump(100);
    }
    void RightClick(wxPoint at)
    {
        // The hover first tells the view what lies under the cursor, which decides which client
        // items the context menu enables.
        Hover(at);
        wxMouseEvent down(wxEVT_RIGHT_DOWN);
        down.SetEventObject(canvas);
        down.SetPosition(at);
        canvas->GetEventHandler()->ProcessEvent(down);
        // The context-menu event carries screen coordinates, hence ClientToScreen.
        wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, canvas->GetId(), canvas->ClientToScreen(at));
        menu.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(menu);
    }
    bool Grayed(unsigned command)
    {
        // Reads the flags of the command's entry in submenu 0 of the context menu, so the command
        // must be listed there.
        return (view->ContextMenu()->GetSubMenu(0)->FindCommand(command)->flags & MF_GRAYED) != 0;
    }
    void Hover(wxPoint p)
    {
        wxMouseEvent move(wxEVT_MOTION);
        move.SetPosition(p);
        move.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(move);
    }

    // Suite-wide state shared by every test; the fields below are refreshed by SetUp.
    static inline std::string s_map;
    static inline tvtest::TempDir* s_dir = nullptr;
    static inline CTibravelApp* s_app = nullptr;
    static inline bool s_started = false, s_written = false;
    CMainFrame* frame = nullptr;
    CTibravelView* view = nullptr;
    wxGLCanvas* canvas = nullptr;
    CStatisticsPanel* stats = nullptr;
    CSalesFolder* folder = nullptr;
};

TEST_F(StatisticsProgramTest, TheClientsStatisticColoursTheirDepartementsAndFollowsTheOptions)
{
    // With four clients, three in one département and one in another, the clients statistic values
    // their départements 3 and 1.
    CAreaStatistics& clients = stats->Model().ClientStatistics();
    EXPECT_EQ(stats->ClientsPage()->List()->GetItemCount(), 4);
    EXPECT_STREQ(clients.title, "R\xE9partition des 4 clients");
    EXPECT_EQ(stats->GetStatType(), 0);
    Render();
    ExpectDepartementColour("D001", 3.f, clients, stats->Model().Appearance(0));
    ExpectDepartementColour("L001", 1.f, clients, stats->Model().Appearance(0));

    // The options page: a fixed maximum of 100 makes 3 clients a pale class.
    CColourScale& scale = stats->Model().Appearance(0);
    // The colour of 3 clients under the automatic scale, kept to prove that the fixed maximum
    // changes it.
    const uint32_t before = scale.ColourOf(3, clients.minimum[kDepartementLevel], clients.maximum[kDepartementLevel]);
    stats->SelectPage(2);
    wxWindow* autoMax = stats->OptionsPage()->FindWindow(CStatOptionsPage::kAutoMaximum);
    auto* maximum = dynamic_cast<wxTextCtrl*>(stats->OptionsPage()->FindWindow(CStatOptionsPage::kMaximum));
    ASSERT_TRUE(autoMax && maximum);
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetEventObject(autoMax);
    // The click toggles the check, so the test first makes sure it starts on.
    ASSERT_TRUE(stats->OptionsPage()->IsChecked(CStatOptionsPage::kAutoMaximum));
    autoMax->ProcessWindowEvent(click); // the "Auto" check title off
    EXPECT_TRUE(maximum->IsEnabled());
    maximum->SetValue("100");
    // Typing in the maximum field reaches the scale at once, without any validation step.
    EXPECT_EQ(scale.automaticMaximum, 0);
    EXPECT_FLOAT_EQ(scale.maximum, 100.f);
    // Same value and same range passed, yet a different colour: ColourOf follows the scale's fixed
    // maximum of 100.
    EXPECT_NE(scale.ColourOf(3, clients.minimum[kDepartementLevel], clients.maximum[kDepartementLevel]), before);
    Render();
    ExpectDepartementColour("D001", 3.f, clients, scale);
    ExpectDepartementColour("L001", 1.f, clients, scale);
    // The same click toggles back, returning the scale to automatic for the tests that follow in
    // this suite.
    autoMax->ProcessWindowEvent(click);
    EXPECT_EQ(scale.automaticMaximum, 1);

    // Editing the sales profile puts the sales statistic on the map.
    auto* profile = dynamic_cast<wxChoice*>(stats->OptionsPage()->FindWindow(CStatOptionsPage::kProfile));
    ASSERT_NE(profile, nullptr);
    // SetSelection raises no event, so the choice event is built and processed by hand as a user's
    // choice would.
    profile->SetSelection(1);
    wxCommandEvent chosen(wxEVT_CHOICE, CStatOptionsPage::kProfile);
    chosen.SetEventObject(profile);
    profile->ProcessWindowEvent(chosen);
    Render();
    // L001's département holds 3000 in the sales statistic, drawn with the second appearance.
    ExpectDepartementColour("L001", 3000.f, stats->Model().SalesStatistics(), stats->Model().Appearance(1));
    // Clients page back, because the next test starts from what this one leaves.
    stats->SelectPage(0);
}

TEST_F(StatisticsProgramTest, TheSalesStatisticColoursItsDepartementsAndNamesTheClientsTotals)
{
    stats->SelectPage(1);
    EXPECT_EQ(stats->GetStatType(), 1);
    CAreaStatistics& sales = stats->Model().SalesStatistics();
    EXPECT_STREQ(sales.title, "R\xE9partition du Chiffre d'Affaires");
    Render();
    // D001's département totals 1250 and L001's 3000 in sales.
    ExpectDepartementColour("D001", 1250.f, sales, stats->Model().Appearance(1));
    ExpectDepartementColour("L001", 3000.f, sales, stats->Model().Appearance(1));

    // Over a client the bubble gives its sales total of the period.
    int status = 0;
    float x = 0, y = 0;
    folder->GetClientLocationOf(Client("L001"), status, x, y);
    Hover(PixelOf(x, y));
    ASSERT_NE(view->Bubble(), nullptr);
    EXPECT_TRUE(view->Bubble()->IsShown());
    std::string total;
    // Formatting with the program's own function keeps the expectation in step with its thousands
    // separator.
    FormatThousands(3000.f, total);
    ASSERT_FALSE(view->Bubble()->GetLines().Lines().empty());
    EXPECT_EQ(view->Bubble()->GetLines().Lines()[0], "Soierie Croix-Rousse / " + total + " euros");
    // The context menu over it: "Ecrire un message à ce client" writes to it.
    tvtest::FakeProgram mailClient("xdg-email");
    RightClick(PixelOf(x, y));
    ASSERT_NE(view->ContextPopup(), nullptr);
    EXPECT_FALSE(Grayed(mapmenu::kMessageToClient));
    EXPECT_FALSE(Grayed(mapmenu::kMessageToNearbyClients));
    // One run must carry the client's address among its arguments.
    ASSERT_TRUE(view->ContextPopup()->Choose(kMessageToClientItem));
    const auto runs = mailClient.Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NE(std::find(runs[0].begin(), runs[0].end(), "L001@exemple.invalid"), runs[0].end());
    // Hidden so the next hover starts a fresh bubble.
    view->HideBubble();
    // "Repérage autour de ce client" makes it the centre of the Repérage page.
    Hover(PixelOf(x, y));
    RightClick(PixelOf(x, y));
    EXPECT_FALSE(Grayed(mapmenu::kReperageAroundClient));
    ASSERT_TRUE(view->ContextPopup()->Choose(kReperageAroundClientItem));
    CReperagePanel* reperage = frame->SidePanel()->Reperage();
    ASSERT_NE(reperage, nullptr);
    // The Repérage page is side page 2; choosing the item switches to it.
    EXPECT_EQ(frame->SidePanel()->Current(), 2);
    // The client itself is the centre, not a point on the map.
    EXPECT_EQ(reperage->Criteria()->Model().CentreClient(), Client("L001"));
    EXPECT_FALSE(reperage->Criteria()->Model().PointCentre());
    frame->ShowSidePage(1);
    view->HideBubble();
    // Away from every client the client items are greyed.
    RightClick(PixelOf(x, y) + wxPoint(40, 40));
    EXPECT_TRUE(Grayed(mapmenu::kMessageToClient));
    EXPECT_TRUE(Grayed(mapmenu::kMessageToNearbyClients));
    EXPECT_TRUE(Grayed(mapmenu::kReperageAroundClient));
    // The popup is dismissed so it does not stay open into the next steps.
    view->ContextPopup()->Dismiss();
    stats->SelectPage(0);
}

TEST_F(StatisticsProgramTest, TheStatisticIsExportedAndPrintedWithItsSheet)
{
    Render();
    // "Exporter les statistiques..." on the départements map, in each form,
    // by value: the Côte-d'Or (3 of 4 clients) before the Rhône.
    for (const char* name : {"clients.csv", "clients.txt", "clients.htm"}) {
        SCOPED_TRACE(name);
        const std::string file = s_dir->file(name);
        // Each form is written to its own file, all values sorted descending, with filter 0.
        stats->SetExportChooser([&](std::string& path, int& filter, bool& descending) {
            path = file;
            filter = 0;
            descending = true;
            return true;
        });
        RightClick(wxPoint(canvas->GetClientSize().x / 2, canvas->GetClientSize().y / 2));
        ASSERT_TRUE(view->ContextPopup()->Choose(kExportStatisticsItem));
        const std::string text = tvtest::ReadFileBytes(file);
        // 3 of 4 clients is 75.00% and 1 of 4 is 25.00%; descending order puts the first before
        // the second.
        const std::size_t coteDor = text.find("75.00%"), rhone = text.find("25.00%");
        ASSERT_NE(coteDor, std::string::npos) << text;
        ASSERT_NE(rhone, std::string::npos) << text;
        EXPECT_LT(coteDor, rhone);
        EXPECT_NE(text.find("C\xF4te-d'Or"), std::string::npos) << "Windows-1252 names";
    }
    // On a full disk the export there stays whole and the panel names it.
    const std::string kept = tvtest::ReadFileBytes(s_dir->file("clients.txt"));
    stats->SetExportChooser([&](std::string& path, int& filter, bool& descending) {
        path = s_dir->file("clients.txt");
        filter = 0;
        descending = true;
        return true;
    });
    tvtest::RecordingSink said;
    stats->SetMessageSink(&said);
    {
        // The disk stays full only inside this scope.
        tvtest::FullDisk full;
        RightClick(wxPoint(canvas->GetClientSize().x / 2, canvas->GetClientSize().y / 2));
        ASSERT_TRUE(view->ContextPopup()->Choose(kExportStatisticsItem));
    }
    // In a folder the user may not write: the file is named, with why.
    const std::string locked = s_dir->file("lecture-seule");
    std::filesystem::create_directories(locked);
    stats->SetExportChooser([&](std::string& path, int& filter, bool& descending) {
        path = locked + "/clients.txt";
        filter = 0;
        descending = true;
        return true;
    });
    {
        // The folder is read-only only inside this scope, so it can be removed afterwards.
        tvtest::ReadOnlyFolder readOnly(locked);
        RightClick(wxPoint(canvas->GetClientSize().x / 2, canvas->GetClientSize().y / 2));
        ASSERT_TRUE(view->ContextPopup()->Choose(kExportStatisticsItem));
    }
    stats->SetMessageSink(nullptr);
    // A write that fails must not truncate or replace the existing file.
    EXPECT_EQ(tvtest::ReadFileBytes(s_dir->file("clients.txt")), kept);
    EXPECT_FALSE(std::filesystem::exists(locked + "/clients.txt"));
    // Each failure gives exactly one message, in order: the full disk's and the refused
    // permission's.
    EXPECT_EQ(said.messages, (std::vector<std::string>{
                                 FileWriteFailedText(s_dir->file("clients.txt"), ENOSPC),
                                 "Le fichier " + locked + "/clients.txt n'a pas pu \xEAtre \xE9" "crit : l'\xE9"
                                 "criture n'est pas permise."}));
    // Clears the chooser so no later export writes into the test's files.
    stats->SetExportChooser({});
    // The CSV line ends with the count, the share and an empty field, separated by semicolons and
    // ended with CRLF.
    EXPECT_NE(tvtest::ReadFileBytes(s_dir->file("clients.csv")).find(";3;75.00%;\r\n"), std::string::npos);

    // The printout: the map, then the sheet of the départements.
    const std::string ps = s_dir->file("carte.ps");
    wxPrintData data;
    data.SetFilename(ps);
    data.SetPrintMode(wxPRINT_MODE_FILE);
    wxPrintDialogData dialogData(data);
    // A last page far past the end prints every page the printout has.
    dialogData.SetToPage(9999);
    wxPostScriptPrinter printer(&dialogData);
    // The printout draws the captured image, so the capture must succeed before printing.
    ASSERT_TRUE(view->CaptureMapImage());
    CMapPrintout printout(view);
    ASSERT_TRUE(printer.Print(frame, &printout, false));
    const std::string printed = tvtest::ReadFileBytes(ps);
    std::size_t pages = 0;
    // Each PostScript page ends with one showpage, so counting them counts the pages.
    for (std::size_t at = printed.find("showpage"); at != std::string::npos; at = printed.find("showpage", at + 1))
        ++pages;
    EXPECT_EQ(pages, 2u) << "the map and one sheet page";
    // Its title and its lines, the names in the printer's UTF-8 escapes.
    EXPECT_NE(printed.find("(R\\303\\251partition des 4 clients \\(Page 1\\) )"), std::string::npos);
    const std::size_t coteDor = printed.find("(C\\303\\264te-d'Or ");
    const std::size_t rhone = printed.find("(Rh\\303\\264ne ");
    ASSERT_NE(coteDor, std::string::npos);
    ASSERT_NE(rhone, std::string::npos);
    // Searching from each name finds the count printed after it on its line, 3 for the Côte-d'Or
    // and 1 for the Rhône.
    EXPECT_NE(printed.find("(3)", coteDor), std::string::npos);
    EXPECT_NE(printed.find("(1)", rhone), std::string::npos);
}

} // namespace

namespace {

TEST_F(StatisticsProgramTest, ChoosingAClientCentresTheMapOnItWithTheTargetMarker)
{
    const auto& listed = stats->Model().ListedClients();
    const auto it = std::find(listed.begin(), listed.end(), Client("L001"));
    ASSERT_NE(it, listed.end());
    CStatListCtrl* list = stats->ClientsPage()->List();
    // The list's rows follow ListedClients, so the client's position there is its row.
    list->SetItemState(it - listed.begin(), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Pump(100);
    EXPECT_TRUE(view->Engine().IsTargetAtCenter());
    int status = 0;
    float x = 0, y = 0;
    folder->GetClientLocationOf(Client("L001"), status, x, y);
    const wxPoint centre = PixelOf(x, y);
    const wxSize size = canvas->GetClientSize();
    // Within 2 pixels, leaving room for rounding in PixelOf.
    EXPECT_NEAR(centre.x, size.x / 2, 2);
    EXPECT_NEAR(centre.y, size.y / 2, 2);
    // Typing a name takes the marker away again.
    auto* name = dynamic_cast<wxTextCtrl*>(stats->ClientsPage()->FindWindow(CClientStatsPage::kName));
    ASSERT_NE(name, nullptr);
    // Typing a name changes the filter, which removes the target marker.
    name->SetValue("Cave");
    EXPECT_FALSE(view->Engine().IsTargetAtCenter());
}

} // namespace

namespace {

// A scale chosen in the toolbar activates the map view again; the
// statistic shown over it is not laid anew: the map is drawn once.
TEST_F(StatisticsProgramTest, AScaleChosenDrawsTheMapOnceUnderTheStatistic)
{
    for (const char* entry : {"2,5 Km", "100 Km"}) {
        // Index 0 would be rejected too, so each entry must be a later one.
        const int index = frame->ScaleCombo()->FindString(entry);
        ASSERT_GT(index, 0) << entry;
        const int paints = view->Window()->PaintCount();
        wxCommandEvent choice(wxEVT_COMBOBOX, WxIdOf(cmd::kScaleCombo));
        choice.SetInt(index);
        choice.SetString(entry);
        frame->GetEventHandler()->ProcessEvent(choice);
        EXPECT_TRUE(tvtest::UntilFrameShown(*view)) << entry;
        // Exactly one paint per scale: the statistic over the map must not make it paint again.
        EXPECT_EQ(view->Window()->PaintCount() - paints, 1) << entry;
    }
}

// The folder opened again over itself: the open one closed, the new one
// handed to the pages and the view, which draw the map once, as it ends.
TEST_F(StatisticsProgramTest, AFolderOpenedOverTheOpenOneDrawsTheMapOnce)
{
    // Opening the same folder again must rebuild exactly these totals.
    const double clients = stats->Model().ClientStatistics().grandTotal;
    const double sales = stats->Model().SalesStatistics().grandTotal;
    ASSERT_GT(clients, 0);
    const int renders = view->FullRenderCount();
    Command(cmd::kOpenSalesFolder);
    ASSERT_TRUE(frame->Document()->IsFolderOpen());
    folder = frame->Document()->SalesFolder();
    // Closing the old folder and attaching the new one together cause a single full render.
    EXPECT_EQ(view->FullRenderCount() - renders, 1);
    // Exact comparisons hold because the same tables are summed again.
    EXPECT_EQ(stats->Model().ClientStatistics().grandTotal, clients);
    EXPECT_EQ(stats->Model().SalesStatistics().grandTotal, sales);
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_FALSE(s_app->Services().busy);
}

// The pages build the new folder's statistics while the window answers: an
// event is handled once the folder is attached and before the clients' list
// is filled, the main window and the statistics around a point
// disabled meanwhile.
TEST_F(StatisticsProgramTest, TheStatisticsAreBuiltWhileTheWindowAnswers)
{
    const int listed = stats->ClientsPage()->List()->GetItemCount();
    ASSERT_GT(listed, 0);
    // The statistics around a point stay open beside the main window: they
    // read the clients' totals that the build writes.
    Render();
    int status = 0;
    float x = 0, y = 0;
    folder->GetClientLocationOf(Client("D001"), status, x, y);
    RightClick(PixelOf(x, y));
    ASSERT_TRUE(view->ContextPopup()->Choose(kStatisticsAroundPointItem));
    Pump(100);
    CStatsAroundPointDialog* around = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<CStatsAroundPointDialog*>(w))
            around = d;
    ASSERT_TRUE(around && around->IsShown() && around->IsEnabled());
    bool handledWhileBuilt = false, enabledWhileBuilt = false, aroundEnabledWhileBuilt = false;
    // Records only while the folder is attached and the clients' list is still empty, which is the
    // build in progress.
    auto look = [&] {
        if (stats->Model().GetSalesFolder() && stats->ClientsPage()->List()->GetItemCount() == 0) {
            handledWhileBuilt = true;
            enabledWhileBuilt = enabledWhileBuilt || frame->IsEnabled();
            aroundEnabledWhileBuilt = aroundEnabledWhileBuilt || around->IsEnabled();
        }
    };
    // As each build starts, an event is posted from the build's own thread,
    // which goes on only once the window has handled it (or after 10 s): the
    // event is waiting while the build runs, however short the build, and is
    // handled then only if the window's thread handles events meanwhile.
    std::atomic<int> handled{0};
    // Called on the build's thread as each build starts; it blocks that thread until the main
    // thread runs the posted call, for at most 10 seconds.
    frame->SetStatisticsBuildWatcher([&] {
        // Read first, so the loop waits for this build's call and not one posted by an earlier
        // build.
        const int before = handled.load();
        // Runs on the main thread only if it handles events while the build runs; the counter is
        // atomic because the build's thread polls it.
        wxTheApp->CallAfter([&] {
            look();
            ++handled;
        });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (handled.load() == before && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    // Removes the watcher on every exit, including a failed ASSERT, so it never outlives the
    // locals its lambdas refer to by reference.
    struct WatcherRemoved {
        CMainFrame* frame;
        ~WatcherRemoved() { frame->SetStatisticsBuildWatcher({}); }
    } removed{frame};
    Command(cmd::kOpenSalesFolder);
    // Runs any call still posted, so the counts below are complete.
    wxTheApp->ProcessPendingEvents();
    EXPECT_GT(handled.load(), 0) << "no build of the statistics ran";
    ASSERT_TRUE(frame->Document()->IsFolderOpen());
    folder = frame->Document()->SalesFolder();
    // The window handled an event during the build, while the frame and the dialog were both
    // disabled.
    EXPECT_TRUE(handledWhileBuilt);
    EXPECT_FALSE(enabledWhileBuilt);
    EXPECT_FALSE(aroundEnabledWhileBuilt);
    EXPECT_EQ(stats->ClientsPage()->List()->GetItemCount(), listed);
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_TRUE(around->IsEnabled());
}

TEST_F(StatisticsProgramTest, StatisticsAroundTheRightClickedPointCountAndShareTheHoveredClients)
{
    Render();
    int status = 0;
    float x = 0, y = 0;
    folder->GetClientLocationOf(Client("D001"), status, x, y);
    const wxPoint at = PixelOf(x, y);
    RightClick(at);
    ASSERT_TRUE(view->ContextPopup()->Choose(kStatisticsAroundPointItem));
    Pump(100);
    CStatsAroundPointDialog* dialog = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<CStatsAroundPointDialog*>(w))
            dialog = d;
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    auto* radius = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(CStatsAroundPointDialog::kRadius));
    auto* value = dynamic_cast<wxStaticText*>(dialog->FindWindow(CStatsAroundPointDialog::kValue));
    ASSERT_TRUE(radius && value);
    // 50 km around Dijon: the three clients of the Côte-d'Or, not Lyon's.
    radius->SetValue("50");
    // With a 50 km radius the dialog counts the three clients of the Côte-d'Or.
    EXPECT_EQ(value->GetLabel(), "3");
    // Over the client: the clients under the cursor as a share of the circle's.
    int under = 0;
    for (const salestest::ClientSpec& c : kClients) {
        folder->GetClientLocationOf(Client(c.code), status, x, y);
        const wxPoint p = PixelOf(x, y);
        // A client counts as under the cursor when its marker is within 3 pixels along both axes.
        under += std::abs(p.x - at.x) < 4 && std::abs(p.y - at.y) < 4 ? 1 : 0;
    }
    ASSERT_GE(under, 1);
    Hover(at);
    char expected[64];
    // The hovered clients as a share of the circle's 3: with one client under the cursor the label
    // reads "3 / 33.3 %".
    std::snprintf(expected, sizeof expected, "3 / %.1f %%", under * 100.0 / 3);
    EXPECT_EQ(value->GetLabel(), expected);
    view->HideBubble();
    // Hidden so the dialog is not left shown over the tests that follow.
    dialog->Hide();
}

} // namespace
