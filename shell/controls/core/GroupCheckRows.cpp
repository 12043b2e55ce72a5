/*
 * Converts grouped check-list rows into drawing instructions. RowLevel reads each row's depth from
 * its leading blanks. LayoutCheckRows walks the rows in order and carries the checked state of the
 * latest group and sub-group, so rows under an unchecked header come out grey. HeaderBand computes
 * the two-part gradient behind a group header.
 */
#include "shell/controls/core/GroupCheckRows.h"

#include <algorithm>

// Only the first two characters matter. An empty text is a group, " Tools" and a lone " " are
// sub-groups, and "  Tools" or any deeper indent is an item.
CheckRowLevel RowLevel(const std::string& text)
{
    if (text.empty() || text[0] != ' ')
        return CheckRowLevel::Group;
    if (text.size() < 2 || text[1] != ' ')
        return CheckRowLevel::SubGroup;
    return CheckRowLevel::Item;
}

std::vector<CheckRowLook> LayoutCheckRows(const std::vector<CheckRow>& rows)
{
    std::vector<CheckRowLook> out;
    out.reserve(rows.size());
    // Rows before any header count as under a checked group and sub-group.
    bool groupChecked = true, subGroupChecked = true;
    for (const CheckRow& row : rows) {
        CheckRowLook look;
        look.level = RowLevel(row.text);
        bool usable = true;
        switch (look.level) {
        case CheckRowLevel::Group:
            groupChecked = row.checked;
            look.text = kHeaderText;
            look.iconX = 0;
            look.textX = 22;
            break;
        case CheckRowLevel::SubGroup:
            subGroupChecked = row.checked;
            usable = groupChecked;
            look.iconX = 20;
            look.textX = 42;
            break;
        case CheckRowLevel::Item:
            usable = groupChecked && subGroupChecked;
            look.iconX = 40;
            look.textX = 62;
            break;
        }
        // `usable` is never cleared for a group row, so headers always keep kHeaderText and an
        // active icon.
        if (look.level != CheckRowLevel::Group)
            look.text = usable ? tvc::kBlack : kGreyText;
        if (usable)
            look.icon = row.checked ? CheckIcon::Checked : CheckIcon::Unchecked;
        else
            look.icon = row.checked ? CheckIcon::GreyChecked : CheckIcon::GreyUnchecked;
        out.push_back(look);
    }
    return out;
}

std::vector<tvc::Rgb> HeaderBand(int rowHeight)
{
    // For rowHeight 20, h is 23, a is 11 and b is 10, which gives 21 colours in total.
    const int h = rowHeight + 3, a = h / 2, b = h - a - 2;
    auto channel = [](float v) { return std::clamp(static_cast<int>(v), 0, 255); };
    std::vector<tvc::Rgb> band;
    for (int k = 0; k < a; ++k) {
        const float t = static_cast<float>(k) / a;
        band.emplace_back(channel(253 - 5 * t), channel(240 - 54 * t), channel(218 - 135 * t));
    }
    for (int k = 0; k < b; ++k) {
        const float t = static_cast<float>(k) / b;
        band.emplace_back(channel(246 + t), channel(166 + 15 * t), channel(34 + 37 * t));
    }
    return band;
}
