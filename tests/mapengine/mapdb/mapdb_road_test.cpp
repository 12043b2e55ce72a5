/*
 * Unit tests for RoadSegment, the in-memory form of one road record. Records built by the map
 * builder's EncodeRoads are read back with Read, which takes arrays from a CBlockPool, and are
 * then checked field by field. Further tests cover how Read fails on truncated input or an
 * unusable pool, and how copies move arrays into owned memory or a ShapeArena. The rest cover the
 * segment's queries: flag and direction bits, speed by class, name choice and formatting,
 * house-number placement and geometry along the polyline. A segment read from a pool points into
 * it, so the tests keep the pool alive while such a segment is used, and only copies are used
 * after it is gone.
 */
#include "mapengine/mapdb/RoadSegment.h"
#include "mapengine/mapdb/ShapeArena.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mapengine/foundation/BlockPool.h"
#include "mapengine/foundation/GeoGeometry.h"
#include "tools/mapbuilder/RoadWriter.h"

using namespace mapbuilder;

namespace {

// A segment with every optional array: turn items, names, points and levels.
RoadSpec FullRoad()
{
    RoadSpec r;
    r.id = 4711;
    r.classByte = 0x53;
    r.direction = 0x71;
    r.startByte = 0xA1;
    r.endByte = 0x30;
    r.flags = RoadFlag::Cars | RoadFlag::Trucks | RoadFlag::Paved | RoadFlag::Toll;
    r.firstRangeStart = 2;
    r.firstRangeEnd = 20;
    r.secondRangeStart = 1;
    r.secondRangeEnd = 19;
    r.leftUnit = 92048;
    // A negative unit value checks that the sign survives the round trip.
    r.rightUnit = -92049;
    r.length = 1234.5f;
    // Two turn items, three names, three points and three levels make up the optional part of the
    // 100-byte record that the round-trip test expects.
    r.turnValues = {7, -8};
    r.turnWords = {0xBEEF, 3};
    r.names = {{12, 3, 0x4001}, {40, 0, 0x0040}, {7, 1, 0}};
    r.x = {2.0f, 2.001f, 2.003f};
    r.y = {48.0f, 48.002f, 48.0025f};
    // Levels 0 and 255 cover both ends of the byte range.
    r.levels = {0, 1, 255};
    return r;
}

// Encodes the roads back to back. An empty encoding is reported as a test failure but is still
// returned, so a following Read sees zero bytes.
std::vector<uint8_t> Bytes(const std::vector<RoadSpec>& roads)
{
    const std::string encoded = EncodeRoads(roads);
    EXPECT_FALSE(encoded.empty());
    return std::vector<uint8_t>(encoded.begin(), encoded.end());
}

// Single-road form used by most tests.
std::vector<uint8_t> Bytes(const RoadSpec& road) { return Bytes(std::vector<RoadSpec>{road}); }

// A segment read from a fresh pool that outlives it.
struct PoolRoad {
    // Declared before seg, so the pool is built first and destroyed last, after the segment whose
    // arrays point into it.
    CBlockPool pool;
    RoadSegment seg;
    int used = 0;
    explicit PoolRoad(const RoadSpec& road)
    {
        const std::vector<uint8_t> bytes = Bytes(road);
        pool.Init(4096, 65536);
        // used holds what Read returns: the bytes the record took, or -1 when the input ends too
        // early.
        used = seg.Read(bytes.data(), bytes.size(), pool);
    }
};

// Compares every field exactly, floats included, since a round trip must reproduce them bit for
// bit. The counts are checked with ASSERT, which returns from this function on a mismatch, so the
// loops below never index past the shorter array.
void ExpectSame(const RoadSegment& s, const RoadSpec& r)
{
    EXPECT_EQ(s.id, r.id);
    EXPECT_EQ(s.classByte, r.classByte);
    EXPECT_EQ(s.direction, r.direction);
    EXPECT_EQ(s.startByte, r.startByte);
    EXPECT_EQ(s.endByte, r.endByte);
    EXPECT_EQ(s.flags, r.flags);
    EXPECT_EQ(s.firstRangeStart, r.firstRangeStart);
    EXPECT_EQ(s.firstRangeEnd, r.firstRangeEnd);
    EXPECT_EQ(s.secondRangeStart, r.secondRangeStart);
    EXPECT_EQ(s.secondRangeEnd, r.secondRangeEnd);
    EXPECT_EQ(s.leftUnit, r.leftUnit);
    EXPECT_EQ(s.rightUnit, r.rightUnit);
    EXPECT_EQ(s.length, r.length);
    ASSERT_EQ(s.pointCount, r.x.size());
    ASSERT_EQ(s.nameCount, r.names.size());
    ASSERT_EQ(s.turnCount, r.turnValues.size());
    for (size_t i = 0; i < r.turnValues.size(); ++i) {
        // Turn items are read through TurnValue and TurnWord rather than through the raw turns
        // pointer.
        EXPECT_EQ(s.TurnValue(int(i)), r.turnValues[i]);
        EXPECT_EQ(s.TurnWord(int(i)), r.turnWords[i]);
    }
    for (size_t i = 0; i < r.names.size(); ++i) {
        EXPECT_EQ(s.names[i].nameId, r.names[i].nameId);
        EXPECT_EQ(s.names[i].typeIndex, r.names[i].typeIndex);
        EXPECT_EQ(s.names[i].flags, r.names[i].flags);
    }
    for (size_t i = 0; i < r.x.size(); ++i) {
        EXPECT_EQ(s.X()[i], r.x[i]);
        EXPECT_EQ(s.Y()[i], r.y[i]);
    }
    // HasLevels must match whether the spec had levels; the level loop then runs over the spec's
    // count only.
    ASSERT_EQ(s.HasLevels(), !r.levels.empty());
    for (size_t i = 0; i < r.levels.size(); ++i) EXPECT_EQ(s.levels[i], r.levels[i]);
}

// Two points on the meridian at x = 2, running north from 48.0 to 48.01, with the given
// house-number ranges. startByte and endByte are nonzero; the side test shows that a zero in
// either changes the side returned.
RoadSpec StraightNorth(int firstStart, int firstEnd, int secondStart, int secondEnd)
{
    RoadSpec r;
    r.firstRangeStart = uint16_t(firstStart);
    r.firstRangeEnd = uint16_t(firstEnd);
    r.secondRangeStart = uint16_t(secondStart);
    r.secondRangeEnd = uint16_t(secondEnd);
    r.startByte = r.endByte = 1;
    r.x = {2.0f, 2.0f};
    r.y = {48.0f, 48.01f};
    return r;
}

} // namespace

