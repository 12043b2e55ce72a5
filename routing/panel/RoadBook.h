#pragma once
// The road book of the computed legs as the list and the printout show it:
// the rows of all legs in order, the distance and time texts, the totals
// line and the options line.
#include <array>
#include <string>
#include <vector>

#include "routing/core/RouteResult.h"

// The computed legs handed to the road book (not owned).
struct RoadBookLegs {
    int legCount = 0;
    const CRouteResult* results = nullptr;

    bool Empty() const { return legCount <= 0 || !results; }
    // Lines of all legs.
    int RowCount() const;
    // The line of a row (leg and line index); null past the last line.
    const RouteInstruction* Row(int row, int* leg = nullptr, int* line = nullptr) const;
};

// "%ld m" rounded to 5 m up to 99 m, to 25 m up to 1099 m (100 m reads
// "125 m", as the rule gives), else "%ld.%ld km".
std::string RoadBookDistanceText(float metres);
// A duration with its units, one form for the list, the printout and the
// command: "45 s" under a minute, "17 min" under an hour (to the nearest
// minute), else "1 h 05".
std::string RoadBookTimeText(float seconds);
// A line of no length (its distance reads "0 m": a departure or an arrival
// on a junction, a link of no length) is merged into the next line of the
// leg, or into the one before when only the arrival follows: the merged line
// starts where the empty one did, sums their distances, times and costs,
// keeps the manoeuvre that is not straight on (two turns add up) and the
// names of the line that has a length. A leg of a single such line keeps it.
// So is a line shorter than 50 m of a road with neither name nor number
// ("Route vers la D 7", which reads "0.0 km"): it only leads to the next
// line's road. Then every line names a road: one with neither name nor
// number reads "Route vers" the road the next line names, or joins the line
// before when none follows; and two lines in a row that name the same road
// become one (the first's manoeuvre), but for a named road that becomes a
// motorway or stops being one there. Whatever the merge, a motorway joined
// or left (53 to 56) stays the merged line's manoeuvre.
void MergeEmptyLines(std::vector<RouteInstruction>& lines);

// "%s - %s" of the road number and the text, or the one that is set.
std::string RoadBookRoadName(const RouteInstruction& line);
// What a row's tool tip says, since the list's road column is narrow in the
// side panel: its manoeuvre in words and its whole road name ("Tourner \xE0
// droite : D 906 - Route de Vichy"); the arrival says "Arriv\xE9e".
std::string RoadBookRowTip(const RouteInstruction& line);
// The list's columns 1 (road name) to 5 (chrono); empty for column 0 and
// for the distance and time of the "Arrivée" line (-1).
std::string RoadBookCellText(const RouteInstruction& line, int column);

// Widths of the list's six columns (icon, road name, distance, time,
// counter, chrono) in a list `width` pixels wide. The icon and the four
// figures are as wide as their widest text (`needed`, title included); the
// road name takes the rest. Where the name would fall below `minName`, the
// chrono, then the counter, are left past the right edge (reached by
// scrolling), so that the edge falls between two columns and cuts none;
// the distance and the time stay in view, the name narrower if need be.
std::array<int, 6> RoadBookColumnWidths(int width, const std::array<int, 6>& needed, int minName);

struct RoadBookTotals {
    long time = 0; // whole seconds
    float distance = 0;
    float cost = 0;
};
// The totals of the legs' "Arrivée" lines; all 0 when a leg has no lines.
RoadBookTotals GetRoadBookTotals(const RoadBookLegs& legs);
// "Distance : %.1f km   Temps : " and the time as RoadBookTimeText gives
// it; empty for no time.
std::string RoadBookTotalsLine(const RoadBookTotals& totals);
// "Options : le plus court. Véhicule : ..." of the leg's options.
std::string RoadBookOptionsLine(const CRouteResult& result);
