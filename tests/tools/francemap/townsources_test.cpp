/*
 * Tests the steps that build the town units: AddInnerUnitsAndPostCodes puts inner units under
 * their communes and sets post codes from the rows, then AddPostOfficeNames, run on the same
 * vector, appends units for post-office spellings. Every test starts from fresh copies of the same
 * communes, rows and inner units. LooseNameKey and MonacoTownUnits are checked apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/francemap/TownSources.h"

using namespace francemap;

namespace {

// emplace keeps the first unit of an id, so a repeated id fails the test and the later unit is
// left out of the map.
std::map<int32_t, TownUnit> ById(const std::vector<TownUnit>& units)
{
    std::map<int32_t, TownUnit> out;
    for (const TownUnit& u : units)
        EXPECT_TRUE(out.emplace(u.id, u).second) << "id twice: " << u.id;
    return out;
}

// A set, so neither the order nor repeats of codes matter in the comparisons.
std::set<std::string> Codes(const TownUnit& u) { return {u.postCodes.begin(), u.postCodes.end()}; }

// Unlisted has a code that no row names. Moncontour starts with no codes.
std::vector<TownUnit> Communes()
{
    return {{250, -1, kLevelCountry, "France", {}},
            {12, 250, kLevelDepartement, "Aveyron", {}},
            {12270, 12, kLevelCommune, "S\xE9v\xE9rac d'Aveyron", {"12150"}},
            {12011, 12, kLevelCommune, "Arvieu", {"12120"}},
            {12253, 12, kLevelCommune, "Salles-Curan", {"12410"}},
            {12300, 12, kLevelCommune, "Unlisted", {"12999"}},
            {75056, 75, kLevelCommune, "Paris", {"75001", "75016"}},
            {22153, 22, kLevelCommune, "Moncontour", {}}};
}

// The last row names a commune that is not in the table, so it matches no unit.
const std::vector<PostCodeRow> kRows = {
    {"12150", "12270", "S\xE9v\xE9rac d'Aveyron", "SEVERAC D AVEYRON"},
    {"12150", "12270", "S\xE9v\xE9rac d'Aveyron", "SEVERAC LE CHATEAU"},
    {"12150", "12291", "Verri\xE8res", "VERRIERES"},
    {"12120", "12011", "Arvieu", "ARVIEU"},
    {"12410", "12011", "Arvieu", "SALLES CURAN"},
    {"12410", "12253", "Salles-Curan", "SALLES-CURAN"},
    {"75016", "75116", "Paris 16e Arrondissement", "PARIS 16"},
    {"22510", "22153", "Moncontour", "MONCONTOUR DE BRETAGNE"},
    {"22510", "22153", "Moncontour", "MONCONTOUR"},
    {"22510", "22153", "Moncontour", "ST MAURICE DE BRETAGNE"},
    {"99999", "99999", "Nowhere", "NOWHERE"},
};

const std::vector<InnerUnit> kInner = {
    {"12291", "Verri\xE8res", "12270"},
    {"12270", "S\xE9v\xE9rac-le-Ch\xE2teau", "12270"},
    {"12271", "S\xE9v\xE9rac d'Aveyron", "12270"}, // named as its commune
    {"75116", "Paris 16e Arrondissement", "75056"},
    {"48999", "Elsewhere", "48998"}, // its commune is not in the table
};

} // namespace

TEST(TownSources, InnerUnitsSitUnderTheirCommuneWithTheirOfficialCodes)
{
    std::vector<TownUnit> units = Communes();
    AddInnerUnitsAndPostCodes(units, kInner, kRows);
    const auto byId = ById(units);
    // Five inner units, less the homonym and the orphan, leaves three added: Verrières, the former
    // Sévérac and Paris 16e.
    EXPECT_EQ(byId.size(), Communes().size() + 3) << "the homonym of its commune and the orphan add nothing";

    // The offset keeps an inner unit's id apart from its commune's, so commune 12270 and inner
    // unit kInnerUnitBase + 12270 both exist.
    const TownUnit& verrieres = byId.at(kInnerUnitBase + 12291);
    EXPECT_EQ(verrieres.level, kLevelAgglomeration);
    EXPECT_EQ(verrieres.parentId, 12270);
    EXPECT_EQ(Codes(verrieres), std::set<std::string>{"12150"});
    EXPECT_EQ(Codes(byId.at(kInnerUnitBase + 12270)), std::set<std::string>{"12150"})
        << "a former commune sharing its commune's INSEE code, by the post office's name";
    EXPECT_EQ(byId.at(kInnerUnitBase + 12270).name, "S\xE9v\xE9rac-le-Ch\xE2teau");
    EXPECT_EQ(Codes(byId.at(kInnerUnitBase + 75116)), std::set<std::string>{"75016"});

    // Communes: the official list's codes replace their own; one the list
    // does not name keeps its own; the rows of an arrondissement count for its commune.
    EXPECT_EQ(Codes(byId.at(12011)), (std::set<std::string>{"12120", "12410"}));
    EXPECT_EQ(Codes(byId.at(12300)), std::set<std::string>{"12999"});
    // Paris loses 75001: its only row is the 16th arrondissement's, filed under 75116.
    EXPECT_EQ(Codes(byId.at(75056)), std::set<std::string>{"75016"});
}

TEST(TownSources, PostOfficeSpellingsBecomeUnitsOnlyWhenTheyNameNothingElse)
{
    std::vector<TownUnit> units = Communes();
    AddInnerUnitsAndPostCodes(units, kInner, kRows);
    // The new units are appended, so those from index before onward are exactly the added ones.
    const size_t before = units.size();
    AddPostOfficeNames(units, kRows);
    const auto byId = ById(units);
    std::map<std::string, const TownUnit*> added;
    for (size_t i = before; i < units.size(); ++i)
        added[units[i].name] = &units[i];
    // "SALLES CURAN" is a commune's name, "PARIS 16" holds a digit, the others
    // are their own commune's or a former commune's names.
    ASSERT_EQ(added.size(), 2u);
    const TownUnit* moncontour = added.at("MONCONTOUR DE BRETAGNE");
    EXPECT_EQ(moncontour->parentId, 22153);
    EXPECT_EQ(moncontour->level, kLevelAgglomeration);
    EXPECT_EQ(Codes(*moncontour), std::set<std::string>{"22510"});
    // The id lies in a block of ten under its commune: kPostOfficeUnitBase + 221530 plus a small
    // index, so dividing by ten gives the block.
    EXPECT_EQ(moncontour->id / 10, (kPostOfficeUnitBase + 22153 * 10) / 10);
    ASSERT_TRUE(added.count("SAINT MAURICE DE BRETAGNE")) << "ST spelt out as the geocoder normalises it";
    // Two spellings under one commune take different ids within that block.
    EXPECT_NE(added.at("SAINT MAURICE DE BRETAGNE")->id, moncontour->id);
}

TEST(TownSources, LooseKeysAndMonaco)
{
    EXPECT_EQ(LooseNameKey("ST-GERMAIN-DU-TEIL"), LooseNameKey("Saint-Germain-du-Teil"));
    EXPECT_EQ(LooseNameKey("STE LUCIE"), LooseNameKey("Sainte-Lucie"));
    EXPECT_EQ(LooseNameKey("QUOEUX"), LooseNameKey("Qu\x9C" "ux"));
    // The abbreviation is expanded only as a whole word, so STEENVOORDE stays as it is.
    EXPECT_NE(LooseNameKey("STEENVOORDE"), LooseNameKey("SAINTE ENVOORDE"));
    // Only spaces and a hyphen leave an empty key.
    EXPECT_EQ(LooseNameKey(" - "), "");

    const auto monaco = ById(MonacoTownUnits());
    ASSERT_TRUE(monaco.count(kMonacoCountryId) && monaco.count(kMonacoUnitId));
    EXPECT_EQ(monaco.at(kMonacoUnitId).parentId, kMonacoCountryId);
    EXPECT_EQ(Codes(monaco.at(kMonacoUnitId)), std::set<std::string>{"98000"});
    // Every agglomeration returned hangs under the Monaco unit, not under the country.
    for (const auto& [id, unit] : monaco)
        if (unit.level == kLevelAgglomeration) {
            EXPECT_EQ(unit.parentId, kMonacoUnitId) << unit.name;
        }
}
