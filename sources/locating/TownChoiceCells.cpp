/*
 * Fills one cell of the town choice list by climbing the candidate's parent chain to the column's
 * level and reading that unit's name.
 */
#include "sources/locating/TownChoiceCells.h"

#include "sources/geocoder/Geocoder.h"

const char* const kTownChoiceColumns[kTownChoiceColumnCount] = {
    "Agglom\xE9ration", "Commune", "D\xE9partement", "R\xE9gion", "Pays"};

namespace {

constexpr int kMaxSteps = 6;

} // namespace

std::string TownChoiceCellText(CGeocoder& geocoder, CMapCountry* country, int32_t unitId, int column)
{
    std::string name;
    uint8_t level = 0;
    int32_t parentRow = -1;
    if (column < 0 || column >= kTownChoiceColumnCount || !geocoder.GetTownLevel(country, unitId, level, parentRow))
        return name;
    // Column 0 is level 5 and column 4 is level 1: a unit at level 3 shows its own name in column
    // 2, its ancestors' names in columns 3 and 4, and nothing in columns 0 and 1.
    const int columnLevel = 5 - column;
    if (columnLevel > level)
        return name;
    int32_t id = unitId;
    for (int step = 0; level != columnLevel; ++step) {
        if (step == kMaxSteps || parentRow < 0 || !geocoder.GetTownAt(country, parentRow, id, level, parentRow))
            return name;
    }
    geocoder.GetTownName(country, id, name);
    return name;
}
