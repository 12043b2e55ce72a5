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
// pointer stayed still at the release left. Strokes repeated at once from the
// same place (one xdotool process each) must each move the map too.
//
// Openbox runs without its press bindings in the windows for these: with
// them it holds the pointer from each press until it has focused and raised
// the window, and the X server then hands over the events it held all at the
// pointer's position of that moment, a release made meanwhile included. The
// view then reads where the release was from the server's motion history;
// the last test holds the gestures so, openbox stopped while a hand drags.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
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
#include "shell/viewcore/MapFrameProbe.h"
#include "tests/support/StartedProgram.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowManager.h"
#include "tests/support/WindowPing.h"
#include "tests/support/XdotoolGesture.h"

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
        ASSERT_TRUE(wm.Start(&why, clicks, dir.file("openbox-rc.xml"))) << why;
        ASSERT_TRUE(input.Ready(&why)) << why;
        ASSERT_TRUE(WriteQvtFile(dir.file("base.qvt"), QvtHeader {}, benchparis::CompaniesAt(points, kCompanies)));
        tvtest::WriteMapFolderSetting(dir.str(), map, kFirstEdition.productKey);
        // Paris at 53 m a pixel ("5,3 Km" in the scale field).
        tvtest::WriteFileBytes(dir.file("user.reg"),
            std::string("[Software\\Dravelin\\") + kFirstEdition.productKey +
                "\\Mirelune]\n\"IniFlag\"=\"0\"\n"
                "\"Position2D\"=\"0,WGS84,53.0000,+2.347000,+48.858000\"\n");
        // The program started next inherits it.
        probe = dir.file("frames.txt");
        setenv(mapframeprobe::kVariable, probe.c_str(), 1);
    }

    // The map region of the window (clear of the side panel, the toolbars and
    // the scroll bars) once the program has handled the releases and the
    // wheel notches sent since the last reading and shows their frame: the
    // view's probe has written them, and no frame under way after them. (On
    // a loaded machine the program may stay still for most of a second
    // before it handles them, and a frame drawn in parts changes nothing on
    // the screen until its end: the screen alone cannot tell.) Then a ping
    // answered (what the program drew before has reached the server, and it
    // has read the pointer's moves on the map after the release), and the
    // map not changed for 600 ms: the hover bubble those moves may show
    // (hidden once its timer finds the pointer gone) is no part of the map.
    std::vector<uint32_t> SettledMap(int releases = 0, int wheels = 0)
    {
        const auto end = Clock::now() + 30s;
        std::vector<uint32_t> last;
        for (int still = 0; still < 4; releases = wheels = 0) {
            if (!UntilHandled(releases, wheels, end))
                break;
            std::this_thread::sleep_for(150ms);
            std::vector<uint32_t> now = grab.Pixels(region[0], region[1], region[2], region[3]);
            still = now == last ? still + 1 : 0;
            last = std::move(now);
        }
        return last;
    }

    // Until the probe shows the releases and notches handled and no frame
    // under way, and the window answers a ping; false (with a failure) when
    // that does not come by `end`.
    bool UntilHandled(int releases, int wheels, Clock::time_point end)
    {
        mapframeprobe::Reading now;
        for (;;) {
            now = {};
            mapframeprobe::Read(tvtest::ReadFileBytes(probe), now);
            if (now.releases >= handled.releases + releases && now.wheels >= handled.wheels + wheels && !now.busy)
                break;
            if (Clock::now() > end) {
                ADD_FAILURE() << "the map never showed the frame of what was sent (" << now.releases - handled.releases
                              << " releases and " << now.wheels - handled.wheels << " notches handled, "
                              << (now.busy ? "a frame under way)" : "no frame under way)");
                return false;
            }
            std::this_thread::sleep_for(10ms);
        }
        tvtest::WindowPinger ping(window, 10ms);
        ping.Start();
        while ((ping.Sent() == 0 || !ping.AllAnswered()) && Clock::now() < end)
            std::this_thread::sleep_for(5ms);
        if (ping.Sent() == 0 || !ping.AllAnswered()) {
            ADD_FAILURE() << "the window does not answer";
            return false;
        }
        // What follows counts from here.
        handled = now;
        return true;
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

    // The program started on the base, its window found and the points of
    // the drags set; false (with a failure) when it did not come up.
    bool Launch()
    {
        program = std::make_unique<tvtest::StartedProgram>(
            std::string(TV_BINARY_DIR) + "/shell/trevolunde", dir,
            std::vector<std::string>{"-Embedding", "<base>" + dir.file("base.qvt")});
        EXPECT_GT(program->Pid(), 0);
        // The main window shows the base in its title once the base is loaded.
        const std::string titled = std::string(kFirstEdition.productName) + " - base.qvt";
        window = 0;
        for (const auto end = Clock::now() + 90s; Clock::now() < end && !window && program->Pid() > 0;) {
            window = input.WindowOfProcess(program->Pid(), titled);
            std::this_thread::sleep_for(100ms);
        }
        if (!window) {
            ADD_FAILURE() << "no window titled " << titled;
            return false;
        }
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool placed = input.ScreenPoint(window, 0.42, 0.22, &x0, &y0) && input.ScreenPoint(window, 0.96, 0.90, &x1, &y1) &&
                      input.ScreenPoint(window, 0.55, 0.65, &a[0], &a[1]) &&
                      input.ScreenPoint(window, 0.95, 0.25, &corner[0], &corner[1]) &&
                      input.FrameCorner(window, &title[0], &title[1]);
        region[0] = x0;
        region[1] = y0;
        region[2] = x1 - x0;
        region[3] = y1 - y0;
        placed = placed && region[2] > kTravelX + 100;
        EXPECT_TRUE(placed) << "the window's points";
        b[0] = a[0] + kTravelX;
        b[1] = a[1] + kTravelY;
        title[0] += 60;
        title[1] += 5;
        middle[0] = (x0 + x1) / 2;
        middle[1] = (y0 + y1) / 2;
        allowed = static_cast<int>(static_cast<long>(region[2]) * region[3] * kStrayPixelsPerMillion / 1000000);
        return placed;
    }

    void Close()
    {
        input.Press(XK_F4, {XK_Alt_L});
        EXPECT_TRUE(program->WaitEnd(30s)) << "the program did not close";
    }

    tvtest::WindowManager::Clicks clicks = tvtest::WindowManager::Clicks::Straight;
    std::string map;
    tvtest::TempDir dir;
    std::unique_ptr<tvtest::StartedProgram> program;
    tvtest::WindowManager wm;
    tvtest::DesktopInput input;
    tvtest::ScreenPixels grab;
    int region[4] = {}; // x, y, width, height on the screen
    int corner[2] = {}, title[2] = {}, middle[2] = {};
    int a[2] = {}, b[2] = {}; // a drag's two ends
    int allowed = 0;          // stray pixels let pass
    Window window = 0;        // the program's main window
    std::string probe;        // the view's probe file
    mapframeprobe::Reading handled; // what SettledMap has seen handled
};

