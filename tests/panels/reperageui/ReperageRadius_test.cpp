// The Repérage radius in the running program under a window manager, typed
// and sent by a hand through the X server: a radius that reads as no
// distance ("-3", "abc") is refused with the page's message instead of an
// empty list, the arrows and the keypad edit the field instead of moving
// the map, and a radius with the French decimal comma is searched.
#include <X11/keysym.h>

#include <initializer_list>

#include <wx/choice.h>
#include <wx/textctrl.h>

#include "app/ui/SidePanel.h"
#include "panels/reperage/ReperageResultSet.h"
#include "panels/reperagecore/ReperageTexts.h"
#include "panels/ui/reperage/ReperageCriteriaPage.h"
#include "panels/ui/reperage/ReperagePanel.h"
#include "panels/ui/reperage/ReperageResultsPage.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/SkinStatic.h"
#include "tests/app/contactbase/ProgramOnDesktop.h"

namespace {

using tvtest::Pump;

const char kCsv[] = "Nom;Adresse;Code postal;Ville;Pays;T\xE9l\xE9phone\r\n"
                    "Garage Carnot;boulevard Carnot;21000;DIJON;;03 80 41 00 00\r\n"
                    "Atelier Rameau;8 rue Rameau;21000;Dijon;France;03 80 30 00 08\r\n";
constexpr int kReperagePage = 2;
constexpr int kCompanies = 1; // of the "Base" list

class ReperageRadiusTest : public basetest::ProgramOnDesktop {
protected:
    static void SetUpTestSuite() { StartOnDesktop(kCsv); }

    void SetUp() override
    {
        ProgramOnDesktop::SetUp();
        if (HasFatalFailure())
            return;
        panel = frame->SidePanel()->Reperage();
        criteria = panel->Criteria();
        ASSERT_TRUE(tvtest::MaximiseAndActivate(frame)) << "the window manager did not activate the window";
        s_sink.kept = &said;
    }
    void TearDown() override { s_sink.kept = nullptr; }

    void ClickOn(wxWindow* window)
    {
        ASSERT_TRUE(window->IsShownOnScreen());
        const wxSize size = window->GetClientSize();
        const wxPoint at = window->ClientToScreen(wxPoint(size.x / 2, size.y / 2));
        input.MoveTo(at.x, at.y);
        Pump(80);
        input.Click(1);
        Pump(150);
    }
    // The radius field's text replaced by typed keys, then "Calculer".
    void TypeRadiusAndCalculate(std::initializer_list<KeySym> keys)
    {
        ClickOn(criteria->RadiusField());
        input.Press(XK_a, {XK_Control_L});
        for (KeySym k : keys)
            input.Press(k);
        Pump(100);
        ClickOn(criteria->CalculateButton());
    }

    std::vector<std::string> said;
    CReperagePanel* panel = nullptr;
    CReperageCriteriaPage* criteria = nullptr;
};

TEST_F(ReperageRadiusTest, ARadiusThatReadsAsNoDistanceIsRefusedAndTheFieldKeepsItsKeys)
{
    Command(cmd::kLoadContactBase);
    ASSERT_NE(frame->ContactBase(), nullptr);
    const ContactBaseRecord* rameau = Find("Atelier Rameau");
    ASSERT_NE(rameau, nullptr);
    frame->ShowPage(kReperagePage);
    panel->SelectPage(CReperagePanel::kCriteriaPage);
    criteria->SourceList()->SetSelection(kCompanies);
    wxCommandEvent choice(wxEVT_CHOICE, criteria->SourceList()->GetId());
    choice.SetInt(kCompanies);
    criteria->SourceList()->GetEventHandler()->ProcessEvent(choice);
    criteria->SetCentre(nullptr, rameau->x, rameau->y);
    Pump(100);
    ASSERT_TRUE(criteria->CalculateButton()->IsEnabled());

    struct Case {
        const char* typed;
        std::initializer_list<KeySym> keys;
    };
    const Case refused[] = {{"-3", {XK_minus, XK_3}}, {"abc", {XK_a, XK_b, XK_c}}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.typed);
        said.clear();
        TypeRadiusAndCalculate(c.keys);
        EXPECT_EQ(tvc::FromWx(criteria->RadiusField()->GetValue()), c.typed);
        EXPECT_EQ(said, (std::vector<std::string>{kBadRadiusMessage}));
        EXPECT_EQ(panel->CurrentPage(), CReperagePanel::kCriteriaPage);
        EXPECT_EQ(panel->Results()->Shown(), nullptr);
    }

    // The arrows and the keypad's + edit the field; the map stays.
    const float x = view->Engine().GetView().CenterX(), scale = view->Engine().GetScale();
    ClickOn(criteria->RadiusField());
    for (KeySym k : {XK_End, XK_Left, XK_KP_Add})
        input.Press(k);
    Pump(150);
    EXPECT_EQ(tvc::FromWx(criteria->RadiusField()->GetValue()), "ab+c");
    EXPECT_EQ(view->Engine().GetView().CenterX(), x) << "an arrow moved the map";
    EXPECT_EQ(view->Engine().GetScale(), scale) << "the keypad's + zoomed the map";

    said.clear();
    TypeRadiusAndCalculate({XK_2, XK_comma, XK_5});
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(panel->CurrentPage(), CReperagePanel::kResultsPage);
    ASSERT_NE(panel->Results()->Shown(), nullptr);
    EXPECT_FLOAT_EQ(panel->Results()->Shown()->radius, 2500.f);
    EXPECT_EQ(panel->Results()->Shown()->GetCount(), 2);
}

} // namespace
