#include "routing/panel/RoadBook.h"

#include <cstdio>
#include <cstring>

namespace {

std::string Format(const char* format, long a, long b = 0, long c = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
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
    const long t = static_cast<long>(seconds);
    if (t >= 3600)
        return Format("%02ld:%02ld:%02ld", t / 3600, t / 60 % 60, t % 60);
    return Format("%02ld:%02ld", t / 60, t % 60);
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
    std::snprintf(text, sizeof text, "Distance : %.1f km   Temps : %02ld:%02ld:%02ld", totals.distance * 0.001,
                  totals.time / 3600, totals.time / 60 % 60, totals.time % 60);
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
