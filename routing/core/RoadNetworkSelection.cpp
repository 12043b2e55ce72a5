/*
 * Reads the road segments a leg may use from the geocoder database, one box query per level and
 * point, and keeps each non-empty result as its own array. Select clears the earlier selection,
 * then walks kSelectionLevels in order: each level spanning the pair gets one box around both
 * points, and every other level gets one box around each point. Any query can stop the whole
 * selection through the cancel seam, leaving the arrays read so far in place.
 */
#include "routing/core/RoadNetworkSelection.h"

#include <cmath>

#include "sources/geocoder/Geocoder.h"

namespace {
constexpr double kDegreesPerRadian = 0.017453292;
constexpr float kLatitudePerMetre = 8.995233e-6f;

// Metres per degree of longitude at a latitude.
float MetresPerDegree(float latitude)
{
    // Longitude degrees shrink with the cosine of latitude; at latitude 60, cos is 0.5, giving
    // (0.5 + 0.1) × 111170 = 66702 m.
    return static_cast<float>((std::cos(latitude * kDegreesPerRadian) + 0.1) * 111170.0);
}
} // namespace

void CRoadNetworkSelection::Clear()
{
    segmentArrays.clear();
    segmentData.Clear(); // after the copies that point into it
}

size_t CRoadNetworkSelection::SegmentCount() const
{
    size_t n = 0;
    for (const auto& a : segmentArrays)
        n += a.size();
    return n;
}

bool CRoadNetworkSelection::Query(float x, float y, float halfWidth, float halfHeight, int level, uint32_t required,
                                  uint32_t excluded, const RouteCancel* cancel)
{
    std::vector<RoadSegment> found;
    database->FindRoadSegmentsNear(x, y, halfWidth, halfHeight, level, found, required, excluded, &segmentData);
    // Empty results are not stored, so the number of arrays can be lower than the number of
    // queries.
    if (!found.empty()) segmentArrays.push_back(std::move(found));
    // Messages are pumped for up to 10 ms after every query, so each box gives the window a turn.
    return !(cancel && cancel->PumpAndCheck(10));
}

void CRoadNetworkSelection::Select(float x1, float y1, float x2, float y2, const char* /*datum: always WGS84*/,
                                   uint32_t required, uint32_t excluded, const RouteCancel* cancel)
{
    Clear();
    if (!database || (cancel && cancel->Requested())) return;
    const float mx = (x1 + x2) * 0.5f, my = (y1 + y2) * 0.5f;
    const float hx = std::fabs(x2 - x1) * 0.5f, hy = std::fabs(y2 - y1) * 0.5f;
    for (const SelectionLevel& level : kSelectionLevels) {
        const float m = level.margin;
        const float halfHeight = m * kLatitudePerMetre;
        // The box centred on the midpoint covers both points, widened on every side by the margin.
        if (level.aroundPair) {
            if (!Query(mx, my, hx + m / MetresPerDegree(my), hy + halfHeight, level.index, required, excluded, cancel))
                return;
            continue;
        }
        // A false from either point's query ends Select early.
        if (!Query(x1, y1, m / MetresPerDegree(y1), halfHeight, level.index, required, excluded, cancel)) return;
        if (!Query(x2, y2, m / MetresPerDegree(y2), halfHeight, level.index, required, excluded, cancel)) return;
    }
}
