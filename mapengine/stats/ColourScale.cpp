/*
 * Stores a colour scale as one ';'-separated text under the user's OptionStat key and turns values
 * into colours. Load parses the stored text, then puts fixed colours over the stored ones for two
 * value names. OrderRange picks the bounds from the data or from the fixed minimum and maximum.
 * NiceStep picks a round step and widens the bounds to it. ColourOf uses both to place a value
 * between two colours for positive values, or between two other colours for negative ones.
 */
#include "mapengine/stats/ColourScale.h"
#include "mapengine/stats/NumberText.h"

#include "mapengine/foundation/RegistrySettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

std::string Section(const char* productKey)
{
    return std::string(CColourScale::kMakerKey) + '\\' + (productKey ? productKey : "") + "\\Settings\\OptionStat";
}


std::string Hex8(uint32_t v)
{
    char buf[9];
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 7; i >= 0; --i, v >>= 4)
        buf[i] = digits[v & 0xF];
    return std::string(buf, 8);
}

// A field as the C library's readers take it: leading blanks skipped, the
// number up to the first character that does not fit; 0 when none.
std::string_view Trimmed(std::string_view f)
{
    // One '+' is dropped, since the C readers accept it and from_chars does not.
    while (!f.empty() && (f.front() == ' ' || f.front() == '\t'))
        f.remove_prefix(1);
    if (!f.empty() && f.front() == '+')
        f.remove_prefix(1);
    return f;
}

double ReadDouble(std::string_view f)
{
    f = Trimmed(f);
    double v = 0;
    auto r = std::from_chars(f.data(), f.data() + f.size(), v);
    // Text after the number is ignored. No number, an out-of-range number or a non-finite value
    // gives 0.
    return r.ec == std::errc() && std::isfinite(v) ? v : 0.0;
}

long ReadLong(std::string_view f, int base)
{
    f = Trimmed(f);
    if (base == 16 && f.size() > 1 && f[0] == '0' && (f[1] == 'x' || f[1] == 'X'))
        f.remove_prefix(2);
    if (base == 16) {
        unsigned long long v = 0;
        auto r = std::from_chars(f.data(), f.data() + f.size(), v, 16);
        return r.ec == std::errc() ? static_cast<long>(v & 0xFFFFFFFFull) : 0;
    }
    long v = 0;
    auto r = std::from_chars(f.data(), f.data() + f.size(), v, 10);
    return r.ec == std::errc() ? v : 0;
}

int Channel(uint32_t colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

uint32_t Blend(uint32_t from, uint32_t to, double t)
{
    // A non-finite fraction would give no colour at all.
    if (!std::isfinite(t))
        t = 0;
    uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
        const int a = Channel(from, shift), b = Channel(to, shift);
        // The step is truncated toward zero and clamped per channel, so going from 0 to 255 at t =
        // 0.5 gives 127. The top byte stays 0.
        const int c = std::clamp(a + static_cast<int>(t * static_cast<double>(b - a)), 0, 255);
        out |= static_cast<uint32_t>(c) << shift;
    }
    return out;
}

} // namespace

std::string CColourScale::Format() const
{
    return FixedText(minimum, 2) + ';' + Hex8(minimumColour) + ';' + std::to_string(automaticMinimum) + ';' + FixedText(maximum, 2) +
           ';' + Hex8(maximumColour) + ';' + std::to_string(automaticMaximum) + ';' + std::to_string(roundToClasses) + ';' +
           std::to_string(stepExponent) + ';' + Hex8(neutralColour) + ';' + Hex8(negativeExtremeColour) + ';' +
           Hex8(negativeNearColour) + ';';
}

