/*
 * Turns the lines of one style sheet record into the fields of a CLayerStyle, then loads what
 * those fields name. Each line's text up to and including its first colon is looked up in a fixed
 * table of keys. The matching entry writes the rest of the line into one field, and some entries
 * also switch on a flag. Read feeds lines from a CStyleSheetReader through ApplyLine until a
 * "[FIN]" line. Prepare must run after reading, because it turns the texture and font flags set by
 * the table into texture slots and fonts from the resources.
 */
#include "mapengine/style/LayerStyle.h"

#include <algorithm>
#include <array>

#include "mapengine/style/StyleSheetReader.h"

using namespace stylevalue;

namespace {

using Apply = void (*)(CLayerStyle&, std::string_view);

// One table entry: the key text with its colon, and the function that stores the value after it.
// Captureless lambdas convert to the Apply pointer type, which is what lets the table hold them.
struct StyleKey {
    std::string_view key;
    Apply apply;
};

// A range line also switches its kind on. For example, VISIBLECONTOUR: 0 followed later by
// ECHCONTOUR turns the outline back on, while the opposite order leaves it off.
void SetRange(CLayerStyle& s, StyleKind kind, std::string_view v)
{
    s.ranges[kind] = ReadRange(v);
    s.enabled[kind] = 1;
}

// The first of the two numbers read goes to minPixels and the second to maxPixels.
void SetPixels(StyleLook& look, std::string_view v)
{
    float p[2];
    ReadFloatList(v, p, 2);
    look.minPixels = p[0];
    look.maxPixels = p[1];
}

// Setting textureFlag is what makes Prepare load this texture. maxName caps the stored name, with
// a smaller cap for points than for the other looks.
void SetTexture(StyleLook& look, size_t maxName, std::string_view v)
{
    ReadTexture(v, maxName, look.texture, look.textureSize);
    look.textureFlag = 1;
}

// The spec is kept as capped text. The flag tells Prepare to create a font from it, so a record
// without this line gets no font in that slot.
void SetFont(int32_t& flag, std::string& spec, std::string_view v)
{
    spec = CutText(v, CLayerStyle::kFontSpecMax);
    flag = 1;
}

// Every key of a record; no key is the beginning of another, so a line
// matches at most one.
#define KEY(name, ...) StyleKey{name, [](CLayerStyle& s, std::string_view v) { __VA_ARGS__; }}
// Several keys write the same field, so the later line of a record wins. Both VISIBLECONTOUR and
// ECHCONTOUR write enabled[kStyleContour], and both VISIBLETOPO and ECHTOPO write
// enabled[kStyleLabel].
const std::array kStyleKeys = {
    KEY("NOM:", s.name = CutText(v, CLayerStyle::kNameMax)),
    KEY("ID:", s.layerId = ReadInt(v)),
    KEY("TYPE:", s.classIndex = ReadInt(v)),
    KEY("VISIBLE:", s.visible = ReadInt(v)),
    KEY("SELECTION:", s.selection = ReadInt(v)),
    KEY("VISIBLECONTOUR:", s.enabled[kStyleContour] = ReadInt(v)),
    KEY("VISIBLETOPO:", s.enabled[kStyleLabel] = ReadInt(v)),
    KEY("ECHPOINT:", SetRange(s, kStylePoint, v)),
    KEY("ECHLIGNE:", SetRange(s, kStyleLine, v)),
    KEY("ECHCONTOUR:", SetRange(s, kStyleContour, v)),
    KEY("ECHSURFACE:", SetRange(s, kStyleSurface, v)),
    KEY("ECHROUTE:", SetRange(s, kStyleRoad, v)),
    KEY("ECHTOPO:", SetRange(s, kStyleLabel, v)),
    KEY("ECHTOPORUE:", SetRange(s, kStyleStreetName, v)),
    KEY("ECHTOPOADMIN:", SetRange(s, kStyleRoadNumber, v)),
    KEY("ECHTOPOSORTIE:", SetRange(s, kStyleExit, v)),
    KEY("ZPOINT:", s.depths[kStylePoint] = ReadFloat(v)),
    KEY("ZLIGNE:", s.depths[kStyleLine] = ReadFloat(v)),
    KEY("ZCONTOUR:", s.depths[kStyleContour] = ReadFloat(v)),
    KEY("ZSURFACE:", s.depths[kStyleSurface] = ReadFloat(v)),
    KEY("ZROUTE:", s.depths[kStyleRoad] = ReadFloat(v)),
    KEY("ZTOPO:", s.depths[kStyleLabel] = ReadFloat(v)),
    KEY("ZTOPORUE:", s.depths[kStyleStreetName] = ReadFloat(v)),
    KEY("ZTOPOADMIN:", s.depths[kStyleRoadNumber] = ReadFloat(v)),
    KEY("ZTOPOSORTIE:", s.depths[kStyleExit] = ReadFloat(v)),
    KEY("ZTESTPOINT:", ReadDepthTest(v, s.depthTests[kStylePoint])),
    KEY("ZTESTLIGNE:", ReadDepthTest(v, s.depthTests[kStyleLine])),
    KEY("ZTESTCONTOUR:", ReadDepthTest(v, s.depthTests[kStyleContour])),
    KEY("ZTESTSURFACE:", ReadDepthTest(v, s.depthTests[kStyleSurface])),
    KEY("ZTESTROUTE:", ReadDepthTest(v, s.depthTests[kStyleRoad])),
    KEY("ZTESTTOPO:", ReadDepthTest(v, s.depthTests[kStyleLabel])),
    KEY("ZTESTTOPORUE:", ReadDepthTest(v, s.depthTests[kStyleStreetName])),
    KEY("ZTESTTOPOADMIN:", ReadDepthTest(v, s.depthTests[kStyleRoadNumber])),
    KEY("ZTESTTOPOSORTIE:", ReadDepthTest(v, s.depthTests[kStyleExit])),
    KEY("PIXMINIMUM:", s.minimumSize = ReadFloat(v); s.minimumSizeFlag = 1),
    KEY("COLPOINT:", s.point.colour = ReadColour(v)),
    KEY("PIXPOINT:", SetPixels(s.point, v)),
    KEY("TAILLEPOINT:", s.point.size = ReadFloat(v)),
    KEY("TEXPOINT:", SetTexture(s.point, CLayerStyle::kPointTextureMax, v)),
    KEY("COLLIGNE:", s.line.colour = ReadColour(v)),
    KEY("PIXLIGNE:", SetPixels(s.line, v)),
    KEY("TAILLELIGNE:", s.line.size = ReadFloat(v)),
    KEY("MOTIFLIGNE:", ReadPattern(v, s.line.pattern, s.line.patternFactor)),
    KEY("TEXLIGNE:", SetTexture(s.line, CLayerStyle::kTextureMax, v)),
    KEY("COLCONTOUR:", s.contour.colour = ReadColour(v)),
    KEY("PIXCONTOUR:", SetPixels(s.contour, v)),
    KEY("MOTIFCONTOUR:", ReadPattern(v, s.contour.pattern, s.contour.patternFactor)),
    KEY("TAILLECONTOUR:", s.contour.size = ReadFloat(v)),
    KEY("TEXCONTOUR:", SetTexture(s.contour, CLayerStyle::kTextureMax, v)),
    KEY("COLSURFACE:", s.surface.colour = ReadColour(v)),
    KEY("TEXSURFACE:", SetTexture(s.surface, CLayerStyle::kTextureMax, v)),
    KEY("COLROUTET:", s.roadColours[kRoadInner] = ReadColour(v)),
    KEY("COLROUTEF:", s.roadColours[kRoadOuter] = ReadColour(v)),
    KEY("COLAUTOT:", s.roadColours[kMotorwayInner] = ReadColour(v)),
    KEY("COLAUTOF:", s.roadColours[kMotorwayOuter] = ReadColour(v)),
    KEY("COLFERRY:", s.roadColours[kFerry] = ReadColour(v)),
    KEY("COLTERRET:", s.roadColours[kUnpavedInner] = ReadColour(v)),
    KEY("COLTERREF:", s.roadColours[kUnpavedOuter] = ReadColour(v)),
    KEY("COLPRIVET:", s.roadColours[kReservedInner] = ReadColour(v)),
    KEY("COLPRIVEF:", s.roadColours[kReservedOuter] = ReadColour(v)),
    KEY("COLPIETONT:", s.roadColours[kPedestrianInner] = ReadColour(v)),
    KEY("COLPIETONF:", s.roadColours[kPedestrianOuter] = ReadColour(v)),
    KEY("PIXROUTE:", float p[2]; ReadFloatList(v, p, 2); s.roadMinPixels = p[0]; s.roadMaxPixels = p[1]),
    KEY("TAILLEVOIEROUTE:", s.roadWidthUnit = ReadFloat(v)),
    KEY("COLTXTPOLICETOPO:", s.labelTextColour = ReadColour(v)),
    KEY("COLFNDPOLICETOPO:", s.labelBackColour = ReadColour(v)),
    KEY("CASSETOPO:", s.labelSplit = ReadInt(v)),
    KEY("TOPODEPLACE:", s.labelMove = ReadInt(v)),
    KEY("TOPOUNIQUE:", s.labelUnique = ReadInt(v)),
    KEY("TOPOPREMIER:", s.labelFirstShape = ReadInt(v)),
    KEY("TOPOCOUCHE:", s.labelGroup = ReadInt(v)),
    KEY("TOPODEBORDEMAX:", s.labelOverflowMax = ReadFloat(v)),
    KEY("TOPODEBORDEMIN:", s.labelOverflowMin = ReadFloat(v)),
    KEY("GDEPOLICETOPO:", SetFont(s.largeFontFlag, s.largeFontSpec, v)),
    KEY("PTEPOLICETOPO:", SetFont(s.smallFontFlag, s.smallFontSpec, v)),
    KEY("COLTXTTOPORUE:", s.streetTextColour = ReadColour(v)),
    KEY("TAILLEPOLICETOPORUE:", s.streetGlyphSize = ReadFloat(v)),
    KEY("COLTXTTOPOADMIN:", s.roadNumber.textColour = ReadColour(v)),
    KEY("COLFNDTOPOADMIN:", s.roadNumber.backColour = ReadColour(v)),
    KEY("POLICETOPOADMIN:", SetFont(s.roadNumber.fontFlag, s.roadNumber.fontSpec, v)),
    KEY("TOPOADMINDEBORDEMAX:", s.roadNumber.overflowMax = ReadFloat(v)),
    KEY("TOPOADMINCOUCHE:", s.roadNumber.group = ReadInt(v)),
    KEY("COLTXTTOPOSORTIE:", s.exit.textColour = ReadColour(v)),
    KEY("COLFNDTOPOSORTIE:", s.exit.backColour = ReadColour(v)),
    KEY("POLICETOPOSORTIE:", SetFont(s.exit.fontFlag, s.exit.fontSpec, v)),
    KEY("TOPOSORTIEDEBORDEMAX:", s.exit.overflowMax = ReadFloat(v)),
    KEY("TOPOSORTIECOUCHE:", s.exit.group = ReadInt(v)),
};
#undef KEY

// Returns the entry whose key equals the line's start up to its first colon. It returns nullptr
// for a line with no colon or an unknown key. The key must open the line, so a line with leading
// blanks matches nothing.
const StyleKey* FindKey(std::string_view line)
{
    // Every key ends with its only colon.
    size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return nullptr;
    // Keeping the colon in the head makes the comparison exact: for "ZTOPORUE: 3" the head is
    // "ZTOPORUE:", which can never equal "ZTOPO:".
    std::string_view head = line.substr(0, colon + 1);
    auto it = std::find_if(kStyleKeys.begin(), kStyleKeys.end(), [&](const StyleKey& k) { return k.key == head; });
    return it == kStyleKeys.end() ? nullptr : &*it;
}

} // namespace

