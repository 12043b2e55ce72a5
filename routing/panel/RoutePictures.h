#pragma once
// The route panel's pictures, drawn in code: one per manoeuvre of the road
// book (16 x 16 in the list, 32 x 32 on the printed page), the step marker,
// the sub-page tabs and the glyphs of the point list's buttons. Pixels of
// kPictureKey are transparent.
#include "shell/controls/core/PictureSketch.h"

namespace routepictures {

inline constexpr tvc::Rgb kPictureKey = tvc::kPictureKey;
inline constexpr int kInstructionPictureCount = 62; // InstructionCode 0 ... 61

// Resource ids of the pictures that are not manoeuvres.
inline constexpr unsigned kStepIcon = 238;     // a route point; also the arrival line
inline constexpr unsigned kOptionsTabIcon = 239;
inline constexpr unsigned kRoadBookTabIcon = 240;
inline constexpr unsigned kStepsTabIcon = 443;
// The point list's buttons carry their control's id as picture id.
inline constexpr unsigned kClearIcon = 1161;
inline constexpr unsigned kReverseIcon = 1158;
inline constexpr unsigned kDeleteIcon = 1162;
inline constexpr unsigned kDownIcon = 1155;
inline constexpr unsigned kUpIcon = 1153;
// The road book's print button.
inline constexpr unsigned kPrintIcon = 1171;

// Icon resource of a manoeuvre code (238 ... 301); 0 outside 0 ... 61.
unsigned InstructionIconId(int code);

// The manoeuvre's picture, size x size; codes outside 0 ... 61 draw as
// straight on. The two roundabout series share their drawings by exit turn.
tvc::Pixmap DrawInstructionPicture(int code, int size);

// One of the ids above (or a manoeuvre icon id), size x size; an unknown
// id gives an empty pixmap.
tvc::Pixmap DrawRoutePicture(unsigned id, int size);

} // namespace routepictures