TEST(RoadSegmentRead, RoundTripsEveryFieldAndArray)
{
    const RoadSpec road = FullRoad();
    PoolRoad r(road);
    // 37 fixed bytes, 6 per turn item, 8 per name, 8 per point and 1 per level: 37 + 12 + 24 + 24
    // + 3 = 100. The builder's RoadRecordSize must agree.
    EXPECT_EQ(r.used, 37 + 6 * 2 + 8 * 3 + 8 * 3 + 3);
    EXPECT_EQ(size_t(r.used), RoadRecordSize(road));
    ExpectSame(r.seg, road);
    // Arrays read from a pool point into it and are not owned by the segment.
    EXPECT_FALSE(r.seg.OwnsArrays());

    // Without the optional arrays every pointer stays null.
    RoadSpec bare;
    bare.id = 1;
    PoolRoad b(bare);
    // With no optional arrays, only the 37 fixed bytes are consumed.
    EXPECT_EQ(b.used, 37);
    EXPECT_EQ(b.seg.points, nullptr);
    EXPECT_EQ(b.seg.names, nullptr);
    EXPECT_EQ(b.seg.turns, nullptr);
    EXPECT_EQ(b.seg.levels, nullptr);
}

TEST(RoadSegmentRead, RecordsFollowEachOtherWithAlignedArrays)
{
    // Odd level counts and turn data of 6 bytes would misplace the next
    // record's arrays in a pool that packs byte for byte.
    std::vector<uint8_t> bytes;
    std::vector<RoadSpec> roads;
    // Record i has i points, i levels and i % 3 turn items (that is 1, 2, 0, 1, 2), so consecutive
    // records end at varied byte offsets.
    for (int i = 1; i <= 5; ++i) {
        RoadSpec r = FullRoad();
        r.id = i;
        r.turnValues.resize(size_t(i % 3));
        r.turnWords.resize(size_t(i % 3));
        r.x.resize(size_t(i), 2.5f);
        r.y.resize(size_t(i), 47.5f);
        r.levels.assign(size_t(i), uint8_t(i));
        roads.push_back(r);
    }
    bytes = Bytes(roads);
    CBlockPool pool;
    // One pool serves all five reads, so each record's arrays are allocated after those of the
    // record before it.
    pool.Init(200, 65536);
    size_t at = 0;
    for (const RoadSpec& road : roads) {
        RoadSegment seg;
        // Each read starts where the previous record ended and is bounded by the bytes that
        // remain.
        const int used = seg.Read(bytes.data() + at, bytes.size() - at, pool);
        ASSERT_GT(used, 0);
        at += size_t(used);
        ExpectSame(seg, road);
        // Every array pointer, null ones included, must be a multiple of the int32_t alignment.
        for (const void* p : {static_cast<const void*>(seg.turns), static_cast<const void*>(seg.names),
                              static_cast<const void*>(seg.points)})
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(int32_t), 0u);
    }
    // The consumed sizes add up to the whole encoding, with nothing left over.
    EXPECT_EQ(at, bytes.size());
}

