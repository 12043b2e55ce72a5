#pragma once
// One stretch of road of the road layers: class, direction and flag bits,
// house-number ranges, the towns on its two sides, its names as references
// into the street-name and street-type pools, its points, optional per-point
// levels and turn items.
#include <cstddef>
#include <cstdint>
#include <string>

class CBlockPool;
struct CGeoBox;
class CMapCountry;
class ShapeArena;

// Bits of the flag word.
namespace RoadFlag {
constexpr uint32_t Cars = 1u << 0;
constexpr uint32_t Buses = 1u << 1;
constexpr uint32_t Taxis = 1u << 2;
constexpr uint32_t OtherVehicle3 = 1u << 3;
constexpr uint32_t Trucks = 1u << 6;
constexpr uint32_t OtherVehicle8 = 1u << 8;
constexpr uint32_t Emergency = 1u << 9;
constexpr uint32_t Paved = 1u << 10;
constexpr uint32_t Reserved11 = 1u << 11;
constexpr uint32_t NoStreetLabel = 1u << 12;
constexpr uint32_t Dashed = 1u << 14;
constexpr uint32_t Toll = 1u << 16;
constexpr uint32_t Roundabout = 1u << 18;
constexpr uint32_t Reserved19 = 1u << 19;
constexpr uint32_t Ferry = 1u << 20;
constexpr uint32_t CarTrain = 1u << 21;
// Runs in a tunnel (maps built before it was carried have none).
constexpr uint32_t Tunnel = 1u << 22;
constexpr uint32_t Motorway = 1u << 23;
} // namespace RoadFlag

// Bits of the direction byte.
namespace RoadDirection {
constexpr uint8_t WidthMask = 0x03;
constexpr uint8_t OpenForward = 0x10;
constexpr uint8_t OpenBackward = 0x20;
constexpr uint8_t FirstRangeLeft = 0x40; // clear: the first range lies on the right
} // namespace RoadDirection

// One name of a segment, 8 bytes as stored.
struct RoadNameRef {
    int32_t nameId = 0;     // index into the street-name pool
    uint16_t typeIndex = 0; // index into the street-type word pool
    uint16_t flags = 0;     // bits 0-1: how the type word joins the name

    bool IsExitName() const { return (flags & 0x40) != 0; }
    bool IsRoadNumber() const { return flags >= 0x2000 && flags <= 0xDFFF; }
    bool Differs(const RoadNameRef& other) const
    {
        return nameId != other.nameId || typeIndex != other.typeIndex;
    }
};
static_assert(sizeof(RoadNameRef) == 8);

// A pool of fixed-size texts (a text column's values): the text of index i
// starts at i * elementSize and ends at its NUL or at the end of the pool.
struct RoadNamePool {
    const char* data = nullptr;
    size_t size = 0;      // bytes in the pool
    int elementSize = 0;  // bytes per index step
};

class RoadSegment {
public:
    static constexpr int FixedSize = 36;
    static constexpr int HeaderSize = 37; // with the level flag byte

    RoadSegment() { ZeroFields(); }
    ~RoadSegment() { FreeArrays(); }
    RoadSegment(const RoadSegment& other) : RoadSegment() { CopyWithCountry(other); }
    RoadSegment& operator=(const RoadSegment& other)
    {
        CopyWithCountry(other);
        return *this;
    }
    RoadSegment(RoadSegment&& other) noexcept;
    RoadSegment& operator=(RoadSegment&& other) noexcept;

    // Reads one record whose arrays are taken from pool. Returns the bytes
    // consumed, or -1 when the record runs past size (the segment is then
    // cleared and the next record cannot be found). When the pool cannot serve
    // an array the segment is cleared (no points, no names: every user skips
    // it) and the record's size is still returned so that reading goes on.
    int Read(const uint8_t* data, size_t size, CBlockPool& pool);
    // Size of the record at data, or -1 when it runs past size.
    static int RecordSize(const uint8_t* data, size_t size);

    // Zeroes the segment; the arrays of a copy are freed first.
    void Clear();
    // Frees the arrays of a copy; a pool segment only lets go of them.
    void FreeArrays();
    // Deep copies owning their arrays; false (segment cleared) when memory runs out.
    bool CopyFrom(const RoadSegment& other);
    bool CopyWithCountry(const RoadSegment& other);
    // The same copy with its country, its arrays taken from arena, which
    // keeps them (the segment does not own them): many copies made and
    // dropped together cost a few allocations instead of one per array.
    bool CopyInto(const RoadSegment& other, ShapeArena& arena);

