// The street search page of the running program on the demo map of France:
// an address found exactly centres the map on its number; another found only
// by the approximate search after the question; the main frame's address
// geocoding fills the page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>

#include <wx/glcanvas.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "panels/ui/addresssearch/AddressSearchPanel.h"
#include "shell/pages/StreetSearchPage.h"
#include "shell/controls/SkinStatic.h"
#include "app/ui/FrameGeocoding.h"
#include "app/ui/MainFrame.h"
#include "app/ui/SidePanel.h"
#include "app/ui/TibravelApp.h"
#include "shell/view/TibravelView.h"
#include "tests/panels/addresssearchui/DemoMapApp.h"

namespace {

// Answers the page's yes/no questions without a dialog: it records each question in order and
// returns yes unless a test sets yes to false.
struct ScriptedAnswers : IStreetSearchQuestions {
    bool AskYesNo(const std::string& question) override
    {
        asked.push_back(question);
        return yes;
    }
    bool yes = true;
    std::vector<std::string> asked;
};

class StreetSearchPageTest : public tvtest::AddressPanelTest {
protected:
    // A stored sub-page of 1 must open the addresses sub-page, as the first test checks.
    static void SetUpTestSuite() { s_run.Start("\"RecPage\"=\"1\"\n\"AppPage\"=\"0\"\n"); }
    void SetUp() override
    {
        tvtest::AddressPanelTest::SetUp();
        if (!Ready())
            return;
        page = panel->StreetPage();
        // The page's questions go to answers, so each test can read what was asked.
        page->SetQuestions(&answers);
    }

    // Whether the map's centre is the point (within 2 pixels).
    bool CentredOn(float x, float y)
    {
        float wx = 0, wy = 0;
        view->Engine().MapToScreen(x, y, wx, wy);
        const wxSize size = view->GLCanvas()->GetClientSize();
        // Both axes must be within 2 pixels; for a 800×600 canvas a point drawn at (401.5, 299)
        // passes and one at (403, 300) fails.
        return std::abs(wx - size.x / 2.0f) <= 2 && std::abs(wy - size.y / 2.0f) <= 2;
    }

    ScriptedAnswers answers;
    CStreetSearchPage* page = nullptr;
};

TEST_F(StreetSearchPageTest, StoredSubPageOpensTheAddresses)
{
    EXPECT_EQ(panel->CurrentPage(), CAddressSearchPanel::kAddressesPage);
    EXPECT_TRUE(page->IsShown());
}

TEST_F(StreetSearchPageTest, ExactAddressCentresOnItsNumber)
{
    struct Case {
        const char* code;
        int number;
        const char* street; // as typed
        const char* name;   // as the map writes it
    } cases[] = {
        {"75004", 10, "rue de Rivoli", "de Rivoli"},
        // The address base writes "Ier", the map "1er".
        {"75116", 12, "Avenue Pierre Ier de Serbie", "Pierre 1er de Serbie"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.street);
        // The list of questions is cleared for each case, so the empty check below covers only
        // this case's search.
        answers.asked.clear();
        page->SetAddress("France", "Paris", c.code, c.number, c.street);
        // The exact search button must be enabled once town, post code, number and street are set.
        ASSERT_TRUE(page->Button(CStreetSearchPage::kExactButtonId)->IsEnabled());
        const int count = page->RunSearch(kExactSearch);
        ASSERT_GE(count, 1);
        // An exact match must not lead to the approximate-search question.
        EXPECT_TRUE(answers.asked.empty());
        EXPECT_EQ(page->ResultList()->GetItemCount(), count);
        // Column 1 holds the street as the map writes it, for example "Pierre 1er de Serbie" where
        // the address base has "Ier".
        EXPECT_EQ(page->Search().CellText(0, 1), c.name);
        page->ShowResult(0);
        tvtest::Pump(100);
        float x = 0, y = 0;
        int marker = -1;
        ASSERT_TRUE(page->Search().ResultPoint(0, x, y, marker));
        // These exact addresses come back with marker kind 2.
        EXPECT_EQ(marker, 2);
        EXPECT_TRUE(CentredOn(x, y));
        EXPECT_TRUE(view->Engine().IsTargetAtCenter());
    }
}

TEST_F(StreetSearchPageTest, MisspeltStreetIsFoundOnlyByTheApproximateSearch)
{
    // A number of 0 means no house number; the geocoding test shows the same 0 leaves the number
    // field empty.
    page->SetAddress("France", "Paris", "75005", 0, "rue Mouffet");
    const int count = page->RunSearch(kExactSearch);
    // The exact search finds nothing, so the page asks kApproximateQuestion; the scripted yes then
    // runs the approximate search, which must find the street.
    ASSERT_FALSE(answers.asked.empty());
    EXPECT_EQ(answers.asked[0], CStreetSearch::kApproximateQuestion);
    ASSERT_GE(count, 1);
    // The question is asked only once, even though the approximate search follows.
    EXPECT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(page->Search().CellText(0, 1), "Mouffetard");
}

TEST_F(StreetSearchPageTest, AddressGeocodingFillsThePage)
{
    // The street is passed in single-byte form with its accented "é".
    frame->GeocodeUi().FillAddressPage("France", "Meudon", "92190", 0, "rue de la R\xE9publique");
    EXPECT_EQ(page->Edit(CStreetSearchPage::kTownEditId)->GetValue(), wxString("Meudon"));
    EXPECT_EQ(page->Edit(CStreetSearchPage::kNumberEditId)->GetValue(), wxString());
    // The street is checked through the search's fields rather than through an edit control.
    EXPECT_EQ(page->Search().Fields().street, "rue de la R\xE9publique");
}

} // namespace
