#pragma once
// How one class of objects of one map layer is drawn: one record of a style
// sheet. Reading is here; the drawing operations come with the renderer.
#include <cstdint>
#include <memory>
#include <string>

#include "mapengine/style/StyleResources.h"
#include "mapengine/style/StyleValues.h"

class CStyleSheetReader;
class RoadSegment;
struct MapDrawContext;
struct SurfaceTriangles;

// The kinds of drawing of a style, in the order of its ranges, depths,
// depth tests and enable flags.
enum StyleKind {
    kStylePoint,
    kStyleLine,
    kStyleContour,
    kStyleSurface,
    kStyleRoad,
    kStyleLabel,
    kStyleStreetName,
    kStyleRoadNumber,
    kStyleExit,
    kStyleKindCount
};

// Road colours, in file order of the style.
enum RoadColour {
    kRoadInner,
    kRoadOuter,
    kMotorwayInner,
    kMotorwayOuter,
    kFerry,
    kUnpavedInner,
    kUnpavedOuter,
    kReservedInner,
    kReservedOuter,
    kPedestrianInner,
    kPedestrianOuter,
    kRoadColourCount
};

// The label fonts of a style.
enum StyleFontIndex { kLargePlaceFont, kSmallPlaceFont, kRoadNumberFont, kExitFont, kStyleFontCount };

// Colour, sizes, stipple and texture of points, lines, outlines and surfaces.
struct StyleLook {
    StyleColour colour;
    float minPixels = 0, size = 0, maxPixels = 0; // size in metres
    uint16_t pattern = 0, patternFactor = 0;
    int32_t textureFlag = 0;
    std::string texture;
    float textureSize = 0;
};

// Colours, group, font and overflow of road numbers and exit names.
struct RoadLabelLook {
    StyleColour textColour, backColour;
    int32_t group = 0;
    int32_t fontFlag = 0;
    std::string fontSpec;
    float overflowMax = 0;
};

class CLayerStyle {
public:
    static constexpr size_t kNameMax = 258;
    static constexpr size_t kPointTextureMax = 31;
    static constexpr size_t kTextureMax = 34;
    static constexpr size_t kFontSpecMax = 31;

    // Reads one record up to its "[FIN]" line; false at the end of the text.
    // *begun tells whether a key line was read before that end (a record
    // cut short) or only lines that hold none.
    bool Read(CStyleSheetReader& reader, bool* begun = nullptr);
    // Applies one line of a record; true when the line ends the record.
    // *keyed is set when the line held a key.
    bool ApplyLine(std::string_view line, bool* keyed = nullptr);
    void SetVisible(int value) { visible = uint8_t(value); }
    // Loads the style's textures and creates its label fonts.
    void Prepare(IStyleResources& resources);
    // Every member back to zero, as at the start of a record.
    void Clear() { *this = CLayerStyle(); }

