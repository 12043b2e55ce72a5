/*
 * Turns the drawn route pictures into masked wx bitmaps, builds the image lists the point list and
 * road book use, and registers the tab and button pictures by id. Each bitmap is drawn afresh at
 * the size asked.
 */
#include "routing/ui/RoutePictureBitmaps.h"

#include "routing/panel/RoutePictures.h"
#include "shell/controls/ControlSupport.h"

using namespace routepictures;

wxBitmap InstructionBitmap(int code, int size) { return tvc::ToMaskedBitmap(DrawInstructionPicture(code, size)); }

wxBitmap RoutePictureBitmap(unsigned id, int size) { return tvc::ToMaskedBitmap(DrawRoutePicture(id, size)); }

wxImageList* MakeInstructionImageList()
{
    // The list is sized for every manoeuvre code and filled in code order, so an image's index is
    // its manoeuvre code.
    auto* list = new wxImageList(16, 16, true, kInstructionPictureCount);
    for (int code = 0; code < kInstructionPictureCount; ++code)
        list->Add(InstructionBitmap(code, 16));
    return list;
}

wxImageList* MakeStepImageList()
{
    auto* list = new wxImageList(16, 16, true, 1);
    list->Add(RoutePictureBitmap(kStepIcon, 16));
    return list;
}

void RegisterRoutePictures()
{
    // A function-level static, so only the first call in the process draws and registers the
    // pictures.
    static bool done = false;
    if (done)
        return;
    done = true;
    for (unsigned id : {kStepsTabIcon, kRoadBookTabIcon, kOptionsTabIcon, kClearIcon, kReverseIcon, kDeleteIcon,
                        kDownIcon, kUpIcon, kPrintIcon})
        tvc::RegisterBitmap(id, RoutePictureBitmap(id, 16));
}
