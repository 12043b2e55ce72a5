/*
 * Measures, chains and joins the road sections of a street group, plus the label helpers: box
 * overlap, text copying and the street key. AddSection stores an owned copy of each section in the
 * group's list. BuildPolyline then links the sections through their shared end points and rebuilds
 * that list chain by chain. JoinChain depends on that order: it takes the position and count
 * BuildPolyline reported and turns the run into one polyline. Calling JoinChain before
 * BuildPolyline reads the sections in their order of arrival.
 */
#include "mapengine/labels/MapLabel.h"

#include "mapengine/foundation/HashTable.h"

#include <cstring>

bool LabelBoxesOverlap(const float a[4], const float b[4])
{
    return a[2] >= b[0] && a[3] >= b[1] && a[0] <= b[2] && a[1] <= b[3];
}

namespace {

void CopyText(char (&out)[CMapLabel::kTextSize], const char* t)
{
    // strncat appends after the first NUL, so the text is emptied first; a null text stays empty,
    // and at most kTextSize - 1 characters are copied, always NUL-terminated.
    out[0] = '\0';
    if (t)
        std::strncat(out, t, CMapLabel::kTextSize - 1);
}

} // namespace

void CRoadNumberLabel::SetText(const char* t) { CopyText(text, t); }

CStreetNameLabel::~CStreetNameLabel() = default;

void CStreetNameLabel::SetText(const char* t) { CopyText(text, t); }

void CStreetNameLabel::SetKey(const RoadNameRef& name, const RoadSegment& segment)
{
    key[0] = name.nameId;
    // typeIndex takes the low 16 bits and flags the high 16: typeIndex 3 with flags 1 gives
    // 0x00010003, or 65539.
    key[1] = static_cast<int32_t>(static_cast<uint32_t>(name.typeIndex) | static_cast<uint32_t>(name.flags) << 16);
    key[2] = segment.rightUnit;
    key[3] = segment.leftUnit;
    key[4] = segment.SubClass();
}

void CStreetNameLabel::AddSection(const RoadSegment& segment)
{
    // The list holds only the raw pointer, while m_owned keeps the copy alive for as long as the
    // group lives.
    auto copy = std::make_unique<RoadSegment>(segment);
    sections.AddTail(copy.get());
    m_owned.push_back(std::move(copy));
    length += segment.length;
}

namespace {

// One distinct end point of a street's sections.
struct ChainEndpoint {
    float length = 0; // accumulated along the chain being walked
    bool visited = false;
    int32_t index = -1;
    float x = 1e25f, y = 1e25f;
    int32_t neighbour[2] = {-1, -1};
    const RoadSegment* section[2] = {nullptr, nullptr};

    int SectionCount() const { return (section[0] != nullptr) + (section[1] != nullptr); }
};

int EndpointHash(const void* key)
{
    const auto* p = static_cast<const ChainEndpoint*>(key);
    // Ends match only on exactly equal coordinates, as EndpointDiffers compares them with ==, so
    // two sections join only where their end points are identical.
    return HashFloatBits(p->x, p->y);
}

int EndpointDiffers(const void* key, const void* item)
{
    const auto* a = static_cast<const ChainEndpoint*>(key);
    const auto* b = static_cast<const ChainEndpoint*>(item);
    return !(a->x == b->x && a->y == b->y);
}

bool SamePoint(float x1, float y1, float x2, float y2) { return x1 == x2 && y1 == y2; }

struct SectionEnds {
    float sx, sy, ex, ey;
};

SectionEnds EndsOf(const RoadSegment& s)
{
    const int n = s.pointCount;
    return {s.X()[0], s.Y()[0], s.X()[n - 1], s.Y()[n - 1]};
}

} // namespace

