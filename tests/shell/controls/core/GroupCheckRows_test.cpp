/*
 * Checks the rows of a grouped check list. A row's level comes from its leading blanks (none for a
 * group, one for a sub-group, two or more for an item), and LayoutCheckRows turns the rows into an
 * icon, a text colour and a text x for each. A checked row under an unchecked group or sub-group
 * is shown grey-checked with grey text, while its own checked state is kept. HeaderBand gives the
 * colours of a group header's background.
 */
#include "shell/controls/core/GroupCheckRows.h"

#include <gtest/gtest.h>

TEST(GroupCheckRows, LevelsFromLeadingBlanks)
{
    EXPECT_EQ(RowLevel("Routes"), CheckRowLevel::Group);
    EXPECT_EQ(RowLevel(""), CheckRowLevel::Group);
    EXPECT_EQ(RowLevel(" Autoroutes"), CheckRowLevel::SubGroup);
    EXPECT_EQ(RowLevel(" "), CheckRowLevel::SubGroup);
    EXPECT_EQ(RowLevel("  A6"), CheckRowLevel::Item);
    EXPECT_EQ(RowLevel("     A6"), CheckRowLevel::Item);
}

TEST(GroupCheckRows, GreyingFollowsGroupAndSubGroup)
{
    const tvc::Rgb black = tvc::kBlack, grey = kGreyText;
    struct Expect { CheckIcon icon; tvc::Rgb text; int textX; };
    // Items before any header: under a checked group and sub-group.
    std::vector<CheckRow> rows = {
        {"  libre", false},   {"Routes", false},   {" Autoroutes", true}, {"  A6", true},
        {"Villes", true},     {" Grandes", false}, {"  Paris", true},     {" Petites", true},
        {"  Bourg", false},
    };
    // Text starts at x 22 for groups, 42 for sub-groups and 62 for items, and group rows use
    // kHeaderText whether checked or not.
    const Expect expect[] = {
        {CheckIcon::Unchecked, black, 62},     {CheckIcon::Unchecked, kHeaderText, 22},
        {CheckIcon::GreyChecked, grey, 42},    {CheckIcon::GreyChecked, grey, 62},
        {CheckIcon::Checked, kHeaderText, 22}, {CheckIcon::Unchecked, black, 42},
        {CheckIcon::GreyChecked, grey, 62},    {CheckIcon::Checked, black, 42},
        {CheckIcon::Unchecked, black, 62},
    };
    const auto looks = LayoutCheckRows(rows);
    ASSERT_EQ(looks.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(looks[i].icon, expect[i].icon) << i;
        EXPECT_EQ(looks[i].text, expect[i].text) << i;
        EXPECT_EQ(looks[i].textX, expect[i].textX) << i;
    }
    // Re-checking the group restores its rows; their own states never changed.
    rows[1].checked = true;
    const auto again = LayoutCheckRows(rows);
    EXPECT_EQ(again[2].icon, CheckIcon::Checked);
    EXPECT_EQ(again[3].text, black);
}

TEST(GroupCheckRows, HeaderBandIsGlossyOrange)
{
    const auto band = HeaderBand(17); // h = 20, a = 10, then 8 rows
    // An argument of 17 yields 18 colours, one for each row from 0 to 17.
    ASSERT_EQ(band.size(), 18u);
    EXPECT_EQ(band[0], tvc::Rgb(253, 240, 218));
    // k = 5 of 10: t = 0.5 -> 250.5, 213, 150.5, truncated
    EXPECT_EQ(band[5], tvc::Rgb(250, 213, 150));
    EXPECT_EQ(band[10], tvc::Rgb(246, 166, 34));
    EXPECT_EQ(band[17], tvc::Rgb(246, 179, 66)); // t = 7/8: 246.875, 179.125, 66.375
}
