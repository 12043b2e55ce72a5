// Result and client-list columns, column moves, list images and the enable
// state of the two pages.
#include "panels/reperagecore/ReperageColumns.h"

#include <gtest/gtest.h>

#include "panels/reperagecore/ReperageDetails.h"
#include "panels/reperagecore/ReperagePageSettings.h"
#include "tests/panels/reperagecore/ReperageSetFixture.h"

namespace {

// Each source has a fixed number of result columns: nine for clients, ten for contacts, fourteen
// for companies and none for kReperageNone. The client list on the criteria page has its own eight
// columns. The headings checked are the first clients column and the last companies column, at
// index 13 of 14.
TEST(ReperageColumns, EachSourceHasItsFixedColumns)
{
    EXPECT_EQ(FixedResultColumnCount(kReperageClients), 9);
    EXPECT_EQ(FixedResultColumnCount(kReperageContacts), 10);
    EXPECT_EQ(FixedResultColumnCount(kReperageCompanies), 14);
    EXPECT_EQ(FixedResultColumnCount(kReperageNone), 0);
    EXPECT_STREQ(ResultColumns(kReperageClients)[0].heading, "Rayon (Km)");
    EXPECT_STREQ(ResultColumns(kReperageCompanies)[13].heading, "Ville");
    EXPECT_EQ(ClientListColumns().size(), 8u);
}

TEST(ReperageColumns, CellTextsFollowTheIdNotThePosition)
{
    ReperageSetFixture f;
    f.Companies({{"Boulangerie", "b@example.fr"}});
    f.set.GetAt(0)->distance = 1234.5f;
    SetContactField(*f.set.GetAt(0)->company, kFieldTradeName, "Au bon pain", 11);
    const ReperageResult& e = *f.set.GetAt(0);
    // The entry's distance of 1234.5 is shown in kilometres with one decimal: 1234.5 / 1000 =
    // 1.2345, giving "1.2 Km".
    EXPECT_EQ(ResultColumnText(e, kReperageCompanies, 0), "1.2 Km");
    // Column 1 joins the entry's name and the trade name set just above, separated by " - ".
    EXPECT_EQ(ResultColumnText(e, kReperageCompanies, 1), "Boulangerie - Au bon pain");
    EXPECT_EQ(ResultColumnText(e, kReperageCompanies, 13), "Dijon");
    // Id 14 lies past the companies columns 0..13, so its text is empty rather than an error.
    EXPECT_EQ(ResultColumnText(e, kReperageCompanies, 14), "");
    // Asking for a contacts column of an entry built as a company reads no contact, so the text is
    // empty.
    EXPECT_EQ(ResultColumnText(e, kReperageContacts, 1), "") << "the entry carries no contact";

    // After moving the town column one place left, position 12 shows the town.
    std::vector<int> order = ParsePermutationOrder("", 14);
    // MoveColumn swaps neighbours, so id 13 moves to position 12 and id 12 to position 13.
    ASSERT_TRUE(MoveColumn(order, 13, -1));
    // Cell text is looked up by the id held at a position, so order[12] (now 13) still yields the
    // town.
    EXPECT_EQ(ResultColumnText(e, kReperageCompanies, order[12]), "Dijon");
    // Formatting the moved order and parsing it back with the same column count gives the same
    // vector.
    EXPECT_EQ(ParsePermutationOrder(FormatColumnOrder(order), 14), order) << "the next start shows the same order";
}

// A move that would leave the order, or that starts from a position outside it, returns false and
// leaves the vector untouched. Moving position 0 right in {0,1,2} gives {1,0,2}.
TEST(ReperageColumns, MovesStayInsideTheOrder)
{
    std::vector<int> order = {0, 1, 2};
    EXPECT_FALSE(MoveColumn(order, 0, -1));
    EXPECT_FALSE(MoveColumn(order, 2, 1));
    EXPECT_FALSE(MoveColumn(order, 5, -1));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(MoveColumn(order, 0, 1));
    EXPECT_EQ(order, (std::vector<int>{1, 0, 2}));
}

// Each source maps to its own icon range: 2, 4 or 7 for clients, 14 for contacts, 16 or 21 for
// companies. The last case shows that an out-of-range level of 99 still gives an index.
TEST(ReperageColumns, ImagesByPrecisionAndKind)
{
    EXPECT_EQ(ResultImageIndex(kReperageClients, 2, 0, false), 4) << "departement level, status 0: town icon";
    EXPECT_EQ(ResultImageIndex(kReperageClients, 2, 3, false), 2);
    EXPECT_EQ(ResultImageIndex(kReperageClients, 6, 0, true), 7);
    EXPECT_EQ(ResultImageIndex(kReperageContacts, 6, 0, true), 14);
    EXPECT_EQ(ResultImageIndex(kReperageCompanies, 5, 0, false), 21);
    EXPECT_EQ(ResultImageIndex(kReperageCompanies, 99, 1, false), 16) << "a stored level out of range";
}

// Calculate needs a centre for source 0, a loaded base for source 1, and a folder plus a centre
// client for source 2. The period is enabled only while taskTypeIndex is non-zero.
TEST(ReperageEnables, CriteriaPage)
{
    CriteriaState s;
    s.source = 0;
    EXPECT_FALSE(ComputeCriteriaEnables(s).calculate) << "first start: no centre";
    s.centreDefined = true;
    CriteriaEnables e = ComputeCriteriaEnables(s);
    EXPECT_TRUE(e.calculate);
    EXPECT_TRUE(e.type && e.typeList);
    EXPECT_FALSE(e.clientSearch || e.period || e.subType);

    // The chained assignment sets selector and source together, so the pair stays consistent in
    // every case.
    s.selector = s.source = 1;
    EXPECT_FALSE(ComputeCriteriaEnables(s).calculate) << "no contact base loaded";
    EXPECT_FALSE(ComputeCriteriaEnables(s).type);
    s.hasBase = true;
    EXPECT_TRUE(ComputeCriteriaEnables(s).calculate);

    s.selector = s.source = 2;
    EXPECT_FALSE(ComputeCriteriaEnables(s).calculate) << "no sales folder";
    s.hasFolder = s.hasCentreClient = true;
    s.taskTypeIndex = 1;
    e = ComputeCriteriaEnables(s);
    EXPECT_TRUE(e.calculate && e.clientSearch && e.period && e.typeList);
    s.taskTypeIndex = 0;
    EXPECT_FALSE(ComputeCriteriaEnables(s).period);
}

// A default ResultsState enables no button. A set with no entries enables only list and
// clear-and-new. Entries and a selection add export, print and circle. A companies set also needs
// its base, and busy turns print off.
TEST(ReperageEnables, ResultsPage)
{
    ResultsState s;
    ResultButtons b = ComputeResultButtons(s);
    EXPECT_FALSE(b.list || b.exportAndSend || b.clearAndNew || b.print || b.circle);

    s.hasSet = true;
    s.source = kReperageContacts;
    b = ComputeResultButtons(s);
    EXPECT_TRUE(b.clearAndNew && b.list);
    EXPECT_FALSE(b.exportAndSend) << "a set without entries";

    s.count = 3;
    s.selectedIndex = 1;
    b = ComputeResultButtons(s);
    EXPECT_TRUE(b.exportAndSend && b.print && b.circle);
    EXPECT_FALSE(b.saveContact);
    // saveContactShown is an int, not a bool: 0 here for contacts, 1 below for companies with
    // their base.
    EXPECT_EQ(b.saveContactShown, 0);

    s.source = kReperageCompanies;
    EXPECT_FALSE(ComputeResultButtons(s).list) << "companies without their base";
    s.hasBase = true;
    b = ComputeResultButtons(s);
    EXPECT_TRUE(b.saveContact && b.companyLabels);
    EXPECT_EQ(b.saveContactShown, 1);
    s.busy = true;
    EXPECT_FALSE(ComputeResultButtons(s).print);
}

} // namespace