    // Geometry, x and y in degrees.
    void Midpoint(float& x, float& y, bool geographic) const;
    bool PointAtFraction(float& x, float& y, float f) const;
    void GetExtent(CGeoBox& box, bool allPoints) const;
    // The copies write x, y pairs and return their count; a null out only
    // counts. out holds pointCount pairs for CopyPoints, pointCount + 1 for
    // CopyPointsFromFraction and pointCount + 2 for CopyPointsBetween.
    int CopyPoints(float* out, bool forward) const;
    // The part between (px, py), lying at fraction f, and the start or the end.
    int CopyPointsFromFraction(float f, float px, float py, bool towardsStart, float* out,
                               bool reverse) const;
    // The part from (x1, y1) at f1 to (x2, y2) at f2, in that order of travel.
    int CopyPointsBetween(float f1, float x1, float y1, float f2, float x2, float y2,
                          float* out) const;

    // House numbers.
    bool PointForHouseNumber(float& x, float& y, int number, float offset) const;
    bool SideAndFraction(bool& side, float& fraction, int number) const;

    // Names.
    void PickNames(RoadNameRef& name, bool& wantName, RoadNameRef& number, bool& wantNumber,
                   RoadNameRef& exit, bool& wantExit) const;
    // out = the type word and the name joined as the flags say; false and out
    // unchanged when a pool is missing or an index lies outside its pool.
    static bool FormatName(std::string& out, const RoadNameRef& ref, const RoadNamePool& types,
                           const RoadNamePool& names);

    // Flag tests.
    bool IsOpenForward() const { return (direction & RoadDirection::OpenForward) != 0; }
    bool IsOpenBackward() const { return (direction & RoadDirection::OpenBackward) != 0; }
    int StartHeading() const { return startByte >> 4; }
    int EndHeading() const { return endByte >> 4; }
    bool HasHighDirectionBits() const { return direction >= 64; }
    int SubClass() const { return classByte & 0x0F; }
    bool IsMotorway() const { return (flags & RoadFlag::Motorway) != 0; }
    bool IsFerry() const { return (flags & RoadFlag::Ferry) != 0; }
    bool IsTunnel() const { return (flags & RoadFlag::Tunnel) != 0; }
    bool IsToll() const { return (flags & RoadFlag::Toll) != 0; }
    bool IsCarTrain() const { return (flags & RoadFlag::CarTrain) != 0; }
    bool FlagBit14() const { return (flags & RoadFlag::Dashed) != 0; }
    bool FlagBit12() const { return (flags & RoadFlag::NoStreetLabel) != 0; }
    bool IsRoundabout() const { return (flags & RoadFlag::Roundabout) != 0; }
    bool IsUnpaved() const { return (flags & RoadFlag::Paved) == 0; }
    bool IsRestrictedUse() const
    {
        return (flags & (RoadFlag::Reserved11 | RoadFlag::Reserved19)) != 0;
    }
    bool IsPedestrianOnly() const
    {
        return (flags & (RoadFlag::Cars | RoadFlag::Buses | RoadFlag::Taxis |
                         RoadFlag::OtherVehicle3 | RoadFlag::Trucks |
                         RoadFlag::OtherVehicle8)) == 0;
    }
    float SpeedByClass() const;

    // Arrays.
    const float* X() const { return points; }
    const float* Y() const { return points ? points + pointCount : nullptr; }
    int32_t TurnValue(int i) const;
    uint16_t TurnWord(int i) const;
    bool HasLevels() const { return levels != nullptr; }
    const CMapCountry* Country() const { return country; }
    void SetCountry(const CMapCountry* c) { country = c; }
    bool OwnsArrays() const { return ownsArrays; }

    // The fixed part, as stored.
    int32_t id;
    uint8_t classByte;   // high nibble: speed class; low nibble: sub-class
    uint8_t direction;   // RoadDirection bits
    uint8_t startByte;   // high nibble: heading sector; bit 0: traffic in the digitised direction
    uint8_t endByte;     // high nibble: heading sector; bit 0: traffic against it
    uint32_t flags;      // RoadFlag bits
    uint16_t firstRangeStart;
    uint16_t firstRangeEnd;
    uint16_t secondRangeStart;
    uint16_t secondRangeEnd;
    int32_t leftUnit;    // town on the left of the digitised direction
    int32_t rightUnit;
    float length;        // metres
    uint16_t pointCount;
    uint8_t nameCount;
    uint8_t turnCount;

    // The arrays: turn data (turnCount int32 values then turnCount uint16
    // words), names, points (the x values then the y values), levels (one
    // byte per point, null without them).
    uint8_t* turns;
    RoadNameRef* names;
    float* points;
    uint8_t* levels;

private:
    void ZeroFields();
    void TakeFrom(RoadSegment& other);
    void CopyFixed(const RoadSegment& other);

    const CMapCountry* country;
    bool ownsArrays;
};
