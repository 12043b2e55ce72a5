#include "tools/francemap/HouseNumbers.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "mapengine/foundation/GeoGeometry.h"
#include "mapengine/foundation/TextHelpers.h"
#include "mapengine/mapdb/RoadSegment.h"
#include "tools/geoimport/TextEncoding.h"
#include "tools/mapbuilder/RoadWriter.h"
#include "tools/geoimport/Simplify.h"

namespace francemap {

namespace {

using geoimport::kMetresPerDegree;

// Abbreviations of the street-type word that opens a name.
const std::map<std::string, std::string>& TypeAbbreviations()
{
    static const std::map<std::string, std::string> k = {
        {"AV", "AVENUE"},    {"AVE", "AVENUE"},     {"BD", "BOULEVARD"}, {"BLD", "BOULEVARD"},
        {"BVD", "BOULEVARD"}, {"BOUL", "BOULEVARD"}, {"R", "RUE"},         {"PL", "PLACE"},
        {"SQ", "SQUARE"},    {"IMP", "IMPASSE"},    {"PAS", "PASSAGE"},   {"PASS", "PASSAGE"},
        {"CH", "CHEMIN"},    {"CHE", "CHEMIN"},     {"CHEM", "CHEMIN"},   {"ALL", "ALLEE"},
        {"QU", "QUAI"},      {"CRS", "COURS"},      {"RTE", "ROUTE"},     {"GAL", "GALERIE"},
        {"SENT", "SENTIER"}, {"VLA", "VILLA"},      {"ESPL", "ESPLANADE"}, {"PROM", "PROMENADE"},
        {"RPT", "ROND POINT"}, {"CAR", "CARREFOUR"}, {"PRT", "PORTE"}};
    return k;
}

// Abbreviations anywhere in a name.
const std::map<std::string, std::string>& WordAbbreviations()
{
    static const std::map<std::string, std::string> k = {
        {"ST", "SAINT"},     {"STE", "SAINTE"},     {"FG", "FAUBOURG"},   {"FBG", "FAUBOURG"},
        {"MAL", "MARECHAL"}, {"PDT", "PRESIDENT"},  {"DR", "DOCTEUR"},    {"PROF", "PROFESSEUR"},
        {"GEN", "GENERAL"},  {"CDT", "COMMANDANT"}, {"CNE", "CAPITAINE"}, {"LT", "LIEUTENANT"},
        {"IER", "1ER"},      {"PREMIER", "1ER"}};
    return k;
}

bool IsArticle(const std::string& w)
{
    static const char* const kArticles[] = {"DE", "DU", "DES", "LA", "LE", "LES", "L", "D", "A", "AU", "AUX", "ET"};
    for (const char* a : kArticles)
        if (w == a)
            return true;
    return false;
}

// Degrees of longitude in a metre at a latitude (never divides by 0).
double LonDegreesPerMetre(double lat)
{
    return 1.0 / (kMetresPerDegree * std::max(0.01, std::cos(lat * M_PI / 180)));
}

// Majority parity of a side (0 even, 1 odd); -1 on a tie.
int Majority(const SideNumbers& side)
{
    size_t odd = 0;
    for (const auto& [n, f] : side)
        odd += n & 1;
    const size_t even = side.size() - odd;
    return odd > even ? 1 : even > odd ? 0 : -1;
}

// The sums of a least-squares line through a side's numbers n and their
// positions u along the segment (u = 1 - fraction when counted from its end).
struct Moments {
    double meanN = 0, meanU = 0;
    double sxy = 0, sxx = 0;
};

Moments MomentsOf(const SideNumbers& side, bool fromEnd)
{
    Moments m;
    if (side.empty())
        return m;
    auto along = [fromEnd](float f) { return fromEnd ? 1.0 - f : double(f); };
    for (const auto& [n, f] : side) {
        m.meanN += n;
        m.meanU += along(f);
    }
    m.meanN /= side.size();
    m.meanU /= side.size();
    for (const auto& [n, f] : side) {
        m.sxy += (n - m.meanN) * (along(f) - m.meanU);
        m.sxx += (n - m.meanN) * (n - m.meanN);
    }
    return m;
}

// The bounds lo, hi at which a number n is placed at (n - lo + 1) / (hi - lo
// + 2) of the segment nearest (least squares) to where its numbers lie:
// with u = a + b n fitted, lo = 1 - a / b and hi = 1 / b + lo - 2. Held within
// kMaxGapNumbers outside the range, at least 1 or 2; the range itself when
// the numbers do not grow along the segment.
void WantedBounds(const SideNumbers& side, SideRange& range)
{
    const int lo = std::min(range.start, range.end), hi = std::max(range.start, range.end), parity = hi & 1;
    range.wantLow = lo;
    range.wantHigh = hi;
    const Moments m = MomentsOf(side, range.descending);
    if (side.size() < 2 || hi == lo || m.sxx <= 0 || m.sxy <= 0)
        return;
    const double b = m.sxy / m.sxx, a = m.meanU - b * m.meanN;
    const double low = 1 - a / b, high = 1 / b + low - 2;
    auto toParity = [parity](double v, bool down) {
        const double k = (v - parity) / 2;
        const double r = down ? std::floor(k) : std::ceil(k);
        return static_cast<int>(std::clamp(r, -1e6, 1e6)) * 2 + parity;
    };
    range.wantLow = std::clamp(toParity(low, true), std::max(2 - parity, lo - 2 * kMaxGapNumbers), lo);
    range.wantHigh = std::clamp(toParity(high, false), hi, hi + 2 * kMaxGapNumbers);
}

// A side's numbers of the other parity: houses of the other row that the
// line runs beside. They go to the other side's list when it is empty or
// they lie within kMaxGapNumbers of its range; the others are dropped.
void MoveOtherParity(SideNumbers& side, int parity, SideNumbers& other, const SideRange& otherRange, size_t* dropped)
{
    const int lo = std::min(otherRange.start, otherRange.end), hi = std::max(otherRange.start, otherRange.end);
    SideNumbers kept;
    for (const auto& number : side) {
        if ((number.first & 1) == parity)
            kept.push_back(number);
        else if (otherRange.Empty() ||
                 (number.first >= lo - 2 * kMaxGapNumbers && number.first <= hi + 2 * kMaxGapNumbers))
            other.push_back(number);
        else if (dropped)
            ++*dropped;
    }
    side = std::move(kept);
}

// A side's numbers far from all the others of the side, where the others
// make a run: a door of the address base set apart ("10 s" among 104-112),
// which would stretch the range over numbers that lie elsewhere. Dropped.
void DropStrays(SideNumbers& side, size_t* dropped)
{
    std::vector<int> numbers;
    for (const auto& number : side)
        numbers.push_back(number.first);
    std::sort(numbers.begin(), numbers.end());
    // Another number of the side (the same one twice counts) within reach.
    auto accompanied = [&](int n) {
        const auto from = std::lower_bound(numbers.begin(), numbers.end(), n - 2 * kMaxGapNumbers);
        return std::upper_bound(from, numbers.end(), n + 2 * kMaxGapNumbers) - from > 1;
    };
    if (std::none_of(numbers.begin(), numbers.end(), accompanied))
        return; // no run: sparse numbers, all kept
    const size_t strays = std::erase_if(side, [&](const auto& number) { return !accompanied(number.first); });
    if (dropped)
        *dropped += strays;
}

// lowest..highest, falling along the segment when descending.
SideRange RangeOf(const SideNumbers& side, bool descending)
{
    if (side.empty())
        return {};
    int lo = side[0].first, hi = side[0].first;
    for (const auto& number : side) {
        lo = std::min(lo, number.first);
        hi = std::max(hi, number.first);
    }
    const auto l = static_cast<uint16_t>(lo), h = static_cast<uint16_t>(hi);
    SideRange range = descending ? SideRange{h, l, true} : SideRange{l, h, false};
    WantedBounds(side, range);
    return range;
}

struct SideRef {
    SideRange* range;
    int lo, hi;
    const EdgeEnds* ends; // null when unknown
};

// Where a gap from top (the highest number below it) to next (the lowest
// above it) is split: the last number of the lower side, halfway between
// what the two sides' positions ask for, rounded to the parity.
int SplitGap(int top, int next, int wantTop, int wantNext)
{
    const double middle = (wantTop + wantNext - 2) / 2.0;
    const int split = top + 2 * static_cast<int>(std::lround((middle - top) / 2));
    return std::clamp(split, top, next - 2);
}

void SetBounds(SideRange& r, int lo, int hi)
{
    r.start = static_cast<uint16_t>(r.descending ? hi : lo);
    r.end = static_cast<uint16_t>(r.descending ? lo : hi);
}

// Metres east and north of a point from another, near enough for a street.
geoimport::Point MetresFrom(const geoimport::Point& origin, const geoimport::Point& p)
{
    return {(p.x - origin.x) / LonDegreesPerMetre((origin.y + p.y) / 2), (p.y - origin.y) * kMetresPerDegree};
}

// Whether the end of s where its numbers are lowest begins its street side:
// no other range of the side lies behind that end (along the line from its
// high end to its low end). One that does says that the side's numbers do
// not grow from there. A range of one number has no direction of its own
// and is taken as it is.
bool LowEndStartsSide(const SideRef& s, const std::vector<SideRef>& sides)
{
    if (!s.ends || !s.ends->Known() || s.lo == s.hi)
        return true;
    const geoimport::Point& low = s.range->descending ? s.ends->last : s.ends->first;
    const geoimport::Point along = MetresFrom(low, s.range->descending ? s.ends->first : s.ends->last);
    for (const SideRef& other : sides) {
        if (&other == &s || !other.ends || !other.ends->Known() || other.ends == s.ends)
            continue;
        const geoimport::Point middle = MetresFrom(
            low, {(other.ends->first.x + other.ends->last.x) / 2, (other.ends->first.y + other.ends->last.y) / 2});
        if (middle.x * along.x + middle.y * along.y < 0)
            return false;
    }
    return true;
}

// The sides of one street and parity, sorted by their numbers: the sides
// ending highest so far take the lower part of a gap, the next side the rest.
void FillGaps(std::vector<SideRef>& sides, int maxMissing)
{
    std::sort(sides.begin(), sides.end(), [](const SideRef& a, const SideRef& b) {
        return a.lo != b.lo ? a.lo < b.lo : a.hi < b.hi;
    });
    std::vector<SideRef*> frontier;
    // A French street's numbers begin at 1 and 2.
    int top = sides.empty() ? 0 : -(sides[0].hi & 1);
    for (SideRef& s : sides) {
        const int missing = (s.lo - top) / 2 - 1;
        if (frontier.empty() && missing >= 1 && missing <= maxMissing && LowEndStartsSide(s, sides)) {
            SetBounds(*s.range, s.lo = top + 2, s.hi);
        } else if (!frontier.empty() && missing >= 1 && missing <= maxMissing) {
            int wantTop = top;
            for (const SideRef* f : frontier)
                wantTop = std::max(wantTop, f->range->wantHigh);
            const int newTop = SplitGap(top, s.lo, wantTop, s.range->wantLow);
            for (SideRef* f : frontier)
                SetBounds(*f->range, f->lo, f->hi = newTop);
            SetBounds(*s.range, s.lo = newTop + 2, s.hi);
            top = newTop;
        }
        if (frontier.empty() || s.hi > top) {
            frontier.assign(1, &s);
            top = s.hi;
        } else if (s.hi == top) {
            frontier.push_back(&s);
        }
    }
}

} // namespace

std::string StreetKey(const std::string& utf8)
{
    const std::string text = geoimport::Utf8ToCp1252(utf8);
    std::string folded;
    for (char c : text) {
        char first = 0, second = 0;
        const int count = FoldCharToAscii(c, &first, &second);
        for (char f : {first, count > 1 ? second : '\0'})
            if (f)
                folded += (f >= 'A' && f <= 'Z') || (f >= '0' && f <= '9') ? f : ' ';
    }
    std::istringstream words(folded);
    std::string word, key;
    bool firstWord = true;
    while (words >> word) {
        if (firstWord) {
            auto type = TypeAbbreviations().find(word);
            if (type != TypeAbbreviations().end())
                word = type->second;
        }
        auto any = WordAbbreviations().find(word);
        if (any != WordAbbreviations().end())
            word = any->second;
        firstWord = false;
        if (IsArticle(word))
            continue;
        key += (key.empty() ? "" : " ") + word;
    }
    return key;
}

HouseNumberIndex::HouseNumberIndex(const geoimport::RoadNetwork& network, const geoimport::Box* area)
{
    m_edges.resize(network.edges.size());
    for (size_t i = 0; i < network.edges.size(); ++i) {
        const geoimport::RoadEdge& e = network.edges[i];
        Edge& edge = m_edges[i];
        for (const geoimport::Point& p : e.points)
            edge.box.Add(p);
        if (area && !edge.box.Intersects(*area))
            continue;
        for (const geoimport::Point& p : e.points) {
            edge.x.push_back(static_cast<float>(p.x));
            edge.y.push_back(static_cast<float>(p.y));
        }
        edge.key = e.name.empty() ? std::string() : StreetKey(e.name);
        if (e.points.size() < 2)
            continue;
        // An edge is found under each of its names (a street the address
        // base spells otherwise carries that spelling too).
        if (!edge.key.empty())
            m_byStreet[edge.key].push_back(i);
        for (const std::string& other : e.otherNames)
            if (const std::string key = StreetKey(other); !key.empty() && key != edge.key)
                m_byStreet[key].push_back(i);
    }
}

EdgeEnds HouseNumberIndex::EndsOf(size_t edge) const
{
    const Edge& e = m_edges[edge];
    if (e.x.empty())
        return {};
    return {{e.x.front(), e.y.front()}, {e.x.back(), e.y.back()}};
}

bool HouseNumberIndex::Match(const AddressPoint& address, double maxMetres, AddressMatch& match) const
{
    auto it = m_byStreet.find(StreetKey(address.street));
    if (it == m_byStreet.end())
        return false;
    const double dy = maxMetres / kMetresPerDegree, dx = maxMetres * LonDegreesPerMetre(address.lat);
    bool found = false;
    for (size_t i : it->second) {
        const Edge& e = m_edges[i];
        if (address.lon < e.box.xmin - dx || address.lon > e.box.xmax + dx || address.lat < e.box.ymin - dy ||
            address.lat > e.box.ymax + dy)
            continue;
        float nx, ny, fraction, length;
        bool vertex, right;
        const double d = NearestPointOnPolyline(static_cast<float>(address.lon), static_cast<float>(address.lat),
                                                e.x.data(), e.y.data(), static_cast<int>(e.x.size()), nx, ny,
                                                fraction, vertex, length, right);
        if (d < 0 || d > maxMetres || (found && d >= match.metres))
            continue;
        match = {i, fraction, right, d};
        found = true;
    }
    return found;
}

EdgeHouseNumbers RangesOfSides(SideNumbers left, SideNumbers right, size_t* dropped)
{
    int pl = Majority(left), pr = Majority(right);
    if (pl < 0)
        pl = pr >= 0 ? 1 - pr : 0;
    if (pr < 0)
        pr = 1 - pl;
    if (pl == pr && !left.empty() && !right.empty()) {
        // One parity on both sides: the numbers of one row of houses that
        // the segment's bends put on either side.
        const bool intoLeft = left.size() > right.size();
        SideNumbers& into = intoLeft ? left : right;
        SideNumbers& from = intoLeft ? right : left;
        into.insert(into.end(), from.begin(), from.end());
        from.clear();
        const int parity = pl;
        (intoLeft ? pr : pl) = 1 - parity;
    }
    const SideRange leftRange = RangeOf(left, false), rightRange = RangeOf(right, false);
    SideNumbers toRight, toLeft;
    MoveOtherParity(left, pl, toRight, rightRange, dropped);
    MoveOtherParity(right, pr, toLeft, leftRange, dropped);
    left.insert(left.end(), toLeft.begin(), toLeft.end());
    right.insert(right.end(), toRight.begin(), toRight.end());
    // Both rows of a street are numbered the same way: the direction is the
    // one both sides' numbers agree on best.
    const bool descending = MomentsOf(left, false).sxy + MomentsOf(right, false).sxy < 0;
    // The strays still count for the direction: dropped first, they left
    // some sides to a lone number at their other end, which turned them round
    // (the Quai des Tuileries).
    DropStrays(left, dropped);
    DropStrays(right, dropped);
    return {RangeOf(left, descending), RangeOf(right, descending)};
}

std::vector<EdgeHouseNumbers> ComputeHouseNumbers(const HouseNumberIndex& index,
                                                  const std::vector<AddressPoint>& addresses,
                                                  HouseNumberStats* stats, double maxMetres)
{
    HouseNumberStats s;
    std::vector<SideNumbers> left(index.EdgeCount()), right(index.EdgeCount());
    std::vector<std::string> street(index.EdgeCount());
    for (const AddressPoint& a : addresses) {
        ++s.addresses;
        AddressMatch m;
        if (!index.Match(a, maxMetres, m))
            continue;
        ++s.matched;
        if (street[m.edge].empty())
            street[m.edge] = index.KeyOf(m.edge) + "|" + a.town;
        (m.right ? right : left)[m.edge].emplace_back(a.number, m.fraction);
    }
    std::vector<EdgeHouseNumbers> ranges(index.EdgeCount());
    for (size_t i = 0; i < ranges.size(); ++i) {
        if (left[i].empty() && right[i].empty())
            continue;
        ranges[i] = RangesOfSides(std::move(left[i]), std::move(right[i]), &s.dropped);
        s.segments += !ranges[i].Empty();
    }
    std::vector<EdgeEnds> ends(index.EdgeCount());
    for (size_t e = 0; e < ends.size(); ++e)
        if (!street[e].empty())
            ends[e] = index.EndsOf(e);
    FillRangeGaps(ranges, street, kMaxGapNumbers, ends);
    if (stats)
        *stats = s;
    return ranges;
}

void FillRangeGaps(std::vector<EdgeHouseNumbers>& ranges, const std::vector<std::string>& street, int maxMissing,
                   const std::vector<EdgeEnds>& ends)
{
    std::map<std::pair<std::string, int>, std::vector<SideRef>> groups;
    for (size_t e = 0; e < ranges.size() && e < street.size(); ++e) {
        if (street[e].empty())
            continue;
        for (SideRange* r : {&ranges[e].left, &ranges[e].right})
            if (!r->Empty()) {
                const int lo = std::min(r->start, r->end), hi = std::max(r->start, r->end);
                if (r->wantLow == 0 && r->wantHigh == 0) {
                    r->wantLow = lo;
                    r->wantHigh = hi;
                }
                groups[{street[e], hi & 1}].push_back({r, lo, hi, e < ends.size() ? &ends[e] : nullptr});
            }
    }
    for (auto& [key, sides] : groups)
        FillGaps(sides, maxMissing);
}

std::vector<EdgeHouseNumbers> NetworkHouseNumbers(const geoimport::RoadNetwork& network,
                                                  const std::vector<AddressPoint>& addresses,
                                                  std::vector<AddressPoint>* heldOut, HouseNumberStats* stats)
{
    // The addresses' area, with room for the farthest match.
    geoimport::Box area;
    for (const AddressPoint& a : addresses)
        area.Add(geoimport::Point{a.lon, a.lat});
    if (area.Valid()) {
        const double dy = kStreetOnMapMetres / kMetresPerDegree,
                     dx = kStreetOnMapMetres * LonDegreesPerMetre(std::max(std::fabs(area.ymin), std::fabs(area.ymax)));
        area.Add(geoimport::Point{area.xmin - dx, area.ymin - dy});
        area.Add(geoimport::Point{area.xmax + dx, area.ymax + dy});
    }
    const HouseNumberIndex index(network, &area);
    std::vector<AddressPoint> used;
    size_t held = 0;
    for (const AddressPoint& a : addresses) {
        if (!heldOut || !IsHeldOut(a)) {
            used.push_back(a);
        } else {
            heldOut->push_back(a);
            ++held;
        }
    }
    std::vector<EdgeHouseNumbers> ranges = ComputeHouseNumbers(index, used, stats);
    if (stats)
        stats->heldOut = held;
    return ranges;
}

void SetHouseNumbers(const EdgeHouseNumbers& numbers, mapbuilder::RoadSpec& road)
{
    road.direction = static_cast<uint8_t>(road.direction & ~RoadDirection::FirstRangeLeft);
    road.firstRangeStart = numbers.right.start;
    road.firstRangeEnd = numbers.right.end;
    road.secondRangeStart = numbers.left.start;
    road.secondRangeEnd = numbers.left.end;
}

} // namespace francemap