float CStreetNameLabel::BuildPolyline(int& chainCount, int& firstPosition, int& sectionCount)
{
    chainCount = 0;
    firstPosition = 0;
    sectionCount = 0;
    const int n = sections.GetCount();
    if (n == 0)
        return 0;
    // A section has at most two distinct ends, so 2n entries always suffice; ends never
    // reallocates, and the table's pointers into it stay valid.
    std::vector<ChainEndpoint> ends(2 * static_cast<size_t>(n));
    CHashTable table;
    table.Init(n);
    int used = 0;
    auto lookUp = [&](float x, float y) {
        ChainEndpoint probe;
        probe.x = x, probe.y = y;
        auto* found = static_cast<ChainEndpoint*>(table.Find(&probe, EndpointDiffers, EndpointHash));
        if (found)
            return found->index;
        ChainEndpoint& e = ends[used];
        e.index = used++;
        e.x = x, e.y = y;
        table.Insert(&e, EndpointDiffers, EndpointHash);
        return e.index;
    };
    // An end keeps at most two sections; a third section reaching the same point is not recorded
    // there.
    auto record = [&](int at, int other, const RoadSegment* s) {
        ChainEndpoint& e = ends[at];
        for (int k = 0; k < 2; ++k)
            if (!e.section[k]) {
                e.section[k] = s, e.neighbour[k] = other;
                return;
            }
    };
    // A section needs two points to have two ends.
    PointerListNode* cur = nullptr;
    for (void* p = sections.GetFirst(cur); cur; p = sections.GetNext(cur)) {
        const auto* s = static_cast<const RoadSegment*>(p);
        // Skipped sections get no ends and, once the list is rebuilt, are no longer in it.
        if (s->pointCount < 2 || !s->points)
            continue;
        const SectionEnds se = EndsOf(*s);
        const int a = lookUp(se.sx, se.sy);
        const int b = lookUp(se.ex, se.ey);
        record(a, b, s);
        record(b, a, s);
    }

    // The list is refilled with chain sections only. Sections on a closed loop have no end with a
    // single section, so they start no chain and are left out, though m_owned still owns them.
    sections.RemoveAll();
    float best = 0;
    for (int i = 0; i < used; ++i) {
        ChainEndpoint& start = ends[i];
        // Only an end with exactly one section starts a chain, so each open chain is walked once,
        // from its first-found end.
        if (start.SectionCount() != 1 || start.visited)
            continue;
        const int position = sections.GetCount();
        const RoadSegment* s = start.section[0] ? start.section[0] : start.section[1];
        int next = start.section[0] ? start.neighbour[0] : start.neighbour[1];
        sections.AddTail(const_cast<RoadSegment*>(s));
        int count = 1;
        float length = s->length;
        start.length = length;
        start.visited = true;
        while (next >= 0) {
            ChainEndpoint& e = ends[next];
            if (e.visited)
                break;
            e.visited = true;
            if (e.SectionCount() != 2) {
                // The far end is marked visited, so the outer loop does not walk the same chain
                // again backwards from it.
                e.length = length; // the chain's other end: not a start again
                break;
            }
            // The walk takes the end's section other than the one it arrived on. If both are that
            // section, its two ends are the same point and the walk stops.
            const int k = e.section[0] != s ? 0 : (e.section[1] != s ? 1 : -1);
            if (k < 0)
                break;
            s = e.section[k];
            next = e.neighbour[k];
            sections.AddTail(const_cast<RoadSegment*>(s));
            ++count;
            length += s->length;
            e.length = length;
        }
        ++chainCount;
        // Strictly longer wins, so the first found wins a tie.
        if (sectionCount == 0 || length > best) {
            best = length;
            firstPosition = position;
            sectionCount = count;
        }
    }
    return best;
}

void CStreetNameLabel::JoinChain(int first, int count, std::vector<float>& x, std::vector<float>& y) const
{
    x.clear();
    y.clear();
    std::vector<const RoadSegment*> chain;
    PointerListNode* cur = nullptr;
    int i = 0;
    // Positions before first are skipped, and at most count sections are gathered.
    for (void* p = sections.GetFirst(cur); cur && static_cast<int>(chain.size()) < count; p = sections.GetNext(cur), ++i)
        if (i >= first)
            chain.push_back(static_cast<const RoadSegment*>(p));
    if (chain.empty())
        return;

    auto append = [&](const RoadSegment& s, bool forward, bool skipFirst) {
        const int n = s.pointCount;
        for (int k = skipFirst ? 1 : 0; k < n; ++k) {
            const int at = forward ? k : n - 1 - k;
            x.push_back(s.X()[at]);
            y.push_back(s.Y()[at]);
        }
    };
    bool firstForward = true;
    // The first section runs forward when its end meets the second's start, or when its end meets
    // the second's end. It runs reversed when its start meets the second's start, or when only its
    // start meets the second's end.
    if (chain.size() > 1) {
        const SectionEnds a = EndsOf(*chain[0]), b = EndsOf(*chain[1]);
        if (SamePoint(a.ex, a.ey, b.sx, b.sy))
            firstForward = true;
        else if (!SamePoint(b.sx, b.sy, a.sx, a.sy))
            firstForward = SamePoint(a.ex, a.ey, b.ex, b.ey);
        else
            firstForward = false;
    }
    append(*chain[0], firstForward, false);
    for (size_t k = 1; k < chain.size(); ++k) {
        const SectionEnds e = EndsOf(*chain[k]);
        // A later section is reversed unless its start is the last written point. skipFirst drops
        // the joint the previous section already wrote.
        const bool forward = SamePoint(e.sx, e.sy, x.back(), y.back());
        append(*chain[k], forward, true);
    }
}
