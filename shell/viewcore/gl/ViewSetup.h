#pragma once
// What the map view does with the map engine when it starts and when it
// closes: countries, home view, formats with their stored display profiles,
// the engine's layers and the view from the engine settings; the view
// saved back into the settings; and the wheel's zoom about the pointer.

#include <string>
#include <vector>

#include "mapengine/style/MapFormat.h"

class CMapEngine;
class CMapSettings;

// Layers loaded whole when the view starts, then layers whose cells load on
// demand; the paint draws them in this order. 43 holds the detailed water of
// the demo map (river beds, canals, harbours, coasts at town scale), drawn
// with the hydrography: without it the Seine would vanish in Paris. 44 holds
// the water drawn over the land around France (coasts, estuaries, lakes).
inline constexpr int kWholeLayers[] = {30, 40, 60, 80, 300, 301, 304};
inline constexpr int kOnDemandLayers[] = {35, 41, 42, 43, 44, 61, 71, 31, 32, 33, 34, 86, 91,
                                          92, 201, 202, 203, 204, 205, 81, 82, 83, 84, 85};

// A style sheet of the map folder that did not load.
struct UnloadedFormat {
    std::string path;
    FormatLoadProblem problem = FormatLoadProblem::NoProblem;
};

// Loads the countries and formats the settings list into the engine (with
// each format's stored display profile applied), copies the current
// country's home view into the settings when no view is stored, creates the
// engine's layers and sets the engine's view from the settings. A current
// format whose sheet did not load gives way to the first one that did.
// Returns the sheets that did not load.
std::vector<UnloadedFormat> LoadViewEngine(CMapEngine& engine, CMapSettings& settings);

// The one message about the sheets that did not load, each named with its
// reason (Windows-1252); empty when there are none.
std::string UnloadedFormatsMessage(const std::vector<UnloadedFormat>& unloaded, bool anyLoaded);

// Copies the engine's view and the loaded countries' flags into the settings.
void SaveViewToSettings(const CMapEngine& engine, CMapSettings& settings);

// Zooms in or out by factor keeping the map point under the window point
// (x, y) of the viewport (y upward, as the engine's viewport) where it is.
void ZoomAboutPoint(CMapEngine& engine, bool in, float factor, float x, float y);
