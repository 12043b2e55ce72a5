#pragma once
// The drawing context of one full paint: the view and the current format
// handed down to the layer, cell, shape, style and label drawing, with the
// working fields of the object being drawn.
#include <cstdint>
#include <vector>

#include "mapengine/foundation/GeoGeometry.h"
#include "mapengine/mapdb/RoadSegment.h"

class CAreaStatistics;
class CColourScale;
class CGLContext;
class CGLTextBatch;
class CGrpPackage;
class CLabelPlacer;
class MapShapeSet;
class CLayerStyle;
class CMapCountry;
class CMapEngine;
class CMapFormat;
class CTextureStore;
class CTriangulationWorkers;
struct StyleColour;

// The three road label kinds of a segment, in this order.
enum RoadLabelKind { kStreetNameLabel, kRoadNumberLabel, kExitLabel, kRoadLabelKindCount };

struct MapDrawContext {
    static constexpr int kClassCount = 256;
    static constexpr int kRoadTextSize = 256;

    // Every style of the current format for that layer, at its class index;
    // a later style of one class replaces an earlier one.
    void BuildStyleTable(int layerId);
    // The object extent in pixels (coordinate modes 0 and 1 only; outputs
    // untouched otherwise).
    void GetObjectExtentPixels(float& width, float& height) const;
    // The box of the visible area holds none of the extent.
    bool IsOutsideView(const CGeoBox& extent) const
    {
        return extent.xmin > box[2] || extent.ymin > box[3] || extent.xmax < box[0] ||
               extent.ymax < box[1];
    }

    CMapEngine* engine = nullptr;
    CGLContext* gl = nullptr;
    float centre[2] = {0, 0};
    float box[4] = {0, 0, 0, 0}; // visible box: xmin, ymin, xmax, ymax
    float scale = 0;
    float pixelsPerUnit[2] = {0, 0};
    int32_t mode = 0;
    char datum[16] = {};
    CMapCountry* country = nullptr;
    int32_t layerId = 0;
    CGeoBox objectExtent;
    int32_t classIndex = 0;
    const CLayerStyle* style = nullptr;
    CGeoBox secondBox; // the union extent of a multi-ring surface
    const char* labelText = nullptr;
    RoadNameRef roadNames[kRoadLabelKindCount];
    const CMapFormat* format = nullptr;
    const CLayerStyle* styles[kClassCount] = {};
    CTextureStore* textures = nullptr;
    // Where the labels' bitmap-font texts gather while the placer draws them.
    CGLTextBatch* textBatch = nullptr;
    CLabelPlacer* labels = nullptr;
    CGrpPackage* package = nullptr;
    const CAreaStatistics* statistics = nullptr;
    const CColourScale* colourScale = nullptr;
    int32_t statLevel = 0;
    uint8_t statLayer = 0;
    double statBounds[2] = {0, 0};
    double statValue = 0;
    int32_t objectColour = 0; // 0x00BBGGRR

    // Working fields of the cell, shape, road and label drawing.
    uint8_t extentKnown = 0;
    uint8_t anchorKnown = 0;
    float anchor[2] = {0, 0};
    int32_t multiShape = 0; // 0 one shape, 1 several, 2 once an area was drawn
    uint8_t surfaceOpen = 0;
    float surfaceDepth = 0;
    uint8_t culling = 0; // the cell is not wholly inside the visible box
    // A surface's parity bits may have been left in the stencil outside the
    // box its cover quad zeroed: every later surface clears under its box.
    uint8_t stencilLeftovers = 0;
    uint8_t stencilSurfaces = 0; // no surface is filled from its triangles
    // Where areas are triangulated away from the drawing; null: here, when
    // the area is large on screen for its vertices.
    CTriangulationWorkers* triangulation = nullptr;
    std::vector<float> vertexRoom; // reused by array draws
    uint8_t roadStateLeft = 0; // the last road segment left its width, colour and depth test
    // Road segments drawn by runs (CLayerStyle::DrawRoadSegment): the inner
    // lines of a run of one look after the run's outer lines, and the plain
    // segments of a run of one colour by width and dashes. Off: each segment
    // drawn whole where it comes.
    uint8_t roadRuns = 1;
    struct RoadLook {
        const CLayerStyle* style = nullptr;
        const StyleColour* outer = nullptr;
        const StyleColour* inner = nullptr;
        bool blendAsOuter = false;
        float width = 0;
        int alpha = 0, stipple = 0; // stipple factor, 0: none
        bool operator==(const RoadLook&) const = default;
    };
    struct RoadInnerRun {
        std::vector<const RoadSegment*> segments;
        RoadLook look;
    } roadInners;
    struct RoadPlainRun {
        struct Group {
            float width;
            int stipple; // stipple factor, 0: none
            std::vector<const RoadSegment*> segments;
        };
        std::vector<Group> groups; // in the order their first segment came
        const CLayerStyle* style = nullptr;
        uint8_t r = 0, g = 0, b = 0;
        int alpha = 0;
        bool Empty() const { return groups.empty(); }
    } roadPlain;
    const MapShapeSet* shapeSet = nullptr; // the set being drawn, which keeps its areas' triangles
    // A one-way road's arrow: its point (map units) and its direction on
    // screen. Drawn after the labels are placed, where none stands.
    struct OneWayArrow {
        float x, y, u, v;
    };
    std::vector<OneWayArrow> arrows;
    char roadTexts[kRoadLabelKindCount][kRoadTextSize] = {};
};
