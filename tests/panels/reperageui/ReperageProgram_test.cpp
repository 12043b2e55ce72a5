// The Repérage page in the running program over a contact base located on
// the geocoder's small map of Dijon: the base chosen in the "Base" list, the
// centre taken by a right click on the map, the radius typed, "Calculer",
// then the results listed by distance, the circle drawn around the centre
// and the details of the selected company.
#include <cmath>

#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "mapengine/foundation/GeoGeometry.h"
#include "panels/reperage/ReperageResultSet.h"
#include "panels/reperagecore/ReperageTexts.h"
#include "panels/ui/reperage/ReperageCriteriaPage.h"
#include "panels/ui/reperage/ReperagePanel.h"
#include "panels/ui/reperage/ReperageResultsList.h"
#include "panels/ui/reperage/ReperageResultsPage.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/OwnerDrawPopup.h"
#include "shell/controls/SkinStatic.h"
#include "app/ui/SidePanel.h"
#include "tests/app/contactbase/ProgramWithBase.h"
#include "tests/support/BackBufferPixel.h"
#include "tests/support/NativeDialogCanceller.h"

namespace {

using tvtest::Pump;

const char kCsv[] = "Nom;Adresse;Code postal;Ville;Pays;T\xE9l\xE9phone\r\n"
                    "Boulangerie de la Libert\xE9;12 rue de la Libert\xE9;21000;Dijon;France;03 80 30 12 12\r\n"
                    "Garage Carnot;boulevard Carnot;21000;DIJON;;03 80 41 00 00\r\n"
                    "Mairie;;21850;Saint-Apollinaire;France;03 80 72 99 00\r\n"
                    "Atelier Rameau;8 rue Rameau;21000;Dijon;France;03 80 30 00 08\r\n";

constexpr int kReperageItem = 1; // of the map's context menu
constexpr float kMetresPerDegree = 111195.f;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

class ReperageProgramTest : public basetest::ProgramWithBase {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new tvtest::TempDir;
        s_mapWritten = StartOnTestMap(kCsv);
    }
    static void TearDownTestSuite() { delete s_dir; }

    void SetUp() override
    {
        ASSERT_TRUE(s_mapWritten) << "the fixture's map could not be written";
        ProgramWithBase::SetUp();
        panel = frame->SidePanel()->Reperage();
        ASSERT_NE(panel, nullptr);
        criteria = panel->Criteria();
        results = panel->Results();
    }

    void Mouse(wxEventType type, wxPoint at)
    {
        wxMouseEvent e(type);
        e.SetEventObject(canvas);
        e.SetPosition(at);
        canvas->GetEventHandler()->ProcessEvent(e);
    }
    void ChooseReperageHere(wxPoint at)
    {
        Mouse(wxEVT_MOTION, at);
        Mouse(wxEVT_RIGHT_DOWN, at);
        wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, canvas->GetId(), canvas->ClientToScreen(at));
        menu.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(menu);
        ASSERT_NE(view->ContextPopup(), nullptr);
        ASSERT_TRUE(view->ContextPopup()->Choose(kReperageItem));
        Pump(50);
    }
    void ChooseSource(int index)
    {
        wxChoice* list = criteria->SourceList();
        list->SetSelection(index);
        wxCommandEvent e(wxEVT_CHOICE, list->GetId());
        e.SetInt(index);
        e.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(e);
    }
    // A skinned push button's click: its id as a command to its page.
    static void Press(wxWindow* page, int id)
    {
        wxCommandEvent e(wxEVT_MENU, id);
        page->GetEventHandler()->ProcessEvent(e);
        Pump(50);
    }
    Rgb PixelAt(wxPoint p)
    {
        const mapres::Rgb c = tvtest::BackBufferPixel(*view, p);
        return {c.r, c.g, c.b};
    }
    // A pixel at that fraction of the radius from the centre, away from
    // every company's marker.
    wxPoint ProbeAt(const ReperageResultSet& set, float fraction)
    {
        const float dx = fraction * set.radius / (kMetresPerDegree * std::cos(set.centreY * 3.14159265f / 180));
        const float dy = fraction * set.radius / kMetresPerDegree;
        const CContactBase* base = frame->ContactBase();
        for (float angle = 0; angle < 6.28f; angle += 0.3f) {
            const wxPoint p = PixelOf(set.centreX + dx * std::cos(angle), set.centreY + dy * std::sin(angle));
            bool clear = true;
            for (int i = 0; i < base->GetCount(); ++i) {
                const wxPoint m = PixelOf(base->GetRecord(i)->x, base->GetRecord(i)->y);
                clear = clear && (std::abs(m.x - p.x) > 14 || std::abs(m.y - p.y) > 14);
            }
            if (clear)
                return p;
        }
        ADD_FAILURE() << "no pixel clear of the markers";
        return {};
    }

    static inline bool s_mapWritten = false;
    CReperagePanel* panel = nullptr;
    CReperageCriteriaPage* criteria = nullptr;
    CReperageResultsPage* results = nullptr;
};

