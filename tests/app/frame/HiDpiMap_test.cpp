// The program on a screen scaled to 200 % (GDK_SCALE=2, the setting of a
// 2880 x 1800 laptop) against the same program at 100 % on a screen of the
// same logical size (1440 x 900): the map as it opens, after a hand-tool drag
// and after a wheel click must be the same map, each logical pixel drawn
// 2 x 2 device pixels wide at 200 %. Each run has an X server of its own
// and a window manager (openbox); the map region of the screen is compared,
// 8 x 8 logical pixels at a time, after the 200 % picture is brought to
// logical pixels (the mean of each 2 x 2 block).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "editions/EditionSettings.h"
#include "tests/support/DemoMapFolder.h"
#include "tests/support/DesktopInput.h"
#include "tests/support/OwnXServer.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/StartedProgram.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowManager.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kLogicalWidth = 1440, kLogicalHeight = 900;
// The drag's travel in logical pixels, in ten moves.
constexpr int kTravelX = 150, kTravelY = -60, kMoves = 10;
constexpr int kBlock = 8;
// The map region compared, in logical pixels from a corner of the window.
constexpr int kRegionWidth = 560, kRegionHeight = 400;

// The map region in logical pixels (0xRRGGBB, rows from the top) at three
// moments of a run.
struct MapShots {
    int width = 0, height = 0;
    std::vector<uint32_t> opened, dragged, wheeled;
};

// The region of a picture of scale x scale device pixels a logical one, as
// logical pixels: the mean of each block.
std::vector<uint32_t> ToLogical(const std::vector<uint32_t>& device, int w, int h, int scale)
{
    std::vector<uint32_t> out(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t sum[3] = {0, 0, 0};
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx) {
                    const uint32_t p = device[static_cast<std::size_t>(y * scale + dy) * w * scale + x * scale + dx];
                    for (int c = 0; c < 3; ++c)
                        sum[c] += (p >> (16 - 8 * c)) & 0xFF;
                }
            const uint32_t n = static_cast<uint32_t>(scale * scale);
            out[static_cast<std::size_t>(y) * w + x] = (sum[0] / n) << 16 | (sum[1] / n) << 8 | sum[2] / n;
        }
    return out;
}

// The share of 8 x 8 blocks whose mean colour differs by more than 24 in a
// channel, in thousandths.
int DifferingBlocks(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int w, int h)
{
    int blocks = 0, differing = 0;
    for (int by = 0; by + kBlock <= h; by += kBlock)
        for (int bx = 0; bx + kBlock <= w; bx += kBlock) {
            int diff[3] = {0, 0, 0};
            for (int y = by; y < by + kBlock; ++y)
                for (int x = bx; x < bx + kBlock; ++x)
                    for (int c = 0; c < 3; ++c) {
                        const int shift = 16 - 8 * c;
                        diff[c] += static_cast<int>((a[static_cast<std::size_t>(y) * w + x] >> shift) & 0xFF) -
                                   static_cast<int>((b[static_cast<std::size_t>(y) * w + x] >> shift) & 0xFF);
                    }
            ++blocks;
            differing += std::abs(diff[0]) > 24 * kBlock * kBlock || std::abs(diff[1]) > 24 * kBlock * kBlock ||
                         std::abs(diff[2]) > 24 * kBlock * kBlock;
        }
    return blocks ? differing * 1000 / blocks : 1000;
}

class HiDpiMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_map = tvtest::DemoMapFolder();
        ASSERT_FALSE(m_map.empty()) << "no demo map: set TV_DEMO_MAP or run scripts/build-demo-map.sh";
    }

    // The program at that scale on a screen of the logical size.
    void RunAt(int scale, MapShots& run)
    {
        SCOPED_TRACE("scale " + std::to_string(scale));
        tvtest::OwnXServer server(kLogicalWidth * scale, kLogicalHeight * scale);
        ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
        tvtest::TempDir dir;
        tvtest::WindowManager wm;
        std::string why;
        ASSERT_TRUE(wm.Start(&why, tvtest::WindowManager::Clicks::Straight, dir.file("openbox-rc.xml"))) << why;
        tvtest::DesktopInput input;
        ASSERT_TRUE(input.Ready(&why)) << why;
        tvtest::WriteMapFolderSetting(dir.str(), m_map, kFirstEdition.productKey);
        // Paris at 53 m a logical pixel ("5,3 Km" in the scale field).
        tvtest::WriteFileBytes(dir.file("user.reg"), std::string("[Software\\Dravelin\\") +
                                                         kFirstEdition.productKey +
                                                         "\\Mirelune]\n\"IniFlag\"=\"0\"\n"
                                                         "\"Position2D\"=\"0,WGS84,53.0000,+2.347000,+48.858000\"\n");
        setenv("GDK_SCALE", std::to_string(scale).c_str(), 1);
        tvtest::StartedProgram program(std::string(TV_BINARY_DIR) + "/shell/trevolunde", dir, {"-Embedding"});
        unsetenv("GDK_SCALE");
        ASSERT_GT(program.Pid(), 0);
        Window window = 0;
        for (const auto end = Clock::now() + 60s; Clock::now() < end && !window;) {
            window = input.WindowOfProcess(program.Pid());
            std::this_thread::sleep_for(100ms);
        }
        ASSERT_NE(window, 0u) << "the program showed no window";
        // The splash closes at the first press: it is left to go by itself.
        std::this_thread::sleep_for(5s);

        // The region in device pixels: the same logical rectangle of the
        // window at either scale.
        int x0 = 0, y0 = 0;
        ASSERT_TRUE(input.ScreenPointAt(window, 460 * scale, 150 * scale, &x0, &y0));
        run.width = kRegionWidth;
        run.height = kRegionHeight;
        const tvtest::ScreenPixels screen;
        auto settled = [&] {
            std::vector<uint32_t> last = screen.Pixels(x0, y0, run.width * scale, run.height * scale);
            int still = 0;
            for (const auto end = Clock::now() + 30s; Clock::now() < end && still < 4;) {
                std::this_thread::sleep_for(150ms);
                std::vector<uint32_t> now = screen.Pixels(x0, y0, run.width * scale, run.height * scale);
                still = now == last ? still + 1 : 0;
                last = std::move(now);
            }
            EXPECT_EQ(still, 4) << "the map never stopped changing";
            return ToLogical(last, run.width, run.height, scale);
        };
        int title[2] = {};
        ASSERT_TRUE(input.FrameCorner(window, &title[0], &title[1]));
        title[0] += 60 * scale;
        title[1] += 5 * scale;
        input.MoveTo(title[0], title[1]);
        run.opened = settled();

        int from[2] = {};
        ASSERT_TRUE(input.ScreenPoint(window, 0.55, 0.62, &from[0], &from[1]));
        input.MoveTo(from[0], from[1]);
        std::this_thread::sleep_for(200ms);
        input.ButtonDown(1);
        for (int k = 1; k <= kMoves; ++k) {
            std::this_thread::sleep_for(10ms);
            input.MoveTo(from[0] + kTravelX * scale * k / kMoves, from[1] + kTravelY * scale * k / kMoves);
        }
        input.ButtonUp(1);
        std::this_thread::sleep_for(100ms);
        input.MoveTo(title[0], title[1]);
        run.dragged = settled();

        int at[2] = {};
        ASSERT_TRUE(input.ScreenPoint(window, 0.62, 0.45, &at[0], &at[1]));
        input.MoveTo(at[0], at[1]);
        std::this_thread::sleep_for(200ms);
        input.Click(4); // the wheel away from the user: zoom in about the pointer
        std::this_thread::sleep_for(200ms);
        input.MoveTo(title[0], title[1]);
        run.wheeled = settled();

        input.Press(XK_F4, {XK_Alt_L});
        EXPECT_TRUE(program.WaitEnd(30s)) << "the program did not close";
    }

    std::string m_map;
};

TEST_F(HiDpiMapTest, AtTwoHundredPercentTheMapFillsItsAreaAndTheMouseLandsWhereItAims)
{
    MapShots one, two;
    RunAt(1, one);
    ASSERT_FALSE(HasFatalFailure());
    RunAt(2, two);
    ASSERT_FALSE(HasFatalFailure());
    // The drag and the wheel changed the map at 100 %: a comparison of
    // unchanged maps would prove nothing about the mouse.
    EXPECT_GT(DifferingBlocks(one.opened, one.dragged, one.width, one.height), 300);
    EXPECT_GT(DifferingBlocks(one.dragged, one.wheeled, one.width, one.height), 300);
    const struct {
        const char* name;
        const std::vector<uint32_t>& atOne;
        const std::vector<uint32_t>& atTwo;
    } moments[] = {{"as it opens", one.opened, two.opened},
                   {"after the drag", one.dragged, two.dragged},
                   {"after the wheel", one.wheeled, two.wheeled}};
    for (const auto& m : moments)
        EXPECT_LT(DifferingBlocks(m.atOne, m.atTwo, one.width, one.height), 150) << m.name;
}

} // namespace
