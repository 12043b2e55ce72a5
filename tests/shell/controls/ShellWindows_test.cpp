/*
 * Tests three shell windows. CScaleToolBar puts two lists in place of their toolbar buttons. The
 * static CSplashWindow shows only when enabled with its bitmap registered, and hides on a key or
 * its timer. CFolderBrowser checks a typed path, creates it and lays out its instruction. Each
 * test gets its own frame through Frame, whose destructor destroys it and pumps so the deletion
 * happens before the next test. The browser's message boxes go to RecordingBox rather than the
 * screen.
 */
#include <filesystem>

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "shell/controls/ControlSupport.h"
#include "shell/controls/CustomControls.h"
#include "shell/controls/FolderBrowser.h"
#include "shell/controls/ScaleToolBar.h"
#include "shell/controls/SplashWindow.h"
#include "tests/shell/controls/GuiTestApp.h"
#include "tests/support/TestSupport.h"

namespace {

struct Frame {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "test", wxDefaultPosition, wxSize(800, 600));
    ~Frame()
    {
        frame->Destroy();
        tvtest::Pump(2);
    }
};

// Tools are added in the order 32850, the optional scale button, 32774, then the format button, so
// the scale button is at position 1 when present.
CScaleToolBar* MakeToolBar(wxFrame* f, bool withScale)
{
    auto* tb = new CScaleToolBar(f);
    const wxBitmap bmp = wxArtProvider::GetBitmap(wxART_FILE_OPEN, wxART_TOOLBAR, wxSize(16, 16));
    tb->AddTool(32850, "base", bmp);
    if (withScale)
        tb->AddTool(CScaleToolBar::ID_SCALE_LIST, "scale", bmp);
    tb->AddTool(32774, "zoom", bmp);
    tb->AddTool(CScaleToolBar::ID_FORMAT_LIST, "format", bmp);
    tb->Realize();
    f->SetToolBar(tb);
    return tb;
}

// Records each text and answers at once, Yes to questions and OK otherwise, so no modal box blocks
// the test.
struct RecordingBox : IMessageBoxSeam {
    std::vector<std::string> texts;
    int Show(const std::string& text, MessageBoxKind kind) override
    {
        texts.push_back(text);
        return kind == MessageBoxKind::Question ? IDYES : IDOK;
    }
};

} // namespace

TEST(ScaleToolBar, ListsReplaceTheirButtonsAndShowTheWidth)
{
    Frame f;
    CScaleToolBar* tb = MakeToolBar(f.frame, true);
    ASSERT_TRUE(tb->CreateCombos());
    ASSERT_NE(tb->ScaleList(), nullptr);
    ASSERT_NE(tb->FormatList(), nullptr);
    EXPECT_EQ(tb->GetToolPos(tb->ScaleList()->GetId()), 1); // in the button's place
    int chosen = 0;
    // The frame receives the combo event with ID_SCALE_LIST, the id of the tool the list replaced.
    f.frame->Bind(wxEVT_COMBOBOX, [&](wxCommandEvent& e) { chosen = e.GetId(); });
    wxCommandEvent pick(wxEVT_COMBOBOX, tb->ScaleList()->GetId());
    pick.SetEventObject(tb->ScaleList());
    tb->ScaleList()->GetEventHandler()->ProcessEvent(pick);
    EXPECT_EQ(chosen, CScaleToolBar::ID_SCALE_LIST); // the frame sees the command id
    EXPECT_EQ(tb->ScaleList()->GetCount(), 15u);
    EXPECT_EQ(tb->ScaleList()->GetSelection(), 0);

    // ShowMapWidth rewrites only entry 0. 999 shows in metres and 1500 in kilometres with a comma
    // decimal, while the count stays 15.
    tb->ShowMapWidth(999.0f);
    EXPECT_EQ(tb->ScaleList()->GetString(0), "999 m");
    EXPECT_EQ(tb->ScaleList()->GetSelection(), 0);
    tb->ShowMapWidth(1500.0f);
    EXPECT_EQ(tb->ScaleList()->GetString(0), "1,5 Km");
    EXPECT_EQ(tb->ScaleList()->GetCount(), 15u);
    // The same width again leaves the list alone: the user's choice stays selected.
    tb->ScaleList()->SetSelection(3);
    tb->ShowMapWidth(1500.0f);
    EXPECT_EQ(tb->ScaleList()->GetSelection(), 3);
}

TEST(ScaleToolBar, WithoutTheScaleButtonNothingIsMade)
{
    Frame f;
    CScaleToolBar* tb = MakeToolBar(f.frame, false);
    // Without the scale button no list is made and CreateCombos reports false. ShowMapWidth must
    // then cope with the missing list.
    EXPECT_FALSE(tb->CreateCombos());
    EXPECT_EQ(tb->ScaleList(), nullptr);
    tb->ShowMapWidth(1000.0f); // harmless
}

