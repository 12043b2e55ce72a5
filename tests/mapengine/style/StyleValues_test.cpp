/*
 * Tests the stylevalue readers that turn sheet values into numbers, lists, colours, depth-test
 * flags, line patterns, texture names and font requests. Each number reader reports through end
 * how many characters it used, so list readers can resume after it.
 */
#include "mapengine/style/StyleValues.h"

#include <gtest/gtest.h>

#include <limits>

using namespace stylevalue;

TEST(StyleValues, IntegersReadLikeTheCLibrary)
{
    // end is the offset just past the last character used, counting leading blanks. It is 0 when
    // no number is read, as with a lone "-". Integers that are too large saturate at the int32
    // limits while end still covers every digit.
    struct Case {
        const char* text;
        int32_t value;
        size_t end;
    } cases[] = {
        {"12", 12, 2},
        {"  -7x", -7, 4},
        {"+3", 3, 2},
        {"abc", 0, 0},
        {"", 0, 0},
        {"-", 0, 0},
        {"99999999999", std::numeric_limits<int32_t>::max(), 11},
        {"-99999999999", std::numeric_limits<int32_t>::min(), 12},
        {"\t5 6", 5, 2},
    };
    for (const Case& c : cases) {
        size_t end = 123;
        EXPECT_EQ(ReadInt(c.text, &end), c.value) << c.text;
        EXPECT_EQ(end, c.end) << c.text;
    }
    // ReadHex accepts an optional 0x, stops at the first character that is not a hex digit, and
    // gives 0 when there are no digits.
    EXPECT_EQ(ReadHex("AAAA"), 0xAAAA);
    EXPECT_EQ(ReadHex("0x00ff,"), 0xFF);
    EXPECT_EQ(ReadHex("zz"), 0);
}

TEST(StyleValues, FloatsReadLikeTheCLibrary)
{
    // "3e" uses only the 3, since an exponent with no digits is not taken. "1e99" reads as 0 while
    // end still covers all four characters.
    struct Case {
        const char* text;
        float value;
        size_t end;
    } cases[] = {
        {"1.5", 1.5f, 3},      {" -2.25e2,", -225.0f, 8}, {"+.5", 0.5f, 3}, {"7.", 7.0f, 2},
        {"3e", 3.0f, 1},       {"x1", 0.0f, 0},           {".", 0.0f, 0},   {"1e99", 0.0f, 4},
        {"0.000001", 1e-6f, 8},
    };
    for (const Case& c : cases) {
        size_t end = 123;
        EXPECT_FLOAT_EQ(ReadFloat(c.text, &end), c.value) << c.text;
        EXPECT_EQ(end, c.end) << c.text;
    }
}

TEST(StyleValues, ListComponentsStartOneCharacterAfterThePrevious)
{
    float f[3];
    // Each component starts one character after the previous one ended, so ',' and ';' both work
    // as separators.
    ReadFloatList("1.5,2;3", f, 3);
    EXPECT_FLOAT_EQ(f[0], 1.5f);
    EXPECT_FLOAT_EQ(f[1], 2.0f);
    EXPECT_FLOAT_EQ(f[2], 3.0f);

    ReadFloatList("10", f, 3); // missing components read 0
    EXPECT_FLOAT_EQ(f[0], 10.0f);
    EXPECT_EQ(f[1], 0.0f);
    EXPECT_EQ(f[2], 0.0f);

    int32_t i[2];
    ReadIntList(",4", i, 2); // an empty first component reads 0, the next starts after it
    EXPECT_EQ(i[0], 0);
    EXPECT_EQ(i[1], 4);
}

TEST(StyleValues, ColoursKeepTheLowByte)
{
    // Each component keeps only its low byte: 300 becomes 44 and -1 becomes 255. Missing
    // components read 0.
    EXPECT_EQ(ReadColour("300,20,-1,255"), (StyleColour{44, 20, 255, 255}));
    EXPECT_EQ(ReadColour("1,2"), (StyleColour{1, 2, 0, 0}));
}

TEST(StyleValues, DepthTestsComparePrefixes)
{
    struct Case {
        const char* text;
        int32_t before, after;
    } cases[] = {
        {"LESS", 0, 1},       {"LESSER", 0, 1}, {"LEQUAL", 1, 0}, {"LEQUALX", 1, 0},
        {"GREATER", 0, 0},    {"GREATER", 1, 1}, {"LES", 0, 0},   {"less", 0, 0},
    };
    for (const Case& c : cases) {
        // Text starting with LEQUAL sets the flag to 1 and text starting with LESS sets it to 0.
        // Anything else, including lower case or a shorter prefix, leaves it as it was.
        int32_t flag = c.before;
        ReadDepthTest(c.text, flag);
        EXPECT_EQ(flag, c.after) << c.text;
    }
}

TEST(StyleValues, PatternsTexturesAndFontSpecs)
{
    uint16_t pattern = 1, factor = 1;
    ReadPattern("F0F0,3", pattern, factor);
    EXPECT_EQ(pattern, 0xF0F0);
    EXPECT_EQ(factor, 3);
    // The pattern keeps its low 16 bits, so 1FFFF gives FFFF. A missing factor reads 0.
    ReadPattern("1FFFF", pattern, factor);
    EXPECT_EQ(pattern, 0xFFFF);
    EXPECT_EQ(factor, 0);

    std::string file;
    float size = 1;
    ReadTexture("Bois.bmp,250.5", 34, file, size);
    EXPECT_EQ(file, "Bois.bmp");
    EXPECT_FLOAT_EQ(size, 250.5f);
    // The second argument caps the file name, so 40 letters come back as 31. The size after the
    // comma is still read.
    ReadTexture(std::string(40, 'a') + ",2", 31, file, size);
    EXPECT_EQ(file, std::string(31, 'a'));
    EXPECT_FLOAT_EQ(size, 2.0f);
    ReadTexture("Eau.bmp", 34, file, size);
    EXPECT_EQ(file, "Eau.bmp");
    EXPECT_EQ(size, 0.0f);

    // Fields are face, height, bold, italic and underline, and bold 1 becomes weight 700. A face
    // given alone falls back to Arial at -12 and weight 400. With "Arial,16" the positive height
    // is kept and the missing bold gives 400.
    FontRequest f = ParseFontSpec("Times New Roman,-14,1,0,1");
    EXPECT_EQ(f.face, "Times New Roman");
    EXPECT_EQ(f.height, -14);
    EXPECT_EQ(f.weight, 700);
    EXPECT_FALSE(f.italic);
    EXPECT_TRUE(f.underline);

    f = ParseFontSpec("Verdana");
    EXPECT_EQ(f.face, "Arial");
    EXPECT_EQ(f.height, -12);
    EXPECT_EQ(f.weight, 400);

    f = ParseFontSpec("Arial,16");
    EXPECT_EQ(f.height, 16);
    EXPECT_EQ(f.weight, 400);
    EXPECT_FALSE(f.italic);
}
