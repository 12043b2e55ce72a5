/*
 * Reads the road segment records of a cell and answers geometry, house-number and name questions
 * about them. A record is a 37-byte header of fixed fields and counts, followed by turn data, name
 * references, point coordinates and optional per-point levels. RecordSize works out the length
 * from the header alone, and Read copies each array into the cell's block pool. Later copies
 * either own malloc'd arrays (CopyFrom, freed by FreeArrays) or take their arrays from an arena
 * (CopyInto), and ownsArrays tells which. The geometry helpers treat a segment with no points as
 * empty.
 */
#include "mapengine/mapdb/RoadSegment.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "mapengine/foundation/BlockPool.h"
#include "mapengine/foundation/GeoGeometry.h"
#include "mapengine/mapdb/ByteReader.h"
#include "mapengine/mapdb/ShapeArena.h"

namespace {

// Byte sizes of the arrays that follow the 37-byte header.
struct ArraySizes {
    size_t turns = 0;
    size_t names = 0;
    size_t points = 0;
    size_t levels = 0;
    size_t Total() const { return turns + names + points + levels; }
};

ArraySizes SizesOf(int points, int names, int turns, bool withLevels)
{
    ArraySizes s;
    // Six bytes per turn: one block of 4-byte values for all turns, then one block of 2-byte
    // words, as TurnValue and TurnWord read them.
    s.turns = 6 * size_t(turns);
    s.names = 8 * size_t(names);
    // Eight bytes per point (two floats). Levels take one byte per point, and only when the level
    // flag is set. For 10 points, 2 names, 3 turns and levels the total is 18 + 16 + 80 + 10 = 124
    // bytes.
    s.points = 8 * size_t(points);
    s.levels = withLevels ? size_t(points) : 0;
    return s;
}

// Room for the turn data, rounded up to whole 32-bit words.
size_t TurnRoom(size_t bytes) { return (bytes + 3) & ~size_t(3); }

// Takes n bytes of the pool and copies src into them; null when the pool
// cannot serve the request or hands out space unfit for 32-bit values.
void* TakeFromPool(CBlockPool& pool, const uint8_t* src, size_t bytes, size_t room)
{
    // The pool takes an int size, so larger requests are refused before the cast.
    if (room > size_t(0x7FFFFFFF)) return nullptr;
    void* p = pool.Alloc(static_cast<int>(room));
    // The spans are read as floats and 32-bit values, so misaligned space is treated as a failure.
    if (!p || reinterpret_cast<uintptr_t>(p) % alignof(float) != 0) return nullptr;
    std::memcpy(p, src, bytes);
    return p;
}

// A copy owned by the segment; null for 0 bytes or when memory runs out.
template <class T>
T* Duplicate(const T* src, size_t bytes, bool& ok)
{
    // An empty or null source does not count as a failure; ok turns false only when malloc fails.
    if (!src || bytes == 0) return nullptr;
    void* p = std::malloc(bytes);
    if (!p) {
        ok = false;
        return nullptr;
    }
    std::memcpy(p, src, bytes);
    return static_cast<T*>(p);
}

bool SameParity(int a, int b) { return (a & 1) == (b & 1); }

// A house-number range as the algorithms use it: lo and hi, and whether the
// numbers run downwards along the segment.
struct HouseRange {
    // Start 9 and end 1, for example, give lo 1, hi 9 and descending true.
    int lo, hi;
    bool descending;
    HouseRange(int start, int end)
        : lo(std::min(start, end)), hi(std::max(start, end)), descending(end < start)
    {
    }
};

} // namespace

// Starts from a default segment so that TakeFrom fills defined fields; the source ends with zeroed
// fields and owns nothing.
RoadSegment::RoadSegment(RoadSegment&& other) noexcept : RoadSegment() { TakeFrom(other); }

RoadSegment& RoadSegment::operator=(RoadSegment&& other) noexcept
{
    if (this != &other) {
        // The arrays this segment owned are freed before it takes over the other's pointers.
        FreeArrays();
        TakeFrom(other);
    }
    return *this;
}

