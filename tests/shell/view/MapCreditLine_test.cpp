// The credit line of the map folder's data, drawn in the corner of every map
// the view draws, so that the exported, copied and printed pictures carry it.
#include <gtest/gtest.h>

#include <string>

#include <wx/image.h>

#include "app/ui/MainFrame.h"
#include "app/ui/TibravelApp.h"
#include "shell/view/TibravelView.h"
#include "shell/viewcore/MapPicture.h"
#include "tests/support/RunningApp.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ViewTestMap.h"
#include "tests/support/WxPump.h"

namespace {

class MapCreditLineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new tvtest::TempDir;
        viewtest::UseViewTestMap(*s_dir);
        tvtest::WriteFileBytes(s_dir->file("carto/SOURCES.txt"),
                               "- Rues : OpenStreetMap, ODbL\n- Rivi\xC3\xA8res : Natural Earth\n");
        s_app = new CTibravelApp;
        s_started = tvtest::StartApp(s_app);
        if (s_started) {
            s_app->MainFrame()->SetSize(0, 0, 900, 700);
            tvtest::Pump(500);
        }
    }
    static void TearDownTestSuite() { delete s_dir; }

    void SetUp() override
    {
        ASSERT_TRUE(s_started) << "the program did not start (run under xvfb-run)";
        view = s_app->MainFrame()->ActiveView();
        ASSERT_NE(view, nullptr);
    }

    // Dark pixels of an exported picture in a box of its bottom-right corner
    // (the credit's place) and in the same box at its bottom-left corner.
    struct Corners {
        int right = 0, left = 0;
    };
    Corners DarkPixels(const std::string& file, wxBitmapType type)
    {
        wxImage image;
        EXPECT_TRUE(image.LoadFile(file, type)) << file;
        Corners c;
        if (!image.IsOk())
            return c;
        const int w = image.GetWidth(), h = image.GetHeight();
        // Inside the black frame of a BMP, above the scale bar's row.
        for (int y = h - 40; y < h - 16; ++y)
            for (int x = 2; x < 300 && x < w / 2; ++x) {
                auto dark = [&](int px) { return image.GetRed(px, y) + image.GetGreen(px, y) + image.GetBlue(px, y) < 300; };
                c.right += dark(w - 1 - x) ? 1 : 0;
                c.left += dark(x) ? 1 : 0;
            }
        return c;
    }

    static inline tvtest::TempDir* s_dir = nullptr;
    static inline CTibravelApp* s_app = nullptr;
    static inline bool s_started = false;
    CTibravelView* view = nullptr;
};

TEST_F(MapCreditLineTest, ExportsCarryTheCreditOfTheMapsSources)
{
    wxImage::AddHandler(new wxBMPHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxImage::AddHandler(new wxJPEGHandler);
    const std::string bmp = s_dir->file("carte.bmp"), jpg = s_dir->file("carte.jpg");
    ASSERT_TRUE(view->ExportMapImageTo(bmp));
    ASSERT_TRUE(view->ExportMapImageTo(jpg));
    for (const auto& [file, type] : {std::pair{bmp, wxBITMAP_TYPE_BMP}, std::pair{jpg, wxBITMAP_TYPE_JPEG}}) {
        const Corners c = DarkPixels(file, type);
        EXPECT_GT(c.right, 40) << file << ": no credit in the bottom-right corner";
        EXPECT_EQ(c.left, 0) << file;
    }
    // The printed page is made from the same captured picture.
    ASSERT_TRUE(view->CaptureMapImage());
    const std::string printed = s_dir->file("page.bmp");
    tvtest::WriteFileBytes(printed, BuildBmpFile(view->MapImage()));
    view->FreeMapImage();
    EXPECT_GT(DarkPixels(printed, wxBITMAP_TYPE_BMP).right, 40);

    // The dark pixels are the credit's: without it the corner is the white map.
    view->Engine().SetCreditLine("");
    view->RequestFullRender();
    ASSERT_TRUE(view->ExportMapImageTo(bmp));
    EXPECT_EQ(DarkPixels(bmp, wxBITMAP_TYPE_BMP).right, 0);
}

} // namespace
