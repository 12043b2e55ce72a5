// Type-ahead in a list: the prefix the letters make, the row it finds.
#include "shell/controls/core/TypeAhead.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const std::vector<std::string> kNames = {"Dupont", "\xC9tienne", "Durand", "Etoile", "Martin", "Dufour", "martel"};

std::string NameOf(int row)
{
    return kNames[static_cast<std::size_t>(row)];
}

struct Keys {
    const char* name;
    std::vector<std::pair<char, long long>> typed; // character, time in ms
    int from;                                      // the selected row before
    std::vector<int> rows;                         // the row after each key
};

void PrintTo(const Keys& k, std::ostream* out)
{
    *out << k.name;
}

class TypeAheadTest : public ::testing::TestWithParam<Keys> {};

TEST_P(TypeAheadTest, FindsTheRowsTheKeysName)
{
    const Keys& k = GetParam();
    CTypeAhead typeAhead;
    int current = k.from;
    std::vector<int> rows;
    for (const auto& [c, at] : k.typed) {
        const int row = typeAhead.Type(c, at, current, static_cast<int>(kNames.size()), NameOf);
        rows.push_back(row);
        if (row >= 0)
            current = row;
    }
    EXPECT_EQ(rows, k.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypeAheadTest,
    ::testing::Values(
        // "du" goes to the first row after the selection that begins with it,
        // "dur" then keeps to a row that still matches.
        Keys{"APrefixGrowsLetterByLetter", {{'d', 0}, {'u', 100}, {'r', 200}}, -1, {0, 0, 2}},
        // Accents and case are ignored: "e" finds "Étienne".
        Keys{"AccentsAndCaseAreIgnored", {{'E', 0}, {'t', 50}, {'o', 90}}, -1, {1, 1, 3}},
        // The same letter again: the next row that begins with it, round to the top.
        Keys{"TheSameLetterGoesToTheNextRow", {{'m', 0}, {'m', 100}, {'m', 200}}, -1, {4, 6, 4}},
        Keys{"TheSearchStartsAfterTheSelection", {{'d', 0}}, 2, {5}},
        // After a pause the letters start a new prefix.
        Keys{"APauseStartsANewPrefix", {{'d', 0}, {'m', 100 + CTypeAhead::kResetMs}}, -1, {0, 4}},
        // Without the pause "dm" names nothing: the selection stays.
        Keys{"ALetterNoRowFollowsFindsNothing", {{'d', 0}, {'m', 100}, {'u', 200}}, -1, {0, -1, 0}}),
    [](const ::testing::TestParamInfo<Keys>& info) { return std::string(info.param.name); });

TEST(TypeAhead, ABlankBelongsToThePrefixOnlyWhileTyping)
{
    CTypeAhead typeAhead;
    EXPECT_FALSE(typeAhead.Typing(0));
    ASSERT_EQ(typeAhead.Type('d', 0, -1, static_cast<int>(kNames.size()), NameOf), 0);
    EXPECT_TRUE(typeAhead.Typing(CTypeAhead::kResetMs));
    EXPECT_FALSE(typeAhead.Typing(CTypeAhead::kResetMs + 1));
}

TEST(TypeAhead, AnEmptyListFindsNothing)
{
    CTypeAhead typeAhead;
    EXPECT_EQ(typeAhead.Type('a', 0, -1, 0, NameOf), -1);
}

} // namespace
