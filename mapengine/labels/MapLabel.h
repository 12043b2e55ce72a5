#pragma once
// The label kinds collected during a paint. Boxes are window pixels of the
// paint's viewport (origin bottom left, y upwards): xmin, ymin, xmax, ymax.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mapengine/foundation/PointerList.h"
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

    int16_t group = 0; // 0: collides with nothing
    int16_t kind;
    float box[4] = {0, 0, 0, 0};
    const CLayerStyle* style = nullptr;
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

protected:
    explicit CRoadNumberLabel(int16_t k) : CRoadNumberLabel() { kind = k; }
};

class CExitLabel : public CRoadNumberLabel {
public:
    CExitLabel() : CRoadNumberLabel(kExit) {}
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
