#pragma once
// The 16 x 16 precision-level icons of the lists and trees, coloured as the
// map's markers from red (not located) to green (house number), in the
// shape of their source.
#include <wx/bitmap.h>

namespace tvc {

enum class LevelShape { Diamond, Circle, Square }; // clients, address book, contact base

// A level outside 0-6 is drawn as the nearest level.
wxBitmap LevelIcon(LevelShape shape, int level);

} // namespace tvc
