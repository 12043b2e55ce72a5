// "Annuler" of a Repérage under way, pressed through the X server as a
// user's hand presses it: the search's window shows while the search runs
// off the window's thread, Esc on it stops the search, and the results shown,
// the page and the records stay as they were before "Calculer".
#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <wx/choice.h>
#include <wx/textctrl.h>

#include "app/ui/FrameGeocoding.h"
#include "app/ui/WorkProgressDialog.h"
#include "panels/reperage/ReperageResultSet.h"
#include "panels/ui/reperage/ReperageCriteriaPage.h"
#include "panels/ui/reperage/ReperagePanel.h"
#include "panels/ui/reperage/ReperageResultsPage.h"
#include "app/ui/SidePanel.h"
#include "tests/app/contactbase/ProgramOnDesktop.h"
#include "tests/support/WxPump.h"

namespace {

using tvtest::Pump;

const char kCsv[] = "Nom;Adresse;Code postal;Ville;Pays\r\n"
                    "Boulangerie de la Libert\xE9;12 rue de la Libert\xE9;21000;Dijon;France\r\n"
                    "Garage Carnot;boulevard Carnot;21000;DIJON;\r\n"
                    "Mairie;;21850;Saint-Apollinaire;France\r\n"
                    "Atelier Rameau;8 rue Rameau;21000;Dijon;France\r\n";

class ReperageAnnulerTest : public basetest::ProgramOnDesktop {
protected:
    static void SetUpTestSuite() { StartOnDesktop(kCsv); }

    static void Press(wxWindow* page, int id)
    {
        wxCommandEvent e(wxEVT_MENU, id);
        page->GetEventHandler()->ProcessEvent(e);
        Pump(50);
    }
};

std::vector<int> Levels(const CContactBase& base)
{
    std::vector<int> levels;
    for (int i = 0; i < base.GetCount(); ++i)
        levels.push_back(base.GetRecord(i)->level);
    return levels;
}

TEST_F(ReperageAnnulerTest, EscOnTheSearchWindowStopsItAndLeavesTheResultsShownBefore)
{
    Command(cmd::kLoadContactBase);
    const CContactBase* base = frame->ContactBase();
    ASSERT_NE(base, nullptr);
    ASSERT_TRUE(tvtest::MaximiseAndActivate(frame)) << "the window manager did not activate the window";
    CReperagePanel* panel = frame->SidePanel()->Reperage();
    CReperageCriteriaPage* criteria = panel->Criteria();
    CReperageResultsPage* results = panel->Results();
    criteria->SourceList()->SetSelection(1);
    wxCommandEvent choice(wxEVT_CHOICE, criteria->SourceList()->GetId());
    choice.SetInt(1);
    criteria->SourceList()->GetEventHandler()->ProcessEvent(choice);
    const ContactBaseRecord* rameau = Find("Atelier Rameau");
    ASSERT_NE(rameau, nullptr);
    criteria->SetCentre(nullptr, rameau->x, rameau->y);
    criteria->RadiusField()->SetValue("0,2");
    Press(criteria, CReperageCriteriaPage::kCalculateId);
    const ReperageResultSet* shown = results->Shown();
    ASSERT_NE(shown, nullptr);
    const int count = shown->GetCount();
    ASSERT_GE(count, 1);
    ASSERT_LT(count, base->GetCount()) << "the wider search at the end finds more";
    const float radius = shown->radius;

    // The search's work held until Esc has been pressed on its window (the
    // test map's base is searched in no time), then run as it is.
    const StoppableWorkRunner frameRunner = criteria->Model().WorkRunner();
    ASSERT_TRUE(frameRunner) << "the main window gave the page no runner";
    std::atomic<bool> pressed{false};
    bool stoppedBeforeSearch = false, activeWhenPressed = false;
    std::thread::id searchThread;
    criteria->Model().SetWorkRunner([&](const std::string& caption, const std::function<void(CWorkProgress&)>& work) {
        return frameRunner(caption, [&](CWorkProgress& progress) {
            searchThread = std::this_thread::get_id();
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while ((!pressed || !progress.IsStopped()) && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            stoppedBeforeSearch = progress.IsStopped();
            work(progress);
        });
    });
    int shownTimes = 0;
    wxString caption;
    frame->LocatingPassUi().SetWorkWatcher([&](CWorkProgressDialog& dialog) {
        ++shownTimes;
        if (pressed)
            return;
        caption = dialog.GetTitle();
        activeWhenPressed = tvtest::WaitUntilActive(&dialog);
        input.Press(XK_Escape);
        pressed = true;
    });
    // "Calculer" again (a change of the criteria would clear the results).
    const std::vector<int> levels = Levels(*base);
    panel->SelectPage(CReperagePanel::kCriteriaPage);
    Press(criteria, CReperageCriteriaPage::kCalculateId);
    criteria->Model().SetWorkRunner(frameRunner);
    frame->LocatingPassUi().SetWorkWatcher({});

    ASSERT_GE(shownTimes, 1) << "the search's window did not show";
    EXPECT_EQ(caption, wxString::FromUTF8("Rep\xC3\xA9rage"));
    EXPECT_TRUE(activeWhenPressed) << "the search's window was not made active";
    EXPECT_NE(searchThread, std::this_thread::get_id()) << "the search ran on the window's thread";
    EXPECT_TRUE(stoppedBeforeSearch) << "Esc on the window did not stop the search";
    // As before "Calculer": the results shown, the page, the records.
    EXPECT_EQ(results->Shown(), shown);
    EXPECT_EQ(shown->GetCount(), count);
    EXPECT_EQ(shown->radius, radius);
    EXPECT_EQ(panel->CurrentPage(), CReperagePanel::kCriteriaPage);
    EXPECT_EQ(Levels(*base), levels);
    EXPECT_EQ(frame->LocatingPassUi().WorkDialog(), nullptr);
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_FALSE(s_app->Services().busy);

    // The next "Calculer" searches as ever.
    criteria->RadiusField()->SetValue("30");
    Press(criteria, CReperageCriteriaPage::kCalculateId);
    ASSERT_NE(results->Shown(), nullptr);
    EXPECT_GT(results->Shown()->GetCount(), count);
}

} // namespace
