#pragma once
// The collection of the map labels of one full paint. The paint creates one
// before the layers; the shape and road drawing offer their candidates; place
// labels that collide inside their label group are refused, the candidates
// of one road number or exit merged into one label, and the sections of each
// street gathered. After the layers the kept labels are drawn in the order
// they were kept. The placer owns every kept label and every street group.
#include <array>
#include <vector>

#include "mapengine/foundation/HashTable.h"
#include "mapengine/foundation/PointerList.h"
#include "mapengine/labels/MapLabel.h"

struct MapDrawContext;

class CLabelPlacer {
public:
    static constexpr int kStreetBuckets = 10000;

    CLabelPlacer();
    ~CLabelPlacer();
    CLabelPlacer(const CLabelPlacer&) = delete;
    CLabelPlacer& operator=(const CLabelPlacer&) = delete;

    // Deletes every kept label and every street group.
    void Clear();
    // Deletes the street groups and empties their table.
    void ClearStreets();

    // A part of the window that the overlays drawn after the labels cover
    // (the scale bar, the credit line), in the labels' window pixels (origin
    // at the bottom left): no label is kept over it.
    void ReserveArea(const float box[4]);
    bool OverlapsReservedArea(const float box[4]) const;

    // True when kept. With unique, the object may have one label only.
    bool AddPlaceLabel(const CPlaceLabel& label, bool unique);
    // True when the candidate was kept or merged into a kept label.
    bool AddRoadNumberLabel(const CRoadNumberLabel& label);
    bool AddExitLabel(const CExitLabel& label);
    // Adds the segment to the street group of the label's key, creating the
    // group from the label when it is new.
    bool AddStreetPiece(const CStreetNameLabel& label, const RoadSegment& segment);

    // Draws the street names, then the kept labels (the map engine defines it).
    void DrawLabels(MapDrawContext& ctx);

    const CPointerList& Labels() const { return m_labels; } // CMapLabel*
    const CHashTable& StreetGroups() const { return m_streets; } // CStreetNameLabel*
    CStreetNameLabel* FindStreet(const int32_t key[CStreetNameLabel::kKeySize]) const;
    int StreetCount() const { return m_streetCount; }

    // The street table's hash: the absolute value of the sum of the key's five
    // values, without int32 overflow.
    static int StreetHash(const void* key);

private:
    // Walks the kept labels for a road number or exit candidate.
    bool AddMergedLabel(const CRoadNumberLabel& label, bool exitRule);

    CPointerList m_labels;
    std::vector<std::array<float, 4>> m_reserved;
    CHashTable m_streets;
    int m_streetCount = 0;
};