TEST_F(QuickDragTest, TheMapMovesByThePointersTravelWhateverThePointerDoesAfterTheRelease)
{
    ASSERT_TRUE(Launch());
    for (const ScaleCase scale : {ScaleCase {"5,3 Km", 0}, ScaleCase {"480 Km", 13}}) {
        SCOPED_TRACE(scale.name);
        for (int k = 0; k < scale.wheelOuts; ++k) {
            input.MoveTo(middle[0], middle[1]);
            input.Click(5);
            std::this_thread::sleep_for(150ms);
        }
        input.MoveTo(title[0], title[1]);
        // Where a drag whose pointer stays still at the release leaves the
        // map, and where the drag back brings it.
        const std::vector<uint32_t> start = SettledMap(0, scale.wheelOuts);
        Drag(a, false, After::Still);
        const std::vector<uint32_t> moved = SettledMap(1);
        ASSERT_GT(Differing(start, moved), allowed) << "the drag did not move the map";
        Drag(b, true, After::Still);
        ASSERT_LE(Differing(start, SettledMap(1)), allowed) << "the drag back did not bring the map back";

        for (const After after : {After::Fling, After::Wiggle, After::Burst}) {
            const int count = after == After::Fling ? kFlings : after == After::Wiggle ? kWiggles : kBursts;
            for (int i = 0; i < count; ++i) {
                // Each drag checked where it ends, there and back again; the
                // next would start from elsewhere after a wrong one.
                const bool back = i % 2 == 1;
                Drag(back ? b : a, back, after);
                ASSERT_LE(Differing(back ? start : moved, SettledMap(1)), allowed)
                    << (after == After::Fling ? "fling " : after == After::Wiggle ? "wiggle " : "burst ") << i
                    << ": the map did not end where the button was released";
            }
        }
    }
    Close();
}

