/*
 * Tests the in-place C-string helpers: ASCII folding of single bytes and whole texts, trimming,
 * title casing of place names, whole-word replacement, folded comparison and search, number
 * formatting and cleaning, field extraction, path parts and UTF-8 encoding. Most tests run a table
 * of cases through one helper and compare the resulting text. ExactBuffer places each text in a
 * heap block of an exact size, so a helper that reads or writes past its limit is caught by the
 * sanitizer, and Folded and TitleCased wrap that set-up for the folding and title-case helpers.
 * Comparison tests also swap their arguments and expect the sign to flip.
 */
#include "mapengine/foundation/TextHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A heap buffer of exactly `size` bytes holding text, so that AddressSanitizer
// reports any byte written or read past it.
class ExactBuffer {
public:
    // Filling with 'Z' first marks bytes the copy leaves alone; the copy takes at most size bytes,
    // so a text longer than size - 1 ends up with no terminator inside the block.
    ExactBuffer(const std::string& text, std::size_t size) : m_size(size), m_data(new char[size])
    {
        std::memset(m_data.get(), 'Z', size);
        std::memcpy(m_data.get(), text.c_str(), std::min(text.size() + 1, size));
    }
    // The exact size is the text plus its terminator, leaving no spare byte for a helper to write
    // into.
    explicit ExactBuffer(const std::string& text) : ExactBuffer(text, text.size() + 1) {}
    char* get() { return m_data.get(); }
    std::size_t size() const { return m_size; }
    // strnlen is bounded by m_size, so a buffer left without a terminator is still read only
    // within its own bytes.
    std::string str() const { return std::string(m_data.get(), strnlen(m_data.get(), m_size)); }

private:
    std::size_t m_size;
    std::unique_ptr<char[]> m_data;
};

std::string Folded(const std::string& text, int n)
{
    // The block holds max(length, n) + 1 bytes, enough to pad to n characters and terminate; for
    // example "" with n = 3 gets 4 bytes and comes back as three blanks.
    ExactBuffer buf(text, std::max<std::size_t>(text.size(), static_cast<std::size_t>(n)) + 1);
    FoldTextToAscii(buf.get(), n);
    return buf.str();
}

std::string TitleCased(const std::string& text, int n = 40)
{
    // The block is only as large as the text, so an n beyond the text length must not make the
    // helper write further.
    ExactBuffer buf(text);
    TitleCasePlaceName(buf.get(), n);
    return buf.str();
}

} // namespace

// Each group lists bytes with their expected first and second letters; a second of 0 means a
// one-letter fold, and a first of 0 means the byte folds to itself.
TEST(FoldCharToAscii, EveryCodeFollowsTheTable)
{
    struct Group {
        std::string chars;
        char first, second;
    };
    const Group groups[] = {
        {"\xC0\xC1\xC2\xC3\xC4\xC5\xE0\xE1\xE2\xE3\xE4\xE5", 'A', 0},
        {"\xC6\xE6", 'A', 'E'},
        {"\xC7\xE7", 'C', 0},
        {"\xC8\xC9\xCA\xCB\xE8\xE9\xEA\xEB", 'E', 0},
        {"\xCC\xCD\xCE\xCF\xEC\xED\xEE\xEF", 'I', 0},
        {"\xD1\xF1", 'N', 0},
        {"\xD2\xD3\xD4\xD5\xD6\xD8\xF2\xF3\xF4\xF5\xF6\xF8", 'O', 0},
        {"\xD9\xDA\xDB\xDC\xF9\xFA\xFB\xFC", 'U', 0},
        {"\xDD\xFD\xFF", 'Y', 0},
        {"\xDF", 'S', 'S'},
        // Œ œ sort as O E in French; Š š Ž ž Ÿ are letters too.
        {"\x8C\x9C", 'O', 'E'},
        {"\x8A\x9A", 'S', 0},
        {"\x8E\x9E", 'Z', 0},
        {"\x9F", 'Y', 0},
        // Ð × Þ ð ÷ þ, and punctuation.
        {"\xD0\xD7\xDE\xF0\xF7\xFE !/:@[`{\x7F\x80\xA0\xBF", ' ', 0},
        {"09AZ", 0, 0}, // unchanged: checked below
    };
    int seen[256] = {};
    for (const Group& g : groups) {
        for (char c : g.chars) {
            ++seen[static_cast<unsigned char>(c)];
            // Both outputs start as 'x' so that an output the function fails to write shows up as
            // a mismatch.
            char first = 'x', second = 'x';
            const int count = FoldCharToAscii(c, &first, &second);
            // For the unchanged group the expected letter is the byte itself, as for digits and
            // capitals.
            const char expected = g.first ? g.first : c;
            EXPECT_EQ(first, expected) << std::hex << (static_cast<unsigned>(c) & 0xFF);
            // The return value is the number of letters produced: 2 exactly when the group names a
            // second letter.
            EXPECT_EQ(count, g.second ? 2 : 1);
            if (g.second) {
                EXPECT_EQ(second, g.second);
            }
        }
    }
    // The whole range: letters fold to capitals, controls to 0, the rest to
    // capitals, digits or blanks only.
    for (int c = 0; c < 256; ++c) {
        char first = 'x';
        // A null second pointer is passed, as when only the first letter is wanted.
        const int count = FoldCharToAscii(static_cast<char>(c), &first, nullptr);
        // Control bytes below 0x20 fold to 0, which ends the text for the callers that fold whole
        // strings.
        if (c < 0x20)
            EXPECT_EQ(first, 0) << c;
        else if (c >= 'a' && c <= 'z')
            EXPECT_EQ(first, c - 'a' + 'A');
        else
            EXPECT_TRUE(first == ' ' || (first >= 'A' && first <= 'Z') || (first >= '0' && first <= '9')) << c;
        EXPECT_TRUE(count == 1 || count == 2);
    }
    // With both output pointers null the call still reports the count, here 2 for a two-letter
    // fold.
    EXPECT_EQ(FoldCharToAscii('\xC6', nullptr, nullptr), 2);
}