TEST(RoadSegmentRead, TruncationAtEveryOffsetFailsCleanly)
{
    const std::vector<uint8_t> bytes = Bytes(FullRoad());
    // Every prefix shorter than the record, starting from zero bytes, must be refused.
    for (size_t size = 0; size < bytes.size(); ++size) {
        // A copy of exactly size bytes, so that an over-read is caught.
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(size));
        CBlockPool pool;
        pool.Init(4096, 65536);
        RoadSegment seg;
        // A stale id that a failed Read must reset to 0, showing that the segment is cleared.
        seg.id = 99;
        EXPECT_EQ(seg.Read(cut.data(), cut.size(), pool), -1) << size;
        // RecordSize, called without a pool, must also return -1 for each of these prefixes.
        EXPECT_EQ(RoadSegment::RecordSize(cut.data(), cut.size()), -1) << size;
        EXPECT_EQ(seg.id, 0);
        EXPECT_EQ(seg.pointCount, 0);
        EXPECT_EQ(seg.points, nullptr);
    }
}

TEST(RoadSegmentRead, PoolThatCannotServeClearsTheSegmentAndSkipsTheRecord)
{
    RoadSpec big = FullRoad();
    big.x.assign(100, 2.0f); // 800 bytes of points
    big.y.assign(100, 48.0f);
    big.levels.assign(100, 0);
    const std::vector<uint8_t> bytes = Bytes(big);

    // Each case leaves the pool unable to hand out the record's arrays.
    struct Case {
        const char* what;
        std::function<void(CBlockPool&)> setUp;
    };
    const Case cases[] = {
        {"request above a further block", [](CBlockPool& p) { p.Init(16, 256); }},
        {"pool never opened", [](CBlockPool&) {}},
        {"every block used up", [](CBlockPool& p) {
             p.Init(64, 64);
             // Allocates until Alloc yields nothing, so no block stays free.
             while (p.Alloc(64)) {
             }
         }},
    };
    for (const Case& c : cases) {
        CBlockPool pool;
        c.setUp(pool);
        RoadSegment seg;
        // Read still returns the full record length, so a caller walking records can skip this
        // one, yet the segment is left cleared.
        EXPECT_EQ(seg.Read(bytes.data(), bytes.size(), pool), int(bytes.size())) << c.what;
        EXPECT_EQ(seg.id, 0) << c.what;
        EXPECT_EQ(seg.pointCount, 0) << c.what;
        EXPECT_EQ(seg.points, nullptr) << c.what;
        EXPECT_EQ(seg.names, nullptr) << c.what;
    }
}

TEST(RoadSegmentRead, ThreePointsWithLevelsTakeTheirBytes)
{
    RoadSpec r;
    r.x = {1, 2, 3};
    r.y = {4, 5, 6};
    r.levels = {1, 2, 3};
    // Three points at 8 bytes and three levels at 1 byte: 37 + 24 + 3 = 64.
    EXPECT_EQ(PoolRoad(r).used, 37 + 24 + 3);
    r.names.resize(2);
    r.turnValues.resize(1);
    r.turnWords.resize(1);
    // Two names add 16 bytes and one turn item adds 6, for 86 in all.
    EXPECT_EQ(PoolRoad(r).used, 37 + 24 + 3 + 6 + 16);
}

TEST(RoadSegmentCopy, CopiesOwnTheirArraysAndOutliveThePool)
{
    RoadSegment copy, noCountry;
    RoadSpec road = FullRoad();
    {
        PoolRoad r(road);
        // Any non-null address serves as a country marker here; the test only compares it.
        r.seg.SetCountry(reinterpret_cast<const CMapCountry*>(&r));
        // CopyWithCountry carries the source's country pointer over.
        ASSERT_TRUE(copy.CopyWithCountry(r.seg));
        EXPECT_EQ(copy.Country(), r.seg.Country());
        noCountry.SetCountry(nullptr);
        // After CopyFrom the country stays null while all fields and arrays are copied.
        ASSERT_TRUE(noCountry.CopyFrom(r.seg));
        EXPECT_EQ(noCountry.Country(), nullptr);
    }
    // The pool went out of scope with r, so these checks read the copies' own arrays.
    EXPECT_TRUE(copy.OwnsArrays());
    ExpectSame(copy, road);
    ExpectSame(noCountry, road);
    // Clear resets the arrays to null, and afterwards the segment no longer owns any.
    noCountry.Clear(); // frees what the copy owns (the sanitizer build watches for leaks)
    EXPECT_EQ(noCountry.points, nullptr);
    EXPECT_FALSE(noCountry.OwnsArrays());

    // Points and no names: names stay null, points are copied.
    road.names.clear();
    road.levels.clear();
    PoolRoad r(road);
    // The copy constructor from a pool segment copies the points and leaves the names and levels
    // null, as in the source.
    RoadSegment pointsOnly(r.seg);
    EXPECT_EQ(pointsOnly.names, nullptr);
    EXPECT_EQ(pointsOnly.levels, nullptr);
    ExpectSame(pointsOnly, road);

    // Moving leaves the source without points.
    RoadSegment moved(std::move(pointsOnly));
    ExpectSame(moved, road);
    EXPECT_EQ(pointsOnly.points, nullptr);
}

