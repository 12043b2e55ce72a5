// CRouteResult::BuildInstructions: the road-book lines of a leg, one per
// stretch driven on the same road, and the final "Arrivée" line.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mapengine/mapdb/RoadSegment.h"
#include "routing/core/RouteCosts.h"
#include "routing/core/RouteResult.h"
#include "sources/geocoder/Geocoder.h"

namespace {

// When the segment before a roundabout, or the one leaving it, is shorter than this, the turn is
// measured from the heading at that segment's other end.
constexpr float kShortSegment = 100; // metres: its other heading stands for a roundabout turn

// The names and flags of a segment that the lines compare.
struct SegmentInfo {
    // PickNames fills these; each has-flag says whether that reference exists, and only existing
    // references are compared.
    RoadNameRef name, number, exit;
    bool hasName = true, hasNumber = true, hasExit = true;
    bool ferry, rail, motorway, unpaved, roundabout;

    explicit SegmentInfo(const RoadSegment& s)
        : ferry(s.IsFerry()), rail(s.IsCarTrain()), motorway(s.IsMotorway()), unpaved(s.IsUnpaved()),
          roundabout(s.IsRoundabout())
    {
        s.PickNames(name, hasName, number, hasNumber, exit, hasExit);
    }
    // An exit reference, then a road number, decides first. The name counts only when the
    // reference segment has no number, so a numbered road keeps one line across name changes.
    bool RoadDiffers(const SegmentInfo& ref) const
    {
        if (hasExit != ref.hasExit || (hasExit && exit.Differs(ref.exit))) return true;
        if (hasNumber != ref.hasNumber || (hasNumber && number.Differs(ref.number))) return true;
        return !ref.hasNumber && (hasName != ref.hasName || (hasName && name.Differs(ref.name)));
    }
    // Any change of ferry, car train, motorway, unpaved or roundabout ends the stretch, even on
    // the same road.
    bool KindDiffers(const SegmentInfo& ref) const
    {
        return ferry != ref.ferry || rail != ref.rail || motorway != ref.motorway || unpaved != ref.unpaved ||
               roundabout != ref.roundabout;
    }
};

// a - b normalised into -8..8 sectors.
int HeadingDifference(int a, int b)
{
    if (std::abs(a - b) > 8) a += a > b ? -16 : 16;
    return a - b;
}

// The heading at the entered end is turned by 8 of the 16 sectors; adding 16 keeps the operand of
// % non-negative (3 gives 11, 10 gives 2).
int EntryHeading(const RoadSegment& s, bool backward)
{
    return ((backward ? s.EndHeading() : s.StartHeading()) - 8 + 16) % 16;
}

int ExitHeading(const RoadSegment& s, bool backward)
{
    return backward ? s.StartHeading() : s.EndHeading();
}

// Differences 1..8 give codes 2..9 and -1..-8 give 10..17 (3 gives 4, -3 gives 12); 0 and anything
// else is straight on.
int TurnCode(int turn)
{
    if (turn >= 1 && turn <= 8) return 1 + turn;
    if (turn <= -1 && turn >= -8) return 9 - turn;
    return kStraightOn;
}

// snprintf cuts the text to N - 1 characters and always terminates it, so a long name is shortened
// instead of overrunning the fixed field.
template <size_t N>
void CopyCut(char (&to)[N], const std::string& text)
{
    std::snprintf(to, N, "%s", text.c_str());
}

} // namespace

