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

// The share of the view's back-buffer pixels within 6 of a colour.
double Share(CTibravelView& view, int r, int g, int b)
{
    EXPECT_TRUE(view.Engine().GetContext().MakeCurrent());
    const wxSize size = view.GLCanvas()->GetClientSize();
    std::vector<uint8_t> px(static_cast<size_t>(size.x) * size.y * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    size_t n = 0;
    for (size_t i = 0; i + 2 < px.size(); i += 3)
        n += std::abs(px[i] - r) <= 6 && std::abs(px[i + 1] - g) <= 6 && std::abs(px[i + 2] - b) <= 6;
    return px.empty() ? 0 : static_cast<double>(n) / static_cast<double>(px.size() / 3);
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
    EXPECT_GT(Share(*view, 170, 200, 235), 0.02);
}

} // namespace
