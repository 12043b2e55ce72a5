/*
 * Supplies the fixed texts of the scale list and writes a ground width in metres as whole metres,
 * as kilometres with one decimal up to ten kilometres, or as whole kilometres.
 */
#include "shell/controls/core/ScaleList.h"

#include "mapengine/stats/NumberText.h"

namespace tvc {

const std::vector<std::string>& ScaleListEntries()
{
    static const std::vector<std::string> entries = {
        "          ", "25 m",   "50 m",   "100 m",  "250 m",  "500 m",  "1 Km",  "2,5 Km",
        "5 Km",       "10 Km",  "25 Km",  "50 Km",  "100 Km", "250 Km", "500 Km"};
    return entries;
}

std::string FormatMapWidth(float w)
{
    if (w <= 999.5f)
        return FrenchFixedText(w, 0) + " m";
    // For example, 1500 m gives 1,5 Km and 25000 m gives 25 Km.
    if (w <= 9999.5f)
        return FrenchFixedText(w * 0.001, 1) + " Km";
    return FrenchFixedText(w * 0.001, 0) + " Km";
}

} // namespace tvc