void CColourScale::Parse(const std::string& text)
{
    // Empty text keeps every current value. A shorter text leaves the missing fields empty, and
    // those read as 0.
    if (text.empty())
        return;
    std::string_view fields[11];
    std::string_view rest(text);
    for (std::string_view& f : fields) {
        const size_t end = rest.find(';');
        f = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    minimum = ReadDouble(fields[0]);
    minimumColour = static_cast<uint32_t>(ReadLong(fields[1], 16));
    automaticMinimum = ReadLong(fields[2], 10) != 0;
    maximum = ReadDouble(fields[3]);
    maximumColour = static_cast<uint32_t>(ReadLong(fields[4], 16));
    automaticMaximum = ReadLong(fields[5], 10) != 0;
    roundToClasses = ReadLong(fields[6], 10) != 0;
    stepExponent = static_cast<int32_t>(std::clamp(ReadLong(fields[7], 10), -1000L, 1000L));
    neutralColour = static_cast<uint32_t>(ReadLong(fields[8], 16));
    negativeExtremeColour = static_cast<uint32_t>(ReadLong(fields[9], 16));
    negativeNearColour = static_cast<uint32_t>(ReadLong(fields[10], 16));
}

void CColourScale::ApplyFixedColours(const char* valueName)
{
    if (!valueName)
        return;
    // Load always applies these after Parse, so colours stored under these two names have no
    // effect.
    if (std::strcmp(valueName, "ApparenceClient") == 0) {
        minimumColour = 0x0080FFFF;
        maximumColour = 0x005B00B7;
        neutralColour = negativeExtremeColour = negativeNearColour = 0x00F5E2EE;
    } else if (std::strcmp(valueName, "ApparenceVente") == 0) {
        negativeExtremeColour = 0x003232FF;
        negativeNearColour = 0x00C8C8FF;
        neutralColour = 0x00FBECF2;
        minimumColour = 0x00DDFAFB;
        maximumColour = 0x001D9513;
    }
}

void CColourScale::Load(const char* valueName, const char* productKey)
{
    CRegistrySettings reg;
    reg.SetKey(HKEY_CURRENT_USER, "SOFTWARE");
    Parse(reg.GetString(Section(productKey).c_str(), valueName, ""));
    ApplyFixedColours(valueName);
}

void CColourScale::Save(const char* valueName, const char* productKey) const
{
    CRegistrySettings reg;
    reg.SetKey(HKEY_CURRENT_USER, "SOFTWARE");
    reg.SetString(Section(productKey).c_str(), valueName, Format().c_str());
}

void CColourScale::OrderRange(double& min, double& max) const
{
    // An automatic bound keeps the data's value and a fixed bound replaces it. Reversed bounds are
    // swapped.
    if (!automaticMinimum)
        min = minimum;
    if (!automaticMaximum)
        max = maximum;
    if (max < min)
        std::swap(min, max);
}

double CColourScale::NiceStep(double& min, double& max) const
{
    double step = 0;
    if (stepExponent != 0) {
        // An exponent e gives 10 to the power e-1, so 3 gives 100.
        step = std::pow(10.0, static_cast<double>(stepExponent - 1));
    } else {
        // An empty range has no span to measure: its magnitude gives the
        // step instead (1 for a range at 0).
        double span = max - min;
        if (!(span > 0) || !std::isfinite(span))
            span = std::max(std::fabs(min), std::fabs(max));
        if (!(span > 0) || !std::isfinite(span))
            span = 1;
        // Single precision is enough to pick the class of the magnitude.
        const float x = static_cast<float>(std::log10(span)) + 0.85f;
        const float e = std::floor(x);
        const float f = x - e;
        const double d = std::pow(10.0, static_cast<double>(e));
        // For a span of 400, log10 is 2.60, and adding 0.85 gives 3.45. That makes e = 3 and f =
        // 0.45, so the step is 1000 × 0.05 = 50.
        step = f >= 0.85f ? d * 0.25 : f >= 0.5f ? d * 0.1 : f >= 0.25f ? d * 0.05 : d * 0.025;
    }
    // When a bound is not finite, the step is returned and both bounds are left unchanged.
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(min) || !std::isfinite(max))
        return step > 0 && std::isfinite(step) ? step : 1.0;
    // Outwards to whole steps; a whole step above max even when it is one.
    if (min >= 0)
        min = min - std::fmod(min, step);
    else
        min = min - std::fmod(min, step) - step;
    // A negative min goes a full step further down even when it is already whole, so at step 50
    // both -120 and -100 become -150. A max of 400 becomes 450, and a negative max moves up, so
    // -120 becomes -100.
    max = max - std::fmod(max, step) + (max >= 0 ? step : 0.0);
    return step;
}

uint32_t CColourScale::ColourOf(double v, double dataMin, double dataMax) const
{
    double lo = dataMin, hi = dataMax;
    OrderRange(lo, hi);
    // The neutral colour is used for NaN, for 0, for values below a positive lower bound and for
    // values above a negative upper bound.
    if (std::isnan(v) || (v < lo && lo > 0) || v == 0 || (v > hi && hi < 0))
        return neutralColour & 0x00FFFFFF;
    double c = v;
    if (roundToClasses) {
        // NiceStep widens lo and hi, and the class is v truncated toward zero to a multiple of the
        // step. With data from 0 to 400, hi becomes 450 and 173 falls in class 150, so t = 150 /
        // 450.
        const double step = NiceStep(lo, hi);
        c = v >= 0 ? v - std::fmod(v, step) : -(std::fabs(v) - std::fmod(std::fabs(v), step));
    }
    c = std::clamp(c, std::min(lo, hi), std::max(lo, hi));
    uint32_t colour;
    // A positive value takes its place between the bounds when lo is positive, otherwise its share
    // of hi. A negative value takes its share of lo, or its place in the span when hi is also
    // negative.
    if (v >= 0) {
        if (lo == hi)
            colour = minimumColour;
        else
            colour = Blend(minimumColour, maximumColour, lo > 0 ? (c - lo) / (hi - lo) : c / hi);
    } else {
        if (lo == hi)
            colour = negativeNearColour;
        else
            colour = Blend(negativeNearColour, negativeExtremeColour, hi > 0 ? c / lo : (hi - c) / (hi - lo));
    }
    return colour & 0x00FFFFFF;
}
