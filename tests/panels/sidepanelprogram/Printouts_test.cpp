// The side panel's printouts in the running program on the demo map, each
// printed by its own command through the toolkit's print dialog into a PDF,
// as a user printing to a file does, and read back with pdftotext: the
// statistics sheet after the map, the Repérage list and the road book hold
// their titles, their rows and their totals in the printer's fonts. The
// route page's tabs still switch on a real click once a route is computed.
#include <filesystem>
#include <sstream>

#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "panels/addresssearch/StreetSearch.h"
#include "shell/pages/StreetSearchPage.h"
#include "panels/ui/reperage/ReperageCriteriaPage.h"
#include "panels/ui/reperage/ReperagePanel.h"
#include "panels/ui/reperage/ReperageResultsPage.h"
#include "routing/panel/RoadBook.h"
#include "routing/ui/RoadBookPage.h"
#include "routing/ui/RoutePanel.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/SkinStatic.h"
#include "tests/panels/sidepanelprogram/SidePanelProgram.h"
#include "tests/support/PdfPrinting.h"

namespace {

using sidepanel::SidePanelProgram;
using tvtest::Pump;

// A Windows-1252 text as pdftotext writes it.
std::string Utf8(const std::string& cp1252)
{
    return std::string(tvc::ToWx(cp1252).utf8_str());
}

// The line of the text that holds `part`; empty when none does.
std::string LineWith(const std::string& text, const std::string& part)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.find(part) != std::string::npos)
            return line;
    return {};
}

struct YesAnswers : IStreetSearchQuestions {
    bool AskYesNo(const std::string&) override { return true; }
};

class PrintoutsTest : public SidePanelProgram {
protected:
    // Prints with `print` (the page's own command) into a PDF and gives its text.
    std::string PrintToPdf(const std::string& name, const std::function<void()>& print)
    {
        const std::string pdf = s_dir->file(name);
        EXPECT_TRUE(tvtest::ChoosePdfFile(view->PrintChoices(), pdf));
        tvtest::PrintDialogAccepter accepter;
        print();
        EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(pdf) && std::filesystem::file_size(pdf) > 0; },
                            10000))
            << "no PDF written";
        EXPECT_EQ(accepter.Accepted(), 1) << "the print dialog";
        return tvtest::PdfText(pdf);
    }
};

TEST_F(PrintoutsTest, TheStatisticsSheetFollowsTheMapWithItsTextsAndTotals)
{
    frame->ShowPage(kStatisticsPage);
    stats->SelectPage(0);
    view->SetFormat(sidepanel::kDepartementsFormat);
    Pump(300);
    const std::string text = PrintToPdf("feuille-stats.pdf", [&] { Command(cmd::kPrint); });
    // Page 2, the sheet: its title, its unit, a département and the country's total.
    EXPECT_NE(text.find(Utf8("R\xE9partition des 4 clients (Page 1)")), std::string::npos) << text;
    EXPECT_NE(text.find(Utf8("(unit\xE9 : ")), std::string::npos) << text;
    const std::string coteDor = LineWith(text, Utf8("C\xF4te-d'Or"));
    EXPECT_NE(coteDor.find(" 3 "), std::string::npos) << coteDor;
    EXPECT_NE(coteDor.find("75.00%"), std::string::npos) << coteDor;
    const std::string total = LineWith(text, "France");
    EXPECT_NE(total.find(" 4 "), std::string::npos) << total;
    EXPECT_NE(total.find("100.00%"), std::string::npos) << total;
}

