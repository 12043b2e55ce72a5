#include "routing/ui/RoutePictureBitmaps.h"

#include "routing/panel/RoutePictures.h"
#include "shell/controls/ControlSupport.h"

using namespace routepictures;

namespace {

wxBitmap Masked(const tvc::Pixmap& p)
{
    if (p.Empty())
        return wxBitmap();
    wxBitmap b = tvc::ToBitmap(p);
    b.SetMask(new wxMask(b, tvc::ToWxColour(kPictureKey)));
    return b;
}

} // namespace

wxBitmap InstructionBitmap(int code, int size) { return Masked(DrawInstructionPicture(code, size)); }

wxBitmap RoutePictureBitmap(unsigned id, int size) { return Masked(DrawRoutePicture(id, size)); }

wxImageList* MakeInstructionImageList()
{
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
    static bool done = false;
    if (done)
        return;
    done = true;
    for (unsigned id : {kStepsTabIcon, kRoadBookTabIcon, kOptionsTabIcon, kClearIcon, kReverseIcon, kDeleteIcon,
                        kDownIcon, kUpIcon, kPrintIcon})
        tvc::RegisterBitmap(id, RoutePictureBitmap(id, 16));
}
