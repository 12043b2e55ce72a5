/*
 * Tests CLayerStyle::Read, which reads one KEY:value record through a CStyleSheetReader up to a
 * [FIN] line. The tests check where each key lands, that every read starts from a zeroed style,
 * that a later line overrides an earlier one, how key lines are matched, where long texts are cut,
 * and what counts as a finished record.
 */
#include "mapengine/style/LayerStyle.h"

#include <gtest/gtest.h>

#include "mapengine/style/StyleSheetReader.h"

namespace {

// One record using every key once, each with its own value.
const char* const kFullRecord =
    "NOM:For\xEAt dense\n"
    "ID:12\n"
    "TYPE:7\n"
    "VISIBLE:1\n"
    "SELECTION:3\n"
    "ECHPOINT:1,2,3\n"
    "ECHLIGNE:4,5,6\n"
    "ECHCONTOUR:7,8,9\n"
    "ECHSURFACE:10,11,12\n"
    "ECHROUTE:13,14,15\n"
    "ECHTOPO:16,17,18\n"
    "ECHTOPORUE:19,20,21\n"
    "ECHTOPOADMIN:22,23,24\n"
    "ECHTOPOSORTIE:25,26,27.5\n"
    "ZPOINT:-1\nZLIGNE:-2\nZCONTOUR:-3\nZSURFACE:-4\nZROUTE:-5\nZTOPO:-6\nZTOPORUE:-7\nZTOPOADMIN:-8\n"
    "ZTOPOSORTIE:-9.5\n"
    "ZTESTPOINT:LESS\nZTESTLIGNE:LEQUAL\nZTESTCONTOUR:LESS\nZTESTSURFACE:LEQUAL\nZTESTROUTE:LESS\n"
    "ZTESTTOPO:LESS\nZTESTTOPORUE:LEQUAL\nZTESTTOPOADMIN:LESS\nZTESTTOPOSORTIE:LESS\n"
    "PIXMINIMUM:2.5\n"
    "COLPOINT:1,2,3,4\nPIXPOINT:3,12\nTAILLEPOINT:50\nTEXPOINT:Ville.bmp,8\n"
    "COLLIGNE:5,6,7,8\nPIXLIGNE:1.5,6\nTAILLELIGNE:20\nMOTIFLIGNE:F0F0,2\nTEXLIGNE:Rail.bmp,4\n"
    "COLCONTOUR:9,10,11,12\nPIXCONTOUR:1,3\nMOTIFCONTOUR:AAAA,1\nTAILLECONTOUR:15\nTEXCONTOUR:Bord.bmp\n"
    "COLSURFACE:13,14,15,16\nTEXSURFACE:Bois.bmp,500\n"
    "COLROUTET:20,0,0,255\nCOLROUTEF:21,0,0,255\nCOLAUTOT:22,0,0,255\nCOLAUTOF:23,0,0,255\n"
    "COLFERRY:24,0,0,255\nCOLTERRET:25,0,0,255\nCOLTERREF:26,0,0,255\nCOLPRIVET:27,0,0,255\n"
    "COLPRIVEF:28,0,0,255\nCOLPIETONT:29,0,0,255\nCOLPIETONF:30,0,0,255\n"
    "PIXROUTE:2,9\nTAILLEVOIEROUTE:3.5\n"
    "COLTXTPOLICETOPO:40,41,42,43\nCOLFNDPOLICETOPO:44,45,46,47\n"
    "CASSETOPO:1\nTOPODEPLACE:2\nTOPOUNIQUE:3\nTOPOPREMIER:4\nTOPOCOUCHE:5\n"
    "TOPODEBORDEMAX:1.25\nTOPODEBORDEMIN:0.5\n"
    "GDEPOLICETOPO:Arial,-18,1,0,0\nPTEPOLICETOPO:Arial,-12,0,1,0\n"
    "COLTXTTOPORUE:50,51,52,53\nTAILLEPOLICETOPORUE:14\n"
    "COLTXTTOPOADMIN:60,61,62,63\nCOLFNDTOPOADMIN:64,65,66,67\nPOLICETOPOADMIN:Arial,-16,1,0,0\n"
    "TOPOADMINDEBORDEMAX:0.8\nTOPOADMINCOUCHE:6\n"
    "COLTXTTOPOSORTIE:70,71,72,73\nCOLFNDTOPOSORTIE:74,75,76,77\nPOLICETOPOSORTIE:Arial,-12,0,0,1\n"
    "TOPOSORTIEDEBORDEMAX:0.9\nTOPOSORTIECOUCHE:7\n"
    "[FIN]\n";

// Reads a single record from text. The result is true only when the record ended with [FIN].
bool ReadOne(const std::string& text, CLayerStyle& style)
{
    CStyleSheetReader reader(text);
    return style.Read(reader);
}

} // namespace

