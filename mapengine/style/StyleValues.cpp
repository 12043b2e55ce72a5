/*
 * Number and value readers for style sheet lines, written by hand over string_view so that no
 * locale setting changes them. ReadInteger and ReadFloat find where a number ends themselves.
 * ReadList chains them by that end offset, and the colour, range, pattern and font readers build
 * on the lists. The number readers give 0 for a missing or unreadable number instead of failing.
 */
#include "mapengine/style/StyleValues.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace stylevalue {
namespace {

// The same six blanks as isspace in the C locale.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

size_t SkipBlanks(std::string_view text, size_t i)
{
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return i;
}

// Reads an integer in the given base after blanks and an optional sign.
int32_t ReadInteger(std::string_view text, int base, size_t* end)
{
    size_t i = SkipBlanks(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // The 0x prefix is skipped only when a hex digit follows it, so "0xg" reads the 0 and stops at
    // the x with *end 1.
    if (base == 16 && i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')
        && i + 2 < text.size() && HexDigit(text[i + 2]) >= 0)
        i += 2;
    const size_t first = i;
    int64_t value = 0;
    // The sum stops growing at 2^31, one past the int32 maximum, so a long digit run cannot
    // overflow the int64; that bound is exactly the magnitude of the int32 minimum.
    constexpr int64_t kLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < text.size(); ++i) {
        int digit = base == 16 ? HexDigit(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
        if (digit < 0)
            break;
        value = std::min<int64_t>(value * base + digit, kLimit);
    }
    // A sign with no digits counts as nothing read: "-x" gives 0 with *end 0.
    if (end)
        *end = i == first ? 0 : i;
    if (i == first)
        return 0;
    // -2^31 fits int32, so "-99999999999" gives the int32 minimum, while positive values stop at
    // the maximum.
    if (negative)
        return int32_t(-value);
    return int32_t(std::min<int64_t>(value, kLimit - 1));
}

} // namespace

int32_t ReadInt(std::string_view text, size_t* end) { return ReadInteger(text, 10, end); }

int32_t ReadHex(std::string_view text, size_t* end) { return ReadInteger(text, 16, end); }

float ReadFloat(std::string_view text, size_t* end)
{
    size_t i = SkipBlanks(text, 0);
    const size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // Digits on both sides of the point count, so ".5" and "5." are numbers but "." or "-" alone
    // is not.
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0) {
        if (end)
            *end = 0;
        return 0;
    }
    // An exponent is taken only with a digit in it; "2e" and "2e+" end before the e.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j]))
                ++j;
            i = j;
        }
    }
    if (end)
        *end = i;
    // from_chars rejects a leading plus but takes a minus, so only the plus is stepped over.
    size_t from = start + (text[start] == '+' ? 1 : 0);
    float value = 0;
    auto result = std::from_chars(text.data() + from, text.data() + i, value, std::chars_format::general);
    // Out-of-range text such as "1e99" makes from_chars fail and reads as 0; *end is already set
    // past it.
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0;
    return value;
}

namespace {

template <typename T, typename Reader>
void ReadList(std::string_view text, T* out, int count, Reader read)
{
    // Each component starts one character past the previous one's end, whatever that separator is:
    // "255,128,0" is read at offsets 0, 4 and 8. A read that finds nothing has end 0, and the scan
    // still moves on by one.
    size_t pos = 0;
    for (int k = 0; k < count; ++k) {
        // Past the end of the text the remaining components are 0; exactly at the end, the empty
        // rest also reads 0.
        if (pos > text.size()) {
            out[k] = 0;
            continue;
        }
        size_t end = 0;
        out[k] = read(text.substr(pos), &end);
        pos += end + 1;
    }
}

} // namespace

void ReadIntList(std::string_view text, int32_t* out, int count) { ReadList(text, out, count, ReadInt); }

void ReadFloatList(std::string_view text, float* out, int count) { ReadList(text, out, count, ReadFloat); }

StyleColour ReadColour(std::string_view text)
{
    int32_t v[4];
    ReadIntList(text, v, 4);
    // Values outside 0..255 wrap rather than clamp: 256 gives 0, -1 gives 255.
    return {uint8_t(v[0] & 0xFF), uint8_t(v[1] & 0xFF), uint8_t(v[2] & 0xFF), uint8_t(v[3] & 0xFF)};
}

ScaleRange ReadRange(std::string_view text)
{
    float v[3];
    ReadFloatList(text, v, 3);
    return {v[0], v[1], v[2]};
}

void ReadDepthTest(std::string_view text, int32_t& flag)
{
    if (text.substr(0, 4) == "LESS")
        flag = 1;
    else if (text.substr(0, 6) == "LEQUAL")
        flag = 0;
}

void ReadPattern(std::string_view text, uint16_t& pattern, uint16_t& factor)
{
    size_t end = 0;
    pattern = uint16_t(ReadHex(text, &end) & 0xFFFF);
    // The factor is read one character past the pattern: "00FF,3" gives 0x00FF and 3. A pattern
    // running to the end of the text gives factor 0.
    factor = end + 1 > text.size() ? 0 : uint16_t(ReadInt(text.substr(end + 1)) & 0xFFFF);
}

void ReadTexture(std::string_view text, size_t maxName, std::string& file, float& size)
{
    size_t comma = text.find(',');
    file = CutText(text.substr(0, comma), maxName);
    // Without a comma the whole text is the file name and the size is 0.
    size = comma == std::string_view::npos ? 0 : ReadFloat(text.substr(comma + 1));
}

std::string CutText(std::string_view text, size_t maxLength)
{
    // substr clamps the length, so shorter text comes back whole.
    return std::string(text.substr(0, maxLength));
}

FontRequest ParseFontSpec(std::string_view spec)
{
    FontRequest font;
    size_t comma = spec.find(',');
    if (comma == std::string_view::npos) {
        font.face = "Arial";
        font.height = -12;
        return font;
    }
    // The face is kept exactly as written, blanks included. Bold becomes weight 700, else 400, and
    // any non-zero flag value sets its flag.
    font.face = std::string(spec.substr(0, comma));
    int32_t v[4];
    ReadIntList(spec.substr(comma + 1), v, 4);
    font.height = v[0];
    font.weight = v[1] != 0 ? 700 : 400;
    font.italic = v[2] != 0;
    font.underline = v[3] != 0;
    return font;
}

} // namespace stylevalue