TEST(SplashWindow, ShowsOnlyWhenAllowedAndWithItsBitmap)
{
    Frame f;
    f.frame->Show();
    CSplashWindow::Enable(true);
    CSplashWindow::Show(f.frame); // bitmap 101 missing: no window
    EXPECT_FALSE(CSplashWindow::IsShown());

    // Registering the bitmap is not enough on its own: while disabled, Show makes no window and
    // FilterMessage passes every event.
    tvc::RegisterBitmap(CSplashWindow::kBitmapId, wxBitmap(611, 344, 24));
    CSplashWindow::Enable(false);
    CSplashWindow::Show(f.frame);
    EXPECT_FALSE(CSplashWindow::IsShown());
    wxKeyEvent key(wxEVT_KEY_DOWN);
    EXPECT_FALSE(CSplashWindow::FilterMessage(key));

    int hidden = 0;
    // Counts calls of the hide hook, which must run exactly once when the key closes the window.
    CSplashWindow::s_onHidden = [&] { ++hidden; };
    CSplashWindow::Enable(true);
    CSplashWindow::Show(f.frame);
    ASSERT_TRUE(CSplashWindow::IsShown());
    wxFrame* w = CSplashWindow::Window();
    CSplashWindow::Show(f.frame); // never twice at a time
    EXPECT_EQ(CSplashWindow::Window(), w);
    tvtest::Pump();
    // The window's client area takes the bitmap's size, 611 × 344.
    EXPECT_EQ(w->GetClientSize(), wxSize(611, 344));
    wxMouseEvent move(wxEVT_MOTION);
    // Motion is let through and the splash stays. A key press hides it and is swallowed, and later
    // keys pass again.
    EXPECT_FALSE(CSplashWindow::FilterMessage(move));
    EXPECT_TRUE(CSplashWindow::FilterMessage(key)); // the press closes it and is swallowed
    EXPECT_FALSE(CSplashWindow::IsShown());
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(CSplashWindow::FilterMessage(key));
    tvtest::Pump();
}

TEST(SplashWindow, ClosesAfterItsDelay)
{
    Frame f;
    f.frame->Show();
    tvc::RegisterBitmap(CSplashWindow::kBitmapId, wxBitmap(60, 40, 24));
    CSplashWindow::Enable(true);
    CSplashWindow::Show(f.frame);
    ASSERT_TRUE(CSplashWindow::IsShown());
    // Up to 200 rounds of about 20 ms give the timer about 4 s to hide the window.
    for (int i = 0; i < 200 && CSplashWindow::IsShown(); ++i)
        tvtest::Pump(4); // about 20 ms a round
    EXPECT_FALSE(CSplashWindow::IsShown());
}

TEST(FolderBrowser, TypedPathIsCheckedAndCreated)
{
    tvtest::TempDir dir;
    RecordingBox box;
    CFolderBrowser browser("Dossier des ventes", "Choisissez un dossier", dir.str(), nullptr);
    browser.SetMessageBox(&box);
    wxDialog* w = browser.CreateBrowseWindow();
    wxWindow* ok = w->FindWindow(wxID_OK);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(tvc::FromWx(browser.PathEdit()->GetValue()), dir.str());
    EXPECT_TRUE(ok->IsEnabled());

    // An empty path disables OK. A non-empty path enables it even when invalid, and OnOK then
    // refuses it with one message containing "est invalide".
    browser.PathEdit()->SetValue("");
    EXPECT_FALSE(ok->IsEnabled());
    browser.PathEdit()->SetValue(tvc::ToWx(dir.str() + "/mauvais/"));
    EXPECT_TRUE(ok->IsEnabled());
    EXPECT_FALSE(browser.OnOK());
    ASSERT_EQ(box.texts.size(), 1u);
    EXPECT_NE(box.texts[0].find("est invalide"), std::string::npos);
    EXPECT_FALSE(browser.Accepted());

    // A path whose folders do not exist yet is accepted. OnOK returns true, GetFolder returns the
    // path as typed, and the nested folders are created on disk.
    browser.PathEdit()->SetValue(tvc::ToWx(dir.str() + "/Soci\xE9t\xE9/2024"));
    EXPECT_TRUE(browser.OnOK());
    EXPECT_TRUE(browser.Accepted());
    EXPECT_EQ(browser.GetFolder(), dir.str() + "/Soci\xE9t\xE9/2024");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / std::filesystem::u8path("Soci\xC3\xA9t\xC3\xA9/2024")));
}

namespace {

TEST(FolderBrowser, TheWholeInstructionIsShownWithinTheWindow)
{
    // The open-folder dialog's instruction, longer than the window is wide.
    const std::string text = "Le r\xE9pertoire Trevolunde s\xE9lectionn\xE9 doit contenir les fichiers "
                             "g\xE9n\xE9r\xE9s par les applications Brumoz.";
    CFolderBrowser browser("Rechercher un dossier Trevolunde", text, "", nullptr);
    wxDialog* w = browser.CreateBrowseWindow();
    // Lays out first, so the instruction's position and wrapping are final before they are
    // measured.
    w->Layout();
    wxWindow* instruction = w->FindWindow(CFolderBrowser::IDC_INSTRUCTION);
    ASSERT_NE(instruction, nullptr);
    // Every word is there, and every line fits the window.
    wxString shown = instruction->GetLabel();
    // Joining the wrapped lines with spaces must give back the text unchanged, so wrapping only
    // turns spaces into line breaks.
    shown.Replace("\n", " ");
    EXPECT_EQ(tvc::FromWx(shown), text);
    wxClientDC dc(instruction);
    dc.SetFont(instruction->GetFont());
    // Each line, measured in the control's font from its left position, must end inside the client
    // width. A line count above one shows the text was wrapped.
    for (const wxString& line : wxSplit(instruction->GetLabel(), '\n'))
        EXPECT_LE(instruction->GetPosition().x + dc.GetTextExtent(line).x, w->GetClientSize().x) << line;
    EXPECT_GT(wxSplit(instruction->GetLabel(), '\n').size(), 1u);
    // In French whatever the desktop's language.
    ASSERT_NE(w->FindWindow(wxID_CANCEL), nullptr);
    EXPECT_EQ(w->FindWindow(wxID_CANCEL)->GetLabel(), "Annuler");
}

} // namespace
