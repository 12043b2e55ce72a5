// The street address search over the geocoder's small map, its questions
// answered by a script: found at once, found only without its number, not
// found then approximate, then the town's whole street list.
#include "panels/addresssearch/StreetSearch.h"

#include <gtest/gtest.h>

#include <deque>

#include "sources/geocoder/AddressDatabase.h"
#include "tests/support/GeoTestMapFolder.h"

namespace {

// Answers the questions in script order and records each one asked; once the script runs out,
// every further answer is no.
struct ScriptedAnswers : IStreetSearchQuestions {
    explicit ScriptedAnswers(std::deque<bool> a) : answers(std::move(a)) {}
    bool AskYesNo(const std::string& question) override
    {
        asked.push_back(question);
        if (answers.empty())
            return false;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    std::deque<bool> answers;
    std::vector<std::string> asked;
};

class StreetSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string& folder = tvtest::GeoTestMapFolder();
        ASSERT_FALSE(folder.empty());
        ASSERT_TRUE(db.Open(folder));
    }
    // Every test address here is in Dijon, France, with post code 21000.
    void Dijon(int number, const char* street)
    {
        search.SetAddress("France", "Dijon", "21000", number, street);
    }

    CAddressDatabase db;
    CStreetSearch search{db.Geocoder(), nullptr};
};

TEST_F(StreetSearchTest, ExactAddressIsFoundWithoutQuestionAndShownAtItsNumber)
{
    Dijon(15, "rue de la Libert\xE9");
    ScriptedAnswers answers({});
    // The script is empty, so any question would have been answered no; asked must stay empty.
    ASSERT_GE(search.RunClick(kExactSearch, answers), 1);
    EXPECT_TRUE(answers.asked.empty());
    // Column 1 holds the street name without its leading type word, while FullStreetName puts the
    // "Rue" back.
    EXPECT_EQ(search.CellText(0, 1), "de la Libert\xE9");
    EXPECT_EQ(search.FullStreetName(0), "Rue de la Libert\xE9");
    float x = 0, y = 0;
    int marker = -1;
    ASSERT_TRUE(search.ResultPoint(0, x, y, marker));
    // Marker 2 when the number itself is found, against marker 1 in the next test, where the
    // number is dropped.
    EXPECT_EQ(marker, 2);
    EXPECT_GT(x, 5.005f);
    EXPECT_LT(x, 5.025f);
}

TEST_F(StreetSearchTest, NumberTheStreetLacksAsksToSearchWithoutIt)
{
    Dijon(999, "rue de la Libert\xE9");
    // A yes runs the search again without the number and clears the number field.
    ScriptedAnswers yes({true});
    ASSERT_GE(search.RunClick(kExactSearch, yes), 1);
    ASSERT_EQ(yes.asked.size(), 1u);
    EXPECT_EQ(yes.asked[0], CStreetSearch::kNumberQuestion);
    EXPECT_EQ(search.Fields().number, "");
    float x = 0, y = 0;
    int marker = -1;
    ASSERT_TRUE(search.ResultPoint(0, x, y, marker));
    EXPECT_EQ(marker, 1);

    // SetAddress writes the fields afresh, so the second run starts from 999 again.
    Dijon(999, "rue de la Libert\xE9");
    ScriptedAnswers no({false});
    // A no ends with no rows and keeps the typed number, written as text "999".
    EXPECT_EQ(search.RunClick(kExactSearch, no), 0);
    EXPECT_EQ(no.asked.size(), 1u);
    EXPECT_EQ(search.Fields().number, "999");
}

TEST_F(StreetSearchTest, UnknownStreetOffersTheApproximateSearchThenTheTownsStreets)
{
    Dijon(3, "rue Introuvable");
    // The first yes accepts the approximate search, the second accepts the town's street list;
    // both the street and number fields end up empty.
    ScriptedAnswers answers({true, true});
    const int count = search.RunClick(kExactSearch, answers);
    ASSERT_EQ(answers.asked.size(), 2u);
    EXPECT_EQ(answers.asked[0], CStreetSearch::kApproximateQuestion);
    EXPECT_EQ(answers.asked[1], CStreetSearch::kStreetListQuestion);
    EXPECT_EQ(search.Fields().street, "");
    EXPECT_EQ(search.Fields().number, "");
    // Dijon's streets: Liberté, Carnot, Rameau, Darcy and more.
    EXPECT_GE(count, 4);
    std::vector<std::string> names;
    for (int row = 0; row < count; ++row)
        names.push_back(search.CellText(row, 1));
    EXPECT_NE(std::find(names.begin(), names.end(), "Carnot"), names.end());
}

