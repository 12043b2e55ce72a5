#pragma once
// The map labels of one full paint. The paint creates one before the
// layers; the shape and road drawing offer their candidates: place labels,
// road numbers and exits (every segment of a road offers its number) and the
// sections of each street. No kept label covers another, whatever its kind,
// nor a place's marker: after the layers, PlaceCandidates keeps the names of
// the marked places (towns), then the areas' names, each in the order of
// their styles in the sheet (the capital before its suburbs); a town's marker
// is drawn only with its name. Then one label
// for each road number or exit, its free candidate nearest the middle of the
// road on screen. The street names come last, in the drawing, which lays
// them out along their roads (PlaceStreetName). A kept label lies inside the
// window and away from the overlays' corners. The placer owns every kept
// label and every street group.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "mapengine/foundation/HashTable.h"
#include "mapengine/foundation/PointerList.h"
#include "mapengine/labels/LabelGrid.h"
#include "mapengine/labels/MapLabel.h"

struct MapDrawContext;

class CLabelPlacer {
public:
    static constexpr int kStreetBuckets = 10000;
    // A street's name is written once within this many pixels: a street
    // split into several groups (its two sides in two towns, its
    // carriageways) is named once.
    static constexpr float kSameStreetDistance = 300;
    // The least gap between two kept labels' covers, in pixels: names that
    // touch read as one. Side by side, a label keeps its `beside` room too.
    static constexpr float kLabelGap = 3;
    // The least gap between two markers, and between a one-way arrow and a
    // kept label or marker.
    static constexpr float kMarkerGap = 1;

    CLabelPlacer();
    ~CLabelPlacer();
    CLabelPlacer(const CLabelPlacer&) = delete;
    CLabelPlacer& operator=(const CLabelPlacer&) = delete;

    // Deletes every kept label, candidate and street group.
    void Clear();
    // Deletes the street groups and empties their table.
    void ClearStreets();

    // The window, in pixels, given before the first candidate: a label is
    // kept only wholly inside it (a bitmap text whose start lies outside is
    // not drawn at all). Without one, anywhere.
    void SetWindow(int width, int height);
    // A part of the window that the overlays drawn after the labels cover
    // (the scale bar, the credit line), in the labels' window pixels (origin
    // at the bottom left): no label is kept over it.
    void ReserveArea(const float box[4]);
    bool OverlapsReservedArea(const float box[4]) const;

    // Candidates, kept or not by PlaceCandidates. False when the candidate
    // can be kept nowhere (outside the window, over an overlay); a road's
    // number still measures the road's length on screen then.
    // With unique, the object may have one label only.
    bool AddPlaceLabel(const CPlaceLabel& label, bool unique);
    bool AddRoadNumberLabel(const CRoadNumberLabel& label);
    bool AddExitLabel(const CExitLabel& label);
    // Adds the segment to the street group of the label's key, creating the
    // group from the label when it is new.
    bool AddStreetPiece(const CStreetNameLabel& label, const RoadSegment& segment);
    // A marker the layers drew without a name (its style names nothing at
    // this scale): no label is kept over it.
    void AddMarker(const LabelBox& box);
    // Whether a box meets a kept label or marker: what gives way to them
    // (the one-way arrows).
    bool MeetsKept(const LabelBox& box) const;

    // Keeps the candidates offered since the last call: place labels, then
    // road numbers and exits.
    void PlaceCandidates();
    // Whether a street name covering these window boxes (one per character)
    // may be written: none meets a kept label or an overlay, all lie inside
    // the window, and no name of the same text was written within
    // kSameStreetDistance. When it may, the boxes are taken.
    bool PlaceStreetName(const char* text, const std::vector<LabelBox>& boxes);

    // Draws the markers of the kept places, in the map's projection, once
    // the candidates are placed (the map engine defines it).
    void DrawMarkers(MapDrawContext& ctx) const;
    // Places what is left, draws the street names, then the kept labels (the
    // map engine defines it).
    void DrawLabels(MapDrawContext& ctx);

    const CPointerList& Labels() const { return m_labels; } // CMapLabel*, kept
    const CHashTable& StreetGroups() const { return m_streets; } // CStreetNameLabel*
    CStreetNameLabel* FindStreet(const int32_t key[CStreetNameLabel::kKeySize]) const;
    int StreetCount() const { return m_streetCount; }

    // The labels the drawing wrote, in its order.
    void AddDrawn(DrawnLabel label) { m_drawn.push_back(std::move(label)); }
    const std::vector<DrawnLabel>& Drawn() const { return m_drawn; }
    std::vector<DrawnLabel> TakeDrawn() { return std::move(m_drawn); }

    // The street table's hash: the absolute value of the sum of the key's five
    // values, without int32 overflow.
    static int StreetHash(const void* key);

private:
    // The candidates of one road number, or of one exit: where the road lies
    // on screen, and the places its label may take.
    struct RoadOffers {
        CRoadNumberLabel label; // the first candidate: text, style, name
        float merged[4];
        struct Place {
            float box[4];
            LabelBox cover;
        };
        std::vector<Place> places;
        size_t order;
    };

    // A road number or exit candidate, merged with the others of its road.
    bool AddRoadCandidate(const CRoadNumberLabel& label, bool exitRule);
    void PlacePlaceLabels();
    void PlaceRoadLabels();
    // Inside the window, away from the overlays and the kept markers, and,
    // for a label that collides (group not 0), clear of every kept label.
    bool IsFree(const LabelBox& cover, bool collides, float beside) const;
    // Inside the window and away from the overlays.
    bool Placeable(const LabelBox& cover) const;
    bool Inside(const LabelBox& cover) const;
    // A marker is drawn clear of the kept labels and markers.
    bool MarkerFree(const LabelBox& marker) const;
    // A town of this text was named over the area.
    bool NamedWithin(const std::string& text, const LabelBox& area) const;
    // A label of this text was kept within the cover's reach: as far from it
    // as the cover is wide or high.
    bool NamedNear(const std::string& text, const LabelBox& cover) const;
    // Forgets the kept labels' covers (the grid over the window) and names.
    void ResetTaken();

    CPointerList m_labels;
    std::vector<LabelBox> m_reserved;
    bool m_hasWindow = false;
    float m_width = 0, m_height = 0;
    CLabelGrid m_taken; // the covers of the kept labels that collide
    CLabelGrid m_markers; // the kept places' markers and the bare ones
    std::unordered_map<std::string, std::vector<LabelBox>> m_keptNames; // covers of the towns' and colliding names by text
    std::vector<CPlaceLabel> m_placeOffers;
    std::vector<uint8_t> m_placeUnique;
    std::unordered_set<std::string> m_labelledObjects;
    std::vector<RoadOffers> m_roadOffers;
    std::unordered_map<uint64_t, std::vector<size_t>> m_roadsByName[2]; // numbers, exits
    std::unordered_map<std::string, std::vector<LabelBox>> m_streetNames;
    std::vector<DrawnLabel> m_drawn;
    CHashTable m_streets;
    int m_streetCount = 0;
};