void RoadSegment::TakeFrom(RoadSegment& other)
{
    CopyFixed(other);
    pointCount = other.pointCount;
    nameCount = other.nameCount;
    turnCount = other.turnCount;
    turns = other.turns;
    names = other.names;
    points = other.points;
    levels = other.levels;
    country = other.country;
    ownsArrays = other.ownsArrays;
    // Zeroing the source without freeing passes ownership on, so each array is freed at most once,
    // by its new holder.
    other.ZeroFields();
}

void RoadSegment::CopyFixed(const RoadSegment& other)
{
    id = other.id;
    classByte = other.classByte;
    direction = other.direction;
    startByte = other.startByte;
    endByte = other.endByte;
    flags = other.flags;
    firstRangeStart = other.firstRangeStart;
    firstRangeEnd = other.firstRangeEnd;
    secondRangeStart = other.secondRangeStart;
    secondRangeEnd = other.secondRangeEnd;
    leftUnit = other.leftUnit;
    rightUnit = other.rightUnit;
    length = other.length;
}

void RoadSegment::Clear()
{
    FreeArrays();
    ZeroFields();
}

void RoadSegment::ZeroFields()
{
    id = 0;
    classByte = direction = startByte = endByte = 0;
    flags = 0;
    firstRangeStart = firstRangeEnd = secondRangeStart = secondRangeEnd = 0;
    leftUnit = rightUnit = 0;
    length = 0;
    pointCount = 0;
    nameCount = turnCount = 0;
    turns = nullptr;
    names = nullptr;
    points = nullptr;
    levels = nullptr;
    country = nullptr;
    ownsArrays = false;
}

void RoadSegment::FreeArrays()
{
    // Arrays from a pool or an arena are not owned, so here they are only forgotten.
    if (ownsArrays) {
        std::free(turns);
        std::free(names);
        std::free(points);
        std::free(levels);
    }
    turns = nullptr;
    names = nullptr;
    points = nullptr;
    levels = nullptr;
    ownsArrays = false;
}

int RoadSegment::RecordSize(const uint8_t* data, size_t size)
{
    if (!data || size < size_t(HeaderSize)) return -1;
    // The counts come straight from header offsets 32 (a 16-bit point count), 34 (names), 35
    // (turns) and 36 (level flag), so no array has to be read to know the size; the 124-byte
    // example above gives a 161-byte record.
    const ArraySizes s = SizesOf(LoadValue<uint16_t>(data + 32), data[34], data[35], data[36] != 0);
    const size_t total = HeaderSize + s.Total();
    // A record longer than the buffer gives -1.
    return total <= size ? static_cast<int>(total) : -1;
}

int RoadSegment::Read(const uint8_t* data, size_t size, CBlockPool& pool)
{
    // Cleared first, so a failed read leaves an empty segment and never a pointer from an earlier
    // record.
    Clear();
    const int total = RecordSize(data, size);
    if (total < 0) return -1;

    // RecordSize has checked every byte of the record.
    ByteReader in(data, size);
    // These reads go unchecked because RecordSize has already ensured the header fits; they follow
    // the stored field order.
    in.Get(id);
    in.Get(classByte);
    in.Get(direction);
    in.Get(startByte);
    in.Get(endByte);
    in.Get(flags);
    in.Get(firstRangeStart);
    in.Get(firstRangeEnd);
    in.Get(secondRangeStart);
    in.Get(secondRangeEnd);
    in.Get(leftUnit);
    in.Get(rightUnit);
    in.Get(length);
    in.Get(pointCount);
    in.Get(nameCount);
    in.Get(turnCount);
    uint8_t levelFlag = 0;
    in.Get(levelFlag);

    const ArraySizes s = SizesOf(pointCount, nameCount, turnCount, levelFlag != 0);
    const uint8_t* p = in.Here();
    // Only the turn span is rounded up to whole words (18 bytes take 20). The other spans are
    // multiples of 8, except levels, which come last.
    bool ok = true;
    // Taken in the stored order, so that a cell's pool fills as its bytes run.
    if (s.turns) ok = (turns = static_cast<uint8_t*>(TakeFromPool(pool, p, s.turns, TurnRoom(s.turns))));
    p += s.turns;
    if (ok && s.names)
        ok = (names = static_cast<RoadNameRef*>(TakeFromPool(pool, p, s.names, s.names)));
    p += s.names;
    if (ok && s.points)
        ok = (points = static_cast<float*>(TakeFromPool(pool, p, s.points, s.points)));
    p += s.points;
    if (ok && s.levels)
        ok = (levels = static_cast<uint8_t*>(TakeFromPool(pool, p, s.levels, s.levels)));
    // The record's size is returned even on failure, so the caller can still step to the next
    // record; the segment is then empty.
    if (!ok) Clear(); // the arrays taken so far stay in the pool until the cell goes
    return total;
}

