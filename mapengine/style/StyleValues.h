#pragma once
// The value forms of a style sheet line: C-library style number reading
// (leading blanks skipped, reading stops at the first character that does
// not fit, text without a number reads 0), without any dependence on the
// process locale, so that a French locale does not turn "1.5" into 1.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct StyleColour {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const StyleColour&) const = default;
};

// Minimum, middle and maximum scale in metres per pixel; 0 leaves a bound open.
struct ScaleRange {
    float minimum = 0, middle = 0, maximum = 0;
    bool operator==(const ScaleRange&) const = default;
};

// A label font as a style sheet asks for it ("Arial,-12,0,0,0").
struct FontRequest {
    std::string face;
    int height = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
};

namespace stylevalue {

// Decimal integer as atol reads it; saturates at the int32 limits. *end gets
// the offset after the last digit, or 0 when nothing was read (as strtol).
int32_t ReadInt(std::string_view text, size_t* end = nullptr);
// Hexadecimal integer as strtol(.., 16) reads it ("0x" prefix allowed).
int32_t ReadHex(std::string_view text, size_t* end = nullptr);
// Decimal number with sign, decimal point and exponent; 0 when it does not
// fit a float.
float ReadFloat(std::string_view text, size_t* end = nullptr);

// Lists: each component starts one character after the end of the previous
// one; missing components read 0.
void ReadIntList(std::string_view text, int32_t* out, int count);
void ReadFloatList(std::string_view text, float* out, int count);

// Four integers R, G, B, A, each kept in its low 8 bits.
StyleColour ReadColour(std::string_view text);
ScaleRange ReadRange(std::string_view text);
// "LESS..." gives 1, "LEQUAL..." gives 0; anything else leaves flag alone.
void ReadDepthTest(std::string_view text, int32_t& flag);
// Hexadecimal 16-bit pattern then decimal factor.
void ReadPattern(std::string_view text, uint16_t& pattern, uint16_t& factor);
// "file[,size]": the file name cut to maxName characters.
void ReadTexture(std::string_view text, size_t maxName, std::string& file, float& size);
// Text cut to at most maxLength characters.
std::string CutText(std::string_view text, size_t maxLength);

// A font spec of a style: "face,height,bold,italic,underline"; without a
// comma, Arial of height -12.
FontRequest ParseFontSpec(std::string_view spec);

} // namespace stylevalue
