// The program started on a map folder whose first style sheet is a named
// pipe where a sheet should be: it says which file could not be read, draws
// the map with the next sheet, and never offers the damaged one in its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/choice.h>

#include "app/ui/MainFrame.h"
#include "app/ui/MapOptionsPage.h"
#include "app/ui/SidePanel.h"
#include "app/ui/TibravelApp.h"
#include "shell/controls/CustomControls.h"
#include "shell/view/TibravelView.h"
#include "tests/support/BackBufferPixel.h"
#include "tests/support/FileFaults.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/RunningApp.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ViewTestMap.h"

namespace {

class DamagedStyleSheetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new tvtest::TempDir;
        // Frames presented by a copy, so that the back buffer keeps the last
        // render for the probe.
        viewtest::UseViewTestMap(*s_dir, "\"DblBufferAuto\"=\"0\"\n");
        const std::string first = s_dir->file("carto/Format/1essai.txt");
        std::string sheet = tvtest::ReadFileBytes(first);
        sheet.replace(sheet.find("Essai"), 5, "Autre");
        tvtest::WriteFileBytes(s_dir->file("carto/Format/2autre.txt"), sheet);
        std::filesystem::remove(first);
        tvtest::MakeFifo(first);
        s_app = new CTibravelApp;
        s_app->SetMessageSink(&s_sink);
        s_started = tvtest::StartApp(s_app);
    }
    static void TearDownTestSuite() { delete s_dir; }

    void SetUp() override
    {
        ASSERT_TRUE(s_started) << "the program did not start (run under xvfb-run)";
        frame = s_app->MainFrame();
        ASSERT_NE(frame, nullptr);
        view = frame->ActiveView();
        ASSERT_NE(view, nullptr);
        page = frame->SidePanel()->MapOptions();
        ASSERT_NE(page, nullptr);
    }

    bool CentreIsRed()
    {
        view->CenterOn(0, 0);
        tvtest::Pump(300);
        const wxSize size = view->GLCanvas()->GetClientSize();
        const mapres::Rgb c = tvtest::BackBufferPixel(*view, wxPoint(size.x / 2, size.y / 2));
        return c.r > 150 && c.g < 60 && c.b < 60;
    }

    static inline tvtest::TempDir* s_dir = nullptr;
    static inline CTibravelApp* s_app = nullptr;
    static inline tvtest::RecordingSink s_sink;
    static inline bool s_started = false;
    CMainFrame* frame = nullptr;
    CTibravelView* view = nullptr;
    CMapOptionsPage* page = nullptr;
};

TEST_F(DamagedStyleSheetTest, TheFileIsNamedAndTheNextSheetDrawsTheMap)
{
    EXPECT_EQ(s_sink.messages, std::vector<std::string>{"Le format de carte suivant n'a pas pu \xEAtre lu :\n" +
                                                    s_dir->file("carto/Format/1essai.txt") +
                                                    " : ce n'est pas un fichier ordinaire.\nLes autres formats "
                                                    "restent propos\xE9s."});
    EXPECT_EQ(view->GetFormatId(), 1) << "the stored format 0 cannot be drawn";
    EXPECT_TRUE(CentreIsRed()) << "the square drawn with the other sheet";
    // Positions stay the ids: the damaged sheet keeps its place, named by
    // its file, and the list shows the sheet in use.
    ASSERT_EQ(page->FormatList()->GetCount(), 2u);
    EXPECT_EQ(page->FormatList()->GetString(0), "1essai.txt (illisible)");
    EXPECT_EQ(page->FormatList()->GetString(1), "Autre");
    EXPECT_EQ(frame->FormatCombo()->GetString(0), "1essai.txt (illisible)");
    EXPECT_EQ(page->FormatList()->GetSelection(), 1);
    EXPECT_EQ(frame->FormatCombo()->GetSelection(), 1);
}

// Choosing the damaged sheet's place in the toolbar, or a page that calls
// for the first sheet, keeps the map of the sheet that loaded.
TEST_F(DamagedStyleSheetTest, TheDamagedSheetIsNeverTakenForTheMap)
{
    frame->FormatCombo()->SetSelection(0);
    wxCommandEvent chosen(wxEVT_COMBOBOX, frame->FormatCombo()->GetId());
    chosen.SetEventObject(frame->FormatCombo());
    frame->FormatCombo()->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(view->GetFormatId(), 1);
    EXPECT_EQ(frame->FormatCombo()->GetSelection(), 1);
    EXPECT_EQ(frame->RememberedFormat(false), 1);

    page->SelectFormat(0);
    EXPECT_EQ(view->GetFormatId(), 1);
    EXPECT_EQ(page->SelectedFormat(), 1);
    EXPECT_TRUE(CentreIsRed());
    EXPECT_EQ(s_sink.messages.size(), 1u) << "said once, at the start";
}

} // namespace
