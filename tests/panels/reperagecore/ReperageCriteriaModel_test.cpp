// The criteria page's rules without its window: first start and stored
// values, a map point or a client as the centre, the name search, the
// sources replaced under a shown set, and "Calculer".
#include "panels/reperagecore/ReperageCriteriaModel.h"

#include <gtest/gtest.h>

#include "mapengine/foundation/RegistrySettings.h"
#include "panels/reperage/ReperageResultSet.h"
#include "platform/settings/SettingsStore.h"
#include "tests/panels/statistics/LocatedSalesFolder.h"

namespace {

// A fixed today keeps the default period end and every fallback period predictable.
const CalendarDate kToday{14, 12, 2026};

// Counts each callback the model fires and keeps the last set and zoom flag passed to showResults.
struct Recorder {
    int cleared = 0;
    int shown = 0;
    bool zoom = false;
    ReperageResultSet* set = nullptr;
    int nameMoves = 0;
    std::vector<int> locations;
    // The lambdas capture this, so the Recorder must outlive any model given these events and must
    // not be copied after the call.
    ReperageCriteriaEvents Events()
    {
        ReperageCriteriaEvents e;
        e.clearResults = [this] { ++cleared; };
        e.showResults = [this](ReperageResultSet* s, bool z) {
            ++shown;
            set = s;
            zoom = z;
        };
        e.nameCentreChanged = [this] { ++nameMoves; };
        e.showClientLocation = [this](int row) { locations.push_back(row); };
        return e;
    }
};

// Each call makes a new shared memory store, so cases cannot see each other's saved values.
CRegistrySettings MemorySettings()
{
    CRegistrySettings reg(std::make_shared<tvsettings::MemorySettingsStore>());
    reg.SetKey(HKEY_CURRENT_USER, "Software\\Test");
    return reg;
}

// With empty settings the model falls back to contacts, a radius written with a comma, zoom on, a
// prompt as centre label, and the period from 1/1/2000 to kToday. Calculate stays off because no
// centre is set.
TEST(ReperageCriteriaStart, FirstStartShowsTheAddressBookAndAPromptingCentre)
{
    Recorder r;
    CReperageCriteriaModel m(r.Events());
    CRegistrySettings reg = MemorySettings();
    m.Load(reg, kToday);
    m.Initialise();
    EXPECT_EQ(m.Source(), kReperageContacts);
    EXPECT_EQ(m.SourceEntry(0), "Carnet d'adresses");
    EXPECT_EQ(m.SourceEntry(1), "Base de contacts (non charg\xE9" "e)");
    ASSERT_EQ(m.TypeEntries().size(), 3u);
    EXPECT_EQ(m.TypeEntries()[static_cast<std::size_t>(m.TypeIndex())], "Adresses de bureau");
    EXPECT_EQ(m.RadiusText(), "1,500") << "a French reader reads 1.500 as one thousand five hundred";
    EXPECT_TRUE(m.ZoomAuto());
    EXPECT_TRUE(m.CentreLabelIsPrompt());
    EXPECT_EQ(m.CentreLabel(), "(clic droit sur la carte)");
    EXPECT_FALSE(m.Enables().calculate);
    EXPECT_EQ(m.Period().start, (CalendarDate{1, 1, 2000}));
    EXPECT_EQ(m.Period().end, kToday);
}

// Each case stores one value, loads, initialises, saves and reads it back. The "?" default would
// show if Save skipped the key. Examples: "2,25" is written "2.25", kind 5 becomes 0, 31/02 falls
// back to 01/01/2000 to kToday, and a repeated column id gives the identity order of eight.
TEST(ReperageCriteriaStart, StoredValuesAreReadCheckedAndWrittenBack)
{
    struct Case {
        const char* name;
        const char* value;
        const char* stored;
        const char* written;
    };
    const Case cases[] = {
        {"whole radius", "RapKM", "3", "3.0"},
        {"radius with a point", "RapKM", "1.500", "1.500"},
        {"radius typed with a comma", "RapKM", "2,25", "2.25"},
        {"radius not a number", "RapKM", "abc", "0.0"},
        {"address kind out of range", "OlType", "5", "0"},
        {"zoom off", "ZoomAuto", "0", "0"},
        {"period", "TachePeriode", "15/03/2009 31/12/2009", "15/03/2009 31/12/2009"},
        {"impossible period", "TachePeriode", "31/02/2009 01/01/2010", "01/01/2000 14/12/2026"},
        {"column order no permutation", "OrdreCli", "0;0;1;", "0;1;2;3;4;5;6;7"},
    };
    for (const Case& c : cases) {
        CRegistrySettings reg = MemorySettings();
        reg.SetString("Settings", c.value, c.stored);
        CReperageCriteriaModel m;
        m.Load(reg, kToday);
        m.Initialise();
        m.Save(reg);
        EXPECT_EQ(reg.GetString("Settings", c.value, "?"), c.written) << c.name;
    }
}

// SetCentre before Initialise has no effect. Afterwards a point becomes the centre and its label
// uses W for negative x, N for positive y, with five decimals: -1.5 gives "W 1.50000".
TEST(ReperageCriteriaCentre, AMapPointIsTheCentreWithItsLabel)
{
    Recorder r;
    CReperageCriteriaModel m(r.Events());
    m.SetCentre(nullptr, 2, 48);
    EXPECT_FALSE(m.CentreDefined()) << "nothing before the page is up";
    m.Initialise();
    const int clearedBefore = r.cleared;
    m.SetCentre(nullptr, -1.5f, 43.2f);
    EXPECT_TRUE(m.CentreDefined());
    EXPECT_TRUE(m.PointCentre());
    EXPECT_EQ(m.CentreLabel(), "W 1.50000 - N 43.20000");
    EXPECT_FALSE(m.CentreLabelIsPrompt());
    EXPECT_TRUE(m.Enables().calculate);
    EXPECT_GT(r.cleared, clearedBefore) << "a new centre empties the results page";
}

// A radius that reads as no distance would list nothing without a word:
// "Calculer" refuses it before any search, and the page says why.
TEST(ReperageCriteriaCentre, ARadiusThatReadsAsNoDistanceIsRefusedBeforeTheSearch)
{
    // "12km" is accepted, as the leading number is read. Zero, written either way, and empty,
    // negative or non-numeric text are refused.
    struct Case {
        const char* radius;
        CReperageSearch::Outcome outcome;
    };
    const Case cases[] = {
        {"-3", CReperageSearch::kBadRadius}, {"abc", CReperageSearch::kBadRadius},
        {"0", CReperageSearch::kBadRadius},  {"0,000", CReperageSearch::kBadRadius},
        {"", CReperageSearch::kBadRadius},   {"2,5", CReperageSearch::kDone},
        {"12km", CReperageSearch::kDone},
    };
    for (const Case& c : cases) {
        // Labels each failure with the radius under test.
        SCOPED_TRACE(c.radius);
        Recorder r;
        CReperageCriteriaModel m(r.Events());
        m.Initialise();
        m.SetCentre(nullptr, 5.04f, 47.32f);
        m.OnRadiusChange(c.radius);
        // Calculate runs twice per case, so a kDone radius shows the set twice. The cleared count
        // taken between the calls shows that even a refused Calculate empties the results page.
        EXPECT_EQ(m.Calculate(), c.outcome);
        const int clearedBefore = r.cleared;
        EXPECT_EQ(m.Calculate(), c.outcome);
        EXPECT_EQ(r.shown, c.outcome == CReperageSearch::kDone ? 2 : 0) << "the set shown after each search";
        EXPECT_GT(r.cleared, clearedBefore) << "the results page emptied first";
    }
}

TEST(ReperageCriteriaCentre, PeriodEndsCannotCross)
{
    CReperageCriteriaModel m;
    CRegistrySettings reg = MemorySettings();
    reg.SetString("Settings", "TachePeriode", "15/03/2009 31/12/2009");
    m.Load(reg, kToday);
    EXPECT_FALSE(m.OnPeriodEndChange({1, 1, 2009}));
    EXPECT_EQ(m.Period().end, (CalendarDate{15, 3, 2009}));
    EXPECT_FALSE(m.OnPeriodStartChange({1, 1, 2010}));
    EXPECT_EQ(m.Period().start, (CalendarDate{15, 3, 2009}));
    EXPECT_TRUE(m.OnPeriodEndChange({30, 6, 2009}));
    EXPECT_EQ(m.Period().end, (CalendarDate{30, 6, 2009}));
}

// Wires the geocoder and the folder into the model, then initialises it. This happens only when
// the base fixture did not skip or fail, so the model never sees a missing folder.
class ReperageCriteriaClients : public statstest::LocatedSalesFolder {
protected:
    void SetUp() override
    {
        LocatedSalesFolder::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        model.SetGeocoder(&geocoder.database.Geocoder());
        model.SetSalesFolder(&folder);
        model.Initialise();
    }
    // r is declared before model; members are built in declaration order, so r exists when model's
    // initialiser takes its Events().
    Recorder r;
    CReperageCriteriaModel model{r.Events()};
};

// Selecting a client as centre switches both selector and source to clients. It fills the label
// and the name field with the client's name and selects the client's row. It also swaps the type
// list for the four client types.
TEST_F(ReperageCriteriaClients, AClientCentreSwitchesToTheClientsAndCalculates)
{
    SalesClientRecord* carnot = Client("C002");
    model.SetCentre(carnot, 0, 0);
    model.SelectCentreClient(carnot);
    EXPECT_EQ(model.Selector(), kReperageClients);
    EXPECT_EQ(model.Source(), kReperageClients);
    EXPECT_EQ(model.CentreClient(), carnot);
    EXPECT_TRUE(model.CentreDefined());
    EXPECT_EQ(model.CentreLabel(), "Garage Carnot");
    EXPECT_EQ(model.NameText(), "Garage Carnot");
    EXPECT_EQ(model.LastCentreClient(), "Garage Carnot");
    ASSERT_GE(model.SelectedClientRow(), 0);
    EXPECT_EQ(folder.GetClient(model.SelectedClientRow()), carnot);
    EXPECT_EQ(model.TypeEntries(), (std::vector<std::string>{"Tous", "Commerce", "Industrie", "Services"}));
    EXPECT_TRUE(model.Enables().clientSearch);

    model.OnRadiusChange("30");
    EXPECT_EQ(model.Calculate(), CReperageSearch::kDone);
    ASSERT_EQ(r.shown, 1);
    EXPECT_TRUE(r.zoom);
    ASSERT_EQ(r.set, &model.Results());
    ASSERT_GE(r.set->GetCount(), 3);
    EXPECT_EQ(r.set->GetAt(0)->client, carnot);
    // The radius typed as "30" is stored on the set as 30000, so the set holds it ×1000.
    EXPECT_FLOAT_EQ(r.set->radius, 30000.f);
}

TEST_F(ReperageCriteriaClients, TheMapPointStaysTheCentreAfterAClient)
{
    // The page empties the name field itself: that must not run the name
    // search, whose empty key would make the folder's first client the centre.
    SalesClientRecord* carnot = Client("C002");
    model.SetCentre(carnot, 0, 0);
    model.SelectCentreClient(carnot);
    model.SetCentre(nullptr, 5.03f, 47.33f);
    model.SelectCentreClient(nullptr);
    EXPECT_EQ(model.CentreClient(), nullptr);
    EXPECT_TRUE(model.PointCentre());
    EXPECT_TRUE(model.CentreDefined());
    EXPECT_EQ(model.CentreX(), 5.03f);
    EXPECT_EQ(model.CentreY(), 47.33f);
    EXPECT_EQ(model.NameText(), "");
    // No client row is selected once the centre is a point again.
    EXPECT_EQ(model.SelectedClientRow(), -1);
    EXPECT_EQ(model.CentreLabel(), "E 5.03000 - N 47.33000");
    EXPECT_EQ(r.nameMoves, 0);
}

// "libr" matches "Librairie Libert\xE9" case-folded over the typed length, so C001 replaces C002
// as centre. The field keeps what was typed, and one nameCentreChanged fires.
TEST_F(ReperageCriteriaClients, TypingANameMakesTheClientFoundTheCentre)
{
    model.SetCentre(Client("C002"), 0, 0);
    model.OnNameChange("libr");
    EXPECT_EQ(model.CentreClient(), Client("C001")) << "folded over the typed length";
    EXPECT_EQ(model.NameText(), "libr");
    EXPECT_EQ(model.LastCentreClient(), "Librairie Libert\xE9");
    EXPECT_EQ(r.nameMoves, 1);
    const int row = model.SelectedClientRow();
    // Choosing a row other than the selected one fires showClientLocation once and puts that
    // client's full name in the field.
    model.OnClientRowSelected(row == 0 ? 1 : 0);
    EXPECT_EQ(r.locations.size(), 1u) << "a row chosen in the list shows where the client lies";
    EXPECT_EQ(model.NameText(), model.CentreClient()->name);
}

// Dropping the folder empties a client set, clears the results page, forgets the centre client,
// lists no rows and turns Calculate off.
TEST_F(ReperageCriteriaClients, ClosingTheFolderDropsAClientSetAndItsCentre)
{
    model.SetCentre(Client("C002"), 0, 0);
    model.OnRadiusChange("30");
    ASSERT_EQ(model.Calculate(), CReperageSearch::kDone);
    ASSERT_GT(model.Results().GetCount(), 0);
    const int cleared = r.cleared;
    model.SetSalesFolder(nullptr);
    EXPECT_EQ(model.Results().GetCount(), 0);
    EXPECT_GT(r.cleared, cleared);
    EXPECT_EQ(model.CentreClient(), nullptr);
    EXPECT_EQ(model.ClientRowCount(), 0);
    EXPECT_FALSE(model.Enables().calculate) << "clients without a folder";
}

// The client columns are the eight fixed ones plus the folder's extra columns. After a move,
// headings and cells are read in the new order, so column 0 gives the post code.
TEST_F(ReperageCriteriaClients, ClientColumnsFollowTheirOrderAndTheFolder)
{
    std::vector<ReperageColumnDef> columns = model.ClientColumns();
    ASSERT_EQ(columns.size(), 8u + static_cast<std::size_t>(folder.GetExtraColumnCount()));
    EXPECT_STREQ(columns[0].heading, "Nom");
    model.MoveClientColumn(0, +1);
    columns = model.ClientColumns();
    EXPECT_STREQ(columns[0].heading, "CP");
    EXPECT_STREQ(columns[1].heading, "Nom");
    model.SetCentre(Client("C002"), 0, 0); // as the map's command does, the name field empty
    const int row = model.SelectedClientRow();
    EXPECT_EQ(model.LastCentreClient(), "Garage Carnot") << "the row of the centre, not the first row";
    EXPECT_EQ(model.ClientCell(row, 0), "21000");
    EXPECT_EQ(model.ClientCell(row, 1), "Garage Carnot");
    // Only a lower bound is checked for the centre row's image.
    EXPECT_GE(model.ClientImage(row), 4);
}

} // namespace