bool RoadSegment::CopyFrom(const RoadSegment& other)
{
    if (this == &other) return true;
    // CopyFrom keeps this segment's own country, unlike CopyInto and CopyWithCountry.
    const CMapCountry* keep = country;
    FreeArrays();
    CopyFixed(other);
    // A count whose array is missing in the source becomes 0, so the sizes below match what is
    // copied.
    pointCount = other.points ? other.pointCount : 0;
    nameCount = other.names ? other.nameCount : 0;
    turnCount = other.turns ? other.turnCount : 0;

    const ArraySizes s = SizesOf(pointCount, nameCount, turnCount, other.levels != nullptr);
    bool ok = true;
    // Set before the copies, so that Clear frees whichever copies succeeded if a later one fails.
    ownsArrays = true;
    turns = Duplicate(other.turns, s.turns, ok);
    names = Duplicate(other.names, s.names, ok);
    points = Duplicate(other.points, s.points, ok);
    levels = Duplicate(other.levels, s.levels, ok);
    // On failure every count and pointer is zeroed; the country is still restored below.
    if (!ok) Clear();
    country = keep;
    return ok;
}

bool RoadSegment::CopyInto(const RoadSegment& other, ShapeArena& arena)
{
    if (this == &other) return true;
    FreeArrays();
    CopyFixed(other);
    pointCount = other.points ? other.pointCount : 0;
    nameCount = other.names ? other.nameCount : 0;
    turnCount = other.turns ? other.turnCount : 0;
    country = other.country;

    const ArraySizes s = SizesOf(pointCount, nameCount, turnCount, other.levels != nullptr);
    bool ok = true;
    // After the first failure no further arena space is taken, and the pieces already taken stay
    // in the arena.
    auto take = [&](const void* src, size_t bytes) -> void* {
        if (!ok || !src || bytes == 0) return nullptr;
        void* p = arena.Alloc(bytes);
        if (p) std::memcpy(p, src, bytes);
        ok = p != nullptr;
        return p;
    };
    turns = static_cast<uint8_t*>(take(other.turns, s.turns));
    names = static_cast<RoadNameRef*>(take(other.names, s.names));
    points = static_cast<float*>(take(other.points, s.points));
    levels = static_cast<uint8_t*>(take(other.levels, s.levels));
    // On failure every field but the country is zeroed; ownsArrays stays false because the arena
    // keeps the space.
    if (!ok) {
        const CMapCountry* keep = country;
        Clear();
        country = keep;
    }
    return ok;
}

bool RoadSegment::CopyWithCountry(const RoadSegment& other)
{
    if (this == &other) return true;
    const bool ok = CopyFrom(other);
    // Set even when the copy failed, so an empty segment still names the source's country.
    country = other.country;
    return ok;
}

int32_t RoadSegment::TurnValue(int i) const
{
    int32_t v = 0;
    // Value i is the i-th 4-byte word of the turn data; an index out of range, or no turns, gives
    // 0.
    if (turns && i >= 0 && i < turnCount) std::memcpy(&v, turns + 4 * i, 4);
    return v;
}

uint16_t RoadSegment::TurnWord(int i) const
{
    uint16_t v = 0;
    // The words start after the values, at byte 4 * turnCount; with 3 turns, word 1 lies at byte
    // 14.
    if (turns && i >= 0 && i < turnCount) std::memcpy(&v, turns + 4 * turnCount + 2 * i, 2);
    return v;
}

// ---- Geometry ----

void RoadSegment::Midpoint(float& x, float& y, bool geographic) const
{
    x = y = 0;
    const int n = points ? pointCount : 0;
    if (n == 0) return;
    // Geographic mode takes the point half way along the line. Otherwise the result is the average
    // of the two end points: ends (0,0) and (4,2) give (2,1), whatever lies between.
    if (n == 1) {
        x = X()[0];
        y = Y()[0];
    } else if (geographic) {
        ::PointAtFraction(x, y, X(), Y(), n, 0.5f, 0.0f);
    } else {
        x = (X()[0] + X()[n - 1]) / 2;
        y = (Y()[0] + Y()[n - 1]) / 2;
    }
}

