// The program's first start on the demo map, in a clean profile: it opens on
// the general map, and at street scale shows the Seine in its bed under the
// Pont d'Iéna.
#include <cstdlib>
#include <fstream>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include <wx/glcanvas.h>

#include "mapengine/style/MapFormat.h"
#include "app/ui/MainFrame.h"
#include "app/ui/TibravelApp.h"
#include "shell/view/TibravelView.h"
#include "tests/support/MapFolderView.h"
#include "tests/support/RunningApp.h"
#include "tests/support/TestSupport.h"

namespace {

class FirstStartMapTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_map = tvtest::DemoMapFolder(TV_SOURCE_DIR_FALLBACK "/build/demo-map");
        if (s_map.empty())
            return;
        s_dir = new tvtest::TempDir;
        setenv("TV_SETTINGS_DIR", s_dir->str().c_str(), 1);
        setenv("XDG_DATA_HOME", s_dir->str().c_str(), 1);
        // Nothing but the map folder: no format, view or layer profile stored.
        tvtest::WriteMapFolderSetting(s_dir->str(), s_map);
        s_app = new CTibravelApp;
        s_started = tvtest::StartApp(s_app);
    }
    static void TearDownTestSuite() { delete s_dir; }

    void SetUp() override
    {
        if (s_map.empty())
            GTEST_SKIP() << "no demo map: run scripts/build-demo-map.sh";
        ASSERT_TRUE(s_started) << "the program did not start (run under xvfb-run)";
    }

    static inline std::string s_map;
    static inline tvtest::TempDir* s_dir = nullptr;
    static inline CTibravelApp* s_app = nullptr;
    static inline bool s_started = false;
};

// The share of the pixels of the frame shown within 6 of a colour. (The
// back buffer holds the frame before the last once the last is swapped to
// the front.)
double Share(CTibravelView& view, int r, int g, int b)
{
    int viewport[4] = {};
    const uint8_t* px = view.Engine().ShownFrame(viewport);
    EXPECT_NE(px, nullptr) << "no frame shown";
    if (!px)
        return 0;
    const size_t count = static_cast<size_t>(viewport[2]) * static_cast<size_t>(viewport[3]);
    size_t n = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = px + i * 4; // BGRA
        n += std::abs(p[2] - r) <= 6 && std::abs(p[1] - g) <= 6 && std::abs(p[0] - b) <= 6;
    }
    return count == 0 ? 0 : static_cast<double>(n) / static_cast<double>(count);
}

TEST_F(FirstStartMapTest, OpensOnTheGeneralMapWhichShowsTheSeineAtStreetScale)
{
    CTibravelView* view = s_app->MainFrame()->ActiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->FindFormat(view->GetFormatId()), nullptr);
    EXPECT_EQ(view->FindFormat(view->GetFormatId())->title, "Carte g\xE9n\xE9rale");

    // Under the Pont d'Iéna at 5 m per pixel: the river's bed fills a good
    // part of the window (water surface colour of the sheet).
    view->Engine().SetScale(5);
    view->CenterOn(2.2925f, 48.8605f);
    view->SetFormat(view->GetFormatId());
    tvtest::Pump(500);
    // The frame is drawn in parts: a busy machine may take longer.
    for (int waited = 0; view->IsFrameUnderWay() && waited < 20000; waited += 10)
        tvtest::Pump(10);
    EXPECT_GT(Share(*view, 170, 200, 235), 0.02);
}

} // namespace