void CRouteResult::BuildInstructions()
{
    instructions.clear();
    const int n = segmentCount;
    // Without a speed, a database or any segment pointer, no line is written at all, not even the
    // arrival.
    if (n < 1 || maxSpeed <= 0 || !database || segments.empty() || !segments[0]) return;
    for (int i = 0; i < n; ++i)
        if (!segments[i]) return;
    const RouteCostRates rates = RouteCostRates::From(mode, maxSpeed, costPerHour, costTown, costRoad, costMotorway,
                                                      costToll, costFerry, costRail);
    auto backward = [&](int i) { return directions[i] != 0; };
    // Only part of the end segments is driven. Example: a 200 m first segment entered forward at
    // startFraction 0.25 counts 150 m; a leg of a single segment counts |endFraction -
    // startFraction| of its length.
    auto drivenLength = [&](int i) {
        const float length = segments[i]->length;
        if (i == 0) {
            if (n == 1) return std::abs(endFraction - startFraction) * length;
            return backward(0) ? startFraction * length : (1 - startFraction) * length;
        }
        if (i == n - 1) return backward(i) ? (1 - endFraction) * length : endFraction * length;
        return length;
    };

    float totalDistance = 0, totalTime = 0, totalCost = 0;
    int first = 0;
    int code = kStraightOn;
    int turnReference = EntryHeading(*segments[0], backward(0));
    SegmentInfo ref(*segments[0]);
    // Each pass writes one line for segments first..next-1, the stretch whose road and kind match
    // ref. The segment that broke the stretch then becomes ref and starts the next line.
    for (;;) {
        RouteInstruction line;
        bool roundaboutLeft = false;
        int exitTurn = 0;
        int prevExit = ExitHeading(*segments[first], backward(first));
        int next = first, turn = 0;
        bool kindChanged = false;
        // When the loop breaks, turn holds the heading change into the breaking segment, which
        // picks the next line's code.
        for (int j = first; j < n; ++j) {
            const RoadSegment& s = *segments[j];
            const SegmentInfo info(s);
            turn = HeadingDifference(EntryHeading(s, backward(j)), prevExit);
            prevExit = ExitHeading(s, backward(j));
            const bool roadChanged = info.RoadDiffers(ref);
            kindChanged = info.KindDiffers(ref);
            // A roundabout change also makes KindDiffers true, so the stretch ends here. On entry,
            // the heading before the roundabout becomes the reference for the roundabout line that
            // follows; on exit, the line just built gets its turn measured against that reference.
            // j is past first here, since ref was built from segments[first], so segments[j - 1]
            // exists.
            if (info.roundabout != ref.roundabout) {
                if (info.roundabout) {
                    const RoadSegment& before = *segments[j - 1];
                    turnReference = before.length < kShortSegment ? EntryHeading(before, backward(j - 1))
                                                                  : ExitHeading(before, backward(j - 1));
                } else {
                    const int heading =
                        s.length < kShortSegment ? ExitHeading(s, backward(j)) : EntryHeading(s, backward(j));
                    exitTurn = HeadingDifference(heading, turnReference);
                    roundaboutLeft = true;
                }
            }
            if (roadChanged || kindChanged) {
                next = j;
                break;
            }
            const float length = drivenLength(j);
            const float v = rates.Speed(s);
            line.distance += length;
            line.time += length / v;
            // Cost comes from the cheapest rate for this segment at the same speed used for the
            // time.
            line.cost += rates.Cheapest(s, length, v);
            next = j + 1;
        }
        const bool last = next >= n;

        line.segmentIndex = first;
        const RoadSegment& firstSegment = *segments[first];
        // The first line starts at the departure fraction; every other line starts at the end of
        // its segment where it is entered, which is 1 when driven backward.
        if (first == 0)
            firstSegment.PointAtFraction(line.x, line.y, startFraction);
        else
            firstSegment.PointAtFraction(line.x, line.y, backward(first) ? 1.0f : 0.0f);
        line.code = code;
        // The totals are those before this line, so the first line carries zeros.
        line.totalDistance = totalDistance;
        line.totalTime = totalTime;
        line.totalCost = totalCost;

        SegmentNameParts parts;
        database->GetRouteSegmentName(firstSegment, parts);
        // Only the references that exist on ref are copied, so a numbered road without an exit
        // shows no exit text.
        if (ref.hasNumber) CopyCut(line.roadNumber, parts.roadNumber);
        if (ref.hasExit)
            CopyCut(line.text, "Sortie " + parts.exitName);
        else if (ref.hasName)
            CopyCut(line.text, parts.typeBefore + parts.name + parts.typeAfter);
        // A roundabout line's code is the base plus the turn made through it, measured from entry
        // to exit.
        if (roundaboutLeft)
            line.code = (firstSegment.HasHighDirectionBits() ? kRoundaboutHighBase : kRoundaboutBase) + exitTurn;

        // A previous line without a name or a number borrows the name of the road it leads onto,
        // in roundabout wording when its code lies in the roundabout range. A ferry or car-train
        // line lends nothing.
        if (!instructions.empty() && !ref.ferry && !ref.rail) {
            RouteInstruction& prev = instructions.back();
            const bool roundabout = prev.code >= kEnterRoundabout && prev.code <= 52;
            if (!prev.text[0] && !prev.roadNumber[0]) {
                const std::string towards = kTowardsText;
                if (line.roadNumber[0])
                    CopyCut(prev.text, (roundabout ? "Rond-Point : prendre la " : towards + "la ") + line.roadNumber);
                else if (line.text[0])
                    CopyCut(prev.text, (roundabout ? "Rond-Point : prendre : " : towards + ": ") + line.text);
            }
        }
        instructions.push_back(line);
        totalDistance += line.distance;
        totalTime += line.time;
        totalCost += line.cost;
        if (last) break;

        // The order below sets priority: boarding a ferry, then a car train, a motorway change,
        // unpaved road, entering a roundabout, and otherwise a turn. Leaving a motorway with a
        // turn of 1..3 sectors either way names the side.
        const SegmentInfo info(*segments[next]);
        if (kindChanged && info.ferry && !ref.ferry)
            code = kBoardFerry;
        else if (kindChanged && info.rail && !ref.rail)
            code = kBoardCarTrain;
        else if (kindChanged && info.motorway != ref.motorway)
            code = info.motorway                  ? kEnterMotorway
                   : (turn >= 1 && turn <= 3)     ? kLeaveMotorwayRight
                   : (turn >= -3 && turn <= -1)   ? kLeaveMotorwayLeft
                                                  : kLeaveMotorway;
        else if (kindChanged && info.unpaved && !ref.unpaved)
            code = kEnterUnpaved;
        else if (kindChanged && info.roundabout && !ref.roundabout)
            code = kEnterRoundabout;
        else
            code = TurnCode(turn);
        ref = info;
        first = next;
    }

    RouteInstruction arrival;
    arrival.code = kArrival;
    // Time, distance and cost of -1 mark the arrival line as having none; it carries the full
    // totals and stands at the arrival fraction.
    std::snprintf(arrival.text, sizeof arrival.text, "%s", "Arriv\xE9" "e");
    arrival.time = arrival.distance = arrival.cost = -1.0f;
    arrival.totalDistance = totalDistance;
    arrival.totalTime = totalTime;
    arrival.totalCost = totalCost;
    segments[n - 1]->PointAtFraction(arrival.x, arrival.y, endFraction);
    instructions.push_back(arrival);
}
