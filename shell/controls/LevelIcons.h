#pragma once
// The 16 x 16 icons of the seven precision levels, coloured as the map's
// markers from red (not located) to green (house number).
#include <wx/bitmap.h>

class wxImageList;

enum class LevelIconShape { Diamond, Circle, Square };

wxBitmap PrecisionLevelIcon(LevelIconShape shape, int level);
// Image i is level i, in the shape given (the lists of clients: diamonds).
wxImageList* NewPrecisionImageList(LevelIconShape shape);