TEST(FoldTextToAscii, FoldsIntoExactlyNCharacters)
{
    struct Case {
        std::string in;
        int n;
        std::string out;
    };
    // The result is always exactly n characters, padded with blanks or cut. A two-letter fold is
    // written in full only when a position is still free after both letters: in "Stra\xDF" "e"
    // with n = 6 the fold starts at position 4, and 4 + 2 is not below 6, so one S is written;
    // with n = 8 there is room and "STRASSE " follows. Likewise n = 2 gives "A " and n = 3 gives
    // "AE ". In these cases a tab or CR ends the text and blanks the rest, while bytes 0x01 and
    // 0x1F are dropped.
    const Case cases[] = {
        {"\x8Cuvre", 8, "OEUVRE  "},
        {"L\xE6titia", 8, "LAETITIA"},
        {"Saint-\xC9tienne", 14, "SAINT ETIENNE "},
        {"Stra\xDF" "e", 8, "STRASSE "},
        {"Stra\xDF" "e", 6, "STRASE"}, // no room to spare for the second S
        {"\xC6", 2, "A "},
        {"\xC6", 3, "AE "},
        {"montpellier", 5, "MONTP"},
        {"nice\tcote", 8, "NICE    "},
        {"ni\x01" "ce\x1F", 6, "NICE  "},
        {"a\r\nb", 3, "A  "},
        {"", 3, "   "},
        {"abc", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Folded(c.in, c.n), c.out) << c.in << " n=" << c.n;
}

TEST(FoldTextToAscii, StaysInsideNPlusOneBytes)
{
    // The buffer holds n + 1 bytes only; two-letter folds at the end must
    // not spill over.
    for (int n : {1, 2, 3, 40, 300}) {
        // n two-letter bytes fill an exact n + 1 byte block, so any fold that ignores n writes
        // past it.
        std::string text(static_cast<std::size_t>(n), '\xC6');
        ExactBuffer buf(text);
        FoldTextToAscii(buf.get(), n);
        const std::string out = buf.str();
        ASSERT_EQ(out.size(), static_cast<std::size_t>(n));
        // The first fold gets both letters only when n >= 3; for n = 1 and n = 2 the output is "A"
        // and "AA".
        EXPECT_EQ(out.substr(0, 2), n >= 3 ? "AE" : std::string(static_cast<std::size_t>(n), 'A'));
    }
    // A null text and a negative n are both accepted; the negative n leaves the text untouched.
    FoldTextToAscii(nullptr, 5);
    ExactBuffer untouched("abc");
    FoldTextToAscii(untouched.get(), -1);
    EXPECT_EQ(untouched.str(), "abc");
}

TEST(Trim, CutsBlanksOnOneSide)
{
    struct Case {
        std::string in, right, left;
    };
    // Only spaces count as blanks: "abc \t" ends with a tab and is left as it is, and an all-blank
    // text becomes empty.
    const Case cases[] = {
        {"abc  ", "abc", "abc  "},
        {"  abc ", "  abc", "abc "},
        {"   ", "", ""},
        {"a b", "a b", "a b"},
        {"abc \t", "abc \t", "abc \t"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        ExactBuffer r(c.in), l(c.in);
        TrimRight(r.get());
        TrimLeft(l.get());
        EXPECT_EQ(r.str(), c.right) << "[" << c.in << "]";
        EXPECT_EQ(l.str(), c.left) << "[" << c.in << "]";
    }
    // Both trims accept a null pointer.
    TrimRight(nullptr);
    TrimLeft(nullptr);
}

TEST(Trim, LongTextsLoseNothing)
{
    // A text whose end lies beyond the first 1024 characters keeps its end.
    const std::string longText = std::string(1020, 'x') + "    " + "tail";
    ExactBuffer r(longText);
    TrimRight(r.get());
    EXPECT_EQ(r.str(), longText);

    // 1019 + 4 = 1023 characters fit a 1024-byte buffer with the terminator, and the four trailing
    // spaces are removed.
    const std::string justFits = std::string(1019, 'x') + "    ";
    ExactBuffer fits(justFits);
    TrimRight(fits.get());
    EXPECT_EQ(fits.str(), std::string(1019, 'x'));

    // Leading blanks: the whole rest moves, however long it is.
    ExactBuffer l("  " + std::string(3000, 'y'));
    TrimLeft(l.get());
    EXPECT_EQ(l.str(), std::string(3000, 'y'));
}

TEST(TitleCasePlaceName, FrenchTitleCase)
{
    struct Case {
        std::string in, out;
    };
    // Each word gets a capital first letter and lowercase for the rest, with words starting after
    // a blank, hyphen or apostrophe and after a digit, as "1er" shows. Short joining words such as
    // de, la, en, sur, aux and d' are lowered unless they open the text, so "LE MANS" keeps "Le"
    // while "  DE" with leading blanks lowers it. Bytes above 0x7F change case as well. In these
    // cases a tab ends the text, and the byte 0x01 is dropped.
    const Case cases[] = {
        {"SAINT-MARTIN-DE-RE", "Saint-Martin-de-Re"},
        {"RUE D'ALSACE", "Rue d'Alsace"},
        {"LE MANS", "Le Mans"},
        {"LA ROCHELLE", "La Rochelle"},
        {"L'ISLE-ADAM", "L'Isle-Adam"},
        {"VILLENEUVE-LA-GARENNE", "Villeneuve-la-Garenne"},
        {"PONT-L'ABB\xC9", "Pont-l'Abb\xE9"},
        {"\xE9VRY", "\xC9vry"},
        {"CH\xC2TEAU-DU-LOIR", "Ch\xE2teau-du-Loir"},
        {"AIX-EN-PROVENCE", "Aix-en-Provence"},
        {"BOULOGNE SUR MER", "Boulogne sur Mer"},
        {"SAINT-DENIS-DES-MONTS", "Saint-Denis-des-Monts"},
        {"AVENUE DESCARTES", "Avenue Descartes"},
        {"ROCHE-\xC0-BEAU", "Roche-\xE0-Beau"},
        {"LES ULIS", "Les Ulis"},
        {"MAISONS AUX PR\xC9S", "Maisons aux Pr\xE9s"},
        {"RUE D", "Rue d"},
        {"1ER MAI", "1er Mai"},
        {"SAINT-JEAN-DE-LUZ (64)", "Saint-Jean-de-Luz (64)"},
        {"\xFFVES \xC0 ABC\xFF", "Yves \xE0 Abc\xFF"},
        {"STRA\xDF" "E \xDF" "AB", "Stra\xDF" "e \xDF" "Ab"},
        {"NICE\tCOTE", "Nice"},
        {"NI\x01" "CE", "Nice"},
        {"  DE", "  de"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitleCased(c.in), c.out) << c.in;
}

TEST(TitleCasePlaceName, StopsAtNCharacters)
{
    EXPECT_EQ(TitleCased("MONTPELLIER", 5), "Montp");
    // n = 6 cuts "ABC DE FG" after "Abc de", before the third word starts.
    EXPECT_EQ(TitleCased("ABC DE FG", 6), "Abc de");
    EXPECT_EQ(TitleCased("ABC", 0), "");
    // A negative n leaves the text untouched, while n = 0 empties it.
    EXPECT_EQ(TitleCased("ABC", -1), "ABC");
    // Long texts in buffers of their exact size, on both sides of the stack
    // work area.
    for (int n : {40, 255, 256, 600}) {
        const std::string in(700, 'A');
        const std::string out = TitleCased(in, n);
        ASSERT_EQ(out.size(), static_cast<std::size_t>(n));
        EXPECT_EQ(out.substr(0, 2), "Aa");
    }
    // A null text is accepted.
    TitleCasePlaceName(nullptr, 40);
}

TEST(ReplaceWholeWord, ReplacesAStandaloneWordOnly)
{
    struct Case {
        std::string text, word, replacement, out;
    };
    // The word matches regardless of case and must stand alone, bounded by the text ends, a blank,
    // a hyphen or an apostrophe. Only the first occurrence is examined: in "abd bd" the first hit
    // is inside "abd", which is not a whole word, so nothing changes. An empty word or text
    // changes nothing, and an empty replacement deletes the word.
    const Case cases[] = {
        {"12 bd Victor Hugo", "bd", "boulevard", "12 boulevard Victor Hugo"},
        {"12 bdx", "bd", "boulevard", "12 bdx"},
        {"BD Victor", "bd", "boulevard", "boulevard Victor"},
        {"12 BD", "bd", "boulevard", "12 boulevard"},
        {"12 CH des Pr\xE9s", "ch", "chemin", "12 chemin des Pr\xE9s"},
        {"l'av Foch", "av", "avenue", "l'avenue Foch"},
        {"12 bd-x", "bd", "boulevard", "12 boulevard-x"},
        {"all\xC9" "e du Parc", "allee", "all\xE9" "e", "all\xE9" "e du Parc"},
        // Only the first occurrence is looked at.
        {"abd bd", "bd", "boulevard", "abd bd"},
        {"bd bd", "bd", "boulevard", "boulevard bd"},
        {"12 bd", "", "x", "12 bd"},
        {"", "bd", "x", ""},
        {"12 rte", "rte", "", "12 "},
    };
    for (const Case& c : cases) {
        // 1024 bytes match the limit the three-argument call assumes, as the next test shows.
        char buf[1024];
        std::strcpy(buf, c.text.c_str());
        ReplaceWholeWord(buf, c.word.c_str(), c.replacement.c_str());
        EXPECT_EQ(std::string(buf), c.out) << c.text;
    }
}

TEST(ReplaceWholeWord, TruncatesAtTheBufferLimit)
{
    const std::string longReplacement(100, 'r');
    // Grows past 1023 characters: cut to 1023 within a 1024-byte buffer.
    ExactBuffer full(std::string(1000, 'x') + " bd tail", 1024);
    ReplaceWholeWord(full.get(), "bd", longReplacement.c_str());
    const std::string out = full.str();
    ASSERT_EQ(out.size(), 1023u);
    EXPECT_EQ(out.substr(1001, 22), std::string(22, 'r'));

    // A smaller buffer given by the caller is respected.
    ExactBuffer small("12 bd Victor Hugo", 24);
    // A 24-byte limit keeps 23 characters, so "12 boulevard Victor Hugo", 24 characters long,
    // loses its final 'o'.
    ReplaceWholeWord(small.get(), "bd", "boulevard", small.size());
    EXPECT_EQ(small.str(), "12 boulevard Victor Hug");

    // A word that reaches past the text's end neither reads nor writes there.
    ExactBuffer shortText("ab");
    // The word is longer than the two-character text, so matching must stop at the text's
    // terminator.
    ReplaceWholeWord(shortText.get(), "ab\x01" "cdefgh", "x", shortText.size());
    EXPECT_EQ(shortText.str(), "ab");

    // A null text is accepted.
    ReplaceWholeWord(nullptr, "a", "b");
}

TEST(CompareFolded, CharacterByCharacterOrder)
{
    struct Case {
        std::string a, b;
        int n, expected;
    };
    // Texts are compared one folded character at a time, returning -1, 0 or 1 over at most n
    // characters. Trailing blanks are ignored, so "" equals "   ", and a hyphen folds to a blank,
    // so "SAINT-DENIS" equals "saint denis" but not "SAINTDENIS". A control byte ends a text here.
    // The byte 0xC6, which folds to the two letters A and E, still sorts after the plain text
    // "AE".
    const Case cases[] = {
        {"Evry", "\xC9VRY  ", 40, 0},
        {"Evry", "Evryx", 40, -1},
        {"\xC6ZZ", "ABZ", 40, 1},
        {"\xC6", "AE", 40, 1},
        {"\xC6", "\xE6", 40, 0},
        {"\xDF", "\xC6", 40, 1},
        {"Stra\xDF" "e", "STRA\xDF" "E", 40, 0},
        {"SAINT-DENIS", "saint denis", 40, 0},
        {"SAINT-DENIS", "SAINTDENIS", 40, -1},
        {"abc", "abd", 2, 0},
        {"abc", "abd", 3, -1},
        {"B", "a", 40, 1},
        {"", "", 40, 0},
        {"", "   ", 40, 0},
        {"", "a", 40, -1},
        {"a\x01z", "a", 40, 0},
        {"a\tz", "a", 40, 0},
        {"abc", "xyz", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareFoldedChars(c.a.c_str(), c.b.c_str(), c.n), c.expected) << c.a << " / " << c.b;
        // Swapping the arguments must negate the result.
        EXPECT_EQ(CompareFoldedChars(c.b.c_str(), c.a.c_str(), c.n), -c.expected) << c.b << " / " << c.a;
        // CompareFoldedN gives the same result as CompareFoldedChars on every case.
        EXPECT_EQ(CompareFoldedN(c.a.c_str(), c.b.c_str(), c.n), c.expected);
    }
    // A null text compares as an empty one.
    EXPECT_EQ(CompareFoldedChars(nullptr, "", 40), 0);
    EXPECT_EQ(CompareFoldedChars(nullptr, "a", 40), -1);
}

TEST(CompareFolded, FoldedTextThenPlainBytes)
{
    struct Case {
        std::string a, b;
        int n, expected;
    };
    // Folded text decides first; only when it is equal do the plain bytes decide. "Ecole" against
    // the accented spelling folds equal and then 'E' is below byte 0xC9, giving -1. "b" against
    // byte 0xC0 compares B with A after folding, giving 1.
    const Case cases[] = {
        {"Ecole", "\xC9" "cole", 50, -1},
        {"abc", "ABD", 127, -1},
        {"abc", "abc", 127, 0},
        {"abcX", "abcY", 3, -1},
        {"abcZ", "ABCa", 3, 1}, // folded equal: the plain bytes decide ('a' > 'A')
        {"Saint-Denis", "SAINT DENIS", 127, 1},
        {"b", "\xC0", 127, 1},
        {"", "", 0, 0},
    };
    for (const Case& c : cases) {
        // Exact-size copies: a short text must not be read n characters far.
        ExactBuffer a(c.a), b(c.b);
        EXPECT_EQ(CompareTextFolded(a.get(), b.get(), c.n), c.expected) << c.a << " / " << c.b;
        EXPECT_EQ(CompareTextFolded(b.get(), a.get(), c.n), -c.expected);
    }
    const std::string longA(400, 'a'), longB = std::string(399, 'A') + "b";
    // With n = 300 the first 300 characters fold equal, and the plain 'a' above 'A' gives 1; with
    // n = 400 the 400th character folds to A against B, giving -1.
    EXPECT_EQ(CompareTextFolded(longA.c_str(), longB.c_str(), 300), 1);
    EXPECT_EQ(CompareTextFolded(longA.c_str(), longB.c_str(), 400), -1);
    // A null text sorts before a non-empty one.
    EXPECT_EQ(CompareTextFolded(nullptr, "a", 10), -1);
}

TEST(FindTextFolded, FirstFoldedMatch)
{
    struct Case {
        std::string text, pattern;
        int at; // -1: not found
    };
    // The result points into the text at the first folded match, and offsets count the text's own
    // bytes: the two-letter fold at offset 1 of "L\xE6titia" lets "LAT" match at 0. An empty
    // pattern, an empty text and a pattern longer than the text give null.
    const Case cases[] = {
        {"Saint-\xC9tienne", "ETIENNE", 6},
        {"Saint-\xC9tienne", "", -1},
        {"", "a", -1},
        {"\tabc", "abc", -1},
        {"abc", "\nabc", -1},
        {"abc", "abcd", -1},
        {"aab", "ab", 1},
        {"L\xE6titia", "LAT", 0},
        {"ab\tcd", "cd", 3},
        {"abc", "C", 2},
    };
    for (const Case& c : cases) {
        ExactBuffer text(c.text), pattern(c.pattern);
        const char* found = FindTextFolded(text.get(), pattern.get());
        if (c.at < 0)
            EXPECT_EQ(found, nullptr) << c.text << " / " << c.pattern;
        else
            EXPECT_EQ(found, text.get() + c.at) << c.text << " / " << c.pattern;
    }
    // A null text or a null pattern gives null.
    EXPECT_EQ(FindTextFolded(nullptr, "a"), nullptr);
    EXPECT_EQ(FindTextFolded("a", nullptr), nullptr);
}

TEST(FormatThousands, GroupsOfThreeDigits)
{
    struct Case {
        float value;
        std::string out;
    };
    // The value is rounded to the nearest integer, and groups of three digits are separated by a
    // blank; 1234.6 rounds to 1235 and becomes "1 235". A minus sign is kept in front.
    const Case cases[] = {
        {1234567.f, "1 234 567"}, {999.f, "999"},    {-123.f, "-123"},      {-1234.f, "-1 234"},
        {1234.6f, "1 235"},       {0.f, "0"},        {1000.f, "1 000"},     {100000.f, "100 000"},
        {-999999.f, "-999 999"},  {12.f, "12"},
    };
    for (const Case& c : cases) {
        // The output starts as "old" to show it is replaced, not appended to.
        std::string out = "old";
        FormatThousands(c.value, out);
        EXPECT_EQ(out, c.out) << c.value;
    }
    std::string big;
    FormatThousands(3.0e38f, big);
    // 3.0e38 has 39 digits, which make 13 groups and so 12 separators: 51 characters.
    EXPECT_EQ(big.size(), 39u + 12u);
}

TEST(CleanNumberText, KeepsSignDigitsAndOneSeparator)
{
    struct Case {
        std::string in;
        bool integerOnly;
        std::string out;
    };
    // A sign is kept only as the very first character, so "a-5" loses it and "--5" keeps one. A
    // comma becomes a point, and only the first separator is kept: "1.2.3" gives "1.23". With
    // integerOnly the text stops at the first separator, so ",5" becomes empty. Blanks and other
    // bytes are dropped.
    const Case cases[] = {
        {"1,234.50", false, "1.23450"},
        {"1,234.50", true, "1"},
        {"+12 km", false, "+12"},
        {"a-5", false, "5"},
        {"--5", false, "-5"},
        {"1.2.3", false, "1.23"},
        {",5", true, ""},
        {"", false, ""},
        {"12 345,67 \x80", false, "12345.67"},
    };
    for (const Case& c : cases) {
        std::string out = "old";
        CleanNumberText(c.in, out, c.integerOnly);
        EXPECT_EQ(out, c.out) << c.in;
    }
    std::string out;
    // 200 digits are cut to 127.
    CleanNumberText(std::string(200, '7'), out, false);
    EXPECT_EQ(out, std::string(127, '7'));
    std::string same = "x1,5y";
    // Input and output may be the same string.
    CleanNumberText(same, same, false);
    EXPECT_EQ(same, "1.5");
}

TEST(ExtractField, FieldsAndTheirEnds)
{
    struct Case {
        const char* text;
        int n;
        bool ok;
        std::string out;
    };
    // Fields are counted from 0 between separators, and an empty field between two separators is
    // found. A separator at the very end opens no further field, so "a;b;" has no field 2 while
    // "a;;c" has field 1. When a field is missing the output is emptied and false returned, and a
    // null text or negative index also fails.
    const Case cases[] = {
        {"a;;c", 1, true, ""},   {"a;b;", 2, false, ""}, {"a;b", 3, false, ""}, {"a;b", 1, true, "b"},
        {"a;b", 0, true, "a"},   {"a;b;", 1, true, "b"},  {";x", 0, true, ""},   {"x", 0, true, "x"},
        {"", 0, false, ""},      {"abc", -1, false, ""}, {nullptr, 0, false, ""},
        {"Nom;Pr\xE9nom;Ville", 2, true, "Ville"},
    };
    for (const Case& c : cases) {
        char out[16] = "garbage";
        EXPECT_EQ(ExtractField(out, c.text, c.n, ';'), c.ok) << (c.text ? c.text : "null") << " " << c.n;
        EXPECT_EQ(std::string(out), c.out) << (c.text ? c.text : "null") << " " << c.n;
    }
    char out[4] = "zz";
    // A zero separator fails and empties the output.
    EXPECT_FALSE(ExtractField(out, "a", 1, '\0'));
    EXPECT_EQ(std::string(out), "");
    // A null output buffer fails even with a size given.
    EXPECT_FALSE(ExtractField(nullptr, "a", 0, ';', 10));
}

TEST(ExtractField, LongFieldIsCutToTheBuffer)
{
    // A 4-byte output keeps 3 characters and the terminator, and a cut field still counts as
    // found.
    ExactBuffer out("", 4);
    EXPECT_TRUE(ExtractField(out.get(), "x;abcdefgh;y", 1, ';', out.size()));
    EXPECT_EQ(out.str(), "abc");
    // A 1-byte output holds only the terminator.
    ExactBuffer one("q", 1);
    EXPECT_TRUE(ExtractField(one.get(), "abc", 0, ';', one.size()));
    EXPECT_EQ(one.str(), "");
}

TEST(PathParts, FileNameAndExtension)
{
    struct Case {
        const char* path;
        const char* name; // null: none
        const char* ext;
    };
    // FileNameOf points just past the last slash or backslash, or gives null when there is none,
    // as for "file.txt"; "dir/" gives an empty name. ExtensionOf points at the last dot of the
    // file name part only, so a dot in a directory gives null. Both return pointers into the given
    // path, not copies.
    const Case cases[] = {
        {"C:\\dir\\file.txt", "file.txt", ".txt"},
        {"/home/u/file.tar.gz", "file.tar.gz", ".gz"},
        {"C:\\dir.x\\file", "file", nullptr},
        {"/dir.x/file", "file", nullptr},
        {"file.txt", nullptr, ".txt"},
        {"a\\b/c.d", "c.d", ".d"},
        {"dir/", "", nullptr},
        {"", nullptr, nullptr},
        {nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const std::string label = c.path ? c.path : "null";
        const char* name = FileNameOf(c.path);
        const char* ext = ExtensionOf(c.path);
        if (c.name) {
            ASSERT_NE(name, nullptr) << label;
            EXPECT_STREQ(name, c.name) << label;
            EXPECT_EQ(name, c.path + std::strlen(c.path) - std::strlen(c.name)) << label;
        } else {
            EXPECT_EQ(name, nullptr) << label;
        }
        if (c.ext) {
            ASSERT_NE(ext, nullptr) << label;
            EXPECT_STREQ(ext, c.ext) << label;
            EXPECT_EQ(ext, c.path + std::strlen(c.path) - std::strlen(c.ext)) << label;
        } else {
            EXPECT_EQ(ext, nullptr) << label;
        }
    }
}

// The cases sit at the edges of the one-, two- and three-byte encodings.
TEST(AppendUtf8, EachLengthAtItsBoundaries)
{
    const struct {
        char32_t cp;
        const char* utf8;
    } cases[] = {{U'A', "A"},           {0x7F, "\x7F"},         {0x80, "\xC2\x80"},
                 {0xE9, "\xC3\xA9"},    {0x7FF, "\xDF\xBF"},    {0x800, "\xE0\xA0\x80"},
                 {0x20AC, "\xE2\x82\xAC"}, {0xFFFD, "\xEF\xBF\xBD"}};
    for (const auto& c : cases) {
        // The output starts as "x" to show the bytes are appended after existing content.
        std::string out = "x";
        AppendUtf8(out, c.cp);
        EXPECT_EQ(out, std::string("x") + c.utf8) << "U+" << std::hex << static_cast<unsigned>(c.cp);
    }
}
