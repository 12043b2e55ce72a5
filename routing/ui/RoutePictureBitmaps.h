#pragma once
// The route pictures as bitmaps: the manoeuvre image list of the road book,
// the step image of the point list, and the tab and button pictures
// registered by id for the skinned controls.
#include <wx/bitmap.h>
#include <wx/imaglist.h>

// The picture of a manoeuvre code, size x size, its key colour masked.
wxBitmap InstructionBitmap(int code, int size);
// A route picture by id (see routing/panel/RoutePictures.h), masked.
wxBitmap RoutePictureBitmap(unsigned id, int size);
// 62 images of 16 x 16, image i for manoeuvre code i.
wxImageList* MakeInstructionImageList();
// One image of 16 x 16: the route point (icon 238).
wxImageList* MakeStepImageList();
// Registers the tab and button pictures at 16 x 16 (later calls do nothing).
void RegisterRoutePictures();
