#pragma once
// How the grouped check list shows its rows: three levels encoded by the
// leading blanks of each row's text, greyed below an unchecked group or
// sub-group, and the glossy band of a group header.
#include <string>
#include <vector>

#include "shell/controls/core/SkinPixmap.h"

enum class CheckRowLevel { Group, SubGroup, Item };
// The four check icons of the list (resource icons 152, 153, 156 and 154).
enum class CheckIcon { Unchecked = 152, Checked = 153, GreyChecked = 154, GreyUnchecked = 156 };

struct CheckRow {
    std::string text; // shown whole, leading blanks included
    bool checked = false;
};

struct CheckRowLook {
    CheckRowLevel level = CheckRowLevel::Item;
    CheckIcon icon = CheckIcon::Unchecked;
    tvc::Rgb text;
    int iconX = 0;
    int textX = 0;
};

CheckRowLevel RowLevel(const std::string& text);
// The looks of all rows, in order; a row's look depends on the rows above it.
std::vector<CheckRowLook> LayoutCheckRows(const std::vector<CheckRow>& rows);
// Colours of the header band rows, top to bottom, for a row of `rowHeight`
// pixels; the band starts one pixel above the row.
std::vector<tvc::Rgb> HeaderBand(int rowHeight);

constexpr tvc::Rgb kCheckRowBackground{255, 245, 200};
constexpr tvc::Rgb kHeaderText{120, 0, 0};
constexpr tvc::Rgb kGreyText{128, 128, 128};
