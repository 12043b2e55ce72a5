// The route pictures in the windows: the road book's list shows each line's
// manoeuvre, the printed page draws it stretched over its square, and the
// panel's buttons and tabs find their pictures.
#include "routing/ui/RoutePictureBitmaps.h"

#include <gtest/gtest.h>

#include <vector>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listctrl.h>

#include "routing/panel/RoutePictures.h"
#include "routing/ui/RoadBookCanvas.h"
#include "routing/ui/RoadBookPage.h"
#include "shell/controls/ControlSupport.h"
#include "tests/shell/controls/GuiTestApp.h"

namespace {

// Converts both bitmaps to images and compares them pixel by pixel after a size check.
// Transparency must match at every pixel, and red, green and blue are compared only where both are
// opaque, so colour under transparent pixels is ignored.
bool SamePixels(const wxBitmap& a, const wxBitmap& b)
{
    const wxImage ia = a.ConvertToImage(), ib = b.ConvertToImage();
    if (ia.GetSize() != ib.GetSize())
        return false;
    for (int y = 0; y < ia.GetHeight(); ++y)
        for (int x = 0; x < ia.GetWidth(); ++x)
            if (ia.IsTransparent(x, y) != ib.IsTransparent(x, y) ||
                (!ia.IsTransparent(x, y) && (ia.GetRed(x, y) != ib.GetRed(x, y) ||
                                             ia.GetGreen(x, y) != ib.GetGreen(x, y) ||
                                             ia.GetBlue(x, y) != ib.GetBlue(x, y))))
                return false;
    return true;
}

// A leg of three lines: a right turn, a roundabout exit and the arrival.
void FillThreeLines(CRouteResult& leg)
{
    for (int code : {3, kRoundaboutBase + 2, int(kArrival)}) {
        RouteInstruction line;
        line.code = code;
        // The arrival line gets -1 for distance and time, and the other two lines get 400 and 40.
        line.distance = code == kArrival ? -1.0f : 400.0f;
        line.time = code == kArrival ? -1.0f : 40.0f;
        leg.instructions.push_back(line);
    }
}

// The device canvas, noting where the icons go.
struct NotingCanvas : CRoadBookCanvas {
    using CRoadBookCanvas::CRoadBookCanvas;
    // Records each icon's code and square, then calls the base so the icon is still drawn on the
    // device context for the pixel checks.
    void DrawIcon(int code, int left, int top, int size) override
    {
        icons.push_back({code, left, top, size});
        CRoadBookCanvas::DrawIcon(code, left, top, size);
    }
    struct Icon {
        int code, left, top, size;
    };
    std::vector<Icon> icons;
};

TEST(RoutePictureBitmaps, ImageListHoldsEachCodesPictureAtItsIndex)
{
    wxImageList* list = MakeInstructionImageList();
    // The list must hold exactly one picture per instruction code, so the code can be used
    // directly as the image index.
    ASSERT_EQ(list->GetImageCount(), routepictures::kInstructionPictureCount);
    for (int code = 0; code < routepictures::kInstructionPictureCount; ++code)
        EXPECT_TRUE(SamePixels(list->GetBitmap(code), InstructionBitmap(code, 16))) << "code " << code;
    // Codes 2 and 10 must give different pictures, so a list filled with one repeated image fails
    // here.
    EXPECT_FALSE(SamePixels(list->GetBitmap(2), list->GetBitmap(10)));
    // The caller owns the list that MakeInstructionImageList returns.
    delete list;
}

TEST(RoutePictureBitmaps, RoadBookRowsShowTheirManoeuvre)
{
    auto* window = new wxFrame(nullptr, wxID_ANY, "book", wxDefaultPosition, wxSize(340, 320));
    bool busy = false;
    auto* page = new CRoadBookPage(window, busy);
    CRouteResult leg;
    FillThreeLines(leg);
    // One leg, given as a count and a pointer to the leg.
    page->SetResults(RoadBookLegs{1, &leg});
    ASSERT_NE(page->List()->GetImageList(wxIMAGE_LIST_SMALL), nullptr);
    ASSERT_EQ(page->List()->GetItemCount(), 3);
    for (int row = 0; row < 3; ++row) {
        wxListItem item;
        item.SetId(row);
        item.SetMask(wxLIST_MASK_IMAGE);
        ASSERT_TRUE(page->List()->GetItem(item));
        // Each row's small image index must equal its line's instruction code, e.g. 3 for the
        // right turn.
        EXPECT_EQ(item.GetImage(), leg.instructions[static_cast<size_t>(row)].code) << "row " << row;
    }
    // Destroy only schedules deletion; pumping events lets the frame actually go before the next
    // test.
    window->Destroy();
    tvtest::Pump(5);
}

// Each printed line carries its manoeuvre in the 220-twip square at x 3800.
TEST(RoutePictureBitmaps, PrintedPageDrawsEachLinesIcon)
{
    CRouteResult leg;
    FillThreeLines(leg);
    RoadBookPrintState state;
    // The page state must be paginated before PrintRoadBookPage reads it.
    PaginateRoadBook(state, 3, 297, 1);
    const int ppi = 288; // 220 twips: 44 pixels
    wxBitmap bitmap(1300, 1400, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    ViewPrintInfo info;
    info.ppiX = info.ppiY = ppi;
    NotingCanvas canvas(dc, info);
    PrintRoadBookPage(canvas, RoadBookLegs{1, &leg}, state);
    // The bitmap is deselected before ConvertToImage reads it.
    dc.SelectObject(wxNullBitmap);
    ASSERT_EQ(canvas.icons.size(), 3u);
    const wxImage page = bitmap.ConvertToImage();
    for (const NotingCanvas::Icon& icon : canvas.icons) {
        EXPECT_EQ(icon.left, 3800);
        EXPECT_EQ(icon.size, 220);
        // The picture stretched 32 -> 44 pixels, nearest pixel: compare it
        // with the 32 x 32 drawing at every pixel.
        const wxImage picture = InstructionBitmap(icon.code, 32).ConvertToImage();
        // Twips become pixels at 1440 per inch: left 3800 * 288 / 1440 = 760, side 220 * 288 /
        // 1440 = 44, inside the 1300-pixel-wide bitmap.
        const int x0 = icon.left * ppi / 1440, y0 = icon.top * ppi / 1440, side = icon.size * ppi / 1440;
        int drawn = 0, wrong = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // Nearest-pixel mapping back into the 32-pixel picture: page x 43 gives 43 * 32 /
                // 44 = 31, the last source column.
                const int px = x * 32 / side, py = y * 32 / side;
                const bool white = page.GetRed(x0 + x, y0 + y) == 255 && page.GetGreen(x0 + x, y0 + y) == 255 &&
                                   page.GetBlue(x0 + x, y0 + y) == 255;
                // Transparent source pixels must land on white page pixels. Opaque pixels whose
                // red and blue are both 255 are skipped. Any other opaque pixel counts as drawn
                // when its red and blue match the page.
                if (picture.IsTransparent(px, py))
                    wrong += !white;
                else if (picture.GetRed(px, py) != 255 || picture.GetBlue(px, py) != 255)
                    drawn += page.GetRed(x0 + x, y0 + y) == picture.GetRed(px, py) &&
                             page.GetBlue(x0 + x, y0 + y) == picture.GetBlue(px, py);
            }
        // For a 44-pixel side, at least 193 of the 1936 pixels must match.
        EXPECT_GT(drawn, side * side / 10) << "code " << icon.code;
        // Up to 87 non-white pixels are allowed where the picture is transparent.
        EXPECT_LT(wrong, side * 2) << "code " << icon.code << ": the key colour stays transparent";
    }
}

TEST(RoutePictureBitmaps, TabAndButtonPicturesAreRegistered)
{
    using namespace routepictures;
    // Registration must come before ResourceBitmap looks up the ids.
    RegisterRoutePictures();
    for (unsigned id : {kStepsTabIcon, kRoadBookTabIcon, kOptionsTabIcon, kClearIcon, kReverseIcon, kDeleteIcon,
                        kDownIcon, kUpIcon}) {
        const wxBitmap b = tvc::ResourceBitmap(id);
        ASSERT_TRUE(b.IsOk()) << id;
        EXPECT_EQ(b.GetWidth(), 16);
        // Each registered resource must be identical to RoutePictureBitmap drawn at 16 pixels.
        EXPECT_TRUE(SamePixels(b, RoutePictureBitmap(id, 16))) << id;
    }
}

} // namespace