bool RoadSegment::PointAtFraction(float& x, float& y, float f) const
{
    const int n = points ? pointCount : 0;
    if (n == 0) return false;
    // Fractions outside 0 to 1 give the first or last vertex without any interpolation.
    if (n == 1 || f <= 0) {
        x = X()[0];
        y = Y()[0];
        return true;
    }
    if (f >= 1) {
        x = X()[n - 1];
        y = Y()[n - 1];
        return true;
    }
    return ::PointAtFraction(x, y, X(), Y(), n, f, 0.0f);
}

void RoadSegment::GetExtent(CGeoBox& box, bool allPoints) const
{
    box.Clear();
    const int n = points ? pointCount : 0;
    if (n == 0) return;
    if (allPoints) {
        PolylineBox(box.xmin, box.ymin, box.xmax, box.ymax, X(), Y(), n);
        return;
    }
    // Without allPoints only the two end points bound the box, so bends between them can lie
    // outside it.
    const float xs[2] = {X()[0], X()[n - 1]};
    const float ys[2] = {Y()[0], Y()[n - 1]};
    box.SetFromPoints(2, xs, ys);
}

int RoadSegment::CopyPoints(float* out, bool forward) const
{
    const int n = points ? pointCount : 0;
    // With no output the call only returns the count, so a caller can size its buffer first; out
    // needs 2n floats.
    if (!out) return n;
    for (int i = 0; i < n; ++i) {
        const int k = forward ? i : n - 1 - i;
        out[2 * i] = X()[k];
        out[2 * i + 1] = Y()[k];
    }
    return n;
}

namespace {

// Writes x, y pairs and counts them; a null output only counts.
struct PairOut {
    float* out;
    int count = 0;
    void Add(float x, float y)
    {
        if (out) {
            out[2 * count] = x;
            out[2 * count + 1] = y;
        }
        ++count;
    }
};

} // namespace

int RoadSegment::CopyPointsFromFraction(float f, float px, float py, bool towardsStart,
                                        float* out, bool reverse) const
{
    const int n = points ? pointCount : 0;
    if (n == 0) return 0;
    const float* xs = X();
    const float* ys = Y();
    PairOut o{out};
    // Writes vertices from from to to, both included, stepping down when from is greater.
    auto run = [&](int from, int to) { // inclusive, either way
        const int step = from <= to ? 1 : -1;
        for (int i = from;; i += step) {
            o.Add(xs[i], ys[i]);
            if (i == to) break;
        }
    };
    // The part towards the start for f <= 0, or towards the end for f >= 1, is just the one end
    // vertex.
    if (towardsStart ? f <= 0 : f >= 1) {
        const int i = towardsStart ? 0 : n - 1;
        o.Add(xs[i], ys[i]);
        return o.count;
    }
    // By default the start part runs from the start to the point and the end part from the end to
    // the point; reverse turns either one around.
    if (towardsStart ? f >= 1 : f <= 0) {
        // The whole segment: first to last towards the start, unless reversed.
        if (towardsStart != reverse) run(0, n - 1);
        else run(n - 1, 0);
        return o.count;
    }
    int k = 0;
    VertexCountAtFraction(f, k, xs, ys, n);
    // k is the vertex before the point, and clamping to n - 2 keeps vertex k + 1 in range. With n
    // = 5 and k = 2, towardsStart without reverse writes vertices 0, 1, 2 and then the point: 4
    // pairs.
    k = std::clamp(k, 0, std::max(n - 2, 0));
    if (towardsStart) {
        if (reverse) {
            o.Add(px, py);
            run(k, 0);
        } else {
            run(0, k);
            o.Add(px, py);
        }
    } else if (reverse) {
        o.Add(px, py);
        // With one point k is 0 and the guard fails, so only the point is written.
        if (k + 1 < n) run(k + 1, n - 1);
    } else {
        if (k + 1 < n) run(n - 1, k + 1);
        o.Add(px, py);
    }
    return o.count;
}

