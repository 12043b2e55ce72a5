// The statistics panel as a window over a sales folder located on the
// geocoder's small map: the folder handed through SetSalesFolder fills the
// pages, the choices rebuild the lists, the settings come back, and the
// options page's fields keep only numbers.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "panels/ui/StatListCtrl.h"
#include "panels/ui/StatPages.h"
#include "panels/ui/StatisticsPanel.h"
#include "shell/controls/ControlSupport.h"
#include "sources/geocache/ClientGeocodeCache.h"
#include "sources/salesfolder/SalesFolder.h"
#include "tests/panels/statistics/LocatedSalesFolder.h"
#include "tests/shell/controls/GuiTestApp.h"
#include "tests/sources/salesfolder/SalesFixtures.h"
#include "tests/support/GeoTestMapFolder.h"
#include "tests/support/LocatingFixtures.h"
#include "tests/support/TestSupport.h"

namespace {

class StatisticsPanelWindow : public statstest::LocatedSalesFolder {
protected:
    void SetUp() override
    {
        LocatedSalesFolder::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        frame = new wxFrame(nullptr, wxID_ANY, "stats", wxDefaultPosition, wxSize(420, 600));
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        tvtest::Pump();
    }
    CStatisticsPanel* NewPanel()
    {
        auto* panel = new CStatisticsPanel(frame, "Trevolunde");
        panel->SetSize(frame->GetClientSize());
        return panel;
    }
    template <class T>
    static T* Control(wxWindow* w, int id)
    {
        T* c = dynamic_cast<T*>(w->FindWindow(id));
        EXPECT_NE(c, nullptr) << id;
        return c;
    }
    static void Choose(wxChoice* choice, const char* label)
    {
        choice->SetSelection(choice->FindString(tvc::ToWx(label)));
        wxCommandEvent e(wxEVT_CHOICE, choice->GetId());
        e.SetEventObject(choice);
        choice->ProcessWindowEvent(e);
    }

    wxFrame* frame = nullptr;
};

TEST_F(StatisticsPanelWindow, TheFolderFillsThePagesAndTheCategoryComesBack)
{
    CStatisticsPanel* panel = NewPanel();
    auto* category = Control<wxChoice>(panel->ClientsPage(), CClientStatsPage::kCategory);
    ASSERT_TRUE(category);
    EXPECT_FALSE(category->IsEnabled()) << "no folder: disabled";
    EXPECT_EQ(panel->ClientsPage()->List()->GetItemCount(), 0);

    panel->SetSalesFolder(&folder);
    EXPECT_TRUE(category->IsEnabled());
    ASSERT_EQ(category->GetCount(), 4u);
    EXPECT_EQ(category->GetString(0), "Tous");
    EXPECT_EQ(panel->ClientsPage()->List()->GetItemCount(), 7);
    EXPECT_EQ(panel->ClientsPage()->List()->GetItemText(0, 0), tvc::ToWx(folder.GetClient(0)->name));
    EXPECT_EQ(panel->SalesPage()->List()->GetItemCount(), 3) << "1 January 2000 to today";
    EXPECT_STREQ(panel->Model().ClientStatistics().title, "R\xE9partition des 7 clients");

    Choose(category, "Commerce");
    EXPECT_EQ(panel->ClientsPage()->List()->GetItemCount(), 4);
    EXPECT_STREQ(panel->Model().ClientStatistics().subtitle, "Cat\xE9gorie : Commerce");

    // Typing a name selects the nearest row without showing it.
    auto* name = Control<wxTextCtrl>(panel->ClientsPage(), CClientStatsPage::kName);
    name->SetValue("zzz");
    EXPECT_EQ(panel->ClientsPage()->SelectedRow(), 3) << "after every name: the last row";
    name->SetValue("a");
    EXPECT_EQ(panel->ClientsPage()->SelectedRow(), 0);

    // The salesman's sales only.
    auto* object = Control<wxChoice>(panel->SalesPage(), CSalesStatsPage::kObject);
    auto* salesman = Control<wxChoice>(panel->SalesPage(), CSalesStatsPage::kSalesman);
    EXPECT_FALSE(salesman->IsEnabled());
    Choose(object, "Ventes par commercial");
    EXPECT_TRUE(salesman->IsEnabled());
    Choose(salesman, "Alain Petit");
    EXPECT_EQ(panel->SalesPage()->List()->GetItemCount(), 1);
    EXPECT_EQ(panel->SalesPage()->List()->GetItemText(0, 2), "1234.50");
    EXPECT_STREQ(panel->Model().SalesStatistics().title, "R\xE9partition du Chiffre d'Affaires (Alain Petit)");

    panel->Destroy();
    panel = NewPanel();
    panel->SetSalesFolder(&folder);
    category = Control<wxChoice>(panel->ClientsPage(), CClientStatsPage::kCategory);
    EXPECT_EQ(category->GetStringSelection(), "Commerce") << "StatClass kept";
    EXPECT_EQ(Control<wxChoice>(panel->SalesPage(), CSalesStatsPage::kSalesman)->GetStringSelection(),
              "Alain Petit");
    EXPECT_EQ(panel->SalesPage()->List()->GetItemCount(), 1) << "StatObjet and StatCom kept";
    panel->SetSalesFolder(nullptr);
    EXPECT_EQ(panel->ClientsPage()->List()->GetItemCount(), 0);
    EXPECT_EQ(panel->Model().ClientStatistics().grandTotal, 0);
}

TEST_F(StatisticsPanelWindow, TheOptionsKeepNumbersAndTheTabsChooseTheType)
{
    CStatisticsPanel* panel = NewPanel();
    panel->SetSalesFolder(&folder);
    panel->SelectPage(1);
    EXPECT_EQ(panel->GetStatType(), 1);
    panel->SelectPage(2);
    EXPECT_EQ(panel->GetStatType(), 1) << "Options keeps the type";
    EXPECT_EQ(panel->OptionsPage()->Profile(), 1);
    auto* maximum = Control<wxTextCtrl>(panel->OptionsPage(), CStatOptionsPage::kMaximum);
    auto* autoMax = Control<wxCheckBox>(panel->OptionsPage(), CStatOptionsPage::kAutoMaximum);
    ASSERT_TRUE(maximum && autoMax);
    maximum->SetValue("12,5");
    EXPECT_EQ(maximum->GetValue(), "12.5");
    EXPECT_FLOAT_EQ(panel->Model().Appearance(1).maximum, 12.5f);
    panel->OptionsPage()->SelectProfile(0);
    maximum->SetValue("12,5");
    EXPECT_EQ(maximum->GetValue(), "12");
    EXPECT_FLOAT_EQ(panel->Model().Appearance(0).maximum, 12.f);
    panel->SelectPage(0);
    EXPECT_EQ(panel->GetStatType(), 0);
}

} // namespace