// The setter receives everything after the key, leading blanks included. keyed is only ever set to
// true here and never cleared, so the caller starts it at false and it collects over all lines of
// the record.
bool CLayerStyle::ApplyLine(std::string_view line, bool* keyed)
{
    if (const StyleKey* key = FindKey(line)) {
        key->apply(*this, line.substr(key->key.size()));
        if (keyed)
            *keyed = true;
    }
    // The end mark is checked on every line, keyed or not. substr on a line shorter than five
    // characters just yields that line, so the comparison is false without any error.
    return line.substr(0, 5) == "[FIN]";
}

bool CLayerStyle::Read(CStyleSheetReader& reader, bool* begun)
{
    // Clearing first means fields absent from this record keep their defaults instead of values
    // left by an earlier record read into the same object.
    Clear();
    bool keyed = false;
    std::string_view line;
    while (reader.ReadLine(line))
        if (ApplyLine(line, &keyed))
            return true;
    // begun is written only when the text runs out; a record closed by "[FIN]" leaves it as the
    // caller set it.
    if (begun)
        *begun = keyed;
    return false;
}

void CLayerStyle::Prepare(IStyleResources& resources)
{
    // Looks with textureFlag set get the slot FindOrLoad returns for their texture name; all
    // others get -1.
    auto load = [&](const StyleLook& look) { return look.textureFlag ? resources.FindOrLoad(look.texture) : -1; };
    pointTextureSlot = load(point);
    lineTextureSlot = load(line);
    contourTextureSlot = load(contour);
    surfaceTextureSlot = load(surface);

    // Pairs are listed in StyleFontIndex order, so fonts[kRoadNumberFont] comes from roadNumber's
    // spec. Slots whose flag is 0 are not touched.
    const std::pair<int32_t, const std::string*> specs[kStyleFontCount] = {
        {largeFontFlag, &largeFontSpec},
        {smallFontFlag, &smallFontSpec},
        {roadNumber.fontFlag, &roadNumber.fontSpec},
        {exit.fontFlag, &exit.fontSpec},
    };
    for (int i = 0; i < kStyleFontCount; ++i)
        if (specs[i].first)
            fonts[i] = resources.CreateFont(ParseFontSpec(*specs[i].second));
}
