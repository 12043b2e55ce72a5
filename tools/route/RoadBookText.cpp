/*
 * Formats a CRouteResult as text: the departure and arrival labels, one fixed-width line per
 * instruction, then a total line taken from the last instruction's running totals. Each line is
 * built in a 320-byte buffer with snprintf, which cuts an over-long line short instead of
 * overflowing.
 */
#include "tools/route/RoadBookText.h"

#include <cstdio>

#include "routing/core/RouteResult.h"
#include "routing/panel/Manoeuvre.h"
#include "routing/panel/RoadBook.h"

namespace routetool {

namespace {

// The longest manoeuvre ("Quitter l'autoroute \xE0 gauche").
constexpr int kManoeuvreWidth = 28;

} // namespace

std::string RoadBookText(const CRouteResult& result)
{
    std::string out;
    out += std::string("D\xE9part : ") + result.startLabel + "\n";
    out += std::string("Arriv\xE9" "e : ") + result.endLabel + "\n";
    char line[320];
    for (int i = 0; i < result.GetInstructionCount(); ++i) {
        const RouteInstruction& r = *result.GetInstruction(i);
        const std::string manoeuvre = ManoeuvreText(r.code);
        // The arrival line fills the road and text columns with empty strings and shows the
        // running total distance and time instead of the leg's own.
        if (r.code == kArrival) {
            std::snprintf(line, sizeof line, "%3d  %-*s %-8s %-39s %9.1f km  %s\n", i + 1, kManoeuvreWidth,
                          manoeuvre.c_str(), "", "", r.totalDistance / 1000.0, RoadBookTimeText(r.totalTime).c_str());
        } else {
            std::snprintf(line, sizeof line, "%3d  %-*s %-8s %-39s %7.1f km  %-11s (%.1f km)\n", i + 1,
                          kManoeuvreWidth, manoeuvre.c_str(), r.roadNumber, r.text, r.distance / 1000.0,
                          RoadBookTimeText(r.time).c_str(), r.totalDistance / 1000.0);
        }
        out += line;
    }
    // Written only when there is at least one instruction. Distances are in metres divided by
    // 1000, so a totalDistance of 12345 prints as 12.3 km.
    if (result.GetInstructionCount() > 0) {
        const RouteInstruction& last = *result.GetInstruction(result.GetInstructionCount() - 1);
        std::snprintf(line, sizeof line, "Total : %.1f km, %s, co\xFBt %.2f \x80\n", last.totalDistance / 1000.0,
                      RoadBookTimeText(last.totalTime).c_str(), last.totalCost);
        out += line;
    }
    return out;
}

} // namespace routetool
