// Quick hand-tool drags on the program as built, as a desktop delivers them:
// the program started under a real window manager (openbox) on the demo map
// at Paris with a base of 100,000 companies shown, and a hand's press, moves
// and release sent to the X server through XTest, then the pointer thrown on
// (a fling) or shaken (a wiggle) within a millisecond of the release, while
// the program is still drawing; or the whole gesture in one burst, press to
// fling, with no pause at all (the release and the fling reach the program
// together, behind the moves it had no time to draw). Each drag must move the
// map by exactly the pointer's travel from press to release: the map region
// of the screen is compared, pixel for pixel, with the one a drag whose
// pointer stayed still at the release left.
//
// Openbox runs without its press bindings in the windows: with them it holds
// the pointer from each press until it has focused and raised the window,
// and the X server then hands over the events it held all at the pointer's
// position of that moment, a release made meanwhile included. A gesture made
// faster than openbox answers would end where the pointer went after whatever
// the program did; that is the desktop's doing, not a fault to find here.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>

#include "editions/EditionSettings.h"
#include "sources/contactbase/QvtFile.h"
#include "tests/support/DemoMapFolder.h"
#include "tests/support/DesktopInput.h"
#include "tests/support/ParisCompanies.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/StartedProgram.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowManager.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kCompanies = 100000;
// The pointer's travel from press to release, in ten moves 5 ms apart,
// slanted: the point taken stays under the pointer, so the drag back brings
// the map back to the pixel at any scale, also where a drag up changes the
// width of a degree of longitude on the screen ("480 Km").
constexpr int kTravelX = 200, kTravelY = -60;
constexpr int kMoves = 10;
constexpr auto kMoveGap = 5ms;
constexpr int kFlings = 12, kWiggles = 12, kBursts = 20;
// A drag that ends where it should leaves the very pixels of the reference,
// there and back again; a map moved by a pixel differs in a sixth of the
// region at Paris. A few stray pixels are let pass, no more than a label
// drawn a pixel aside.
constexpr int kStrayPixelsPerMillion = 100;

int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

// What the hand does once the button is up; a burst is a fling sent at once,
// from the press on.
enum class After { Still, Fling, Wiggle, Burst };

struct ScaleCase {
    const char* name;
    int wheelOuts; // wheel steps (a factor of the square root of 2 each) out from
                   // the start
};

class QuickDragTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        map = tvtest::DemoMapFolder();
        ASSERT_FALSE(map.empty()) << "no demo map: set TV_DEMO_MAP or run scripts/build-demo-map.sh";
        const std::filesystem::path shared = tvtest::SharedDataDir();
        if (shared.empty())
            GTEST_SKIP() << "adresses de Paris absentes (../shared/data ou TV_SHARED_DATA)";
        std::string why;
        const auto points = benchparis::ReadAddressPoints((shared / "addresses" / "ban-75-paris.csv.gz").string(), why);
        ASSERT_TRUE(why.empty()) << why;
        ASSERT_TRUE(wm.Start(&why, tvtest::WindowManager::Clicks::Straight, dir.file("openbox-rc.xml"))) << why;
        ASSERT_TRUE(input.Ready(&why)) << why;
        ASSERT_TRUE(WriteQvtFile(dir.file("base.qvt"), QvtHeader {}, benchparis::CompaniesAt(points, kCompanies)));
        tvtest::WriteMapFolderSetting(dir.str(), map, kFirstEdition.productKey);
        // Paris at 53 m a pixel ("5,3 Km" in the scale field).
        tvtest::WriteFileBytes(dir.file("user.reg"),
            std::string("[Software\\Dravelin\\") + kFirstEdition.productKey +
                "\\Mirelune]\n\"IniFlag\"=\"0\"\n"
                "\"Position2D\"=\"0,WGS84,53.0000,+2.347000,+48.858000\"\n");
    }

    // The map region of the window (clear of the side panel, the toolbars and
    // the scroll bars) once the program has drawn its last frame.
    // On a loaded machine the program may stay busy for a few tenths of a
    // second before it draws: the map counts as settled once it has not
    // changed for 600 ms.
    std::vector<uint32_t> SettledMap()
    {
        std::vector<uint32_t> last = grab.Pixels(region[0], region[1], region[2], region[3]);
        const auto end = Clock::now() + 20s;
        int still = 0;
        while (Clock::now() < end) {
            std::this_thread::sleep_for(150ms);
            std::vector<uint32_t> now = grab.Pixels(region[0], region[1], region[2], region[3]);
            still = now == last ? still + 1 : 0;
            if (still == 4)
                return now;
            last = std::move(now);
        }
        ADD_FAILURE() << "the map never stopped changing";
        return last;
    }

    // A drag of the hand tool from `from` by the travel (backwards when
    // `back`), then what the hand does after the release; the pointer then
    // leaves the map for the title bar, so that no hover bubble covers it.
    void Drag(const int from[2], bool back, After after)
    {
        const int sign = back ? -1 : 1;
        input.MoveTo(from[0], from[1]);
        std::this_thread::sleep_for(100ms);
        input.ButtonDown(1);
        for (int k = 1; k <= kMoves; ++k) {
            if (after != After::Burst)
                std::this_thread::sleep_for(kMoveGap);
            input.MoveTo(from[0] + sign * kTravelX * k / kMoves, from[1] + sign * kTravelY * k / kMoves);
        }
        const int up[2] = {from[0] + sign * kTravelX, from[1] + sign * kTravelY};
        input.ButtonUp(1);
        if (after == After::Fling) {
            input.MoveTo(corner[0], corner[1]);
        } else if (after == After::Burst) {
            for (int k = 1; k <= 3; ++k)
                input.MoveTo(up[0] + (corner[0] - up[0]) * k / 3, up[1] + (corner[1] - up[1]) * k / 3);
        } else if (after == After::Wiggle) {
            for (int k = 0; k < 20; ++k) {
                input.MoveTo(up[0] + (k % 2 ? 4 : -4) * (k % 4 + 1), up[1] + (k % 3 - 1) * 5);
                std::this_thread::sleep_for(5ms);
            }
        }
        std::this_thread::sleep_for(50ms);
        input.MoveTo(title[0], title[1]);
    }

    std::string map;
    tvtest::TempDir dir;
    tvtest::WindowManager wm;
    tvtest::DesktopInput input;
    tvtest::ScreenPixels grab;
    int region[4] = {}; // x, y, width, height on the screen
    int corner[2] = {}, title[2] = {};
};

