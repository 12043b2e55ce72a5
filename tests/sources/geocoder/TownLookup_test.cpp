/*
 * Checks the geocoder's town lookup against a small fixture map of France and Belgium. It covers
 * how a post code and a town name are combined into a status, a list of candidate ids and an
 * optional département, and how names are folded into loose keys. It also covers how a found id is
 * then used for level, parent, name, post code, position, extent and country queries. Each query
 * takes the country handle and returns false on a null country, an id of -1 or an unknown id.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sources/geocoder/CountryTables.h"
#include "sources/geocoder/Geocoder.h"
#include "tests/sources/geocoder/GeoFixture.h"

namespace {

using namespace geotest;
using Ids = std::vector<int32_t>;

class TownLookup : public GeoMapTest {};

// One row of the table test: the inputs to FindTown, then the expected return value, status and
// candidate ids, in the order the lookup reports them.
struct LookupCase {
    const char* name;
    const char* postCode;
    const char* town;
    bool parentFallback;
    bool result;
    int status;
    Ids candidates;
    // A null département expects departementSet to be false. Any other value, the empty string
    // included, expects it set and equal to this text.
    const char* departement; // null: not set
};

TEST_F(TownLookup, StatusesAndCandidates)
{
    // The return value and the status are separate. "Talant" under the shared code 21300 names
    // none of Chenove, Marsannay or Perrigny, so it returns false with all three as candidates.
    // With parent fallback it returns true but keeps kTownNotFound, with the parent kCoteDOr as
    // the only candidate. A blank code with a unique name returns true with kTownPostCodeMissing.
    // A code of one town wins over a name elsewhere: 71200 with "Dijon" gives kVilleneuve71.
    const LookupCase cases[] = {
        {"post code of one town", "21000", "Dijon", false, true, kTownFound, {kDijon}, nullptr},
        {"one town: the post code decides", "21000", "Lyon", false, true, kTownFound, {kDijon}, nullptr},
        {"four-digit code of another country is not formatted", "1000", "", false, false, kTownNotFound, {}, ""},
        {"shared code matched by name", "21300", "Marsannay", false, true, kTownFound, {kMarsannay}, "21"},
        {"shared code matched by folded name", "21300", "PERRIGNY", false, true, kTownFound, {kPerrigny}, "21"},
        {"shared code, name of none", "21300", "Talant", false, false, kTownNotFound,
         {kChenove, kMarsannay, kPerrigny}, nullptr},
        {"shared code, name of none, parent fallback", "21300", "Talant", true, true, kTownNotFound, {kCoteDOr},
         nullptr},
        {"shared code without a name", "21300", "", false, false, kTownNotFound, {kChenove, kMarsannay, kPerrigny},
         nullptr},
        {"homonyms narrowed by the code's département", "71000", "Villeneuve", false, true, kTownFound,
         {kVilleneuve71}, "71"},
        {"homonyms narrowed the other way", "21999", "VILLENEUVE", false, true, kTownFound, {kVilleneuve21}, "21"},
        {"homonyms without post code", "", "Villeneuve", false, false, kTownSeveral, {kVilleneuve21, kVilleneuve71},
         ""},
        {"homonyms, code of a third département", "39000", "Villeneuve", false, false, kTownSeveral,
         {kVilleneuve21, kVilleneuve71}, ""},
        {"blank post code, unique name", "", "Chenove", false, true, kTownPostCodeMissing, {kChenove}, ""},
        {"post code of blanks", "   ", "Chenove", false, true, kTownPostCodeMissing, {kChenove}, ""},
        {"unknown code and name", "99999", "Nulle-Part", false, false, kTownNotFound, {}, ""},
        {"cedex form", "21999", "DIJON CEDEX 9", false, true, kTownFound, {kDijon}, ""},
        {"ST form", "21999", "ST APOLLINAIRE", false, true, kTownFound, {kSaintApollinaire}, ""},
        {"twenty-digit code", "99999999999999999999", "Dijon", false, true, kTownFound, {kDijon}, ""},
        {"nested unit of the same name: the commune", "", "Dijon", false, true, kTownPostCodeMissing, {kDijon}, ""},
        // A name that is not the code's town's but names one town of the
        // code's département: a secondary code the table lacks.
        {"code of one town, name of another of its d\xE9partement", "21000", "Chenove", false, true, kTownFound,
         {kChenove}, nullptr},
        {"code of one town, homonym narrowed to its d\xE9partement", "21000", "Villeneuve", false, true, kTownFound,
         {kVilleneuve21}, nullptr},
        {"code of one town, name in another d\xE9partement", "71200", "Dijon", false, true, kTownFound,
         {kVilleneuve71}, nullptr},
        {"code of one town, a d\xE9partement's name", "21000", "C\xF4te-d'Or", false, true, kTownFound, {kDijon},
         nullptr},
        {"shared code, name of a town of the d\xE9partement", "21300", "Saint-Apollinaire", false, true, kTownFound,
         {kSaintApollinaire}, nullptr},
        {"shared code, name of a unit inside a town", "21300", "Fontaine", false, true, kTownFound, {kFontaine},
         nullptr},
        {"ST- at the start, written another way", "21300", "ST-APOLLINAIRE", false, true, kTownFound,
         {kSaintApollinaire}, nullptr},
        {"blanks of the post office", "21000", "GRAND VILLE", false, true, kTownFound, {kGrandville}, nullptr},
        {"written another way, other d\xE9partement", "71200", "GRAND-VILLE", false, true, kTownFound,
         {kVilleneuve71}, nullptr},
    };
    for (const LookupCase& c : cases) {
        TownLookupResult r;
        // The middle option is the parent fallback taken from the row. The first option, which
        // asks for the town name to be written back, stays off here.
        const bool found = Geo().FindTown(France(), c.postCode, c.town, r, {false, c.parentFallback, true});
        EXPECT_EQ(found, c.result) << c.name;
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.candidates, c.candidates) << c.name;
        EXPECT_EQ(r.departementSet, c.departement != nullptr) << c.name;
        if (c.departement) {
            EXPECT_EQ(r.departement, c.departement) << c.name;
        }
    }
}

// Keys are upper case with blanks, hyphens and apostrophes removed. A whole-word ST or STE becomes
// SAINT or SAINTE, and a trailing article in brackets moves to the front, as in "FAULQ (LE)"
// giving "LEFAULQ".
TEST(LooseTownKey, ReadsTheForms)
{
    struct Case {
        const char* name;
        const char* key;
    } cases[] = {
        {"ST-HILAIRE-DE-COURT", "SAINTHILAIREDECOURT"},
        {"Saint-Hilaire-de-Court", "SAINTHILAIREDECOURT"},
        {"LE PAVILLON STE JULIE", "LEPAVILLONSAINTEJULIE"},
        {"FAULQ (LE)", "LEFAULQ"},
        {"Kermoroc'h", "KERMOROCH"},
        {"MONTEMBOEUF", "MONTEMBOEUF"},
        {"Montemb\x9C" "uf", "MONTEMBOEUF"},
        {"Gastins", "GASTINS"}, // "ST" inside a word stays
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LooseTownKey(c.name), c.key) << c.name;
}

// Without a post code, the plain lookup picks the commune and the detailed one picks the nested
// unit of the same name.
TEST_F(TownLookup, DetailedModeTakesTheNestedUnit)
{
    TownLookupResult top, nested;
    EXPECT_TRUE(Geo().FindTown(France(), "", "Dijon", top));
    EXPECT_TRUE(Geo().FindTownDetailed(France(), "", "Dijon", nested));
    EXPECT_EQ(top.candidates, Ids{kDijon});
    EXPECT_EQ(nested.candidates, Ids{kDijonAgglomeration});
}

// With the name option on, nameWritten is set even when no single town matches, and the name is
// then left empty.
TEST_F(TownLookup, NameWrittenOnlyWhenAsked)
{
    TownLookupResult r;
    EXPECT_TRUE(Geo().FindTown(France(), "21000", "", r, {true, false, false}));
    EXPECT_TRUE(r.nameWritten);
    EXPECT_EQ(r.name, "Dijon");
    TownLookupResult quiet;
    EXPECT_TRUE(Geo().FindTown(France(), "21000", "", quiet));
    EXPECT_FALSE(quiet.nameWritten);
    EXPECT_TRUE(quiet.name.empty());
    TownLookupResult shared;
    EXPECT_FALSE(Geo().FindTown(France(), "21300", "Talant", shared, {true, false, false}));
    EXPECT_TRUE(shared.nameWritten);
    EXPECT_TRUE(shared.name.empty());
    EXPECT_FALSE(shared.matchedByCodeAndName);
}

// A null post code fails with kTownPostCodeMissing. An empty code with a unique name still
// succeeds, as the table shows.
TEST_F(TownLookup, MissingArguments)
{
    TownLookupResult noCode, noCountry;
    EXPECT_FALSE(Geo().FindTown(France(), nullptr, "Dijon", noCode));
    EXPECT_EQ(noCode.status, kTownPostCodeMissing);
    EXPECT_FALSE(Geo().FindTown(nullptr, "21000", "Dijon", noCountry));
    EXPECT_EQ(noCountry.status, kTownCountryNotCovered);
    TownLookupResult nullName;
    EXPECT_FALSE(Geo().FindTown(France(), "", nullptr, nullName));
    EXPECT_EQ(nullName.status, kTownNotFound);
}

// Belgian four-digit codes are looked up as they are. An unknown code still falls back to the
// name, and no département is reported.
TEST_F(TownLookup, SecondCountryKeepsItsCodes)
{
    TownLookupResult r;
    EXPECT_TRUE(Geo().FindTown(Belgium(), "1000", "Bruxelles", r));
    EXPECT_EQ(r.candidates, Ids{kBruxelles});
    TownLookupResult byName;
    EXPECT_TRUE(Geo().FindTown(Belgium(), "9999", "BRUXELLES", byName));
    EXPECT_EQ(byName.candidates, Ids{kBruxelles});
    EXPECT_FALSE(byName.departementSet);
}

class TownHierarchy : public GeoMapTest {};

// GetTownLevel gives a row, not an id. GetTownAt turns that row into the parent's id and level,
// here 4 for the commune and 3 for its département.
TEST_F(TownHierarchy, LevelsParentsAndNames)
{
    uint8_t level = 0;
    int32_t parentRow = -1, parent = -1, grandRow = -1;
    ASSERT_TRUE(Geo().GetTownLevel(France(), kDijon, level, parentRow));
    EXPECT_EQ(level, 4);
    ASSERT_TRUE(Geo().GetTownAt(France(), parentRow, parent, level, grandRow));
    EXPECT_EQ(parent, kCoteDOr);
    EXPECT_EQ(level, 3);
    std::string name;
    ASSERT_TRUE(Geo().GetTownName(France(), kCoteDOr, name));
    EXPECT_EQ(name, "C\xF4te-d'Or");
    int32_t index = -1;
    EXPECT_TRUE(Geo().GetTownNameIndex(France(), kDijonAgglomeration, index));
    int32_t communeIndex = -2;
    EXPECT_TRUE(Geo().GetTownNameIndex(France(), kDijon, communeIndex));
    // The agglomeration and the commune share one name entry, so both report the same name index.
    EXPECT_EQ(index, communeIndex); // one name, two units

    struct Missing {
        const char* name;
        CMapCountry* country;
        int32_t id;
    } missing[] = {{"unknown id", France(), 4242}, {"id -1", France(), -1}, {"no country", nullptr, kDijon}};
    for (const Missing& m : missing) {
        EXPECT_FALSE(Geo().GetTownLevel(m.country, m.id, level, parentRow)) << m.name;
        EXPECT_FALSE(Geo().GetTownName(m.country, m.id, name)) << m.name;
        EXPECT_FALSE(Geo().GetTownNameIndex(m.country, m.id, index)) << m.name;
        // Index was set by the earlier successful call, so this shows that a failing call writes
        // -1 back.
        EXPECT_EQ(index, -1) << m.name;
        float x = 0, y = 0;
        EXPECT_FALSE(Geo().GetTownPosition(m.country, m.id, x, y)) << m.name;
    }
    int32_t id = 0;
    // Rows out of range at either end fail rather than read past the table.
    EXPECT_FALSE(Geo().GetTownAt(France(), 10000, id, level, parentRow));
    EXPECT_FALSE(Geo().GetTownAt(France(), -1, id, level, parentRow));
}

// Uniqueness belongs to the town and not to the code: Chenove has only 21300 although 21300 is
// shared. A département or a nested unit has no single code.
TEST_F(TownHierarchy, UniquePostCode)
{
    struct Case {
        int32_t id;
        bool unique;
        const char* code;
    } cases[] = {{kDijon, true, "21000"},        {kChenove, true, "21300"}, {kVilleneuve71, true, "71200"},
                 {kCoteDOr, false, ""},          {kDijonAgglomeration, false, ""}};
    for (const Case& c : cases) {
        std::string code;
        EXPECT_EQ(Geo().GetUniquePostCode(France(), c.id, code), c.unique) << c.id;
        if (c.unique) {
            EXPECT_EQ(code, c.code) << c.id;
        }
    }
}

TEST_F(TownHierarchy, PositionAndExtentsFromTheAreaLayers)
{
    float x = 0, y = 0;
    ASSERT_TRUE(Geo().GetTownPosition(France(), kDijon, x, y));
    EXPECT_FLOAT_EQ(x, 5.00f); // a rectangle's anchor is its first vertex
    EXPECT_FLOAT_EQ(y, 47.30f);
    CGeoBox box;
    ASSERT_TRUE(Geo().GetTownExtent(France(), kDijon, box));
    EXPECT_FLOAT_EQ(box.xmax, 5.04f);
    EXPECT_FLOAT_EQ(box.ymax, 47.34f);
    // Grandville: the shape of the largest perimeter gives position and extent.
    ASSERT_TRUE(Geo().GetTownPosition(France(), kGrandville, x, y));
    EXPECT_FLOAT_EQ(y, 47.00f);
    ASSERT_TRUE(Geo().GetTownExtent(France(), kGrandville, box));
    EXPECT_FLOAT_EQ(box.Height(), 1.0f);
    std::vector<CGeoBox> boxes;
    // GetTownExtents appends to the vector and returns how many boxes it added. The two from
    // Grandville plus the one from Fontaine leave three.
    EXPECT_EQ(Geo().GetTownExtents(France(), kGrandville, boxes), 2);
    EXPECT_EQ(Geo().GetTownExtents(France(), kFontaine, boxes), 1);
    EXPECT_EQ(boxes.size(), 3u);
    EXPECT_EQ(Geo().GetTownExtents(France(), 4242, boxes), 0);
}

TEST_F(TownHierarchy, BoundaryAnchorInBox)
{
    float x = 0, y = 0;
    EXPECT_TRUE(Geo().GetBoundaryAnchorInBox(France(), 0, CGeoBox{4.9f, 47.2f, 5.05f, 47.4f}, x, y));
    EXPECT_FLOAT_EQ(x, 5.00f);
    EXPECT_FALSE(Geo().GetBoundaryAnchorInBox(France(), 1, CGeoBox{4.9f, 47.2f, 5.05f, 47.4f}, x, y));
    // Widening xmax from 5.05 to 5.10 brings the anchor of boundary 1 into the box, so a point on
    // the edge counts as inside.
    EXPECT_TRUE(Geo().GetBoundaryAnchorInBox(France(), 1, CGeoBox{4.9f, 47.2f, 5.10f, 47.4f}, x, y)); // border
    EXPECT_FALSE(Geo().GetBoundaryAnchorInBox(France(), 7, CGeoBox{0, 0, 10, 60}, x, y));
    EXPECT_FALSE(Geo().GetBoundaryAnchorInBox(Belgium(), 0, CGeoBox{0, 0, 10, 60}, x, y));
}

TEST_F(TownHierarchy, TownInCountry)
{
    EXPECT_TRUE(Geo().IsTownInCountry(France(), kDijon, "France"));
    EXPECT_TRUE(Geo().IsTownInCountry(France(), kDijonAgglomeration, "FRANCE"));
    EXPECT_TRUE(Geo().IsTownInCountry(Belgium(), kBruxelles, "Royaume de Belgique"));
    // Country names are compared case-insensitively against every alias of the country, short
    // codes included.
    EXPECT_TRUE(Geo().IsTownInCountry(France(), kDijon, "FR")); // another alias of the country
    EXPECT_FALSE(Geo().IsTownInCountry(France(), kDijon, "Belgique"));
    EXPECT_FALSE(Geo().IsTownInCountry(Belgium(), kBruxelles, "FR"));
    EXPECT_FALSE(Geo().IsTownInCountry(France(), kDijon, nullptr));
    EXPECT_FALSE(Geo().IsTownInCountry(France(), -1, "France"));
    EXPECT_FALSE(Geo().IsTownInCountry(France(), 4242, "France"));
}

TEST_F(TownHierarchy, FindCountryByAlias)
{
    EXPECT_EQ(Geo().FindCountry("FRANCE"), France());
    // The literal is split after \xE7 because a hex escape would otherwise go on to swallow the
    // following "a" as a hex digit.
    EXPECT_EQ(Geo().FindCountry("R\xE9publique fran\xE7" "aise, France m\xE9tropolitaine"), France());
    EXPECT_EQ(Geo().FindCountry("Royaume de Belgique"), Belgium());
    EXPECT_EQ(Geo().FindCountry("Espagne"), nullptr);
    EXPECT_EQ(Geo().FindCountry(""), nullptr);
    EXPECT_EQ(Geo().FindCountry(nullptr), nullptr);
}

} // namespace