TEST(RoadSegmentCopy, ArenaCopiesKeepTheirArraysInTheArena)
{
    ShapeArena arena;
    RoadSegment copy, pointsOnly;
    RoadSpec road = FullRoad();
    RoadSpec bare = FullRoad();
    bare.names.clear();
    bare.levels.clear();
    bare.turnValues.clear();
    bare.turnWords.clear();
    {
        PoolRoad r(road), b(bare);
        r.seg.SetCountry(reinterpret_cast<const CMapCountry*>(&r));
        // CopyInto places the copied arrays in the arena instead of owned memory.
        ASSERT_TRUE(copy.CopyInto(r.seg, arena));
        ASSERT_TRUE(pointsOnly.CopyInto(b.seg, arena));
        EXPECT_EQ(copy.Country(), r.seg.Country());
    } // the pool is gone: the copies read the arena
    // Arena copies do not own their arrays.
    EXPECT_FALSE(copy.OwnsArrays());
    ExpectSame(copy, road);
    ExpectSame(pointsOnly, bare);
    EXPECT_EQ(pointsOnly.names, nullptr);
    EXPECT_EQ(pointsOnly.levels, nullptr);
    EXPECT_EQ(pointsOnly.turns, nullptr);
    // A deep copy of an arena copy owns its arrays and outlives the arena.
    RoadSegment owned(copy);
    // Clearing the arena and the arena copy must leave the deep copy's arrays intact.
    arena.Clear();
    copy.Clear();
    EXPECT_TRUE(owned.OwnsArrays());
    ExpectSame(owned, road);
}

TEST(RoadSegmentFlags, TestsReadTheirBits)
{
    // Each case sets only direction and flags on a default segment and expects one predicate's
    // result.
    struct Case {
        const char* name;
        std::function<bool(const RoadSegment&)> test;
        uint8_t direction;
        uint32_t flags;
        bool expected;
    };
    using S = const RoadSegment&;
    // Each flag predicate is checked with its bit set alone and with every other bit set, so
    // reading a neighbouring bit would fail. IsUnpaved holds when bit 10 is clear, and
    // IsRestrictedUse takes bit 11 or bit 19. IsPedestrianOnly turns false when bit 3, 6 or 8 is
    // set, and bit 9 alone leaves it true. For direction, 0x10 opens forward and 0x20 backward,
    // and 64 sets the high bits while 63 does not.
    const Case cases[] = {
        {"open forward", [](S s) { return s.IsOpenForward(); }, 0x10, 0, true},
        {"open forward", [](S s) { return s.IsOpenForward(); }, 0x20, 0, false},
        {"open backward", [](S s) { return s.IsOpenBackward(); }, 0x20, 0, true},
        {"open backward", [](S s) { return s.IsOpenBackward(); }, 0x10, 0, false},
        {"high bits", [](S s) { return s.HasHighDirectionBits(); }, 64, 0, true},
        {"high bits", [](S s) { return s.HasHighDirectionBits(); }, 63, 0, false},
        {"motorway", [](S s) { return s.IsMotorway(); }, 0, 1u << 23, true},
        {"motorway", [](S s) { return s.IsMotorway(); }, 0, ~(1u << 23), false},
        {"ferry", [](S s) { return s.IsFerry(); }, 0, 1u << 20, true},
        {"ferry", [](S s) { return s.IsFerry(); }, 0, ~(1u << 20), false},
        {"toll", [](S s) { return s.IsToll(); }, 0, 1u << 16, true},
        {"toll", [](S s) { return s.IsToll(); }, 0, ~(1u << 16), false},
        {"car train", [](S s) { return s.IsCarTrain(); }, 0, 1u << 21, true},
        {"car train", [](S s) { return s.IsCarTrain(); }, 0, ~(1u << 21), false},
        {"bit 14", [](S s) { return s.FlagBit14(); }, 0, 1u << 14, true},
        {"bit 14", [](S s) { return s.FlagBit14(); }, 0, ~(1u << 14), false},
        {"bit 12", [](S s) { return s.FlagBit12(); }, 0, 1u << 12, true},
        {"bit 12", [](S s) { return s.FlagBit12(); }, 0, ~(1u << 12), false},
        {"roundabout", [](S s) { return s.IsRoundabout(); }, 0, 1u << 18, true},
        {"roundabout", [](S s) { return s.IsRoundabout(); }, 0, ~(1u << 18), false},
        {"unpaved", [](S s) { return s.IsUnpaved(); }, 0, ~(1u << 10), true},
        {"unpaved", [](S s) { return s.IsUnpaved(); }, 0, 1u << 10, false},
        {"restricted 11", [](S s) { return s.IsRestrictedUse(); }, 0, 1u << 11, true},
        {"restricted 19", [](S s) { return s.IsRestrictedUse(); }, 0, 1u << 19, true},
        {"restricted", [](S s) { return s.IsRestrictedUse(); }, 0, ~((1u << 11) | (1u << 19)), false},
        {"pedestrian", [](S s) { return s.IsPedestrianOnly(); }, 0, ~0x14Fu, true},
        {"pedestrian bit 3", [](S s) { return s.IsPedestrianOnly(); }, 0, 1u << 3, false},
        {"pedestrian bit 8", [](S s) { return s.IsPedestrianOnly(); }, 0, 1u << 8, false},
        {"pedestrian trucks", [](S s) { return s.IsPedestrianOnly(); }, 0, 1u << 6, false},
        {"pedestrian emergency", [](S s) { return s.IsPedestrianOnly(); }, 0, 1u << 9, true},
    };
    for (const Case& c : cases) {
        RoadSegment s;
        s.direction = c.direction;
        s.flags = c.flags;
        EXPECT_EQ(c.test(s), c.expected) << c.name << " dir " << int(c.direction) << " flags " << c.flags;
    }

    RoadSegment s;
    // 0x5B gives SubClass 0xB, its low four bits; 0xF1 and 0x70 give headings 15 and 7, their high
    // four bits.
    s.classByte = 0x5B;
    s.startByte = 0xF1;
    s.endByte = 0x70;
    EXPECT_EQ(s.SubClass(), 0xB);
    EXPECT_EQ(s.StartHeading(), 15);
    EXPECT_EQ(s.EndHeading(), 7);
}

