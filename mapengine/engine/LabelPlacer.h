#pragma once
// The collection of the map labels of one full paint. The paint creates one
// before the layers and draws what it kept after them; the shape and road
// drawing offer their labels to it. This placer keeps nothing and draws
// nothing; placement and label drawing replace these bodies.
class CLayerStyle;
class RoadSegment;
struct MapDrawContext;

class CLabelPlacer {
public:
    CLabelPlacer() = default;
    virtual ~CLabelPlacer() = default;
    CLabelPlacer(const CLabelPlacer&) = delete;
    CLabelPlacer& operator=(const CLabelPlacer&) = delete;

    // A place label of the object being drawn (its text, anchor and extent
    // are in the context); raise lifts the box of a point by half a text
    // height.
    virtual void OfferPlaceLabel(const CLayerStyle& style, MapDrawContext& ctx, bool raise);
    // The street name, road number and exit name texts of a road segment
    // (in the context's road texts).
    virtual void OfferRoadLabels(const CLayerStyle& style, MapDrawContext& ctx,
                                 const RoadSegment& segment);
    // Draws the kept labels over the map.
    virtual void DrawLabels(MapDrawContext& ctx);
};
