#pragma once
// Texts of the toolbar's map scale list.
#include <string>
#include <vector>

namespace tvc {

// The 15 entries of the scale list: ten blanks, then the fixed widths
// (French decimals: "2,5 Km").
const std::vector<std::string>& ScaleListEntries();
// The scale as entry 0 shows it: the ground length of 100 pixels of the map,
// the scale bar's ("999 m", "1,5 Km", "25 Km"), with a French decimal comma
// whatever the locale.
std::string FormatMapWidth(float metres);

} // namespace tvc