TEST(RoadSegmentFlags, SpeedByClass)
{
    struct Case {
        int classByte;
        bool motorway;
        float kmh;
    };
    // Speeds in km/h by class byte, with band edges checked on both sides. Case 111 has the
    // motorway flag and expects 130; case 255 has it too and still expects 30, like 128.
    const Case cases[] = {{0, false, 6},    {15, false, 6},   {16, false, 15},  {31, false, 15},
                          {32, false, 30},  {40, false, 30},  {47, false, 30},  {48, false, 50},
                          {64, false, 70},  {80, false, 90},  {95, false, 90},  {96, false, 115},
                          {111, true, 130}, {112, false, 130}, {127, false, 130}, {128, false, 30},
                          {255, true, 30}};
    for (const Case& c : cases) {
        RoadSegment s;
        s.classByte = uint8_t(c.classByte);
        s.flags = c.motorway ? RoadFlag::Motorway : 0;
        // SpeedByClass returns metres per second, so multiplying by 3.6 gives km/h.
        EXPECT_NEAR(s.SpeedByClass() * 3.6f, c.kmh, 1e-4) << c.classByte;
    }
}

TEST(RoadSegmentNames, PickNamesFindsEachKindOnlyWhenWanted)
{
    RoadSpec road;
    // Entry 5 would also qualify as a number, but entry 2 comes first and is the one picked.
    road.names = {{1, 0, 0x2100}, {2, 0, 0x4001}, {3, 0, 0x0040}, {4, 0, 0}, {5, 0, 0x4002}};
    PoolRoad r(road);
    RoadNameRef name, number, exit;
    bool wantName = true, wantNumber = true, wantExit = true;
    r.seg.PickNames(name, wantName, number, wantNumber, exit, wantExit);
    // Each want flag stays true when a match was found.
    EXPECT_TRUE(wantName && wantNumber && wantExit);
    EXPECT_EQ(name.nameId, 4);   // 0x2100 is a road number, never the name
    EXPECT_EQ(number.nameId, 2); // 0x2100 is not above 0x3FFF
    EXPECT_EQ(exit.nameId, 3);

    RoadNameRef untouched{77, 0, 0};
    number = untouched;
    wantName = false;
    wantNumber = false;
    wantExit = true;
    // Unwanted kinds keep their false flags and their outputs unchanged, so number still holds 77.
    r.seg.PickNames(name, wantName, number, wantNumber, exit, wantExit);
    EXPECT_FALSE(wantName);
    EXPECT_FALSE(wantNumber);
    EXPECT_TRUE(wantExit);
    EXPECT_EQ(number.nameId, 77);

    RoadSegment none;
    wantName = wantNumber = wantExit = true;
    // On a segment without names, every wanted flag is cleared.
    none.PickNames(name, wantName, number, wantNumber, exit, wantExit);
    EXPECT_FALSE(wantName || wantNumber || wantExit);

    // Differs compares nameId and typeIndex only; the flags play no part.
    EXPECT_FALSE((RoadNameRef{1, 2, 0}).Differs(RoadNameRef{1, 2, 0x40}));
    EXPECT_TRUE((RoadNameRef{1, 2, 0}).Differs(RoadNameRef{1, 3, 0}));
    EXPECT_TRUE((RoadNameRef{1, 2, 0}).Differs(RoadNameRef{2, 2, 0}));
    // IsRoadNumber covers 0x2000 to 0xDFFF, both ends included.
    EXPECT_TRUE((RoadNameRef{0, 0, 0x2000}).IsRoadNumber());
    EXPECT_TRUE((RoadNameRef{0, 0, 0xDFFF}).IsRoadNumber());
    EXPECT_FALSE((RoadNameRef{0, 0, 0x1FFF}).IsRoadNumber());
    EXPECT_FALSE((RoadNameRef{0, 0, 0xE000}).IsRoadNumber());
}

