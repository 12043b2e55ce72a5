// The lists' check boxes drawn from kept pictures: each look drawn once by
// the toolkit, every box the same pixels as the toolkit draws it, and a
// list of checked rows painted again without the toolkit drawing a box.
#include "shell/controls/CheckBoxCache.h"

#include <cstdlib>
#include <string>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listctrl.h>

#include "tests/shell/controls/GuiTestApp.h"

namespace {

// A white picture with the box drawn on it at (3, 2) by renderer.
wxImage Drawn(wxRendererNative& renderer, wxWindow* win, const wxSize& box, int flags)
{
    wxBitmap picture(box.x + 6, box.y + 4, 24);
    {
        wxMemoryDC dc(picture);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        renderer.DrawCheckBox(win, dc, wxRect(wxPoint(3, 2), box), flags);
    }
    return picture.ConvertToImage();
}

// The largest difference of one channel between two pictures of one size.
int LargestDifference(const wxImage& a, const wxImage& b)
{
    int largest = 0;
    const int bytes = a.GetWidth() * a.GetHeight() * 3;
    for (int i = 0; i < bytes; ++i)
        largest = std::max(largest, std::abs(int(a.GetData()[i]) - int(b.GetData()[i])));
    return largest;
}

TEST(CheckBoxCache, EachLookIsDrawnOnceByTheToolkitAndLooksAsTheToolkitDrawsIt)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "liste", wxDefaultPosition, wxSize(300, 200));
    frame->Show();
    tvtest::Pump();
    CCheckBoxCache cache(wxRendererNative::GetDefault());
    const wxSize box = wxRendererNative::GetDefault().GetCheckBoxSize(frame);
    ASSERT_GT(box.x, 4);
    struct Look {
        const char* name;
        int flags;
    };
    const Look looks[] = {{"unchecked", 0},
                          {"checked", wxCONTROL_CHECKED},
                          {"checked under the pointer", wxCONTROL_CHECKED | wxCONTROL_CURRENT},
                          {"checked, disabled", wxCONTROL_CHECKED | wxCONTROL_DISABLED}};
    for (int round = 0; round < 3; ++round)
        for (const Look& look : looks) {
            SCOPED_TRACE(std::string(look.name) + ", round " + std::to_string(round));
            const wxImage native = Drawn(wxRendererNative::GetDefault(), frame, box, look.flags);
            const wxImage cached = Drawn(cache, frame, box, look.flags);
            // Blending rounds a unit here and there.
            EXPECT_LE(LargestDifference(native, cached), 2);
        }
    EXPECT_EQ(cache.GetNativeDraws(), static_cast<int>(std::size(looks)));
    // A box is drawn at all: the checked look is not the unchecked one.
    EXPECT_GT(LargestDifference(Drawn(cache, frame, box, 0), Drawn(cache, frame, box, wxCONTROL_CHECKED)), 40);
    EXPECT_EQ(cache.GetCheckBoxSize(frame), box);
    EXPECT_EQ(cache.GetCheckBoxSize(frame), box);
    EXPECT_EQ(cache.GetNativeSizes(), 1);
    frame->Destroy();
    tvtest::Pump();
}

// The installed cache is the one the lists draw with: a list of checked rows
// painted again and again has the toolkit draw each look once.
TEST(CheckBoxCache, AListOfCheckedRowsIsPaintedWithoutTheToolkitDrawingItsBoxesAgain)
{
    CCheckBoxCache& cache = CCheckBoxCache::Install();
    EXPECT_EQ(&CCheckBoxCache::Install(), &cache) << "installed twice";
    EXPECT_EQ(&wxRendererNative::Get(), &cache);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "liste", wxDefaultPosition, wxSize(400, 500));
    auto* list = new wxListCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    list->EnableCheckBoxes(true);
    list->AppendColumn("Nom");
    for (int row = 0; row < 20; ++row) {
        list->InsertItem(row, "ligne " + std::to_string(row));
        list->CheckItem(row, row % 2 == 0);
    }
    frame->Show();
    tvtest::Pump();
    frame->Refresh();
    frame->Update();
    const int drawn = cache.GetNativeDraws();
    EXPECT_GE(drawn, 2) << "the list drew its boxes without the installed renderer";
    EXPECT_LE(drawn, 4);
    for (int paint = 0; paint < 5; ++paint) {
        list->Refresh();
        list->Update();
    }
    EXPECT_EQ(cache.GetNativeDraws(), drawn);
    frame->Destroy();
    tvtest::Pump();
}

} // namespace
