// The statistics around a point and the radius mailing dialogs as windows:
// the radius typed and stepped, the circle handed to the map, the value of
// the clients inside, and the fields the mailing callers read.
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "mapengine/stats/AreaStatistics.h"
#include "panels/ui/MailRadiusDialogs.h"
#include "panels/ui/StatsAroundPointDialog.h"
#include "shell/controls/ControlSupport.h"
#include "tests/shell/controls/GuiTestApp.h"

namespace {

// The map side: the circle asked for, and no clients (the sums are the
// core's, tested on a located folder).
struct Host : IStatsAroundPointHost {
    float x = -1, y = -1, radius = -1;
    int circles = 0;
    bool hidden = false;
    void SetRadiusCircle(float cx, float cy, float r) override { x = cx, y = cy, radius = r, ++circles, hidden = false; }
    void HideRadiusCircle() override { hidden = true; }
    const std::vector<SalesClientRecord*>* ClientSelection(const CSalesFolder*& folder) override
    {
        folder = nullptr;
        return nullptr;
    }
    int GetStatType() override { return 0; }
};

template <class T>
T* Control(wxWindow* w, int id)
{
    T* c = dynamic_cast<T*>(w->FindWindow(id));
    EXPECT_NE(c, nullptr) << id;
    return c;
}

TEST(StatsAroundPointWindow, TheRadiusIsFilteredSteppedAndDrawn)
{
    auto* dialog = new CStatsAroundPointDialog(nullptr);
    Host host;
    dialog->SetView(&host);
    auto* radius = Control<wxTextCtrl>(dialog, CStatsAroundPointDialog::kRadius);
    auto* label = Control<wxStaticText>(dialog, CStatsAroundPointDialog::kValueLabel);
    auto* value = Control<wxStaticText>(dialog, CStatsAroundPointDialog::kValue);
    ASSERT_TRUE(radius && label && value);
    EXPECT_EQ(label->GetLabel(), "Valeur");
    EXPECT_FALSE(radius->IsEnabled()) << "no statistic: controls disabled";

    CAreaStatistics stats;
    std::snprintf(stats.unit, sizeof stats.unit, "euros");
    dialog->SetStatistics(&stats);
    EXPECT_EQ(label->GetLabel(), "Valeur en euros");
    EXPECT_TRUE(radius->IsEnabled());
    dialog->SetCentre(5.04f, 47.32f);
    EXPECT_FLOAT_EQ(host.radius, 2500);
    EXPECT_EQ(value->GetLabel(), "0");

    // Typing: the French decimal comma is the decimal mark; a second mark is
    // dropped once, without the handler running on its own change.
    radius->SetValue("2,5");
    EXPECT_EQ(radius->GetValue(), "2,5");
    EXPECT_FLOAT_EQ(host.radius, 2500);
    const int before = host.circles;
    radius->SetValue("1.2.3");
    EXPECT_EQ(radius->GetValue(), "1,23");
    EXPECT_EQ(host.circles, before + 1) << "one change, one circle";

    // The up-down steps.
    radius->ChangeValue("100");
    dialog->StepRadius(-1);
    EXPECT_EQ(radius->GetValue(), "125,000");
    EXPECT_FLOAT_EQ(host.radius, 125000);
    radius->ChangeValue("100");
    dialog->StepRadius(1);
    EXPECT_EQ(radius->GetValue(), "97,500");
    radius->ChangeValue("");
    dialog->StepRadius(1);
    EXPECT_EQ(radius->GetValue(), "0,000") << "an empty radius reads 0 and beeps";
    EXPECT_FLOAT_EQ(host.radius, 0);

    dialog->Show();
    dialog->Hide();
    tvtest::Pump();
    EXPECT_TRUE(host.hidden) << "hiding removes the circle";
    dialog->Destroy();
    tvtest::Pump();
}

// Runs a modal dialog and presses one of its skinned buttons once it shows.
template <class Dialog>
int RunAndPress(Dialog& dialog, int id, const char* typed)
{
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (typed)
            Control<wxTextCtrl>(&dialog, CMailRadiusDialogBase::kRadius)->SetValue(typed);
        wxCommandEvent e(wxEVT_MENU, id);
        dialog.ProcessWindowEvent(e);
    });
    timer.StartOnce(200);
    return dialog.ShowModal();
}

TEST(MailRadiusDialogs, DefaultsEmptiedRadiusAndCancel)
{
    {
        CMailNeighboursDialog d(nullptr);
        EXPECT_EQ(d.GetTitle(), tvc::ToWx("Ecrire au client et \xE0 ses voisins"));
        EXPECT_EQ(RunAndPress(d, wxID_OK, nullptr), wxID_OK);
        EXPECT_EQ(d.RadiusText(), "50");
        EXPECT_FLOAT_EQ(d.RadiusMetres(), 50000);
    }
    {
        CMailNeighboursDialog d(nullptr);
        EXPECT_EQ(RunAndPress(d, wxID_OK, ""), wxID_OK);
        EXPECT_EQ(d.RadiusText(), "");
        EXPECT_FLOAT_EQ(d.RadiusMetres(), 0);
    }
    {
        CMailNearbyContactsDialog d(nullptr);
        EXPECT_EQ(RunAndPress(d, wxID_OK, nullptr), wxID_OK);
        EXPECT_EQ(d.RadiusText(), "30");
        EXPECT_EQ(d.AddressKind(), 2);
        EXPECT_EQ(d.ShownOnly(), 0);
    }
    {
        CMailNearbyContactsDialog d(nullptr);
        EXPECT_EQ(RunAndPress(d, wxID_CANCEL, "7"), wxID_CANCEL);
    }
}

} // namespace