TEST(RoadSegmentNames, FormatNameJoinsTypeWordAndNameWithinThePools)
{
    // Type words of 8 bytes each; names NUL-terminated one after another.
    const char typeBytes[] = "\0\0\0\0\0\0\0\0RUE\0\0\0\0\0AVENUE\0\0";
    const char nameBytes[] = "HUGO\0DES \xC9TANGS\0A6";
    // Both sizes drop the literal's trailing NUL: 24 type bytes give word indexes 0 to 2, and the
    // name pool is 18 bytes.
    const RoadNamePool types{typeBytes, sizeof typeBytes - 1, 8};
    const RoadNamePool names{nameBytes, sizeof nameBytes - 1, 1};
    struct Case {
        RoadNameRef ref;
        const char* expected;
    };
    // The flags choose the layout: 0 puts the name before the type word with a space, 1 puts the
    // type word first with a space, and 2 and 3 give those orders without a space.
    const Case cases[] = {
        {{0, 1, 0}, "HUGO RUE"},
        {{5, 2, 1}, "AVENUE DES \xC9TANGS"},
        {{0, 1, 2}, "HUGORUE"},
        {{0, 2, 3}, "AVENUEHUGO"},
        {{16, 1, 3}, "RUEA6"}, // the pool's last text has no NUL
    };
    for (const Case& c : cases) {
        std::string out = "old";
        EXPECT_TRUE(RoadSegment::FormatName(out, c.ref, types, names));
        EXPECT_EQ(out, c.expected);
    }
    // Refused: offset 19 past the 18-byte pool, a negative offset, type index 3 past the three
    // words, and the largest int offset.
    const RoadNameRef outside[] = {{19, 1, 0}, {-1, 1, 0}, {0, 3, 0}, {0x7FFFFFFF, 1, 0}};
    for (const RoadNameRef& ref : outside) {
        std::string out = "old";
        EXPECT_FALSE(RoadSegment::FormatName(out, ref, types, names)) << ref.nameId;
        EXPECT_EQ(out, "old");
    }
    std::string out = "old";
    // An empty type pool is refused as well, and out keeps its old text.
    EXPECT_FALSE(RoadSegment::FormatName(out, {0, 1, 0}, RoadNamePool{}, names));
    EXPECT_EQ(out, "old");
}

