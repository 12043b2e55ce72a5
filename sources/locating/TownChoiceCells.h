#pragma once
// The cells of the town choice list without a window: one row per candidate
// unit, five columns from the finest level to the coarsest.
#include <cstdint>
#include <string>

class CGeocoder;
class CMapCountry;

constexpr int kTownChoiceColumnCount = 5;
// "Agglomération", "Commune", "Département", "Région", "Pays".
extern const char* const kTownChoiceColumns[kTownChoiceColumnCount];

// The text of column (0-4) for candidate unitId: its own name in the column
// of its level (5 less the column index), an ancestor's name in a coarser
// column (at most six steps up), nothing in a finer one or when the unit is
// not in the country's town table.
std::string TownChoiceCellText(CGeocoder& geocoder, CMapCountry* country, int32_t unitId, int column);
