// The address database on the demo map: wired once the program is up, and
// already wired for whoever asks the program for it before that.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <wx/app.h>

#include "mapengine/mapdb/MapLayer.h"
#include "app/ui/MainFrame.h"
#include "app/ui/TibravelApp.h"
#include "shell/view/TibravelView.h"
#include "sources/geocoder/Geocoder.h"
#include "tests/support/MapFolderView.h"
#include "tests/support/RunningApp.h"
#include "tests/support/TestSupport.h"

namespace {

class AddressDatabaseWiringTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_map = tvtest::DemoMapFolder(TV_SOURCE_DIR_FALLBACK "/build/demo-map");
        if (s_map.empty())
            return;
        s_dir = new tvtest::TempDir;
        setenv("TV_SETTINGS_DIR", s_dir->str().c_str(), 1);
        setenv("XDG_DATA_HOME", s_dir->str().c_str(), 1);
        tvtest::WriteMapFolderSetting(s_dir->str(), s_map);
        s_app = new CTibravelApp;
        wxApp::SetInstance(s_app);
        static char name[] = "trevolunde";
        static char embedding[] = "-Embedding";
        static char* argv[] = {name, embedding, nullptr};
        int argc = 2;
        // No event loop pass after the start: what is wired now was asked for.
        s_started = wxEntryStart(argc, argv) && s_app->CallOnInit();
    }
    static void TearDownTestSuite() { delete s_dir; }

    void SetUp() override
    {
        if (s_map.empty())
            GTEST_SKIP() << "no demo map: run scripts/build-demo-map.sh";
        ASSERT_TRUE(s_started) << "the program did not start (run under xvfb-run)";
    }

    static bool Wired(CGeocoder& geocoder)
    {
        const CMapLayer* towns = geocoder.FindLayer(geolayer::kTowns);
        return geocoder.GetCountries().GetCount() > 0 && towns != nullptr;
    }

    static inline std::string s_map;
    static inline tvtest::TempDir* s_dir = nullptr;
    static inline CTibravelApp* s_app = nullptr;
    static inline bool s_started = false;
};

TEST_F(AddressDatabaseWiringTest, AskedBeforeTheEventLoopItIsWiredOnTheSpot)
{
    EXPECT_TRUE(Wired(s_app->Geocoder()));
    // Asked again, nothing is wired twice: the tables stay the same.
    const CMapLayer* towns = s_app->Geocoder().FindLayer(geolayer::kTowns);
    tvtest::Pump(300);
    EXPECT_EQ(s_app->Geocoder().FindLayer(geolayer::kTowns), towns);
}

} // namespace
