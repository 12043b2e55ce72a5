#pragma once
// Texts of the toolbar's map scale list.
#include <string>
#include <vector>

namespace tvc {

// The 15 entries of the scale list: ten blanks, then the fixed widths.
const std::vector<std::string>& ScaleListEntries();
// The width of the visible map as entry 0 shows it ("999 m", "1.5 Km", "25 Km"),
// always with a decimal point whatever the locale.
std::string FormatMapWidth(float metres);

} // namespace tvc
