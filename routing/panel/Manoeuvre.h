#pragma once
// The manoeuvre of a road-book line in words: what its picture shows (the
// turn and its side, the roundabout and its exit, joining or leaving a
// motorway, a ferry, a car train, an unpaved road, the arrival).
#include <string>

// French, Windows-1252: "Tout droit", "Tourner \xE0 droite", "Rond-point,
// sortie \xE0 gauche", "Prendre l'autoroute"...; "" for a code no line
// carries (0, 60, outside 0 ... 61).
std::string ManoeuvreText(int code);

// Whether the code joins or leaves a motorway (53 to 56).
bool IsMotorwayManoeuvre(int code);
