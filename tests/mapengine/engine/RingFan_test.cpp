// The ring a stencil fan counts: runs of vertices far outside the view go
// when nothing in the view changes, and stay when the ring winds around the
// view or comes into it.
#include "mapengine/engine/RingFan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

const double kView[4] = {-10, -10, 10, 10};

// Times the ring winds around the point.
int Winding(const std::vector<float>& x, const std::vector<float>& y, double px, double py)
{
    double total = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const size_t j = (i + 1) % x.size();
        double d = std::atan2(y[j] - py, x[j] - px) - std::atan2(y[i] - py, x[i] - px);
        if (d > M_PI)
            d -= 2 * M_PI;
        if (d < -M_PI)
            d += 2 * M_PI;
        total += d;
    }
    return static_cast<int>(std::lround(total / (2 * M_PI)));
}

// A circle of n vertices of radius r around (cx, cy).
void Circle(std::vector<float>& x, std::vector<float>& y, int n, float r, float cx, float cy)
{
    for (int i = 0; i < n; ++i) {
        x.push_back(cx + r * std::cos(2 * static_cast<float>(M_PI) * i / n));
        y.push_back(cy + r * std::sin(2 * static_cast<float>(M_PI) * i / n));
    }
}

} // namespace

TEST(RingFan, RunsFarFromTheViewGoAndWhatWindsAroundItStays)
{
    const struct {
        const char* what;
        float radius, cx, cy;
        bool trimmed;
    } cases[] = {
        {"a ring far to the east", 50, 200, 0, true},
        {"a ring around the view", 500, 0, 0, true},
        {"a ring far around the view (its chords miss the view)", 1e6f, 0, 0, true},
        {"a ring through the view", 100, 95, 0, true},
        {"a ring inside the view", 5, 0, 0, false},
    };
    for (const auto& c : cases) {
        std::vector<float> x, y, kx, ky;
        Circle(x, y, 401, c.radius, c.cx, c.cy); // none opposite another
        ASSERT_EQ(RingForFan(static_cast<int>(x.size()), x.data(), y.data(), kView, kx, ky), c.trimmed) << c.what;
        if (!c.trimmed)
            continue;
        EXPECT_LT(kx.size(), x.size() / 4) << c.what;
        EXPECT_EQ(kx.front(), x.front()) << c.what << ": the fan's origin stays first";
        // Every kept vertex is one of the ring's, in the ring's order.
        size_t at = 0;
        for (size_t i = 0; i < kx.size(); ++i) {
            while (at < x.size() && (x[at] != kx[i] || y[at] != ky[i]))
                ++at;
            EXPECT_LT(at, x.size()) << c.what << ": vertex " << i;
        }
        // The winding is the ring's at every corner and the centre of the view.
        for (auto [px, py] : {std::pair{0.0, 0.0}, {-10.0, -10.0}, {10.0, 10.0}, {-10.0, 10.0}, {10.0, -10.0}})
            EXPECT_EQ(Winding(kx, ky, px, py), Winding(x, y, px, py)) << c.what << " at " << px << ", " << py;
    }

    std::vector<float> x, y, kx, ky;
    Circle(x, y, 40, 50, 200, 0);
    x[7] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(RingForFan(static_cast<int>(x.size()), x.data(), y.data(), kView, kx, ky));
    EXPECT_TRUE(kx.empty());
}
