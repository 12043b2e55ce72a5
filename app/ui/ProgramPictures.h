#pragma once
// The program's pictures, registered by resource id for the controls that
// find them so: the image strips of the main toolbar (217 normal, 220
// disabled) and of the menu items (218 / 221 for toolbar 181, 454 / 449 for
// toolbar 453, 223 / 225 for the map view's context menu), the splash
// picture 101 and the drawing settings picture 330. The button images come
// from the desktop's icon theme; the two pictures are drawn here.
#include "shell/controls/core/SkinPixmap.h"

struct EditionSettings;
class wxBitmap;

namespace pictures {

inline constexpr unsigned kToolbarNormal = 217;
inline constexpr unsigned kToolbarDisabled = 220;
inline constexpr unsigned kMenuNormal = 218;
inline constexpr unsigned kMenuDisabled = 221;
inline constexpr unsigned kMenuExtraNormal = 454;
inline constexpr unsigned kMenuExtraDisabled = 449;
inline constexpr unsigned kViewMenuNormal = 223;
inline constexpr unsigned kViewMenuDisabled = 225;
inline constexpr unsigned kSplash = 101;
inline constexpr unsigned kDrawingPicture = 330;
// The transparent colour of the toolbar strips.
inline constexpr tvc::Rgb kStripBackground{192, 192, 192};

// Registers every picture once (later calls do nothing).
void RegisterProgramPictures(const EditionSettings& edition);

// The main toolbar's strip at scale times its size (cells of 32 x 32 times
// scale, from the icon theme at that size): the images of a screen scaled
// to 200 % and more. Scale 1 is the strip registered as 217 (220 disabled).
wxBitmap MainToolbarStrip(int scale, bool disabled);

} // namespace pictures