    // Drawing with OpenGL inside a paint; defined by the map engine, which
    // holds the GL side (mapengine/engine/LayerStyleDraw.cpp).
    bool IsLargeEnough(const MapDrawContext& ctx) const;
    static void SetColour(int r, int g, int b, int a);
    void BindTexture(MapDrawContext& ctx, int slot, bool mipmapped, bool repeat) const;
    static void SizeToPixels(const MapDrawContext& ctx, float minPixels, float maxPixels,
                             float size, float& pixels, int& alpha);
    static void FadeAlpha(int& alpha, float scale, float middle, float maximum);
    void DrawPoint(MapDrawContext& ctx, float x, float y) const;
    void DrawLine(MapDrawContext& ctx, int count, const float* x, const float* y) const;
    void DrawContour(MapDrawContext& ctx, int count, const float* x, const float* y,
                     bool closed) const;
    void FillSurface(MapDrawContext& ctx, int count, const float* x, const float* y) const;
    bool BeginSurface(MapDrawContext& ctx, int count, const float* x, const float* y) const;
    void AddSurfaceRing(MapDrawContext& ctx, int count, const float* x, const float* y) const;
    void AddSurfaceHole(MapDrawContext& ctx, int count, const float* x, const float* y) const;
    void EndSurface(MapDrawContext& ctx) const;
    // Surfaces whose triangles are known are drawn from them in one pass:
    // untextured ones, and of a multi-ring area only without a minimum size
    // (which the stencil drawing applies ring by ring). FillTriangles is
    // false, drawing nothing, where FillSurface or BeginSurface would be.
    bool UsesTriangles(const MapDrawContext& ctx, bool multiRing) const;
    bool FillTriangles(MapDrawContext& ctx, const SurfaceTriangles& triangles) const;
    // A segment may wait, whole or its inner line, for the end of its run of
    // one colour or look: it must stay until EndRoadSegments or a segment of
    // another run.
    void DrawRoadSegment(MapDrawContext& ctx, const RoadSegment& segment) const;
    // The width in pixels a road segment is drawn at, and its alpha.
    float RoadPixels(const MapDrawContext& ctx, const RoadSegment& segment, int& alpha) const;
    // Draws the inner lines still waiting, then puts back the state every
    // road segment ends with (blending off, depth test LEQUAL, width 1, no
    // stipple) when the last one left its own.
    static void EndRoadSegments(MapDrawContext& ctx);
    // The one-way arrows of the roads drawn, kept back so that they give way
    // to the labels: drawn where they meet no kept label or marker.
    static void DrawOneWayArrows(MapDrawContext& ctx);
    // The size in pixels and alpha of a point's marker here; false when the
    // style draws no marker at this scale.
    bool PointMarker(const MapDrawContext& ctx, float& size, int& alpha) const;
    // Label offers of the object or road being drawn, to the paint's placer.
    // A place's marker (size pixels at x, y) is drawn with its name, when
    // the name is kept: true when the style names the object here.
    struct Marker {
        float x, y, size;
    };
    bool AddPlaceLabel(MapDrawContext& ctx, bool raise, const Marker* marker = nullptr) const;
    // A marker drawn without a name: no label is kept over it.
    void AddBareMarker(MapDrawContext& ctx, const Marker& marker) const;
    void AddRoadLabels(MapDrawContext& ctx, const RoadSegment& segment) const;
    // Drawing of the labels kept (mapengine/engine/LabelDraw.cpp): a street
    // name along its chained sections (n points, chain length in metres,
    // the road drawn roadPixels wide), and the labels in window pixels with
    // the context's box and texts.
    void DrawStreetName(MapDrawContext& ctx, int n, const float* x, const float* y, float chainLength,
                        float roadPixels) const;
    // True when they drew something.
    bool DrawPlaceLabel(MapDrawContext& ctx) const;
    bool DrawRoadNumberLabel(MapDrawContext& ctx) const;
    bool DrawExitLabel(MapDrawContext& ctx) const;
    // A label on two lines, as the placement splits it (mapengine/labels).
    static bool SplitLabel(const char* text, std::string& first, std::string& second);

    std::string name;
    // The record's place in its sheet, the first 0: its labels' priority.
    int32_t sheetOrder = 0;
    int32_t layerId = 0;
    int32_t classIndex = 0;
    int32_t visible = 0;
    int32_t selection = 0;
    ScaleRange ranges[kStyleKindCount];
    float depths[kStyleKindCount] = {};
    int32_t depthTests[kStyleKindCount] = {}; // 1 = less, 0 = less-or-equal
    int32_t minimumSizeFlag = 0;
    float minimumSize = 0;
    // The contour flag is also the outline switch, the label flag the place
    // label switch.
    int32_t enabled[kStyleKindCount] = {};

    StyleLook point, line, contour, surface;
    StyleColour roadColours[kRoadColourCount];
    float roadMinPixels = 0, roadMaxPixels = 0, roadWidthUnit = 0;

    // Place labels.
    StyleColour labelTextColour, labelBackColour;
    int32_t labelMove = 0, labelUnique = 0, labelFirstShape = 0;
    float labelOverflowMax = 0, labelOverflowMin = 0;
    int32_t labelGroup = 0, labelSplit = 0;
    int32_t largeFontFlag = 0;
    std::string largeFontSpec;
    int32_t smallFontFlag = 0;
    std::string smallFontSpec;

    // Street names.
    StyleColour streetTextColour;
    float streetGlyphSize = 0;

    RoadLabelLook roadNumber, exit;

    std::unique_ptr<CStyleFont> fonts[kStyleFontCount];
    // Texture store slots, set by Prepare; -1 when there is no texture.
    int32_t pointTextureSlot = 0, contourTextureSlot = 0, lineTextureSlot = 0, surfaceTextureSlot = 0;
};
