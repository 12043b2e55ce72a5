#pragma once
// The texts the map overlays write, worked out without OpenGL: the scale
// bar's length, the degree grid's marks, the route steps' names and the
// statistic totals. Windows-1252.
#include <string>
#include <vector>

// The text of the scale bar measuring that many metres: the whole metres
// below 1000 ("999 m"), else kilometres with one French decimal ("70,1 km").
std::string ScaleBarText(float metres);

// The marks of the degree grid, by the line they label.
enum class DegreeMark { Whole, Half, TenMinutes, FineMinutes };

// The label of the line at wholeDegree + minutes / 60 (wholeDegree is the
// meridian or parallel the line belongs to, minutes 0-59): "2\xB0" "10'E";
// west of 0 (south of 0) the sub-degree marks count from the next whole
// degree towards 0, so -3 + 10' is "2\xB0" "50'O".
std::string DegreeLabel(double wholeDegree, int minutes, DegreeMark mark, bool longitude);

// " DEPART" for the first step, " ARRIVEE" for the last, " %02ld" of the
// index between them.
std::string RouteStepLabel(int index, int count);

// "<name> : <total with thousands blanks>", followed by " / %.1f%" of the
// total's share of the grand total when that share is above 0.05 %.
std::string StatisticTotalText(const char* name, double total, double grandTotal);

// One line of the degree grid: where it lies (degrees), how dark it is
// drawn, and what its label says.
struct DegreeGridLine {
    double value;
    int alpha;
    DegreeMark mark;
    double wholeDegree; // the meridian or parallel the line belongs to
    int minutes;
    double spacing; // degrees between the lines of its kind
};

// Degrees between the whole-degree lines for the view's horizontal pixels
// per unit and scale (metres per pixel).
float DegreeGridStep(float pixelsPerUnitX, float scale);

// The lines of one direction of the grid over the visible range [lo, hi]:
// meridians up to longitude 180, parallels (meridians false) up to latitude
// 90, each whole line with the finer lines the scale shows after it.
std::vector<DegreeGridLine> DegreeGridLines(double lo, double hi, double step, float scale,
                                            bool meridians);
