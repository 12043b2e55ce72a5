/*
 * Unit tests for the geocoder's text helpers. They cover collated comparison, French post code and
 * town name normalisation, splitting a house number off a street line, expanding street
 * abbreviations, the spellings of "first", and two binary searches over sorted arrays. The post
 * code and town tests run on GeoMapTest's shared map, so FormatPostCode and NormalizeTownName
 * receive real France and Belgium countries; the other tests need no map. Each test is
 * table-driven and streams the case name into every failure.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sources/geocoder/Geocoder.h"
#include "sources/geocoder/GeocoderText.h"
#include "tests/sources/geocoder/GeoFixture.h"

namespace {

// One comparison case; expected is the exact result -1, 0 or 1, not just its sign.
struct CollateCase {
    const char* name;
    const char* a;
    const char* b;
    int expected;
};

// The cases fold case and accents and treat trailing blanks as absent. A ligature compares as its
// two letters, so it sorts above the single first letter and equal to the pair. Empty text equals
// blanks only.
TEST(CompareCollated, FoldsCaseAccentsAndIgnoresTrailingBlanks)
{
    const CollateCase cases[] = {
        {"equal", "PARIS", "PARIS", 0},
        {"case ignored", "paris", "PARIS", 0},
        {"accents ignored", "C\xF4te", "COTE", 0},
        {"trailing blank of a", "PARIS ", "PARIS", 0},
        {"trailing blank of b", "PARIS", "PARIS   ", 0},
        {"a shorter", "PARI", "PARIS", -1},
        {"b shorter", "PARIS", "PARI", 1},
        {"letter order", "ABC", "ABD", -1},
        {"ligature against one letter", "\xC6", "A", 1},
        {"ligature against its letters", "\xC6", "AE", 0},
        {"one letter against ligature", "A", "\xC6", -1},
        {"both ligatures", "\xC6", "\xE6", 0},
        {"OE among the O", "\x8Cuilly", "Ozouer", -1},
        {"OE after OD", "\x8Cuilly", "Odos", 1},
        {"OE as its letters", "\x8Cuilly", "OEUILLY", 0},
        {"empty texts", "", "", 0},
        {"empty against blanks", "", "   ", 0},
        {"post code table form", "21000", "21000", 0},
    };
    for (const CollateCase& c : cases)
        EXPECT_EQ(CompareCollated(c.a, c.b), c.expected) << c.name;
}

// Only the first two positions count, so "21000" equals "21999" and "21   " equals "21300". "2"
// sorts below "21" because it ends after one position.
TEST(CompareCollated, PrefixComparesTwoPositions)
{
    EXPECT_EQ(CompareCollatedPrefix("21000", "21999"), 0);
    EXPECT_EQ(CompareCollatedPrefix("21   ", "21300"), 0);
    EXPECT_EQ(CompareCollatedPrefix("21000", "71000"), -1);
    EXPECT_EQ(CompareCollatedPrefix("2", "21"), -1);
}

// Alias of the shared-map fixture, so these tests reuse the suite's opened database and its
// countries.
class TextRules : public GeoMapTest {};

struct TextCase {
    const char* name;
    const char* in;
    const char* out;
};

// Only France reformats codes. Four digits get a leading zero, two characters are padded with
// three blanks, and letters or an empty text read as 0. Reading stops at the first non-digit after
// the number. Values beyond int32 are held to its limits, which gives ten or eleven characters
// instead of five.
TEST_F(TextRules, FormatPostCodeInFrance)
{
    const TextCase cases[] = {
        {"five digits", "21000", "21000"},
        {"four digits get a leading zero", "1000", "01000"},
        {"two characters: a département", "75", "75   "},
        {"one digit", "7", "00007"},
        {"letters read as 0", "ABCDE", "00000"},
        {"digits then text", "21000 DIJON", "21000"},
        {"empty", "", "00000"},
        {"twenty nines held to int32", "99999999999999999999", "2147483647"},
        {"negative held to int32", "-99999999999999999999", "-2147483648"},
    };
    for (const TextCase& c : cases) {
        std::string code = c.in;
        // FormatPostCode rewrites the string in place, so each case starts from a fresh copy.
        FormatPostCode(France(), code);
        EXPECT_EQ(code, c.out) << c.name;
    }
}

// A Belgian country and a null country both leave the text as given, including the four-digit form
// France would pad.
TEST_F(TextRules, FormatPostCodeLeavesOtherCountriesAndNoCountryAlone)
{
    std::string code = "1000";
    FormatPostCode(Belgium(), code);
    EXPECT_EQ(code, "1000");
    FormatPostCode(nullptr, code);
    EXPECT_EQ(code, "1000");
}

// In France a cedex word and the number after it are cut, but the blank before it stays. "ST" and
// "STE" become "SAINT" and "SAINTE" at the start or after a blank, while "ST-" at the very start
// stays. Blanks around a dash are removed and doubled blanks collapse to one.
TEST_F(TextRules, NormalizeTownName)
{
    const TextCase cases[] = {
        {"cedex and its number cut", "Paris Cedex 08", "Paris "},
        {"CEDEX in capitals", "DIJON CEDEX", "DIJON "},
        {"accented cedex", "Dijon C\xC9" "DEX 9", "Dijon "},
        {"arrondissement number cut", "Lyon 3e", "Lyon "},
        {"leading digits stay", "21 Dijon", "21 Dijon"},
        {"ST at the start", "ST JEAN DE LUZ", "SAINT JEAN DE LUZ"},
        {"ST- after a blank", "BOIS ST-DENIS", "BOIS SAINT DENIS"},
        {"ST- at the start stays", "ST-DENIS", "ST-DENIS"},
        {"STE", "STE MARIE", "SAINTE MARIE"},
        {"Ste- inside", "VAL Ste-Anne", "VAL SAINTE Anne"},
        {"lower case st", "st apollinaire", "SAINT apollinaire"},
        {"ST inside a word stays", "FAUST", "FAUST"},
        {"two saints", "ST JEAN ST PIERRE", "SAINT JEAN SAINT PIERRE"},
        {"dash with blanks", "AIX - LES - BAINS", "AIX-LES-BAINS"},
        {"doubled blanks", "LA  ROCHE", "LA ROCHE"},
    };
    for (const TextCase& c : cases) {
        std::string town = c.in;
        NormalizeTownName(France(), town);
        EXPECT_EQ(town, c.out) << c.name;
    }
    // The same saint rules do nothing for a Belgian town.
    std::string other = "ST JEAN";
    NormalizeTownName(Belgium(), other);
    EXPECT_EQ(other, "ST JEAN");
}

TEST_F(TextRules, NormalizeGrowsWithoutLimit)
{
    // Each pass writes two more "SAINT " (" ST " and "ST " after a blank),
    // three characters longer each; a long name keeps its end.
    std::string town = "X";
    for (int i = 0; i < 200; ++i)
        town += " ST X";
    town += " END";
    std::string normalised = town;
    NormalizeTownName(France(), normalised);
    EXPECT_EQ(normalised.substr(0, 24), "X SAINT X SAINT X SAINT ");
    // The size check pins eight replacements in all, 8 × 3 = 24 extra characters, which by the
    // comment above is four passes of two. The prefix check shows the first three of them.
    EXPECT_EQ(normalised.size(), town.size() + 8 * 3);
    // The tail " END" still ends the result, so growth never truncates the name.
    EXPECT_EQ(normalised.substr(normalised.size() - 4), " END");
}

// The number must be non-zero and start within the first few characters, and it is held to int32.
// A suffix word such as bis, ter, quater or quinquies, or one letter, is dropped only when a blank
// or comma follows it. A street abbreviation letter is kept, and so is a letter that is the whole
// street.
TEST(SplitHouseNumber, SplitsNumberSuffixAndStreet)
{
    struct Case {
        const char* name;
        const char* line;
        int number;
        const char* street;
    } cases[] = {
        {"bis", "12 bis rue de la Paix", 12, "rue de la Paix"},
        {"number after the street", "rue 12", 0, "rue 12"},
        {"five digits", "12345 route", 12345, "route"},
        {"suffix before a comma", "12 bis, rue de la Paix", 12, "rue de la Paix"},
        {"suffix glued before a comma", "12b,rue de la Paix", 12, "rue de la Paix"},
        {"suffix needs a blank or a comma", "12 bisrue", 12, "bisrue"},
        {"ter", "3 ter avenue Foch", 3, "avenue Foch"},
        {"b glued", "7b rue Monge", 7, "rue Monge"},
        {"comma", "8, rue Rameau", 8, "rue Rameau"},
        {"leading separators without number", " - , rue Monge", 0, "rue Monge"},
        {"zero does not start a number", "0 rue X", 0, "0 rue X"},
        {"number in the fourth place", "n. 5 rue X", 5, "rue X"},
        {"huge number held to int32", "99999999999999 rue", 2147483647, "rue"},
        {"empty", "", 0, ""},
        {"letter suffix", "12 a rue X", 12, "rue X"},
        {"capital letter suffix", "3 C AVENUE FOCH", 3, "AVENUE FOCH"},
        {"letter glued", "2S RUE RADZIWILL", 2, "RUE RADZIWILL"},
        {"abbreviation letter kept", "12 r de la Paix", 12, "r de la Paix"},
        {"abbreviation letter glued kept", "12r de la Paix", 12, "r de la Paix"},
        {"letter before a comma", "12 a, rue X", 12, "rue X"},
        {"letter needs a blank or a comma", "12 a.rue X", 12, "a.rue X"},
        {"word of one letter is the street", "4 y", 4, "y"},
        {"quater", "5 quater rue X", 5, "rue X"},
        {"quinquies", "5 QUINQUIES rue X", 5, "rue X"},
    };
    for (const Case& c : cases) {
        // The number starts at -1 so every case shows it was written, even when the result is 0.
        int number = -1;
        std::string street;
        SplitHouseNumber(c.line, number, street);
        EXPECT_EQ(number, c.number) << c.name;
        EXPECT_EQ(street, c.street) << c.name;
    }
}

// After splitting, "r" must still be there for ExpandStreetAbbreviations to turn it into "rue".
// IsStreetAbbreviation ignores case and refuses "a", which is why "a" is dropped as a suffix while
// "r" stays.
TEST(SplitHouseNumber, AbbreviatedStreetTypeSurvivesTheLetterSuffixes)
{
    for (const char* line : {"12 r de la Paix", "12 a r de la Paix", "12 bis r de la Paix"}) {
        int number = 0;
        std::string street;
        SplitHouseNumber(line, number, street);
        ExpandStreetAbbreviations(street);
        EXPECT_EQ(number, 12) << line;
        EXPECT_EQ(street, "rue de la Paix") << line;
    }
    EXPECT_TRUE(IsStreetAbbreviation("R"));
    EXPECT_TRUE(IsStreetAbbreviation("pl"));
    EXPECT_FALSE(IsStreetAbbreviation("a"));
}

// A three-way comparator for the bsearch-style helpers. It returns -1, 0 or 1 through two
// comparisons, so it cannot overflow the way a - b could.
int CompareInts(const void* key, const void* element)
{
    const int a = *static_cast<const int*>(key), b = *static_cast<const int*>(element);
    return (a > b) - (a < b);
}

// For key 3 in {1,3,3,3,5,7,7,9} the run starts at index 1 and has 3 elements. An absent key gives
// first -1, count 0 and a null pointer, below, between and above the values alike. The 99 starting
// values prove both outputs are always written.
TEST(Bsearch, EqualRangeFindsTheRunOfEqualElements)
{
    const std::vector<int> v = {1, 3, 3, 3, 5, 7, 7, 9};
    struct Case {
        int key, first, count;
    } cases[] = {{3, 1, 3}, {7, 5, 2}, {1, 0, 1}, {9, 7, 1}, {4, -1, 0}, {0, -1, 0}, {10, -1, 0}};
    for (const Case& c : cases) {
        int first = 99, count = 99;
        const void* hit = BsearchEqualRange(&c.key, v.data(), v.size(), sizeof(int), CompareInts, first, count);
        EXPECT_EQ(first, c.first) << c.key;
        EXPECT_EQ(count, c.count) << c.key;
        EXPECT_EQ(hit != nullptr, c.count > 0) << c.key;
    }
    int first = 0, count = 0;
    const int key = 1;
    // A null empty array finds nothing.
    EXPECT_EQ(BsearchEqualRange(&key, nullptr, 0, sizeof(int), CompareInts, first, count), nullptr);
}

// The hit for 3 is index 1, the first of the three equal elements, not whichever one was probed. A
// missing key returns null but still leaves an index inside the array.
TEST(Bsearch, LowerBoundGivesFirstEqualOrLastProbedClamped)
{
    const std::vector<int> v = {1, 3, 3, 3, 5, 7, 7, 9};
    int index = -1;
    const int three = 3;
    const void* hit = BsearchLowerBound(&three, v.data(), v.size(), sizeof(int), CompareInts, index);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(hit, &v[1]);
    for (int key : {0, 4, 10}) {
        EXPECT_EQ(BsearchLowerBound(&key, v.data(), v.size(), sizeof(int), CompareInts, index), nullptr);
        EXPECT_GE(index, 0);
        EXPECT_LT(index, static_cast<int>(v.size()));
    }
    const int ten = 10;
    BsearchLowerBound(&ten, v.data(), v.size(), sizeof(int), CompareInts, index);
    EXPECT_EQ(index, 7); // the last element probed
}

// Only whole words match, so "av" inside "Lavoir" is skipped, and case is ignored. The point is
// optional and may be glued to the next word, as in "av.Foch". "av" without a point expands only
// its first occurrence, while "pl." expands both of its occurrences.
TEST(StreetAbbreviations, ExpandFirstWholeWordOccurrence)
{
    const TextCase cases[] = {
        {"av at the start", "av Foch", "avenue Foch"},
        {"av inside a word is skipped for the whole word", "Lavoir av Foch", "Lavoir avenue Foch"},
        {"r alone", "r Monge", "rue Monge"},
        {"r inside a word stays", "rond-point", "rond-point"},
        {"r. with its point", "r. Monge", "rue Monge"},
        {"bd", "bd Carnot", "boulevard Carnot"},
        {"pl. twice", "pl. Darcy pl. Wilson", "place Darcy place Wilson"},
        {"sq.", "sq. Monge", "square Monge"},
        {"case ignored", "AV Foch", "avenue Foch"},
        {"nothing to expand", "Rue de la Libert\xE9", "Rue de la Libert\xE9"},
        {"av. with its point", "av. de Versailles", "avenue de Versailles"},
        {"AVE. in capitals", "AVE. Foch", "avenue Foch"},
        {"bd. with its point", "bd. Saint-Michel", "boulevard Saint-Michel"},
        {"bld.", "bld. Carnot", "boulevard Carnot"},
        {"a point glued to the name", "av.Foch", "avenue Foch"},
        {"pl without its point", "pl des Victoires", "place des Victoires"},
        {"sq without its point", "sq Monge", "square Monge"},
        {"a point inside a word", "Lav.Foch", "Lav.Foch"},
        {"a blank is not the point of av.", "x av Foch av Paix", "x avenue Foch av Paix"},
    };
    for (const TextCase& c : cases) {
        std::string street = c.in;
        ExpandStreetAbbreviations(street);
        EXPECT_EQ(street, c.out) << c.name;
    }
}

// Short forms that the map's names spell out, and the blank after an
// apostrophe; everything else is left as typed.
TEST(StreetAbbreviations, NormalizeSpellsOutShortNameWords)
{
    const TextCase cases[] = {
        {"blank after an apostrophe", "Rue de l' Amiral Hamelin", "Rue de l'Amiral Hamelin"},
        {"blanks after a typographic apostrophe", "rue de l\x92  Arcade", "rue de l\x92" "Arcade"},
        {"St before a hyphen", "boulevard St-Michel", "boulevard Saint-Michel"},
        {"St. with its point", "rue St. Honor\xE9", "rue Saint Honor\xE9"},
        {"ST in capitals", "RUE ST-HONORE", "RUE Saint-HONORE"},
        {"Ste", "rue Ste-Anne", "rue Sainte-Anne"},
        {"Sgt", "rue du Sgt Bauchat", "rue du Sergent Bauchat"},
        {"Sgt.", "rue du Sgt. Bauchat", "rue du Sergent Bauchat"},
        {"every occurrence", "rue St Jean St Pierre", "rue Saint Jean Saint Pierre"},
        {"St inside a word", "rue St\xE9phane Hessel", "rue St\xE9phane Hessel"},
        {"Ste inside a word", "rue Steinlen", "rue Steinlen"},
        {"apostrophe without a blank", "rue de l'Arcade", "rue de l'Arcade"},
    };
    for (const TextCase& c : cases) {
        std::string street = c.in;
        // NormalizeStreetText returns whether it changed anything; the check requires that to
        // match exactly whether the output differs from the input.
        const bool changed = NormalizeStreetText(street);
        EXPECT_EQ(street, c.out) << c.name;
        EXPECT_EQ(changed, std::string(c.in) != c.out) << c.name;
    }
}

// "First" as each source writes it: every whole word "Ier", "1er" or
// "Premier" in each of the other forms; words that merely hold the letters
// and other ordinals are never rewritten.
TEST(StreetAbbreviations, OtherSpellingsOfFirstRewriteWholeWordsOnly)
{
    struct Case {
        const char* name;
        const char* in;
        std::vector<std::string> out;
    } cases[] = {
        {"Ier, as the address base writes it", "Avenue Pierre Ier de Serbie",
         {"Avenue Pierre 1er de Serbie", "Avenue Pierre Premier de Serbie"}},
        {"1er, as the road data writes it", "Avenue Pierre 1er de Serbie",
         {"Avenue Pierre Ier de Serbie", "Avenue Pierre Premier de Serbie"}},
        {"Premier", "Rue Albert Premier", {"Rue Albert 1er", "Rue Albert Ier"}},
        {"a date", "Rue du Premier Mai", {"Rue du 1er Mai", "Rue du Ier Mai"}},
        {"between hyphens", "Avenue Pierre-Ier-de-Serbie",
         {"Avenue Pierre-1er-de-Serbie", "Avenue Pierre-Premier-de-Serbie"}},
        {"in capitals", "AVENUE ALBERT IER DE MONACO", {"AVENUE ALBERT 1er DE MONACO", "AVENUE ALBERT Premier DE MONACO"}},
        {"ier ending a word", "Rue Cuvier", {}},
        {"Ier opening a word", "Rue Iera", {}},
        {"1er inside a number", "Rue du 11er", {}},
        {"Premiers", "Rue des Premiers Secours", {}},
        {"Premi\xE8re", "Rue Campagne Premi\xE8re", {}},
        {"another ordinal", "Rue du 2e Bataillon", {}},
        {"nothing", "Rue de Rivoli", {}},
    };
    // Vector equality is order-sensitive, so the expected lists also fix the order in which the
    // two other spellings come back.
    for (const Case& c : cases)
        EXPECT_EQ(OtherSpellingsOfFirst(c.in), c.out) << c.name;
}

} // namespace
