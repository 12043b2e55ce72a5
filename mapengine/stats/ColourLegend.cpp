/*
 * Turns a colour scale and a data range into legend texts and label heights on a vertical ramp
 * that runs from kBottom up to kTop.
 */
#include "mapengine/stats/ColourScale.h"
#include "mapengine/stats/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

constexpr float kBottom = -230, kTop = -20, kHeight = 210;
// More labels than the ramp has room for would overlap anyway.
constexpr int kMaxLabels = 64;


// "%.0f <unit>", or "%.1f <unit>" when the whole number does not read back as v.
std::string Scaled(double v, double unit, const char* suffix)
{
    // For v = 12,345,678 and a unit of 1e6, "12" reads back as 12,000,000, which is not v, so the
    // text becomes "12.3 M".
    std::string text = FixedText(v / unit, 0);
    if (std::strtod(text.c_str(), nullptr) * unit != v)
        text = FixedText(v / unit, 1);
    return text + suffix;
}

} // namespace

std::string FormatLegendValue(double v, bool wholeNumbers)
{
    if (!std::isfinite(v))
        return std::string();
    const double a = std::fabs(v);
    if (a >= 1e10)
        return Scaled(v, 1e9, " Md");
    if (a >= 1e7)
        return Scaled(v, 1e6, " M");
    if (a >= 1e4)
        return Scaled(v, 1e3, " K");
    // Values from 10 to 1000 in size are shown as whole numbers. Smaller values get one decimal
    // and a trailing space; with wholeNumbers only whole values get a label, and the rest give an
    // empty text.
    if ((v > 10 && v <= 1000) || (v >= -1000 && v < -10))
        return FixedText(v, 0);
    if (!wholeNumbers)
        return FixedText(v, 1) + ' ';
    const bool whole = v >= 0 ? v == std::floor(v) : v == std::ceil(v);
    return whole ? FixedText(v, 0) + ' ' : std::string();
}

std::vector<LegendLabel> BuildLegendLabels(const CColourScale& scale, double dataMin, double dataMax)
{
    std::vector<LegendLabel> out;
    double min = dataMin, max = dataMax;
    scale.OrderRange(min, max);
    if (!std::isfinite(min) || !std::isfinite(max))
        return out;
    // A single value gets one label in the middle of the ramp, at -125.
    if (min == max) {
        out.push_back({min, (kBottom + kTop) / 2});
        return out;
    }
    if (!scale.roundToClasses) {
        for (int k = 0; k <= 4; ++k)
            out.push_back({min + (max - min) * k / 4, kBottom + kHeight * float(k) / 4});
        return out;
    }
    // NiceStep also widens min and max outwards to whole steps. While more than 20 classes remain,
    // the step grows by 20, 10 or 4, so 60 classes become 6.
    double step = scale.NiceStep(min, max);
    float n = static_cast<float>((max - min) / step);
    while (n > 20) {
        if (n >= 100)
            step *= 20, n *= 0.05f;
        else if (n >= 50)
            step *= 10, n *= 0.1f;
        else
            step *= 4, n *= 0.25f;
    }
    const float d = kHeight / n;
    // Counted loops: a step too small for the values' precision still ends.
    if (min >= 0) {
        for (int k = 0; k < kMaxLabels && min + k * step < max; ++k)
            out.push_back({min + k * step, kBottom + float(k) * d});
    } else if (max > 0) {
        // y0 is where 0 falls on the ramp. Labels go up from 0, then down from one step below it.
        const float y0 = static_cast<float>(-min * kHeight / (max - min)) + kBottom;
        for (int k = 0; k < kMaxLabels && k * step < max; ++k)
            out.push_back({k * step, y0 + float(k) * d});
        for (int k = 1; k < kMaxLabels && -k * step > min; ++k)
            out.push_back({-k * step, y0 - float(k) * d});
    } else {
        for (int k = 0; k < kMaxLabels && max - k * step > min; ++k)
            out.push_back({max - k * step, kTop - float(k) * d});
    }
    return out;
}
