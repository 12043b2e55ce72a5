#include "mapengine/engine/RingFan.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

bool Outside(const double v[4], double x, double y)
{
    return x < v[0] || x > v[2] || y < v[1] || y > v[3];
}

// Whether the segment touches the rectangle (Liang-Barsky).
bool Touches(const double v[4], double x0, double y0, double x1, double y1)
{
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - v[0], v[2] - x0, y0 - v[1], v[3] - y0};
    double t0 = 0, t1 = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

// The angle a segment that keeps out of the view sweeps around its centre.
double Sweep(double a0, double a1)
{
    double d = a1 - a0;
    if (d > kPi)
        d -= 2 * kPi;
    else if (d < -kPi)
        d += 2 * kPi;
    return d;
}

} // namespace

bool RingForFan(int count, const float* x, const float* y, const double view[4], std::vector<float>& outX,
                std::vector<float>& outY)
{
    if (count < 4)
        return false;
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(x[i]) || !std::isfinite(y[i]))
            return false;
    const double cx = (view[0] + view[2]) / 2, cy = (view[1] + view[3]) / 2;
    auto angle = [&](int i) { return std::atan2(y[i] - cy, x[i] - cx); };
    auto away = [&](int i) { return Outside(view, x[i], y[i]); };
    auto edgeAway = [&](int i, int j) { return !Touches(view, x[i], y[i], x[j], y[j]); };

    std::vector<float> ox, oy;
    ox.reserve(static_cast<size_t>(count));
    oy.reserve(static_cast<size_t>(count));
    auto keep = [&](int i) {
        ox.push_back(x[i]);
        oy.push_back(y[i]);
    };
    keep(0); // the fan's origin
    int k = 1;
    while (k < count) {
        keep(k);
        if (!away(k)) {
            ++k;
            continue;
        }
        // From the kept vertex s, the furthest vertex g of the run out of
        // view whose chord back to s keeps out and closes a loop of no turn.
        const int s = k;
        const double as = angle(s);
        double swept = 0, previous = as;
        int good = s;
        for (int j = s + 1; j < count && away(j) && edgeAway(j - 1, j); ++j) {
            const double aj = angle(j);
            swept += Sweep(previous, aj);
            previous = aj;
            if (!edgeAway(j, s) || std::fabs(swept + Sweep(aj, as)) >= kPi)
                break;
            good = j;
        }
        // Vertices between s and good go; good is kept next (and may start
        // the next run).
        k = good > s + 1 ? good : s + 1;
    }
    if (static_cast<int>(ox.size()) == count)
        return false;
    outX.swap(ox);
    outY.swap(oy);
    return true;
}
