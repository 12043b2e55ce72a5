#pragma once
// The label kinds collected during a paint. Boxes are window pixels of the
// paint's viewport (origin bottom left, y upwards): xmin, ymin, xmax, ymax.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mapengine/foundation/PointerList.h"
#include "mapengine/labels/LabelGrid.h"
#include "mapengine/mapdb/RoadSegment.h"

class CLayerStyle;

// Boxes overlap when they touch, borders included.
bool LabelBoxesOverlap(const float a[4], const float b[4]);

class CMapLabel {
public:
    static constexpr int16_t kPlace = 1;
    static constexpr int16_t kRoadNumber = 2;
    static constexpr int16_t kStreetName = 3;
    static constexpr int16_t kExit = 4;
    static constexpr int kTextSize = 128;

    explicit CMapLabel(int16_t k) : kind(k) {}
    virtual ~CMapLabel() = default;

    void SetBox(float xmin, float ymin, float xmax, float ymax)
    {
        box[0] = xmin, box[1] = ymin, box[2] = xmax, box[3] = ymax;
    }
    // The window pixels the label's drawing covers (the ink of its text, a
    // road number's plate): what meets the other labels, and what the paint
    // reports. The box until a cover is set.
    void SetCover(const LabelBox& c)
    {
        cover = c;
        hasCover = true;
    }
    LabelBox Cover() const { return hasCover ? cover : LabelBox{box[0], box[1], box[2], box[3]}; }

    int16_t group = 0; // 0: collides with nothing
    int16_t kind;
    float box[4] = {0, 0, 0, 0};
    const CLayerStyle* style = nullptr;
    LabelBox cover = {0, 0, 0, 0};
    bool hasCover = false;
    // The place of the label's style in its sheet: the lower goes first.
    int32_t priority = 0;
    // The room another label keeps from it on one line, when more than the
    // common gap: a blank of its text, so that two names never read as one.
    float beside = 0;
};

class CPlaceLabel : public CMapLabel {
public:
    CPlaceLabel() : CMapLabel(kPlace) {}
    // The object's label text: its address identifies the object. A kept
    // label holds its own copy of the text (text), because the cell holding
    // the original may be unloaded by a later layer of the same paint; the
    // address is only compared, never read, once the label is kept.
    const char* objectText = nullptr;
    std::string text;
    // Refused where it is, the label is tried once more this many pixels
    // lower (0: it is not); a marked place's name is then tried on its
    // marker's right and left, an area's name higher and lower within it.
    float moveDown = 0;
    // The place's marker, drawn only when its name is kept (a bare marker
    // tells nothing): its window box, and its point in map units.
    bool hasMarker = false;
    LabelBox marker = {0, 0, 0, 0};
    float markerX = 0, markerY = 0;
    // An area's window extent: its name stays within it, and gives way to a
    // town of the same text named inside it (the town it is named after).
    bool hasArea = false;
    LabelBox area = {0, 0, 0, 0};
};

// A road number; exit names share its layout.
class CRoadNumberLabel : public CMapLabel {
public:
    CRoadNumberLabel() : CMapLabel(kRoadNumber) { nameRef.nameId = -1, nameRef.typeIndex = 0xFFFF, nameRef.flags = 0xFFFF; }
    // Copies at most 127 characters.
    void SetText(const char* t);
    bool SameName(const CRoadNumberLabel& other) const
    {
        return nameRef.nameId == other.nameRef.nameId && nameRef.typeIndex == other.nameRef.typeIndex &&
               nameRef.flags == other.nameRef.flags;
    }

    float merged[4] = {0, 0, 0, 0};
    RoadNameRef nameRef;
    char text[kTextSize] = {};
    uint8_t visible = 1;
    // The plate is drawn only where (merged width + merged height) / plate
    // width reaches this: the road is long enough on screen for its number.
    float overflowMax = 0;

protected:
    explicit CRoadNumberLabel(int16_t k) : CRoadNumberLabel() { kind = k; }
};

class CExitLabel : public CRoadNumberLabel {
public:
    CExitLabel() : CRoadNumberLabel(kExit) {}
};

// A label as the paint drew it: its kind, its text and the window boxes its
// drawing covers (one for a place label, a road number or an exit; one per
// character for a street name).
struct DrawnLabel {
    int16_t kind = 0;
    std::string text;
    std::vector<LabelBox> boxes;
    float beside = 0; // CMapLabel::beside
    bool hasMarker = false; // a place's marker, drawn with its name
    LabelBox marker = {0, 0, 0, 0};
};

// One street: the road sections that share its key, with their total length.
class CStreetNameLabel : public CMapLabel {
public:
    static constexpr int kKeySize = 5;

    CStreetNameLabel() : CMapLabel(kStreetName) {}
    ~CStreetNameLabel() override;
    CStreetNameLabel(const CStreetNameLabel&) = delete;
    CStreetNameLabel& operator=(const CStreetNameLabel&) = delete;

    // The key of a section: its street name reference, its two unit ids
    // (right, then left) and its road sub-class.
    void SetKey(const RoadNameRef& name, const RoadSegment& segment);
    void SetText(const char* t);
    // Appends a copy of the segment (the group owns it: the cell it came
    // from may be unloaded before the names are drawn) and adds its length.
    void AddSection(const RoadSegment& segment);
    // Chains the sections by their shared end points and rebuilds the
    // section list chain by chain; gives the longest chain's start in the
    // list and its section count, and returns its length in metres (0 when
    // every section lies on a closed loop).
    float BuildPolyline(int& chainCount, int& firstPosition, int& sectionCount);
    // The points of count sections from position first, each turned so that
    // it continues the previous one; shared joints are written once.
    void JoinChain(int first, int count, std::vector<float>& x, std::vector<float>& y) const;

    int32_t key[kKeySize] = {};
    float length = 0; // metres
    char text[kTextSize] = {};
    CPointerList sections; // RoadSegment*, owned

private:
    std::vector<std::unique_ptr<RoadSegment>> m_owned;
};
