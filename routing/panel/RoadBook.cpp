#include "routing/panel/RoadBook.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "routing/panel/Manoeuvre.h"

namespace {

std::string Format(const char* format, long a, long b = 0, long c = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// The road name's column is never narrower (a list too narrow for it
// scrolls).
constexpr int kNarrowestName = 40;

// Shorter than this a distance reads "0 m".
constexpr float kNoLength = 2;

bool HasNoLength(const RouteInstruction& line)
{
    return line.code != kArrival && line.distance >= 0 && line.distance < kNoLength;
}

// Shorter than this a line reads "0.0 km" in tenths of a kilometre.
constexpr float kShortLine = 50;

// A short line of a road with neither name nor number (a link between two
// roads): it only leads to the next line's road, whose text it took.
bool IsShortLink(const RouteInstruction& line)
{
    const std::string_view text(line.text, strnlen(line.text, sizeof line.text));
    return line.code != kArrival && line.distance >= 0 && line.distance < kShortLine && !line.roadNumber[0] &&
           (text.empty() || text.rfind(kTowardsText, 0) == 0);
}

bool HasNames(const RouteInstruction& line)
{
    return line.roadNumber[0] || line.text[0];
}

// Turns of the plain junction codes (1 straight on, 2-9 right, 10-17 left);
// false for the other manoeuvres.
bool TurnOf(int code, int& turn)
{
    if (code == kStraightOn)
        turn = 0;
    else if (code >= 2 && code <= 9)
        turn = code - 1;
    else if (code >= 10 && code <= 17)
        turn = 9 - code;
    else
        return false;
    return true;
}

// The manoeuvre of two lines in a row made one: a motorway joined or left
// is kept whichever line had it (the driver must know where the motorway
// begins or ends); else the first's, or, with `addTurns`, the one that is not
// straight on (two turns add up).
int MergedCode(int first, int second, bool addTurns)
{
    if (IsMotorwayManoeuvre(second) && !IsMotorwayManoeuvre(first))
        return second;
    if (!addTurns)
        return first;
    int a = 0, b = 0;
    if (!TurnOf(first, a))
        return first;
    if (!TurnOf(second, b))
        return second;
    int turn = a + b;
    if (turn > 8)
        turn -= 16;
    else if (turn < -8)
        turn += 16;
    return turn > 0 ? 1 + turn : turn < 0 ? 9 - turn : kStraightOn;
}

// `empty` (no length) and `other` become one line in `empty`'s place; the
// running totals before it are its own.
void MergeInto(const RouteInstruction& empty, RouteInstruction& other, bool emptyFirst)
{
    RouteInstruction merged = emptyFirst ? empty : other;
    const RouteInstruction& named = HasNames(other) || !HasNames(empty) ? other : empty;
    std::memcpy(merged.roadNumber, named.roadNumber, sizeof merged.roadNumber);
    std::memcpy(merged.text, named.text, sizeof merged.text);
    merged.code = emptyFirst ? MergedCode(empty.code, other.code, true) : MergedCode(other.code, empty.code, false);
    merged.distance = empty.distance + other.distance;
    merged.time = empty.time + other.time;
    merged.cost = empty.cost + other.cost;
    other = merged;
}

bool StartsWith(const RouteInstruction& line, std::string_view prefix)
{
    return std::string_view(line.text, strnlen(line.text, sizeof line.text)).substr(0, prefix.size()) == prefix;
}

// What a line with no road name of its own says to drive towards: the road
// the next line names, or the one it leads to in turn.
std::string TowardsText(const RouteInstruction& next)
{
    const std::string towards = kTowardsText;
    if (next.roadNumber[0])
        return towards + "la " + std::string(next.roadNumber, strnlen(next.roadNumber, sizeof next.roadNumber));
    const std::string text(next.text, strnlen(next.text, sizeof next.text));
    const struct {
        std::string_view roundabout, road;
    } kRoundabouts[] = {{"Rond-Point : prendre la ", "la "}, {"Rond-Point : prendre : ", ": "}};
    for (const auto& r : kRoundabouts)
        if (StartsWith(next, r.roundabout))
            return towards + std::string(r.road) + text.substr(r.roundabout.size());
    return StartsWith(next, towards) ? text : towards + ": " + text;
}

// A line with neither name nor number (a nameless link followed by another,
// the road book's direction text reaching one line back only) is named after
// the next line that has a name, or, with none after it, joins the line
// before.
void NameBlankLines(std::vector<RouteInstruction>& lines)
{
    for (size_t i = lines.size(); i-- > 0;) {
        if (HasNames(lines[i]) || lines[i].code == kArrival)
            continue;
        if (i + 1 < lines.size() && lines[i + 1].code != kArrival && HasNames(lines[i + 1])) {
            std::snprintf(lines[i].text, sizeof lines[i].text, "%s", TowardsText(lines[i + 1]).c_str());
        } else if (i > 0) {
            MergeInto(lines[i], lines[i - 1], false);
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// Two lines in a row that name the same road are one: the second keeps no
// manoeuvre a driver needs (the road goes on under another kind, a
// roundabout of the same name). Where a named road becomes a motorway or
// stops being one, its second line stays to say so: it may come many
// kilometres after the first line's manoeuvre. Nameless stretches leading
// to one road ("Route vers la A 3") are one way there: the motorway joined
// or left on it is the manoeuvre of the one line.
void JoinRepeatedLines(std::vector<RouteInstruction>& lines)
{
    for (size_t i = 0; i + 1 < lines.size();) {
        const RouteInstruction& next = lines[i + 1];
        if (next.code == kArrival || !HasNames(next) || RoadBookRoadName(lines[i]) != RoadBookRoadName(next) ||
            (IsMotorwayManoeuvre(next.code) && !StartsWith(next, kTowardsText))) {
            ++i;
            continue;
        }
        MergeInto(next, lines[i], false);
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i + 1));
    }
}

} // namespace

int RoadBookLegs::RowCount() const
{
    if (Empty())
        return 0;
    int rows = 0;
    for (int k = 0; k < legCount; ++k)
        rows += results[k].GetInstructionCount();
    return rows;
}

const RouteInstruction* RoadBookLegs::Row(int row, int* leg, int* line) const
{
    if (Empty() || row < 0)
        return nullptr;
    for (int k = 0; k < legCount; ++k) {
        const int count = results[k].GetInstructionCount();
        if (row < count) {
            if (leg)
                *leg = k;
            if (line)
                *line = row;
            return results[k].GetInstruction(row);
        }
        row -= count;
    }
    return nullptr;
}

void MergeEmptyLines(std::vector<RouteInstruction>& lines)
{
    for (size_t i = 0; i < lines.size();) {
        const bool lastBeforeArrival = i + 1 >= lines.size() || lines[i + 1].code == kArrival;
        if (!(HasNoLength(lines[i]) || IsShortLink(lines[i])) || (lastBeforeArrival && i == 0)) {
            ++i;
            continue;
        }
        if (lastBeforeArrival) {
            MergeInto(lines[i], lines[i - 1], false);
        } else {
            MergeInto(lines[i], lines[i + 1], true);
        }
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    }
    NameBlankLines(lines);
    JoinRepeatedLines(lines);
}

std::string RoadBookDistanceText(float metres)
{
    const long d = static_cast<long>(metres);
    if (d <= 99)
        return Format("%ld m", (d + 3) / 5 * 5);
    if (d <= 1099)
        return Format("%ld m", (d + 25) / 25 * 25);
    return Format("%ld.%ld km", (d + 50) / 1000, (d + 50) / 100 % 10);
}

std::string RoadBookTimeText(float seconds)
{
    // Units spelt out: "01:49" reads as well 1 min 49 s as 1 h 49.
    // Bounded so that no time overflows the cast: a route takes hours, not years.
    const long t = seconds > 0 ? static_cast<long>(std::min(seconds, 1e8f) + 0.5f) : 0;
    if (t < 60)
        return Format("%ld s", t);
    const long minutes = (t + 30) / 60;
    if (minutes < 60)
        return Format("%ld min", minutes);
    return Format("%ld h %02ld", minutes / 60, minutes % 60);
}

std::string RoadBookRoadName(const RouteInstruction& line)
{
    // The fixed fields may fill their whole width without a NUL.
    const std::string number(line.roadNumber, strnlen(line.roadNumber, sizeof line.roadNumber));
    const std::string text(line.text, strnlen(line.text, sizeof line.text));
    if (!number.empty() && !text.empty())
        return number + " - " + text;
    return number.empty() ? text : number;
}

std::string RoadBookRowTip(const RouteInstruction& line)
{
    const std::string manoeuvre = ManoeuvreText(line.code), name = RoadBookRoadName(line);
    if (line.code == kArrival || name.empty())
        return manoeuvre;
    return manoeuvre.empty() ? name : manoeuvre + " : " + name;
}

std::string RoadBookCellText(const RouteInstruction& line, int column)
{
    switch (column) {
    case 1: return RoadBookRoadName(line);
    case 2: return line.distance == -1 ? std::string() : RoadBookDistanceText(line.distance);
    case 3: return line.time == -1 ? std::string() : RoadBookTimeText(line.time);
    case 4: return line.totalDistance == 0 ? "0 m" : RoadBookDistanceText(line.totalDistance);
    case 5: return line.totalTime == -1 ? std::string() : RoadBookTimeText(line.totalTime);
    default: return {};
    }
}

std::array<int, 6> RoadBookColumnWidths(int width, const std::array<int, 6>& needed, int minName)
{
    std::array<int, 6> widths = needed;
    // The distance and the time always stay in view with the name, which
    // then takes what is left, down to a sliver of a narrow list.
    for (int figures = 4; figures >= 2; --figures) {
        int used = needed[0];
        for (int k = 2; k < 2 + figures; ++k)
            used += needed[static_cast<size_t>(k)];
        if (width - used >= minName || figures == 2) {
            widths[1] = std::max(width - used, kNarrowestName);
            break;
        }
    }
    return widths;
}

RoadBookTotals GetRoadBookTotals(const RoadBookLegs& legs)
{
    RoadBookTotals totals;
    if (legs.Empty())
        return totals;
    for (int k = 0; k < legs.legCount; ++k) {
        const CRouteResult& leg = legs.results[k];
        if (leg.GetInstructionCount() == 0)
            return RoadBookTotals();
        const RouteInstruction& last = *leg.GetInstruction(leg.GetInstructionCount() - 1);
        totals.time = static_cast<long>(totals.time + last.totalTime);
        totals.distance += last.totalDistance;
        totals.cost += last.totalCost;
    }
    return totals;
}

std::string RoadBookTotalsLine(const RoadBookTotals& totals)
{
    if (totals.time == 0)
        return {};
    char text[96];
    std::snprintf(text, sizeof text, "Distance : %.1f km   Temps : %s", totals.distance * 0.001,
                  RoadBookTimeText(static_cast<float>(totals.time)).c_str());
    return text;
}

std::string RoadBookOptionsLine(const CRouteResult& result)
{
    static const char* const kModes[3] = {"le plus court.", "le plus rapide.", "le moins cher."};
    static const char* const kVehicles[5] = {"Bus.", "Camion.", "Voiture.", "Urgence.", "Taxi."};
    std::string line = "Options : ";
    if (result.mode >= 0 && result.mode <= 2)
        line += kModes[result.mode];
    line += " V\xE9hicule : ";
    if (result.vehicleType >= 0 && result.vehicleType <= 4)
        line += kVehicles[result.vehicleType];
    char speed[48];
    std::snprintf(speed, sizeof speed, " Vit.Maxi : %.0f km/h. ", static_cast<double>(result.maxSpeed));
    line += speed;
    if (!result.allowToll)
        line += " Pas de p\xE9" "age.";
    if (!result.allowFerry)
        line += " Pas de ferry.";
    if (!result.allowRail)
        line += " Pas d'autorail.";
    if (!result.allowUnpaved)
        line += " Routes rev\xEAtues.";
    return line;
}
