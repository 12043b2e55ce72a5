#pragma once
// The 16 x 16 icons of a position's precision level, drawn by program in the
// map markers' colours (red, not located, to green, house number) and their
// source's shape; level 7 is the centre of a search.
#include <wx/bitmap.h>

class wxImageList;

namespace tvc {

enum class LevelIconShape { Diamond, Circle, Square }; // clients, address book, contact base

wxBitmap PrecisionLevelIcon(LevelIconShape shape, int level);
// Image i is level i (0-6), in the shape given.
wxImageList* NewPrecisionImageList(LevelIconShape shape);

} // namespace tvc
