// The texts of the messaging services: query values, number lists, SMS
// parts and letter address lists.
#include <gtest/gtest.h>

#include "messaging/core/PhoneNumbers.h"
#include "messaging/core/PostalAddresses.h"
#include "messaging/core/QueryText.h"

namespace {

TEST(QueryText, ValuesAreEncodedByteByByteWithUpperCaseHex)
{
    // Letters, digits and "-._~" are kept. Every other byte, high bytes and NUL included, becomes
    // "%" plus two upper-case hex digits, and a space becomes %20.
    EXPECT_EQ(EncodeQueryValue("Az09-._~"), "Az09-._~");
    EXPECT_EQ(EncodeQueryValue("a&b=c+d e"), "a%26b%3Dc%2Bd%20e");
    EXPECT_EQ(EncodeQueryValue("\xC9vry\xFF/%"), "%C9vry%FF%2F%25");
    // The length argument keeps the embedded NUL inside the string.
    EXPECT_EQ(EncodeQueryValue(std::string("a\0b", 3)), "a%00b");
}

TEST(QueryText, DecimalsAreReadAsTheCLibraryDoes)
{
    struct Case {
        const char* text;
        long value;
    } cases[] = {{"80", 80}, {"0080", 80}, {"  +81xyz", 81}, {"-3;", -3}, {"113 OK", 113},
                 {"", 0},     {"abc", 0},   {"99999999999999", 2147483647}, {"-99999999999", -2147483648L}};
    for (const Case& c : cases)
        EXPECT_EQ(ReadDecimal(c.text), c.value) << c.text;
    // end receives the number of characters consumed: " 12;" gives 3, and "x1" gives 0 even though
    // end started at 99.
    std::size_t end = 99;
    ReadDecimal("x1", &end);
    EXPECT_EQ(end, 0u) << "nothing read, nothing consumed";
    ReadDecimal(" 12;", &end);
    EXPECT_EQ(end, 3u);
}

TEST(PhoneNumbers, ListsOfEveryShapeGiveTheirNumbers)
{
    struct Case {
        const char* name;
        const char* list;
        std::vector<std::string> numbers;
    } cases[] = {
        {"pairs with blanks", "06 12 34 56 78", {"0612345678"}},
        {"pairs with dots", "06.12.34.56.78;0700000000", {"0612345678", "0700000000"}},
        {"area code in parentheses", "(01) 45 00 00 00", {"0145000000"}},
        {"four digits ignored, five kept", "1234;12345", {"12345"}},
        {"only separators", ";;;\r\n;; ; .", {}},
        {"one a line", "0611111111\r\n0622222222\r\n0633333333\r\n", {"0611111111", "0622222222", "0633333333"}},
        {"dashes stay", "06-12-34-56-78", {"06-12-34-56-78"}},
        {"many empty entries", "0611111111;;;;;;;;;;;;;;;;;;0622222222", {"0611111111", "0622222222"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadPhoneNumbers(c.list), c.numbers) << c.name;
        // The count always matches the list of numbers read.
        EXPECT_EQ(CountPhoneNumbers(c.list), static_cast<int>(c.numbers.size())) << c.name;
    }
}

TEST(PhoneNumbers, GetPhoneNumberEmptiesItsOutputOnlyForAnIndexOfZeroOrMore)
{
    std::string number = "old";
    // A negative index leaves the output untouched, while an index past the end empties it.
    EXPECT_FALSE(GetPhoneNumber("0611111111", number, -1));
    EXPECT_EQ(number, "old");
    EXPECT_TRUE(GetPhoneNumber("0611111111;0622222222", number, 1));
    EXPECT_EQ(number, "0622222222");
    EXPECT_FALSE(GetPhoneNumber("0611111111", number, 1));
    EXPECT_EQ(number, "");
}

TEST(SmsParts, TextsAreCutEvery160CharactersBeforeTheirLineBreaksAreReplaced)
{
    int parts = -1;
    // CountSmsParts returns the raw length and sets parts to ceil(length/160): 161 gives 2.
    EXPECT_EQ(CountSmsParts("", parts), 0);
    EXPECT_EQ(parts, 0);
    CountSmsParts(std::string(160, 'a'), parts);
    EXPECT_EQ(parts, 1);
    const std::string text = std::string(160, 'a') + "b";
    EXPECT_EQ(CountSmsParts(text, parts), 161);
    EXPECT_EQ(parts, 2);
    std::string part = "unchanged";
    ASSERT_TRUE(GetSmsPart(text, part, 1));
    EXPECT_EQ(part, "b");
    part = "unchanged";
    // An out-of-range index, too high or negative, leaves the part unchanged.
    EXPECT_FALSE(GetSmsPart(text, part, 2));
    EXPECT_FALSE(GetSmsPart(text, part, -1));
    EXPECT_EQ(part, "unchanged");

    ASSERT_TRUE(GetSmsPart("Bonjour\r\nA demain", part, 0));
    // Each "\r" becomes "***" and each "\n" is dropped, after the 160-character cut.
    EXPECT_EQ(part, "Bonjour***A demain");
    // A line break across the cut: the "\r" ends part 0, the "\n" opens part 1.
    const std::string across = std::string(159, 'x') + "\r\ny";
    ASSERT_TRUE(GetSmsPart(across, part, 0));
    EXPECT_EQ(part, std::string(159, 'x') + "***");
    ASSERT_TRUE(GetSmsPart(across, part, 1));
    EXPECT_EQ(part, "y");
}

TEST(PostalAddresses, OnlyCompleteAddressesAreCountedAndNumbered)
{
    const std::string list = "|Durand||2 rue Haute||21000|Dijon"  // no first line: incomplete
                             "$Service achats||1 rue Basse|||75001|Paris" // attention only: complete
                             "$||1 rue X|||75001|Paris"                   // no name, no attention
                             "$|Martin|3 place Y";                        // missing fields read empty
    // Of the four records, only the second is complete, and indexes count complete records only,
    // so index 0 returns it and index 1 fails.
    EXPECT_EQ(CountPostalAddresses(list), 1);
    std::string address;
    ASSERT_TRUE(GetPostalAddress(list, address, 0));
    EXPECT_EQ(address, "Service achats||1 rue Basse|||75001|Paris");
    EXPECT_FALSE(GetPostalAddress(list, address, 1));
    EXPECT_FALSE(GetPostalAddress(list, address, -1));
}

TEST(PostalAddresses, LetterLinesCarryTheirNumberAndJoinTheThirdLine)
{
    // The fields are attention, name, two extra lines, postcode and town, with the street third;
    // the last two address lines are joined with " - ".
    const PostalAddressFields joined = {"Achats", "Dupont SA", "1 rue A", "B\xE2t C", "ZI Nord", "21000", "Dijon"};
    EXPECT_EQ(LetterBodyLines(joined, 0), "<0-nom>Dupont SA</0-nom>\n"
                                          "<0-attention>Achats</0-attention>\n"
                                          "<0-adresse1>1 rue A</0-adresse1>\n"
                                          "<0-adresse2>B\xE2t C - ZI Nord</0-adresse2>\n"
                                          "<0-cp>21000</0-cp>\n"
                                          "<0-ville>Dijon</0-ville>\n");
    const PostalAddressFields alone = {"", "Martin", "2 rue B", "Esc. 4", "", "75001", "Paris"};
    // The index prefixes every tag, and an empty last line leaves the second line alone.
    EXPECT_NE(LetterBodyLines(alone, 12).find("<12-adresse2>Esc. 4</12-adresse2>\n"), std::string::npos);
}

TEST(PostalAddresses, SeparatorsInsideFieldsNeitherShiftNorSplitTheList)
{
    std::string list;
    AppendPostalAddress(list, {"", "Dupont | Fils", "1 rue A", "", "", "21000", "Dijon"});
    // Each "|" or "$" inside a field becomes one space, so "Prix $ Malin" reads "Prix   Malin" and
    // both records still count.
    AppendPostalAddress(list, {"", "Prix $ Malin", "2 rue B", "", "", "75001", "Paris"});
    EXPECT_EQ(CountPostalAddresses(list), 2);
    std::string address;
    ASSERT_TRUE(GetPostalAddress(list, address, 1));
    const PostalAddressFields fields = SplitPostalAddress(address);
    EXPECT_EQ(fields[1], "Prix   Malin");
    EXPECT_EQ(fields[5], "75001");
    ASSERT_TRUE(GetPostalAddress(list, address, 0));
    EXPECT_EQ(SplitPostalAddress(address)[2], "1 rue A") << "the name's \"|\" shifted the fields";
}

} // namespace