TEST(RoadSegmentHouseNumbers, PointForHouseNumberPlacesNumbersInsideTheirRange)
{
    struct Case {
        int number;
        float offset;
        float fraction;   // expected g
        float sideOffset; // offset times the side sign, 0 when no range applies
    };
    // First range 2-20 (even), second 1-19 (odd).
    const Case cases[] = {
        {7, 10, 0.35f, -10},            // the second range: (7-1+1)/(19-1+2)
        {2, 10, 1.0f / 20, 10},         // never on the end points
        {20, 10, 19.0f / 20, 10},
        {40, 10, 0.5f, 0},              // outside the first range, wrong parity for the second
        {41, 10, 1.0f, -10},            // beyond the second range: kept at its end
    };
    // Ranges 2 to 20 and 1 to 19 on the northbound test road.
    PoolRoad r(StraightNorth(2, 20, 1, 19));
    for (const Case& c : cases) {
        float x = 0, y = 0, ex = 0, ey = 0;
        ASSERT_TRUE(r.seg.PointForHouseNumber(x, y, c.number, c.offset)) << c.number;
        // The expected point comes from the free PointAtFraction over the same two points, with
        // the table's fraction and signed side offset.
        ASSERT_TRUE(PointAtFraction(ex, ey, r.seg.X(), r.seg.Y(), 2, c.fraction, c.sideOffset));
        EXPECT_FLOAT_EQ(x, ex) << c.number;
        EXPECT_FLOAT_EQ(y, ey) << c.number;
    }
    // A negative side lies left of a northbound road: west.
    float x = 0, y = 0;
    r.seg.PointForHouseNumber(x, y, 7, 10);
    EXPECT_LT(x, 2.0f);

    // Numbers running down along the segment: 2 lies near the end.
    PoolRoad down(StraightNorth(20, 2, 0, 0));
    ASSERT_TRUE(down.seg.PointForHouseNumber(x, y, 2, 0));
    // On the descending range 20 to 2, number 2 lands at fraction 0.95, the mirror of 1/20 from
    // the start, so y = 48 + 0.01 * 0.95.
    EXPECT_NEAR(y, 48.0f + 0.01f * 0.95f, 1e-6);

    RoadSegment empty;
    // A segment without points cannot place a number.
    EXPECT_FALSE(empty.PointForHouseNumber(x, y, 3, 0));
    // Number 0 with offset 10 lands on the start point's latitude.
    ASSERT_TRUE(r.seg.PointForHouseNumber(x, y, 0, 10));
    EXPECT_EQ(y, 48.0f);
}

TEST(RoadSegmentHouseNumbers, SideAndFraction)
{
    struct Case {
        const char* what;
        RoadSpec road;
        uint8_t direction, startByte, endByte;
        int number;
        bool side;
        float fraction;
    };
    // Here the fraction is (n - start) / (end - start): 12 in 2 to 20 gives 10/18, and 7 in 1 to
    // 19 gives 6/18. The first range gives side true unless direction bit 0x40 swaps it. A zero
    // startByte or endByte also changes the side. Number 0 yields 0.5, and 25, beyond the second
    // range, yields 1.0 on the left.
    const Case cases[] = {
        {"first range, right", StraightNorth(2, 20, 1, 19), 0, 1, 1, 12, true, 10.0f / 18},
        {"second range, left", StraightNorth(2, 20, 1, 19), 0, 1, 1, 7, false, 6.0f / 18},
        {"bit 6 swaps the sides", StraightNorth(2, 20, 1, 19), 0x40, 1, 1, 12, false, 10.0f / 18},
        {"descending", StraightNorth(20, 2, 0, 0), 0, 1, 1, 4, true, 1 - 2.0f / 18},
        {"no number", StraightNorth(2, 20, 1, 19), 0, 0, 1, 0, false, 0.5f},
        {"no travel forward", StraightNorth(2, 20, 1, 19), 0, 0, 1, 12, false, 10.0f / 18},
        {"no travel backward", StraightNorth(2, 20, 1, 19), 0, 1, 0, 7, true, 6.0f / 18},
        {"beyond the second range", StraightNorth(2, 20, 1, 19), 0, 1, 1, 25, false, 1.0f},
    };
    for (const Case& c : cases) {
        RoadSpec road = c.road;
        road.direction = c.direction;
        road.startByte = c.startByte;
        road.endByte = c.endByte;
        PoolRoad r(road);
        bool side = false;
        float fraction = -1;
        ASSERT_TRUE(r.seg.SideAndFraction(side, fraction, c.number)) << c.what;
        EXPECT_EQ(side, c.side) << c.what;
        EXPECT_NEAR(fraction, c.fraction, 1e-6) << c.what;
    }
    RoadSegment empty;
    bool side = false;
    float fraction = 0;
    // An empty segment returns false, yet still sets side to true and fraction to 0.5.
    EXPECT_FALSE(empty.SideAndFraction(side, fraction, 3));
    EXPECT_TRUE(side);
    EXPECT_EQ(fraction, 0.5f);
}