TEST_F(PrintoutsTest, TheReperageListPrintsItsTitleCriteriaAndRows)
{
    frame->ShowPage(kReperagePanelPage);
    CReperagePanel* reperage = side->Reperage();
    CReperageCriteriaPage* criteria = reperage->Criteria();
    SalesClientRecord* darcy = const_cast<SalesClientRecord*>(Client("D001"));
    int status = 0;
    float x = 0, y = 0;
    folder->GetClientLocationOf(darcy, status, x, y);
    criteria->SetCentre(darcy, x, y);
    criteria->RadiusField()->SetValue("60");
    criteria->OnCalculate();
    Pump(300);
    ReperageResultSet* set = reperage->Results()->Shown();
    ASSERT_NE(set, nullptr);
    ASSERT_GE(set->GetCount(), 3) << "the three clients of the C\xF4te-d'Or";
    ASSERT_EQ(reperage->CurrentPage(), 1);
    // The print button, clicked.
    const std::string text =
        PrintToPdf("liste.pdf", [&] { RealClick(reperage->Results()->FindWindow(1233)); });
    EXPECT_NE(text.find(Utf8("Liste des clients rep\xE9r\xE9s (centre : Boulangerie Darcy)")), std::string::npos)
        << text;
    EXPECT_NE(text.find("Mode de rapprochement : Rayon < 60.00 km"), std::string::npos) << text;
    EXPECT_NE(LineWith(text, "Adresse").find(Utf8("T\xE9l.Portable")), std::string::npos) << "the headings";
    const std::string carnot = LineWith(text, "Garage Carnot");
    EXPECT_NE(carnot.find("Dijon"), std::string::npos) << carnot;
    EXPECT_NE(carnot.find("21000"), std::string::npos) << carnot;
    EXPECT_NE(LineWith(text, "Cave de Beaune").find("Beaune"), std::string::npos) << text;
    EXPECT_EQ(text.find("Soierie"), std::string::npos) << "Lyon lies beyond 60 km";
}

TEST_F(PrintoutsTest, TheRoadBookPrintsItsEndsRowsAndTotalsAndTheTabsStillSwitch)
{
    frame->ShowPage(kRoutePage);
    CRoutePanel* route = side->Route();
    ASSERT_NE(route, nullptr);
    YesAnswers yes;
    route->StreetPage()->SetQuestions(&yes);
    route->OnClearRoutes();
    auto addStep = [&](const char* postCode, int number, const char* street) {
        route->StreetPage()->SetAddress("France", "Paris", postCode, number, street);
        ASSERT_GT(route->StreetPage()->RunSearch(kExactSearch), 0) << street;
        route->StreetPage()->ResultList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        route->UpdateButtons();
        route->OnAdd();
    };
    addStep("75004", 10, "rue de Rivoli");
    addStep("75005", 0, "rue Mouffetard");
    ASSERT_EQ(route->Model().PointCount(), 2) << ::testing::PrintToString(s_sink.messages);
    route->OnCompute();
    ASSERT_TRUE(route->Model().RouteComputed()) << ::testing::PrintToString(s_sink.messages);

    // With the route shown, each tab still switches on a real click, twice.
    for (int round = 0; round < 2; ++round)
        for (const auto& [id, page] : {std::pair{CRoutePanel::kStepsTabId, 0}, std::pair{CRoutePanel::kOptionsTabId, 2},
                                       std::pair{CRoutePanel::kRoadBookTabId, 1}}) {
            RealClick(route->FindWindow(id));
            EXPECT_TRUE(WaitFor([&, page = page] { return route->CurrentSubPage() == page; }))
                << "tab " << id << ", round " << round;
        }
    ASSERT_EQ(route->CurrentSubPage(), 1);

    const CRouteResult& leg = route->Model().Result();
    const RouteInstruction& arrival = *leg.GetInstruction(leg.GetInstructionCount() - 1);
    const std::string text = PrintToPdf("feuille-de-route.pdf", [&] { RealClick(route->RoadBook()->PrintButton()); });
    EXPECT_NE(text.find("Feuille de route"), std::string::npos) << text;
    EXPECT_NE(text.find(Utf8("D\xE9part : ")), std::string::npos) << text;
    EXPECT_NE(text.find(Utf8("Arriv\xE9" "e : ")), std::string::npos) << text;
    EXPECT_NE(text.find("Options : "), std::string::npos) << text;
    EXPECT_NE(LineWith(text, "Chrono").find("Compteur Km"), std::string::npos) << "the headings";
    EXPECT_NE(text.find("Mouffetard"), std::string::npos) << "a row";
    // The arrival's row holds the totals: the time and the distance.
    const std::string totals = LineWith(text, RoadBookDistanceText(arrival.totalDistance));
    EXPECT_NE(totals.find(RoadBookTimeText(arrival.totalTime)), std::string::npos) << text;
}

} // namespace