TEST_F(StreetSearchTest, ApproximateSearchFindsAStreetTheExactOneMisses)
{
    // A number of 0 leaves the number field empty; the exact run may find the street or ask once,
    // and the yes then lets the approximate run find it.
    Dijon(0, "rue de la Liberte");
    ScriptedAnswers answers({true});
    EXPECT_GE(search.RunClick(kExactSearch, answers), 1);
    EXPECT_LE(answers.asked.size(), 1u);
    EXPECT_EQ(search.CellText(0, 1), "de la Libert\xE9");
}

TEST_F(StreetSearchTest, UnitColumnsWalkUpFromTheSegmentsUnits)
{
    search.SetAddress("France", "Dijon", "21000", 0, "avenue Foch");
    ScriptedAnswers answers({});
    ASSERT_GE(search.RunClick(kExactSearch, answers), 1);
    // Columns 3 to 7 climb from the segment's agglomeration to the country, and column 8, past the
    // top, is empty.
    EXPECT_EQ(search.CellText(0, 3), "Fontaine");      // agglomération
    EXPECT_EQ(search.CellText(0, 4), "Dijon");         // commune above it
    EXPECT_EQ(search.CellText(0, 5), "C\xF4te-d'Or");
    EXPECT_EQ(search.CellText(0, 6), "Bourgogne");
    EXPECT_EQ(search.CellText(0, 7), "France");
    EXPECT_EQ(search.CellText(0, 8), "");
    // The test expects fewer than six rows for this street, so row 5 lies outside the results and
    // gives an empty cell.
    EXPECT_EQ(search.CellText(5, 1), "");
}

TEST_F(StreetSearchTest, SetAddressLeavesANumberOfZeroOrLessEmpty)
{
    // A number of zero or less leaves the field empty; 12 becomes the text "12".
    for (int number : {0, -4}) {
        search.SetAddress("France", "Dijon", "21000", number, "rue Rameau");
        EXPECT_EQ(search.Fields().number, "") << number;
    }
    search.SetAddress("France", "Dijon", "21000", 12, "rue Rameau");
    EXPECT_EQ(search.Fields().number, "12");
}

// 21300 is shared by three communes: the look-up narrows by the name to the
// département, which must not replace the code the user typed.
TEST_F(StreetSearchTest, ATypedPostCodeIsNeverCut)
{
    const struct {
        const char* postCode;
        const char* town;
        const char* street;
    } cases[] = {{"21300", "Chenove", "rue de la Gare"}, {"21300", "Chenove", ""}, {"21000", "Dijon", ""}};
    for (const auto& c : cases) {
        search.SetAddress("France", c.town, c.postCode, 0, c.street);
        ScriptedAnswers answers({});
        EXPECT_GE(search.RunClick(kExactSearch, answers), 1) << c.postCode << " " << c.town;
        EXPECT_EQ(search.Fields().postCode, c.postCode) << c.town << " " << c.street;
    }
}

struct EnabledCase {
    const char* name;
    // The fields come in the order the cases write them: the first one empty, then street, post
    // code, town and country.
    StreetAddressFields fields;
    bool busy, exact, approximate;
};

class StreetSearchEnabled : public StreetSearchTest, public ::testing::WithParamInterface<EnabledCase> {};

TEST_P(StreetSearchEnabled, ButtonsFollowTheFields)
{
    const EnabledCase& c = GetParam();
    // Fields() returns the fields for writing, so a case sets them all without SetAddress.
    search.Fields() = c.fields;
    EXPECT_EQ(search.ExactEnabled(), c.exact);
    EXPECT_EQ(search.ApproximateEnabled(c.busy), c.approximate);
}

// Per the cases, the exact search needs a country and either a town or a post code. The
// approximate search needs the same, plus at least four non-blank characters in the street ("rue
// " fails, "rue H" passes), and it is off while a search is busy.
INSTANTIATE_TEST_SUITE_P(
    Fields, StreetSearchEnabled,
    ::testing::Values(EnabledCase{"TownAndStreet", {"", "rue Haute", "", "Dijon", "France"}, false, true, true},
                      EnabledCase{"PostCodeOnly", {"", "rue Haute", "21000", "", "France"}, false, true, true},
                      EnabledCase{"NoCountry", {"", "rue Haute", "21000", "Dijon", ""}, false, false, false},
                      EnabledCase{"NoTownNorCode", {"", "rue Haute", "", "", "France"}, false, false, false},
                      EnabledCase{"ThreeLettersAndBlanks", {"", "rue   ", "", "Dijon", "France"}, false, true,
                                  false},
                      EnabledCase{"FourLetters", {"", "rue H", "", "Dijon", "France"}, false, true, true},
                      EnabledCase{"WhileSearching", {"", "rue Haute", "", "Dijon", "France"}, true, true, false}),
    [](const ::testing::TestParamInfo<EnabledCase>& info) { return info.param.name; });

} // namespace
