#pragma once
// Arithmetic of the map view's commands: keyboard pans, scroll bars, the
// scale list's texts, the zoom tool's band, the zoom on a search result and
// the house number of a route step.
#include <string>

// The pan of an arrow or numeric-key command, in pixels (x right, y down);
// false for another command id.
bool PanOfCommand(int commandId, int& dx, int& dy);

enum class ScrollCode { LineBack, LineForward, PageBack, PageForward, ThumbTrack, ThumbRelease, Other };
// The pan of a scroll-bar event over a view of size pixels along the bar;
// position is the bar's position (0..100), moved as the bar shows it.
int ScrollOffset(ScrollCode code, int size, int& position, int trackPosition);

// The width in metres a scale-list entry names ("2,5 Km" or "2.5 Km" -> 2500,
// "500 m" -> 500); 0 when the text starts with no number.
float WidthOfScaleText(const std::string& text);

// The scale after a zoom-tool band of bandWidth pixels on a viewport whose
// x extent is viewportExtent; the current scale when either is 0.
float ScaleForBand(float scale, int bandWidth, int viewportExtent);

// The scale showing a search radius within the viewport's inclusive bounds;
// the current scale when the radius or the viewport is 0.
float ScaleForRadius(float scale, float radius, int x0, int y0, int x1, int y1);

// The house number of a route step at fraction f on a segment numbered a to
// b on that side, moved to the parity of a.
long RouteStepHouseNumber(long a, long b, double f);