int RoadSegment::CopyPointsBetween(float f1, float x1, float y1, float f2, float x2, float y2,
                                   float* out) const
{
    const int n = points ? pointCount : 0;
    if (n == 0) return 0;
    const float* xs = X();
    const float* ys = Y();
    int k1 = 0, k2 = 0;
    // With a single point both vertex indexes stay 0 and only the two ends are written.
    if (n >= 2) {
        VertexCountAtFraction(f1, k1, xs, ys, n);
        VertexCountAtFraction(f2, k2, xs, ys, n);
    }
    PairOut o{out};
    // The output always starts with the first end point and ends with the second, so it holds at
    // least two pairs.
    o.Add(x1, y1);
    auto between = [&](int i) { // a vertex equal to an end point is not repeated
        if ((xs[i] != x1 || ys[i] != y1) && (xs[i] != x2 || ys[i] != y2)) o.Add(xs[i], ys[i]);
    };
    if (f1 <= f2) {
        // Going forward, the vertices after k1 up to k2 lie between the points; going backward,
        // those from k1 down to just above k2.
        for (int i = k1 + 1; i <= k2 && i < n; ++i) between(i);
    } else {
        for (int i = k1; i > k2 && i >= 0; --i) between(i);
    }
    o.Add(x2, y2);
    return o.count;
}

// ---- House numbers ----

bool RoadSegment::PointForHouseNumber(float& x, float& y, int number, float offset) const
{
    const int n = points ? pointCount : 0;
    if (n == 0) return false;
    // House number 0 and a one-point segment both give the first vertex, with no offset.
    if (n == 1 || number == 0) {
        x = X()[0];
        y = Y()[0];
        return true;
    }
    // Numbers with the same parity as firstRangeStart take the positive offset side; all others
    // take the negative side.
    const float side = (number >= 1 && SameParity(number, firstRangeStart)) ? 1.0f : -1.0f;

    // Fraction within a range: number lo at 1/(span+2), hi at (span+1)/(span+2),
    // so that no number sits on an end point.
    auto fractionIn = [number](int start, int end, bool mustContain, float& g) {
        const HouseRange r(start, end);
        // A range with a 0 end, a single number or the wrong parity gives no position.
        if (r.lo == 0 || r.hi == 0 || r.lo == r.hi || !SameParity(r.hi, number)) return false;
        if (mustContain && (number < r.lo || number > r.hi)) return false;
        // Range 1 to 9 with number 5 gives (5-1+1)/(9-1+2) = 0.5; number 1 gives 0.1 and number 9
        // gives 0.9.
        g = float(number - r.lo + 1) / float(r.hi - r.lo + 2);
        if (r.descending) g = 1 - g;
        return true;
    };
    float g = 0.5f;
    bool applies = fractionIn(firstRangeStart, firstRangeEnd, true, g);
    // The second range is asked even when the first applied, and it overrides the fraction. It
    // need not contain the number: range 2 to 10 with number 14 gives 13/10, which the clamp
    // brings to 1.
    applies = fractionIn(secondRangeStart, secondRangeEnd, false, g) || applies;
    // With no matching range the point lies on the line at the midpoint, since g stays 0.5.
    if (!applies) offset = 0;
    // A number beyond the second range stays on the segment, at its end.
    g = std::clamp(g, 0.0f, 1.0f);
    return ::PointAtFraction(x, y, X(), Y(), n, g, offset * side);
}