TEST(LayerStyle, EveryKeyRoundTrips)
{
    CLayerStyle s;
    ASSERT_TRUE(ReadOne(kFullRecord, s));

    EXPECT_EQ(s.name, "For\xEAt dense");
    EXPECT_EQ(s.layerId, 12);
    EXPECT_EQ(s.classIndex, 7);
    EXPECT_EQ(s.visible, 1);
    EXPECT_EQ(s.selection, 3);
    // Kinds follow the order of the ECH keys from point to exit, so kind k gets the range 3k+1,
    // 3k+2, 3k+3 and the depth -(k+1). Exit is the exception, with -9.5. Each ECH line also turns
    // its kind on.
    for (int k = 0; k < kStyleKindCount; ++k) {
        EXPECT_EQ(s.enabled[k], 1) << k;
        EXPECT_FLOAT_EQ(s.ranges[k].minimum, float(3 * k + 1)) << k;
        EXPECT_FLOAT_EQ(s.ranges[k].middle, float(3 * k + 2)) << k;
        EXPECT_FLOAT_EQ(s.depths[k], -float(k + 1) - (k == kStyleExit ? 0.5f : 0.0f)) << k;
    }
    EXPECT_FLOAT_EQ(s.ranges[kStyleRoad].maximum, 15.0f);
    EXPECT_FLOAT_EQ(s.ranges[kStyleExit].maximum, 27.5f);
    // LESS reads as 1 and LEQUAL as 0, listed in the order of the ZTEST keys.
    const int32_t tests[kStyleKindCount] = {1, 0, 1, 0, 1, 1, 0, 1, 1};
    for (int k = 0; k < kStyleKindCount; ++k)
        EXPECT_EQ(s.depthTests[k], tests[k]) << k;
    // PIXMINIMUM sets the flag as well as the size.
    EXPECT_EQ(s.minimumSizeFlag, 1);
    EXPECT_FLOAT_EQ(s.minimumSize, 2.5f);

    EXPECT_EQ(s.point.colour, (StyleColour{1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(s.point.minPixels, 3.0f);
    EXPECT_FLOAT_EQ(s.point.maxPixels, 12.0f);
    EXPECT_FLOAT_EQ(s.point.size, 50.0f);
    // A texture line sets the flag and the file name, and the number after the comma, when
    // present, sets the size.
    EXPECT_EQ(s.point.textureFlag, 1);
    EXPECT_EQ(s.point.texture, "Ville.bmp");
    EXPECT_FLOAT_EQ(s.point.textureSize, 8.0f);

    EXPECT_EQ(s.line.colour, (StyleColour{5, 6, 7, 8}));
    EXPECT_FLOAT_EQ(s.line.minPixels, 1.5f);
    EXPECT_FLOAT_EQ(s.line.maxPixels, 6.0f);
    EXPECT_FLOAT_EQ(s.line.size, 20.0f);
    // The pattern is read as hex, with the factor after the comma.
    EXPECT_EQ(s.line.pattern, 0xF0F0);
    EXPECT_EQ(s.line.patternFactor, 2);
    EXPECT_EQ(s.line.texture, "Rail.bmp");
    EXPECT_FLOAT_EQ(s.line.textureSize, 4.0f);

    EXPECT_EQ(s.contour.colour, (StyleColour{9, 10, 11, 12}));
    EXPECT_FLOAT_EQ(s.contour.minPixels, 1.0f);
    EXPECT_FLOAT_EQ(s.contour.maxPixels, 3.0f);
    EXPECT_FLOAT_EQ(s.contour.size, 15.0f);
    EXPECT_EQ(s.contour.pattern, 0xAAAA);
    EXPECT_EQ(s.contour.patternFactor, 1);
    EXPECT_EQ(s.contour.textureFlag, 1);
    EXPECT_EQ(s.contour.texture, "Bord.bmp");

    EXPECT_EQ(s.surface.colour, (StyleColour{13, 14, 15, 16}));
    EXPECT_EQ(s.surface.textureFlag, 1);
    EXPECT_EQ(s.surface.texture, "Bois.bmp");
    EXPECT_FLOAT_EQ(s.surface.textureSize, 500.0f);

    // The road colour keys take red values from 20 upward, in the order they appear in the record.
    for (int c = 0; c < kRoadColourCount; ++c)
        EXPECT_EQ(s.roadColours[c], (StyleColour{uint8_t(20 + c), 0, 0, 255})) << c;
    EXPECT_FLOAT_EQ(s.roadMinPixels, 2.0f);
    EXPECT_FLOAT_EQ(s.roadMaxPixels, 9.0f);
    EXPECT_FLOAT_EQ(s.roadWidthUnit, 3.5f);

    EXPECT_EQ(s.labelTextColour, (StyleColour{40, 41, 42, 43}));
    EXPECT_EQ(s.labelBackColour, (StyleColour{44, 45, 46, 47}));
    EXPECT_EQ(s.labelSplit, 1);
    EXPECT_EQ(s.labelMove, 2);
    EXPECT_EQ(s.labelUnique, 3);
    EXPECT_EQ(s.labelFirstShape, 4);
    EXPECT_EQ(s.labelGroup, 5);
    EXPECT_FLOAT_EQ(s.labelOverflowMax, 1.25f);
    EXPECT_FLOAT_EQ(s.labelOverflowMin, 0.5f);
    // Font lines set a flag and keep the whole spec text as written.
    EXPECT_EQ(s.largeFontFlag, 1);
    EXPECT_EQ(s.largeFontSpec, "Arial,-18,1,0,0");
    EXPECT_EQ(s.smallFontFlag, 1);
    EXPECT_EQ(s.smallFontSpec, "Arial,-12,0,1,0");

    EXPECT_EQ(s.streetTextColour, (StyleColour{50, 51, 52, 53}));
    EXPECT_FLOAT_EQ(s.streetGlyphSize, 14.0f);

    EXPECT_EQ(s.roadNumber.textColour, (StyleColour{60, 61, 62, 63}));
    EXPECT_EQ(s.roadNumber.backColour, (StyleColour{64, 65, 66, 67}));
    EXPECT_EQ(s.roadNumber.fontFlag, 1);
    EXPECT_EQ(s.roadNumber.fontSpec, "Arial,-16,1,0,0");
    EXPECT_FLOAT_EQ(s.roadNumber.overflowMax, 0.8f);
    EXPECT_EQ(s.roadNumber.group, 6);

    EXPECT_EQ(s.exit.textColour, (StyleColour{70, 71, 72, 73}));
    EXPECT_EQ(s.exit.backColour, (StyleColour{74, 75, 76, 77}));
    EXPECT_EQ(s.exit.fontFlag, 1);
    EXPECT_EQ(s.exit.fontSpec, "Arial,-12,0,0,1");
    EXPECT_FLOAT_EQ(s.exit.overflowMax, 0.9f);
    EXPECT_EQ(s.exit.group, 7);
}

TEST(LayerStyle, ARecordStartsFromZero)
{
    CLayerStyle s;
    ASSERT_TRUE(ReadOne(kFullRecord, s));
    // A second read clears every field first, so only ID survives from this short record.
    ASSERT_TRUE(ReadOne("ID:3\n[FIN]\n", s));
    EXPECT_EQ(s.layerId, 3);
    EXPECT_EQ(s.name, "");
    EXPECT_EQ(s.point.colour, StyleColour{});
    EXPECT_EQ(s.point.textureFlag, 0);
    EXPECT_EQ(s.largeFontFlag, 0);
    // Zero is also what LEQUAL reads as.
    EXPECT_EQ(s.depthTests[kStylePoint], 0); // less-or-equal
    for (int k = 0; k < kStyleKindCount; ++k)
        EXPECT_EQ(s.enabled[k], 0) << k;
}

TEST(LayerStyle, SwitchesAndLaterLinesWin)
{
    CLayerStyle s;
    // The contour switch is shared by ECHCONTOUR and VISIBLECONTOUR: the later line decides.
    ASSERT_TRUE(ReadOne("ECHCONTOUR:0,0,0\nVISIBLECONTOUR:0\n[FIN]\n", s));
    EXPECT_EQ(s.enabled[kStyleContour], 0);
    ASSERT_TRUE(ReadOne("VISIBLECONTOUR:0\nECHCONTOUR:0,0,0\n[FIN]\n", s));
    EXPECT_EQ(s.enabled[kStyleContour], 1);
    ASSERT_TRUE(ReadOne("ECHTOPO:1,2,3\nVISIBLETOPO:0\n[FIN]\n", s));
    // VISIBLETOPO controls the label kind's switch.
    EXPECT_EQ(s.enabled[kStyleLabel], 0);

    // A record without ECHPOINT never enables points, whatever its colours.
    ASSERT_TRUE(ReadOne("COLPOINT:255,0,0,255\nPIXPOINT:4,4\n[FIN]\n", s));
    EXPECT_EQ(s.enabled[kStylePoint], 0);

    // A repeated key keeps its last value, and an unknown test name such as GREATER reads as 0.
    ASSERT_TRUE(ReadOne("ID:1\nID:2\nZTESTLIGNE:GREATER\n[FIN]\n", s));
    EXPECT_EQ(s.layerId, 2);
    EXPECT_EQ(s.depthTests[kStyleLine], 0);
}

TEST(LayerStyle, LinesMatchKeysExactlyFromTheirStart)
{
    CLayerStyle s;
    // Only lines that begin with an exact key followed by a colon count, so leading spaces, lower
    // case, a ';' prefix, a longer key or a space before the colon are all ignored. A value keeps
    // any later colons, and a line starting with [FIN] still ends the record.
    ASSERT_TRUE(ReadOne(" ID:4\nid:5\n; ID:6\nIDX:7\nTYPE :8\nNOM:a:b\n\n[FIN] trailing\n", s));
    EXPECT_EQ(s.layerId, 0);
    EXPECT_EQ(s.classIndex, 0);
    EXPECT_EQ(s.name, "a:b");
}

TEST(LayerStyle, TextsAreCutToTheirFields)
{
    CLayerStyle s;
    std::string text = "NOM:" + std::string(300, 'n') + "\nTEXPOINT:" + std::string(40, 'p') +
                       "\nTEXSURFACE:" + std::string(40, 's') + "\nGDEPOLICETOPO:" + std::string(40, 'f') + "\n[FIN]";
    ASSERT_TRUE(ReadOne(text, s));
    // Of 300 characters the name keeps 258, point texture and font spec keep 31 of 40, and surface
    // texture keeps 34 of 40.
    EXPECT_EQ(s.name.size(), 258u);
    EXPECT_EQ(s.point.texture.size(), 31u);
    EXPECT_EQ(s.surface.texture.size(), 34u);
    EXPECT_EQ(s.largeFontSpec.size(), 31u);
}

TEST(LayerStyle, ARecordWithoutFinIsIncomplete)
{
    CLayerStyle s;
    // Without a [FIN] line, and on empty text, the record is incomplete.
    EXPECT_FALSE(ReadOne("ID:4\nTYPE:1\n", s));
    EXPECT_FALSE(ReadOne("", s));
    // Windows line ends and a last line without an end are read as well.
    EXPECT_TRUE(ReadOne("ID:4\r\nCOLPOINT:1,2,3,4\r\n[FIN]", s));
    EXPECT_EQ(s.point.colour, (StyleColour{1, 2, 3, 4}));
}

TEST(LayerStyle, SetVisibleKeepsTheLowByte)
{
    CLayerStyle s;
    // Only the low byte is kept: 0x100 gives 0 and 0x101 gives 1.
    s.SetVisible(0x100);
    EXPECT_EQ(s.visible, 0);
    s.SetVisible(0x101);
    EXPECT_EQ(s.visible, 1);
}
