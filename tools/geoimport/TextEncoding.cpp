/*
 * Converts UTF-8 text to Windows-1252 bytes one character at a time, using the table of the
 * 0x80-0x9F range in both directions.
 */
#include "tools/geoimport/TextEncoding.h"

#include <cstdint>

namespace geoimport {

namespace {

// Code points of Windows-1252 bytes 0x80-0x9F (0 where the byte is unused).
constexpr uint16_t kHigh[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
    0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

char FromCodePoint(uint32_t cp)
{
    // Below 0x80, and from 0xA0 to 0xFF, the code point equals the byte. Other code points are
    // looked up in the table, and two hyphen forms map to '-'.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp)
            return static_cast<char>(0x80 + i);
    if (cp == 0x2011 || cp == 0x2010)
        return '-';
    return '?';
}

} // namespace

uint32_t Cp1252ToCodePoint(unsigned char c)
{
    return c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c;
}

std::string Utf8ToCp1252(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0, n = utf8.size();
    while (i < n) {
        auto c = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the count of continuation bytes. A lone or stray byte, or a sequence
        // cut by the end of the text, is taken one byte at a time.
        int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (c < 0x80 || extra == 0 || i + extra >= n) {
            out += c < 0x80 ? static_cast<char>(c) : FromCodePoint(c);
            ++i;
            continue;
        }
        // Example: C3 A9 gives 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9, which is one output
        // byte.
        uint32_t cp = c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto d = static_cast<unsigned char>(utf8[i + k]);
            if ((d & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (d & 0x3F);
        }
        // When a continuation byte is missing, the lead byte stands alone and the bytes after it
        // are read afresh.
        if (!ok) {
            out += FromCodePoint(c);
            ++i;
            continue;
        }
        out += FromCodePoint(cp);
        i += extra + 1;
    }
    return out;
}

} // namespace geoimport