TEST(RoadSegmentGeometry, PointsExtentAndMidpoint)
{
    RoadSpec road;
    road.x = {0, 1, 1, 2};
    road.y = {0, 0, 5, 0}; // a spike between straight ends
    PoolRoad r(road);
    CGeoBox ends, all;
    // With false, only the two end points enter the box.
    r.seg.GetExtent(ends, false);
    r.seg.GetExtent(all, true);
    EXPECT_EQ(ends.ymax, 0.0f); // the ends' box misses the curve
    EXPECT_EQ(all.ymax, 5.0f);
    EXPECT_EQ(all.xmax, 2.0f);

    float x = -1, y = -1;
    // Fraction 1 gives the last point; -3 is clamped to the first.
    ASSERT_TRUE(r.seg.PointAtFraction(x, y, 1.0f));
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(y, 0.0f);
    ASSERT_TRUE(r.seg.PointAtFraction(x, y, -3.0f));
    EXPECT_EQ(x, 0.0f);
    // Midpoint with false averages the end points: x = (0 + 2) / 2 = 1 and y = 0. With true it
    // takes the point at half the path length.
    r.seg.Midpoint(x, y, false);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 0.0f);
    float gx = 0, gy = 0;
    r.seg.Midpoint(x, y, true);
    PointAtFraction(gx, gy, r.seg.X(), r.seg.Y(), 4, 0.5f, 0);
    EXPECT_EQ(x, gx);
    EXPECT_EQ(y, gy);

    float out[8];
    // With false, CopyPoints writes the pairs last point first and returns the pair count, 4.
    EXPECT_EQ(r.seg.CopyPoints(out, false), 4);
    EXPECT_EQ(std::vector<float>(out, out + 8), (std::vector<float>{2, 0, 1, 5, 1, 0, 0, 0}));

    RoadSegment empty;
    empty.Midpoint(x, y, true);
    // An empty segment yields zeros, a false PointAtFraction, an empty box and no points.
    EXPECT_EQ(x, 0.0f);
    EXPECT_FALSE(empty.PointAtFraction(x, y, 0.5f));
    empty.GetExtent(all, true);
    EXPECT_EQ(all.xmax, 0.0f);
    EXPECT_EQ(empty.CopyPoints(out, true), 0);
}

TEST(RoadSegmentGeometry, CopyPointsFromFractionAndBetween)
{
    RoadSpec road;
    road.x = {0, 0, 0, 0};
    road.y = {0, 0.001f, 0.002f, 0.003f}; // equal thirds along a meridian
    PoolRoad r(road);
    const float px = 0, py = 0.0015f; // on segment 1, at half the length
    using V = std::vector<float>;
    struct Case {
        float f;
        bool towardsStart, reverse;
        V expected;
    };
    // towardsStart chooses the part between the split point and the start or the end. Without
    // reverse the run begins at that end; with reverse it begins at the split point. At f = 0 or 1
    // the split point falls on an end point and appears only once.
    const Case cases[] = {
        {0.5f, true, false, {0, 0, 0, 0.001f, 0, py}},
        {0.5f, true, true, {0, py, 0, 0.001f, 0, 0}},
        {0.5f, false, false, {0, 0.003f, 0, 0.002f, 0, py}},
        {0.5f, false, true, {0, py, 0, 0.002f, 0, 0.003f}},
        {0.0f, true, false, {0, 0}},
        {1.0f, false, false, {0, 0.003f}},
        {1.0f, true, false, {0, 0, 0, 0.001f, 0, 0.002f, 0, 0.003f}},
        {1.0f, true, true, {0, 0.003f, 0, 0.002f, 0, 0.001f, 0, 0}},
        {0.0f, false, false, {0, 0.003f, 0, 0.002f, 0, 0.001f, 0, 0}},
        {0.0f, false, true, {0, 0, 0, 0.001f, 0, 0.002f, 0, 0.003f}},
    };
    for (const Case& c : cases) {
        float out[16];
        const int pairs = r.seg.CopyPointsFromFraction(c.f, px, py, c.towardsStart, out, c.reverse);
        EXPECT_EQ(V(out, out + 2 * pairs), c.expected)
            << c.f << " start " << c.towardsStart << " reverse " << c.reverse;
    }

    float out[16];
    // From segment 0 to segment 2 forwards, and back.
    EXPECT_EQ(r.seg.CopyPointsBetween(0.1f, 0, 0.0003f, 0.9f, 0, 0.0027f, nullptr), 4);
    // The run holds the two given points plus the vertices between them, in the order from the
    // first to the second.
    int pairs = r.seg.CopyPointsBetween(0.1f, 0, 0.0003f, 0.9f, 0, 0.0027f, out);
    EXPECT_EQ(V(out, out + 2 * pairs), (V{0, 0.0003f, 0, 0.001f, 0, 0.002f, 0, 0.0027f}));
    pairs = r.seg.CopyPointsBetween(0.9f, 0, 0.0027f, 0.1f, 0, 0.0003f, out);
    EXPECT_EQ(V(out, out + 2 * pairs), (V{0, 0.0027f, 0, 0.002f, 0, 0.001f, 0, 0.0003f}));
    // Both points on the same piece give just the two points.
    pairs = r.seg.CopyPointsBetween(0.4f, 0, 0.0012f, 0.6f, 0, 0.0018f, out);
    EXPECT_EQ(V(out, out + 2 * pairs), (V{0, 0.0012f, 0, 0.0018f}));
}
