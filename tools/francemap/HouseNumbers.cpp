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

namespace francemap {

namespace {

constexpr double kMetresPerDegree = 111320.0;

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
        {"GEN", "GENERAL"},  {"CDT", "COMMANDANT"}, {"CNE", "CAPITAINE"}, {"LT", "LIEUTENANT"}};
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

void KeepParity(SideNumbers& side, int parity, size_t* dropped)
{
    const size_t before = side.size();
    side.erase(std::remove_if(side.begin(), side.end(), [&](const auto& p) { return (p.first & 1) != parity; }),
               side.end());
    if (dropped)
        *dropped += before - side.size();
}

// lowest..highest, in the direction the numbers grow along the segment (by
// the sign of their covariance with the fraction).
SideRange RangeOf(const SideNumbers& side)
{
    if (side.empty())
        return {};
    double meanN = 0, meanF = 0;
    int lo = side[0].first, hi = side[0].first;
    for (const auto& [n, f] : side) {
        meanN += n;
        meanF += f;
        lo = std::min(lo, n);
        hi = std::max(hi, n);
    }
    meanN /= side.size();
    meanF /= side.size();
    double covariance = 0;
    for (const auto& [n, f] : side)
        covariance += (n - meanN) * (f - meanF);
    const auto l = static_cast<uint16_t>(lo), h = static_cast<uint16_t>(hi);
    return covariance < 0 ? SideRange{h, l} : SideRange{l, h};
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

HouseNumberIndex::HouseNumberIndex(const geoimport::RoadNetwork& network)
{
    m_edges.resize(network.edges.size());
    for (size_t i = 0; i < network.edges.size(); ++i) {
        const geoimport::RoadEdge& e = network.edges[i];
        Edge& edge = m_edges[i];
        for (const geoimport::Point& p : e.points) {
            edge.x.push_back(static_cast<float>(p.x));
            edge.y.push_back(static_cast<float>(p.y));
            edge.box.Add(p);
        }
        const std::string key = e.name.empty() ? std::string() : StreetKey(e.name);
        if (!key.empty() && e.points.size() >= 2)
            m_byStreet[key].push_back(i);
    }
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
    KeepParity(left, pl, dropped);
    KeepParity(right, pr, dropped);
    if (pl == pr && !left.empty() && !right.empty()) {
        // One parity on both sides: the numbers of one row of houses that
        // the segment's bends put on either side.
        SideNumbers& into = left.size() > right.size() ? left : right;
        SideNumbers& from = left.size() > right.size() ? right : left;
        into.insert(into.end(), from.begin(), from.end());
        from.clear();
    }
    return {RangeOf(left), RangeOf(right)};
}

std::vector<EdgeHouseNumbers> ComputeHouseNumbers(const HouseNumberIndex& index,
                                                  const std::vector<AddressPoint>& addresses,
                                                  HouseNumberStats* stats, double maxMetres)
{
    HouseNumberStats s;
    std::vector<SideNumbers> left(index.EdgeCount()), right(index.EdgeCount());
    for (const AddressPoint& a : addresses) {
        ++s.addresses;
        AddressMatch m;
        if (!index.Match(a, maxMetres, m))
            continue;
        ++s.matched;
        (m.right ? right : left)[m.edge].emplace_back(a.number, m.fraction);
    }
    std::vector<EdgeHouseNumbers> ranges(index.EdgeCount());
    for (size_t i = 0; i < ranges.size(); ++i) {
        if (left[i].empty() && right[i].empty())
            continue;
        ranges[i] = RangesOfSides(std::move(left[i]), std::move(right[i]), &s.dropped);
        s.segments += !ranges[i].Empty();
    }
    if (stats)
        *stats = s;
    return ranges;
}

std::vector<EdgeHouseNumbers> NetworkHouseNumbers(const geoimport::RoadNetwork& network,
                                                  const std::vector<AddressPoint>& addresses,
                                                  std::vector<AddressPoint>* heldOut, HouseNumberStats* stats)
{
    const HouseNumberIndex index(network);
    std::vector<AddressPoint> used;
    size_t held = 0;
    for (const AddressPoint& a : addresses) {
        AddressMatch m;
        if (!heldOut || !IsHeldOut(a))
            used.push_back(a);
        else if (index.Match(a, kStreetOnMapMetres, m)) {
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
