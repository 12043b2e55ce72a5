#pragma once
// Fixed-point text in the C locale's form, whatever the process locale, as
// the settings and the legend write numbers.
#include <charconv>
#include <string>

inline std::string FixedText(double v, int decimals)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
}