// Strokes of the hand tool one after another from the same place, as a hand
// pans a long way: each stroke is one xdotool process, the next sent as soon
// as the last has ended, so that the second press comes within the desktop's
// double-click time and distance of the first, and the toolkit reports it as
// a double click instead of a press. Each stroke must move the map all the
// same: two strokes at once leave it where two strokes made apart (each
// press well after the last) leave it, and two strokes back at once bring it
// back to the pixel.
TEST_F(QuickDragTest, StrokesRepeatedAtOnceFromTheSamePlaceEachMoveTheMap)
{
    constexpr int kRounds = 4;
    ASSERT_TRUE(Launch());
    const std::vector<std::string> there = tvtest::DragWords(a, b, kMoves), back = tvtest::DragWords(b, a, kMoves);
    const std::vector<std::string> away = {"mousemove", std::to_string(title[0]), std::to_string(title[1])};
    // A settled map between two strokes: their presses are more than half a
    // second apart.
    auto strokes = [&](const std::vector<std::string>& stroke, bool apart) {
        for (int k = 0; k < 2; ++k) {
            EXPECT_TRUE(tvtest::RunXdotool(stroke));
            if (apart)
                SettledMap(1);
        }
        EXPECT_TRUE(tvtest::RunXdotool(away));
        return SettledMap(apart ? 0 : 2);
    };
    ASSERT_TRUE(tvtest::RunXdotool(away));
    const std::vector<uint32_t> start = SettledMap();
    const std::vector<uint32_t> twice = strokes(there, true);
    ASSERT_GT(Differing(start, twice), allowed) << "the strokes did not move the map";
    ASSERT_LE(Differing(start, strokes(back, true)), allowed) << "the strokes back did not bring the map back";
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_LE(Differing(twice, strokes(there, false)), allowed)
            << "two strokes at once did not move the map as two strokes apart";
        ASSERT_LE(Differing(start, strokes(back, false)), allowed) << "two strokes back at once did not bring it back";
    }
    Close();
}

// Openbox with its own press bindings, as a desktop has them, and slow to
// answer a press, as on a loaded machine: stopped from before the press
// until the hand has moved on. It holds the press, the drag's moves, the
// release and the flick after it; the X server then hands them over with
// their own times but at the place the pointer has reached by then, the
// release included. The hand moves as a hand does, a step every 8 ms, each
// gesture one xdotool process. The map must end where the button came up
// all the same: moved by the travel, and back to the pixel by the drag back.
class HeldPressQuickDragTest : public QuickDragTest {
protected:
    HeldPressQuickDragTest() { clicks = tvtest::WindowManager::Clicks::Held; }

    // A drag from `from` to `to` with openbox stopped, then the pointer thrown
    // on toward the corner in three steps; openbox answers 300 ms after.
    void HeldFlick(const int from[2], const int to[2])
    {
        std::vector<std::string> words = tvtest::DragWords(from, to, kMoves, kHandGap);
        for (int k = 1; k <= 3; ++k)
            words.insert(words.end(), {"sleep", kHandGap, "mousemove",
                                       std::to_string(to[0] + (corner[0] - to[0]) * k / 3),
                                       std::to_string(to[1] + (corner[1] - to[1]) * k / 3)});
        input.MoveTo(from[0], from[1]);
        std::this_thread::sleep_for(100ms);
        ASSERT_TRUE(wm.Pause()) << "the window manager on the display is not the test's own openbox";
        const bool sent = tvtest::RunXdotool(words);
        std::this_thread::sleep_for(300ms);
        ASSERT_TRUE(wm.Resume());
        ASSERT_TRUE(sent);
        std::this_thread::sleep_for(100ms);
        input.MoveTo(title[0], title[1]);
    }

    static constexpr const char* kHandGap = "0.008";
};

TEST_F(HeldPressQuickDragTest, AReleaseTheWindowManagerHeldMovesTheMapByThePointersTravel)
{
    constexpr int kRounds = 3;
    ASSERT_TRUE(Launch());
    input.MoveTo(title[0], title[1]);
    // Where a drag whose pointer stays still at the release leaves the map.
    const std::vector<uint32_t> start = SettledMap();
    Drag(a, false, After::Still);
    const std::vector<uint32_t> moved = SettledMap(1);
    ASSERT_GT(Differing(start, moved), allowed) << "the drag did not move the map";
    Drag(b, true, After::Still);
    ASSERT_LE(Differing(start, SettledMap(1)), allowed) << "the drag back did not bring the map back";
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        HeldFlick(a, b);
        const int there = Differing(moved, SettledMap(1));
        ASSERT_LE(there, allowed) << there << " pixels differ: the held drag did not end where the button came up";
        HeldFlick(b, a);
        const int back = Differing(start, SettledMap(1));
        ASSERT_LE(back, allowed) << back << " pixels differ: the held drag back did not end where the button came up";
    }
    Close();
}

} // namespace