TEST_F(ReperageProgramTest, AroundARightClickedPointOnTheLoadedBase)
{
    Command(cmd::kLoadContactBase);
    const CContactBase* base = frame->ContactBase();
    ASSERT_NE(base, nullptr);
    ASSERT_EQ(base->GetCount(), 4);
    EXPECT_EQ(tvc::FromWx(criteria->SourceList()->GetString(1)), "base.qvt");
    ChooseSource(1);
    EXPECT_EQ(criteria->Model().Source(), kReperageCompanies);
    EXPECT_FALSE(criteria->CalculateButton()->IsEnabled()) << "no centre yet";

    // The centre: a right click 60 m east of the Atelier Rameau.
    const ContactBaseRecord* rameau = Find("Atelier Rameau");
    ASSERT_NE(rameau, nullptr);
    view->CenterOn(rameau->x, rameau->y);
    Pump(50);
    const wxPoint click = PixelOf(rameau->x + 60 / (kMetresPerDegree * std::cos(rameau->y * 3.14159265f / 180)),
                                  rameau->y);
    ChooseReperageHere(click);
    EXPECT_EQ(frame->SidePanel()->Current(), 2);
    EXPECT_EQ(panel->CurrentPage(), CReperagePanel::kCriteriaPage);
    const CReperageCriteriaModel& m = criteria->Model();
    ASSERT_TRUE(m.PointCentre());
    EXPECT_NEAR(m.CentreX(), rameau->x + 0.0008f, 0.0002f);
    EXPECT_NEAR(m.CentreY(), rameau->y, 0.0002f);
    EXPECT_EQ(criteria->CentreLabel()->State().Text(), FormatCentrePoint(m.CentreX(), m.CentreY()));
    EXPECT_TRUE(criteria->CalculateButton()->IsEnabled());

    criteria->RadiusField()->SetValue("2,5"); // typed: the text event reaches the page
    EXPECT_EQ(m.RadiusText(), "2,5");
    Press(criteria, CReperageCriteriaPage::kCalculateId);

    // Listed by distance, on the "Résultats" page.
    EXPECT_EQ(panel->CurrentPage(), CReperagePanel::kResultsPage);
    const ReperageResultSet* set = results->Shown();
    ASSERT_NE(set, nullptr);
    int expected = 0;
    for (int i = 0; i < base->GetCount(); ++i) {
        const ContactBaseRecord* r = base->GetRecord(i);
        if (r->level > 3 && GreatCircleDistance(m.CentreX(), m.CentreY(), r->x, r->y) < 2500)
            ++expected;
    }
    ASSERT_GE(expected, 2) << "the fixture's companies lie within the radius";
    ASSERT_LT(expected, base->GetCount()) << "and one lies outside";
    ASSERT_EQ(set->GetCount(), expected);
    wxListCtrl* list = results->List();
    ASSERT_EQ(list->GetItemCount(), expected);
    EXPECT_STREQ(set->GetAt(0)->GetName(), "Atelier Rameau");
    EXPECT_EQ(tvc::FromWx(list->GetItemText(0, 1)), "Atelier Rameau");
    for (int i = 1; i < set->GetCount(); ++i)
        EXPECT_LE(set->GetAt(i - 1)->distance, set->GetAt(i)->distance);
    EXPECT_EQ(results->CounterText(), std::to_string(expected) + " coch\xE9s / " + std::to_string(expected));

    // "Zoom Auto": the map is centred on the circle, which is drawn in its
    // colour inside and not outside.
    EXPECT_NEAR(view->Engine().GetView().CenterX(), m.CentreX(), 1e-5);
    EXPECT_NEAR(view->Engine().GetView().CenterY(), m.CentreY(), 1e-5);
    const float radiusPixels = set->radius / view->Engine().GetScale();
    EXPECT_LT(radiusPixels * 1.5f, canvas->GetClientSize().y / 2 + 2) << "1.5 radius fits";
    const wxPoint inside = ProbeAt(*set, 0.9f), outside = ProbeAt(*set, 1.3f);
    const Rgb withCircleIn = PixelAt(inside), withCircleOut = PixelAt(outside);
    Press(results, 1126); // clear: the map again without the circle
    EXPECT_EQ(results->Shown(), nullptr);
    const Rgb plainIn = PixelAt(inside), plainOut = PixelAt(outside);
    EXPECT_FALSE(withCircleIn == plainIn) << "the disc is drawn inside the radius";
    // The default colour RGB(64, 128, 128) lowers red and raises nothing above it.
    EXPECT_LE(withCircleIn.r, plainIn.r);
    EXPECT_EQ(withCircleOut, plainOut) << "nothing outside";

    // Again, then the details of the second company.
    panel->SelectPage(CReperagePanel::kCriteriaPage);
    Press(criteria, CReperageCriteriaPage::kCalculateId);
    ASSERT_EQ(results->Shown(), set);
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Pump(50);
    EXPECT_EQ(results->SelectedIndex(), 1);
    EXPECT_EQ(results->Details().name, set->GetAt(1)->GetName());
    EXPECT_EQ(results->Details().phone, set->GetAt(1)->GetPhone());
    EXPECT_NEAR(view->Engine().GetView().CenterX(), set->GetAt(1)->x, 1e-5) << "the map shows the selected one";
}

