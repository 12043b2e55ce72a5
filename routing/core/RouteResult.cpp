/*
 * Holds one computed leg: the options copied field by field, the end flags and fractions, the
 * driven segments with their directions, two labels and the road-book lines. AllocateSegments
 * sizes the segment and direction arrays, and PushSegment then fills them from the back, so a path
 * pushed last edge first ends up in driving order. FreeSegments resets the arrays, count, fill
 * index and labels but keeps the lines, which only the destructor clears.
 */
#include "routing/core/RouteResult.h"

#include <cstring>

CRouteResult::~CRouteResult()
{
    FreeSegments();
    instructions.clear();
}

void CRouteResult::FreeSegments()
{
    segments.clear();
    directions.clear();
    segmentCount = 0;
    fillIndex = -1;
    startLabel[0] = 0;
    endLabel[0] = 0;
}

void CRouteResult::SetOptions(int32_t vehicle, float maximumSpeed, bool ferry, bool rail, bool toll, bool unpaved,
                              int32_t criterion, float perHour, float town, float road, float motorway,
                              float tollRate, float ferryRate, float railRate)
{
    vehicleType = vehicle;
    maxSpeed = maximumSpeed;
    allowFerry = ferry;
    allowRail = rail;
    allowToll = toll;
    allowUnpaved = unpaved;
    mode = criterion;
    costPerHour = perHour;
    costTown = town;
    costRoad = road;
    costMotorway = motorway;
    costToll = tollRate;
    costFerry = ferryRate;
    costRail = railRate;
}

void CRouteResult::SetOptions(const RouteOptions& o)
{
    SetOptions(o.vehicleType, o.maxSpeed, o.allowFerry, o.allowRail, o.allowToll, o.allowUnpaved, o.mode,
               o.costPerHour, o.costTown, o.costRoad, o.costMotorway, o.costToll, o.costFerry, o.costRail);
}

void CRouteResult::SetEnds(bool departOpposite, bool arriveOpposite, bool uTurn, float start, float end)
{
    allowDepartureOpposite = departOpposite;
    allowArrivalOpposite = arriveOpposite;
    allowUTurn = uTurn;
    startFraction = start;
    endFraction = end;
}

void CRouteResult::AllocateSegments(int n)
{
    // Any earlier arrays go first; with n of zero or less the leg stays empty and fillIndex stays
    // -1, so every later PushSegment is ignored.
    FreeSegments();
    if (n <= 0) return;
    segments.assign(n, nullptr);
    directions.assign(n, 0);
    segmentCount = n;
    // With n = 3, pushes land at 2, 1 and 0; a fourth finds fillIndex -1 and does nothing.
    fillIndex = n - 1;
}

void CRouteResult::PushSegment(const RoadSegment* segment, uint8_t direction)
{
    if (segments.empty() || fillIndex < 0 || fillIndex >= segmentCount) return;
    segments[fillIndex] = segment;
    directions[fillIndex] = direction;
    --fillIndex;
}

void CRouteResult::ForgetSegments()
{
    // Only the pointers are nulled: segmentCount and the directions stay as they were.
    for (const RoadSegment*& s : segments)
        s = nullptr;
}

namespace {
void CopyLabel(char (&to)[512], const char* text)
{
    // A null text leaves the label as it was.
    if (!text) return;
    std::strncpy(to, text, sizeof to - 1);
    // strncpy writes no terminator when the text fills 511 bytes, so the last byte is forced to 0;
    // a 600-character name keeps its first 511.
    to[sizeof to - 1] = 0;
}
} // namespace

void CRouteResult::SetStartLabel(const char* text)
{
    CopyLabel(startLabel, text);
}

void CRouteResult::SetEndLabel(const char* text)
{
    CopyLabel(endLabel, text);
}

const RouteInstruction* CRouteResult::GetInstruction(int i) const
{
    // Out-of-range indexes, including any index on a leg without lines, give null rather than
    // touching the vector.
    if (i < 0 || i >= GetInstructionCount()) return nullptr;
    return &instructions[i];
}