TEST_F(QuickDragTest, TheMapMovesByThePointersTravelWhateverThePointerDoesAfterTheRelease)
{
    tvtest::StartedProgram program(
        std::string(TV_BINARY_DIR) + "/shell/trevolunde", dir, {"-Embedding", "<base>" + dir.file("base.qvt")});
    ASSERT_GT(program.Pid(), 0);
    // The main window shows the base in its title once the base is loaded.
    const std::string titled = std::string(kFirstEdition.productName) + " - base.qvt";
    Window window = 0;
    for (const auto end = Clock::now() + 90s; Clock::now() < end && !window;) {
        window = input.WindowOfProcess(program.Pid(), titled);
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_NE(window, 0u) << "no window titled " << titled;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(input.ScreenPoint(window, 0.42, 0.22, &x0, &y0));
    ASSERT_TRUE(input.ScreenPoint(window, 0.96, 0.90, &x1, &y1));
    region[0] = x0;
    region[1] = y0;
    region[2] = x1 - x0;
    region[3] = y1 - y0;
    ASSERT_GT(region[2], kTravelX + 100);
    int a[2] = {}, b[2] = {};
    ASSERT_TRUE(input.ScreenPoint(window, 0.55, 0.65, &a[0], &a[1]));
    b[0] = a[0] + kTravelX;
    b[1] = a[1] + kTravelY;
    ASSERT_TRUE(input.ScreenPoint(window, 0.95, 0.25, &corner[0], &corner[1]));
    ASSERT_TRUE(input.FrameCorner(window, &title[0], &title[1]));
    title[0] += 60;
    title[1] += 5;
    const int allowed = static_cast<int>(static_cast<long>(region[2]) * region[3] * kStrayPixelsPerMillion / 1000000);

    for (const ScaleCase scale : {ScaleCase {"5,3 Km", 0}, ScaleCase {"480 Km", 13}}) {
        SCOPED_TRACE(scale.name);
        for (int k = 0; k < scale.wheelOuts; ++k) {
            input.MoveTo((x0 + x1) / 2, (y0 + y1) / 2);
            input.Click(5);
            std::this_thread::sleep_for(150ms);
        }
        input.MoveTo(title[0], title[1]);
        // Where a drag whose pointer stays still at the release leaves the
        // map, and where the drag back brings it.
        const std::vector<uint32_t> start = SettledMap();
        Drag(a, false, After::Still);
        const std::vector<uint32_t> moved = SettledMap();
        ASSERT_GT(Differing(start, moved), allowed) << "the drag did not move the map";
        Drag(b, true, After::Still);
        ASSERT_LE(Differing(start, SettledMap()), allowed) << "the drag back did not bring the map back";

        for (const After after : {After::Fling, After::Wiggle, After::Burst}) {
            const int count = after == After::Fling ? kFlings : after == After::Wiggle ? kWiggles : kBursts;
            for (int i = 0; i < count; ++i) {
                // Each drag checked where it ends, there and back again; the
                // next would start from elsewhere after a wrong one.
                const bool back = i % 2 == 1;
                Drag(back ? b : a, back, after);
                ASSERT_LE(Differing(back ? start : moved, SettledMap()), allowed)
                    << (after == After::Fling ? "fling " : after == After::Wiggle ? "wiggle " : "burst ") << i
                    << ": the map did not end where the button was released";
            }
        }
    }
    input.Press(XK_F4, {XK_Alt_L});
    EXPECT_TRUE(program.WaitEnd(30s)) << "the program did not close";
}

} // namespace
