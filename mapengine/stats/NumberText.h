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

// A number's text with its decimal mark swapped: a comma for the user's eyes
// (to a French reader "1.500" is one thousand five hundred), a point for the
// settings.
inline std::string WithDecimalMark(std::string text, char mark)
{
    for (char& c : text)
        if (c == '.' || c == ',')
            c = mark;
    return text;
}

// FixedText as a French reader writes it: "1,500".
inline std::string FrenchFixedText(double v, int decimals)
{
    return WithDecimalMark(FixedText(v, decimals), ',');
}
