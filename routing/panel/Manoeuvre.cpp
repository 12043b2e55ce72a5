/*
 * Maps a road-book line's manoeuvre code to French text. Plain junction codes become a turn
 * counted in 22.5-degree sectors. The two roundabout exit ranges, each spanning 8 codes either
 * side of its base, give an exit side. The remaining codes go through a fixed table, and unknown
 * codes give an empty string.
 */
#include "routing/panel/Manoeuvre.h"

#include <cstdlib>

#include "routing/core/RouteResult.h"

namespace {

// "à droite" for a turn clockwise (the heading sectors count clockwise),
// "à gauche" the other way.
std::string SideOf(int turn)
{
    return turn > 0 ? "\xE0 droite" : "\xE0 gauche";
}

// A junction turn of `turn` sectors of 22.5 degrees (-8 ... 8).
std::string TurnText(int turn)
{
    // By sector count: 1 is slight, 2 to 5 a turn, 6 and 7 a sharp turn, 8 a U-turn, its side
    // taken from the sign.
    const int sectors = std::abs(turn);
    if (sectors == 0)
        return "Tout droit";
    if (sectors == 1)
        return "L\xE9g\xE8rement " + SideOf(turn);
    if (sectors <= 5)
        return "Tourner " + SideOf(turn);
    if (sectors <= 7)
        return "Tourner fortement " + SideOf(turn);
    return turn > 0 ? "Demi-tour par la droite" : "Demi-tour par la gauche";
}

// A roundabout left with an exit turn of `turn` sectors.
std::string RoundaboutExitText(int turn)
{
    // Exits within one sector count as straight ahead, and 8 sectors as a U-turn.
    const int sectors = std::abs(turn);
    if (sectors <= 1)
        return "Rond-point, sortie en face";
    if (sectors == 8)
        return "Rond-point, demi-tour";
    return "Rond-point, sortie " + SideOf(turn);
}

} // namespace

std::string ManoeuvreText(int code)
{
    if (code == kStraightOn)
        return TurnText(0);
    // Codes 2 to 9 are right turns of 1 to 8 sectors.
    if (code >= 2 && code <= 9)
        return TurnText(code - 1);
    // Codes 10 to 17 are left turns: 12 gives -3, a plain left turn.
    if (code >= 10 && code <= 17)
        return TurnText(9 - code);
    if (code == kEnterRoundabout)
        return "Entrer dans le rond-point";
    // Codes 19 to 35 sit around 27; 18, entering, is tested first.
    if (code >= kRoundaboutHighBase - 8 && code <= kRoundaboutHighBase + 8)
        return RoundaboutExitText(code - kRoundaboutHighBase);
    // Codes 36 to 52 sit around 44: 46 gives +2, an exit on the right.
    if (code >= kRoundaboutBase - 8 && code <= kRoundaboutBase + 8)
        return RoundaboutExitText(code - kRoundaboutBase);
    switch (code) {
    case kEnterMotorway: return "Prendre l'autoroute";
    case kLeaveMotorway: return "Quitter l'autoroute";
    case kLeaveMotorwayLeft: return "Quitter l'autoroute \xE0 gauche";
    case kLeaveMotorwayRight: return "Quitter l'autoroute \xE0 droite";
    case kBoardFerry: return "Prendre le ferry";
    case kBoardCarTrain: return "Prendre l'autorail";
    case kEnterUnpaved: return "Route non rev\xEAtue";
    case kArrival: return "Arriv\xE9" "e";
    // Codes 0 and 60 land here too.
    default: return {};
    }
}

bool IsMotorwayManoeuvre(int code)
{
    // Codes 53 to 56: joining the motorway or leaving it on either side.
    return code >= kEnterMotorway && code <= kLeaveMotorwayRight;
}
