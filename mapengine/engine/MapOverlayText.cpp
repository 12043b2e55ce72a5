/*
 * Works out the overlay texts and the degree grid's lines as plain strings and numbers, with no GL
 * call, so each function can be checked apart from the paint. DegreeGridStep picks the spacing of
 * the whole-degree lines, and DegreeGridLines walks the visible range with it. Each line it
 * returns carries the wholeDegree, minutes and mark that DegreeLabel turns into its text. The
 * degree sign is the Windows-1252 byte B0.
 */
#include "mapengine/engine/MapOverlayText.h"

#include "mapengine/engine/MapEngine.h"
#include "mapengine/foundation/TextHelpers.h"
#include "mapengine/stats/ColourScale.h"
#include "mapengine/stats/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::string ScaleBarText(float metres)
{
    // Keep the whole metres inside a long whatever the caller hands in.
    const double d = static_cast<double>(metres);
    // The negated test sends NaN as well as negatives to 0. The cap keeps the cast from
    // overflowing.
    const long m = !(d >= 0) ? 0 : d >= 1e15 ? 1000000000000000L : static_cast<long>(d);
    if (m < 1000)
        return std::to_string(m) + " m";
    // 70100.4f gives m = 70100, so 70.1 and "70,1 km".
    return FrenchFixedText(m * 0.001, 1) + " km";
}

std::string DegreeLabel(double wholeDegree, int minutes, DegreeMark mark, bool longitude)
{
    const char positive = longitude ? 'E' : 'N', negative = longitude ? 'O' : 'S';
    char text[64];
    if (mark == DegreeMark::Whole) {
        std::snprintf(text, sizeof text, "%.0f\xB0%c", std::fabs(wholeDegree),
                      wholeDegree >= 0 ? positive : negative);
        return text;
    }
    double degree = wholeDegree;
    long mins = minutes;
    char letter = positive;
    // DegreeLabel is called with minutes above 0 for every mark but Whole, and Whole returns
    // above, so mins stays in 1-59 for the grid's lines.
    if (wholeDegree < 0) {
        degree = -wholeDegree - 1;
        mins = 60 - minutes;
        letter = negative;
    }
    switch (mark) {
    case DegreeMark::Half:
        // The Half mark always prints 30, which is the same counted from either side.
        std::snprintf(text, sizeof text, "%.0f\xB0" "30'%c", degree, letter);
        break;
    case DegreeMark::TenMinutes:
        std::snprintf(text, sizeof text, "%.0f\xB0%ld'%c", degree, mins, letter);
        break;
    default:
        // FineMinutes pads to two digits: 5 gives "05'".
        std::snprintf(text, sizeof text, "%.0f\xB0%02ld'%c", degree, mins, letter);
        break;
    }
    return text;
}

std::string RouteStepLabel(int index, int count)
{
    // Index 0 is tested first, so a route of one step reads " DEPART".
    if (index == 0)
        return " DEPART";
    if (index == count - 1)
        return " ARRIVEE";
    char text[32];
    std::snprintf(text, sizeof text, " %02ld", static_cast<long>(index));
    return text;
}

std::string StatisticTotalText(const char* name, double total, double grandTotal)
{
    // The share is a percent, and it is 0 when either total is not above 0. For example, 1 of 3000
    // is 0.033 %, so no tail is added.
    const double share = total > 0 && grandTotal > 0 ? total / grandTotal * 100 : 0;
    std::string number;
    FormatThousands(total, number);
    std::string text = std::string(name) + " : " + number;
    if (share > 0.05) {
        char tail[64];
        std::snprintf(tail, sizeof tail, " / %.1f%%", share);
        text += tail;
    }
    return text;
}

void CMapEngine::FormatValue(std::string& out, double value, bool wholeNumbers)
{
    out = FormatLegendValue(value, wholeNumbers);
}

float DegreeGridStep(float pixelsPerUnitX, float scale)
{
    // Above 9 pixels per unit the steps are halved. At scale 1500 that is 2 degrees, against 4 at
    // fewer pixels.
    if (pixelsPerUnitX * 10 > 90)
        return scale > 2000 ? 5.0f : scale > 1000 ? 2.0f : 1.0f;
    return scale > 2000 ? 10.0f : scale > 1000 ? 4.0f : 2.0f;
}

std::vector<DegreeGridLine> DegreeGridLines(double lo, double hi, double step, float scale,
                                            bool meridians)
{
    std::vector<DegreeGridLine> lines;
    const double bound = meridians ? 180 : 90;
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(step >= 1))
        return lines;
    // Outside the bounds there is no line to draw: keep the arithmetic small.
    lo = std::clamp(lo, -bound - step, bound + step);
    hi = std::clamp(hi, -bound - step, bound + step);
    const long long whole = static_cast<long long>(step);
    // Integer division truncates towards 0, so a negative lo is floored by hand. With lo -7.5 and
    // step 5, -1 becomes -2, and the first line is -10.
    long long first = static_cast<long long>(lo) / whole;
    if (lo < 0)
        --first;
    const double start = std::max(static_cast<double>(first * whole), -bound);
    // With start -10, hi 12 and step 5, this gives 4 + 1 = 5 lines: -10, -5, 0, 5 and 10.
    const long long count = static_cast<long long>((hi - start) / step) + 1;
    const int halfAlpha = meridians ? 110 : 90;
    for (long long i = 0; i < count; ++i) {
        const double v = start + static_cast<double>(i) * step;
        if (v > bound)
            break;
        auto add = [&](double fraction, int alpha, DegreeMark mark, int minutes, double spacing) {
            // A finer line past the last meridian (parallel) would be off the globe.
            if (v + fraction <= bound)
                lines.push_back({v + fraction, alpha, mark, v, minutes, spacing});
        };
        add(0, 110, DegreeMark::Whole, 0, step);
        if (scale < 500)
            add(0.5, halfAlpha, DegreeMark::Half, 30, 0.5);
        if (scale < 130)
            for (int k : {1, 2, 4, 5})
                add(k / 6.0, 70, DegreeMark::TenMinutes, 10 * k, 1 / 6.0);
        if (scale < 66)
            for (int k = 1; k <= 11; k += 2)
                add(k / 12.0, 50, DegreeMark::FineMinutes, 5 * k, 1 / 12.0);
        // Scale below 20 is also below every other threshold, so the multiples of 5' already come
        // from the half, ten-minute and odd-five lines. Skipping them adds each minute once.
        if (scale < 20)
            for (int k = 1; k <= 59; ++k)
                if (k % 5 != 0)
                    add(k / 60.0, 30, DegreeMark::FineMinutes, k, 1 / 60.0);
    }
    return lines;
}