#include "panels/reperagecore/ReperageColumnMenu.h"

namespace {

// ColumnMenuFor(column, lastFixed, checks): column 0 greys move-left, and column == lastFixed
// greys move-right. A column past lastFixed (9 > 8) or -1 hides the menu. Checks false also greys
// the three check commands and uncheck-all.
TEST(ReperageColumnMenu, GreyedCommandsByColumn)
{
    using namespace reperagemenu;
    struct Case {
        const char* name;
        int column, lastFixed;
        bool checks;
        bool shown;
        std::vector<unsigned> grayed;
    };
    const Case cases[] = {
        {"first column", 0, 8, true, true, {kMoveLeft}},
        {"last fixed column", 13, 13, true, true, {kMoveRight}},
        {"middle", 4, 9, true, true, {}},
        {"statistic column of a client list", 9, 8, true, false, {}},
        {"no column", -1, 8, true, false, {}},
        {"criteria page's list", 7, 7, false, true, {kMoveRight, kCheckNumber, kCheckStreet, kCheckTown, kUncheckAll}},
    };
    for (const Case& c : cases) {
        const ColumnMenuState s = ColumnMenuFor(c.column, c.lastFixed, c.checks);
        EXPECT_EQ(s.shown, c.shown) << c.name;
        EXPECT_EQ(s.grayed, c.grayed) << c.name;
    }
    // Check commands map to levels, 6 for number and 4 for town, and uncheck-all maps to 0. A
    // command that is not a check command gives -1.
    EXPECT_EQ(CheckCommandLevel(kCheckNumber), 6);
    EXPECT_EQ(CheckCommandLevel(kCheckTown), 4);
    EXPECT_EQ(CheckCommandLevel(kUncheckAll), 0);
    EXPECT_EQ(CheckCommandLevel(kMoveLeft), -1);
    // The template holds eight items, and the last one carries MF_END to close the menu resource.
    const std::vector<MenuTemplateItem> menu = ReperageColumnMenuTemplate();
    ASSERT_EQ(menu.size(), 8u);
    EXPECT_EQ(menu[2].text, "D\xE9placer la colonne vers la &gauche");
    EXPECT_TRUE(menu.back().flags & MF_END);
}

} // namespace
