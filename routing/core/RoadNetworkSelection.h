#pragma once
// The road segments a leg may use, read from the map database: the main
// levels over the whole region between the two points, the minor levels
// only around each point, filtered by the vehicle and road options. The
// copies stay alive while the leg's graph and search use them.
#include <cstdint>
#include <vector>

#include "mapengine/mapdb/RoadSegment.h"
#include "mapengine/mapdb/ShapeArena.h"
#include "routing/core/RouteCancel.h"
#include "routing/core/RouteGraph.h"

class CGeocoder;

// One selection level: road layer 201 + index, its margin in metres, and
// whether its box spans the pair (else one box around each point).
struct SelectionLevel {
    int index;
    float margin;
    bool aroundPair;
};
inline constexpr SelectionLevel kSelectionLevels[5] = {
    {0, 450000, true}, {1, 300000, true}, {2, 45000, false}, {3, 12000, false}, {4, 4000, false}};

class CRoadNetworkSelection {
public:
    CRoadNetworkSelection() = default;
    ~CRoadNetworkSelection() { Clear(); }
    CRoadNetworkSelection(const CRoadNetworkSelection&) = delete;
    CRoadNetworkSelection& operator=(const CRoadNetworkSelection&) = delete;

    void SetDatabase(CGeocoder* geocoder) { database = geocoder; }
    void Select(float x1, float y1, float x2, float y2, const char* datum, uint32_t required, uint32_t excluded,
                const RouteCancel* cancel);
    void Clear();

    const RoadSegmentArrays& Arrays() const { return segmentArrays; }
    size_t SegmentCount() const;

private:
    // One query; false when the computation is to stop.
    bool Query(float x, float y, float halfWidth, float halfHeight, int level, uint32_t required, uint32_t excluded,
               const RouteCancel* cancel);

    RoadSegmentArrays segmentArrays; // one array per query, each owned
    ShapeArena segmentData{8 << 20}; // the copies' point, name, turn and level arrays
    CGeocoder* database = nullptr;   // not owned
};