bool RoadSegment::SideAndFraction(bool& side, float& fraction, int number) const
{
    side = true;
    fraction = 0.5f;
    if (!points || pointCount < 2) return false;
    if (number <= 0) {
        // Without a number, the low bit of the start byte alone decides the side.
        side = (startByte & 1) != 0;
        return true;
    }
    auto apply = [&](int start, int end, bool rangeSide, bool mustContain) {
        const HouseRange r(start, end);
        // A range of two zeros, or of the other parity, leaves side and fraction alone; a range
        // with one zero end sets only the side.
        if ((r.lo == 0 && r.hi == 0) || !SameParity(r.hi, number)) return;
        side = rangeSide;
        if (r.lo == 0 || r.hi == 0) return;
        if (mustContain && (number < r.lo || number > r.hi)) return;
        // Range 1 to 9 with number 5 gives 4/8 = 0.5; a range of one number keeps the fraction as
        // it was.
        if (r.lo != r.hi) fraction = float(number - r.lo) / float(r.hi - r.lo);
        if (r.descending) fraction = 1 - fraction;
    };
    const bool firstOnLeft = (direction & RoadDirection::FirstRangeLeft) != 0;
    // The two ranges lie on opposite sides, chosen by the FirstRangeLeft bit; where both match,
    // the second, asked last, wins.
    apply(firstRangeStart, firstRangeEnd, !firstOnLeft, true);
    apply(secondRangeStart, secondRangeEnd, firstOnLeft, false);
    // A position along the segment: a number beyond the second range sits at its end.
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    // A side that cannot be reached in its direction of travel is taken from the other.
    if (side && !(startByte & 1)) side = false;
    // A true side stands only when bit 0 of startByte is set, and a false side only when bit 0 of
    // endByte is set; with both bits clear the side ends up true.
    if (!side && !(endByte & 1)) side = true;
    return true;
}

// ---- Names ----

void RoadSegment::PickNames(RoadNameRef& name, bool& wantName, RoadNameRef& number,
                            bool& wantNumber, RoadNameRef& exit, bool& wantExit) const
{
    const int m = names ? nameCount : 0;
    bool foundName = false, foundNumber = false, foundExit = false;
    // Each kind takes the first matching reference in list order; on return each want flag tells
    // whether that kind was found.
    for (int i = 0; i < m; ++i) {
        const RoadNameRef& ref = names[i];
        const bool isExit = ref.IsExitName();
        const bool isNumber = ref.IsRoadNumber();
        if (wantName && !foundName && !isNumber && !isExit) {
            name = ref;
            foundName = true;
        }
        // A road number also needs flags above 0x3FFF. An exit reference is never taken as a name
        // or a number.
        if (wantNumber && !foundNumber && isNumber && ref.flags > 0x3FFF && !isExit) {
            number = ref;
            foundNumber = true;
        }
        if (wantExit && !foundExit && isExit) {
            exit = ref;
            foundExit = true;
        }
    }
    wantName = foundName;
    wantNumber = foundNumber;
    wantExit = foundExit;
}

namespace {

// The text of an index of a pool; false when there is no pool or the index
// lies outside it. The text ends at its NUL or at the end of the pool.
bool PoolText(const RoadNamePool& pool, long long index, std::string& text)
{
    if (!pool.data || pool.elementSize <= 0 || index < 0) return false;
    // Computed in unsigned long long so that large indexes cannot overflow. With element size 4,
    // index 3 starts at byte 12; a start at or past the pool's size is refused.
    const unsigned long long start = static_cast<unsigned long long>(index) * pool.elementSize;
    if (start >= pool.size) return false;
    const char* begin = pool.data + start;
    const void* nul = std::memchr(begin, 0, pool.size - start);
    // A text with no NUL runs to the end of the pool, so the read never passes pool.size.
    text.assign(begin, nul ? static_cast<const char*>(nul) : pool.data + pool.size);
    return true;
}

} // namespace

bool RoadSegment::FormatName(std::string& out, const RoadNameRef& ref, const RoadNamePool& types,
                             const RoadNamePool& names)
{
    std::string type, name;
    // Both texts must be found; otherwise out is left as it was.
    if (!PoolText(types, ref.typeIndex, type) || !PoolText(names, ref.nameId, name)) return false;
    // The low two bits of flags set the order. With type T and name N, 0 gives "N T", 1 gives "T
    // N", 2 gives "NT" and 3 gives "TN".
    switch (ref.flags & 3) {
    case 0: out = name + " " + type; break;
    case 1: out = type + " " + name; break;
    case 2: out = name + type; break;
    default: out = type + name; break;
    }
    return true;
}

float RoadSegment::SpeedByClass() const
{
    // The high four bits of the class byte pick the speed. Class 2, and classes 8 and above, take
    // the default, and class 6 gives a different value for motorways.
    switch (classByte >> 4) {
    case 0: return 1.6666667f;
    case 1: return 4.166667f;
    case 3: return 13.888889f;
    case 4: return 19.444445f;
    case 5: return 25.0f;
    case 6: return IsMotorway() ? 36.11111f : 31.944445f;
    case 7: return 36.11111f;
    default: return 8.333334f;
    }
}