// "Calculer" fills the results page and returns to the window's events
// before the map is drawn: the map's render (a tenth of a second or more
// with a million results) comes in a turn of its own, once, with the
// circle and the zoom of the results.
TEST_F(ReperageProgramTest, CalculerLeavesTheMapToATurnOfItsOwn)
{
    if (!frame->ContactBase())
        Command(cmd::kLoadContactBase);
    ChooseSource(1);
    const ContactBaseRecord* rameau = Find("Atelier Rameau");
    ASSERT_NE(rameau, nullptr);
    ChooseReperageHere(PixelOf(rameau->x, rameau->y));
    criteria->RadiusField()->SetValue("2.5");
    Pump(50);
    view->CenterOn(rameau->x + 0.05f, rameau->y + 0.05f);
    Pump(50);
    const int renders = view->FullRenderCount();
    criteria->OnCalculate();
    ASSERT_NE(results->Shown(), nullptr);
    EXPECT_EQ(panel->CurrentPage(), CReperagePanel::kResultsPage) << "the results page is filled at once";
    EXPECT_EQ(view->FullRenderCount(), renders) << "the map was drawn within the command";
    Pump(50);
    EXPECT_EQ(view->FullRenderCount(), renders + 1) << "the map was not drawn once afterwards";
    EXPECT_NEAR(view->Engine().GetView().CenterX(), criteria->Model().CentreX(), 1e-5) << "no zoom on the circle";
}

TEST_F(ReperageProgramTest, ACancelledPrintDialogLeavesTheMapToTheNextPrint)
{
    if (!frame->ContactBase())
        Command(cmd::kLoadContactBase);
    ChooseSource(1);
    ChooseReperageHere(PixelOf(Find("Atelier Rameau")->x, Find("Atelier Rameau")->y));
    criteria->RadiusField()->SetValue("2.5");
    Press(criteria, CReperageCriteriaPage::kCalculateId);
    ASSERT_NE(results->Shown(), nullptr);
    ASSERT_GT(results->Shown()->GetCount(), 0);

    // The print dialog is cancelled as soon as it shows.
    IViewPrintClient* printingDuring = nullptr;
    tvtest::NativeDialogCanceller canceller([&] { printingDuring = view->ResultListPrinting(); });
    Press(results, 1233);
    EXPECT_EQ(canceller.Cancelled(), 1);
    EXPECT_EQ(printingDuring, &results->PrintClient()) << "the list was to print through the view";
    EXPECT_EQ(view->ResultListPrinting(), nullptr) << "the next print is the map's";
}

} // namespace
