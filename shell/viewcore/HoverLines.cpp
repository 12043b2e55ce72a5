/*
 * Turns what lies under the cursor into the hover bubble's lines, colour and rectangle.
 * CHoverLines caps the text, and the Add helpers feed it the area, point-of-interest and street
 * lines. HoverOnRoad picks the hovered side of a segment, then gives its house number through
 * HouseNumberAt and the town id of that side. PlaceBubble lays the rectangle out in the parent's
 * coordinates, and BubbleOnScreen then moves that result onto the screen.
 */
#include "shell/viewcore/HoverLines.h"

#include "mapengine/foundation/GeoGeometry.h"
#include "mapengine/foundation/TextHelpers.h"
#include "mapengine/mapdb/RoadSegment.h"
#include "mapengine/stats/NumberText.h"
#include "shell/framecore/LayerTable.h"

#include <cmath>
#include <cstdlib>

namespace {

const char kMoreLines[] = "...";
constexpr double kShownShare = 0.05;

bool IsBlank(const std::string& s)
{
    return s.find_first_not_of(" \t") == std::string::npos;
}

std::string Thousands(double value)
{
    std::string out;
    FormatThousands(value, out);
    return out;
}

} // namespace

bool CHoverLines::Add(const std::string& line)
{
    if (Count() >= kMaxLines)
        return false;
    // With 29 lines held, whatever is added becomes "..." and Add returns false, since the lines
    // are now full.
    if (Count() == kMaxLines - 1)
        m_lines.emplace_back(kMoreLines);
    else
        m_lines.push_back(line.substr(0, kMaxLineBytes));
    return Count() < kMaxLines;
}

std::string NameAndPhoneLine(const std::string& name, const std::string& phone)
{
    return name + " " + phone;
}

std::string ClientLine(const std::string& name, bool withSales, double salesTotal,
                       const std::string& unit)
{
    if (!withSales)
        return name;
    return name + " / " + Thousands(salesTotal) + " " + unit;
}

void AddAreaLines(CHoverLines& lines, const std::string& areaName, bool hasStatistic, double value,
                  double total, const std::string& unit)
{
    lines.Add(areaName);
    if (!hasStatistic)
        return;
    // The share is a percentage, shown only above 0.05: value 30 of total 200 gives 15, so it is
    // appended with one decimal.
    const double share = value > 0 && total > 0 ? value / total * 100 : 0;
    std::string line = " " + Thousands(value) + " " + unit;
    if (share > kShownShare)
        line += " / " + FixedText(share, 1) + "%";
    lines.Add(line + " ");
}

std::string PointClassName(int layerId, int classIndex)
{
    // Finds the layer's heading row (level 0); the class index counts rows down from it, so index
    // 0 names the heading itself.
    for (int i = 0; i < kLayerRowCount; ++i) {
        const LayerTableRow& heading = kLayerTable[i];
        if (heading.layerId != layerId || heading.level != 0)
            continue;
        const int row = i + classIndex;
        // Only an entry of the same layer: a class past the layer's list
        // must not name another layer's point.
        if (classIndex < 0 || row >= kLayerRowCount || kLayerTable[row].layerId != layerId)
            return {};
        return kLayerTable[row].name;
    }
    return {};
}

void AddPointOfInterestLines(CHoverLines& lines, int layerId, int classIndex,
                             const std::string& pointName)
{
    lines.Add(PointClassName(layerId, classIndex));
    lines.Add(pointName);
}

long HouseNumberAt(long a, long b, double f)
{
    // A missing or single-number range gives its one known end.
    if (a == b || b == 0)
        return a;
    if (a == 0)
        return b;
    const long d = b - a;
    // Fractions within 2q of either end snap to that end: for 2 to 10, q is 0.1, so f 0.15 gives
    // 2.
    const double q = 1.0 / (std::labs(d) + 2);
    if (f <= 2 * q)
        return a;
    if (f >= 1 - 2 * q)
        return b;
    // Steps of two keep the starting end's parity: 2 to 10 at f 0.5 gives 2 + 2 * (5 / 2) = 6, and
    // 10 to 2 at f 0.5 gives 6 too.
    if (a < b)
        return a + 2 * (static_cast<long>(std::trunc((d + 2) * f)) / 2);
    return b + 2 * (static_cast<long>(std::trunc((a - b + 2) * (1 - f))) / 2);
}

int AddStreetLines(CHoverLines& lines, const SegmentNames& names, long houseNumber)
{
    // The count returned is what Add really kept, so it is smaller once the lines are full.
    const int before = lines.Count();
    if (!names.name.empty()) {
        const std::string street = names.typeBefore + names.name + names.typeAfter;
        lines.Add(houseNumber != 0 ? std::to_string(houseNumber) + ", " + street : street);
    }
    if (!IsBlank(names.roadNumber))
        lines.Add(names.roadNumber);
    if (!names.exitName.empty())
        lines.Add("Sortie " + names.exitName);
    return lines.Count() - before;
}

std::string TownLine(const std::string& name, const std::string& uniquePostCode)
{
    if (uniquePostCode.empty())
        return name;
    return uniquePostCode + " " + name;
}

bool HoverOnRoad(const RoadSegment& segment, float x, float y, RoadHover& out)
{
    // Without coordinates or with fewer than two points there is no polyline to measure against.
    if (segment.pointCount < 2 || !segment.X())
        return false;
    float nearX = 0, nearY = 0, length = 0;
    bool atVertex = false;
    NearestPointOnPolyline(x, y, segment.X(), segment.Y(), segment.pointCount, nearX, nearY,
                           out.fraction, atVertex, length, out.rightSide);
    // A segment with every range bound zero carries no numbering, and its house number is 0.
    // Otherwise the right side reads the first range and the left side the second.
    if (segment.firstRangeStart || segment.firstRangeEnd || segment.secondRangeStart ||
        segment.secondRangeEnd) {
        const long a = out.rightSide ? segment.firstRangeStart : segment.secondRangeStart;
        const long b = out.rightSide ? segment.firstRangeEnd : segment.secondRangeEnd;
        out.houseNumber = HouseNumberAt(a, b, out.fraction);
    } else {
        out.houseNumber = 0;
    }
    // The second town id lies on the right-hand side.
    out.townId = out.rightSide ? segment.rightUnit : segment.leftUnit;
    return true;
}

uint32_t BubbleColour(const HoverFinds& f)
{
    if (f.contact)
        return 0xDCF5FF;
    if (f.pointOfInterest)
        return 0xFFDCDC;
    if (f.area || f.reperageClient)
        return 0xFFFFDC;
    if (f.folderClient || f.company)
        return 0xF0FFF0;
    return 0xFFFFFF;
}

bool BubbleStaysPut(bool visible, bool sameLines, int x, int y, int anchorX, int anchorY,
                    int offsetX, int offsetY)
{
    // The bubble moves once the cursor passes either offset, whatever the offsets' signs.
    return visible && sameLines && std::abs(x - anchorX) <= std::abs(offsetX) &&
           std::abs(y - anchorY) <= std::abs(offsetY);
}

namespace {

void ShiftBy(BubbleRect& r, int dx, int dy)
{
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
}

} // namespace

BubbleRect PlaceBubble(int x, int y, int offsetX, int offsetY, int textWidth, int textHeight,
                       int parentWidth, int parentHeight, bool keepInside)
{
    BubbleRect r;
    r.left = x + offsetX;
    r.top = y + offsetY;
    // The rectangle reaches three pixels beyond the text's size.
    r.right = r.left + textWidth + 3;
    r.bottom = r.top + textHeight + 3;
    if (!keepInside)
        return r;
    // The right edge is clamped before the left one, so a bubble wider than the parent ends with
    // its left at 0.
    if (r.right >= parentWidth)
        ShiftBy(r, parentWidth - r.right, 0);
    if (r.left < 0)
        ShiftBy(r, -r.left, 0);
    if (r.bottom >= parentHeight)
        ShiftBy(r, 0, parentHeight - r.bottom);
    if (r.top < 0)
        ShiftBy(r, 0, -2 * offsetY);  // below the cursor instead of above it
    return r;
}

BubbleRect BubbleOnScreen(BubbleRect r, int parentLeft, int parentTop, int screenWidth,
                          int screenHeight)
{
    // The left and top clamps come last, so on a screen too small for the bubble its top-left
    // corner stays visible.
    ShiftBy(r, parentLeft, parentTop);
    if (screenWidth < r.right)
        ShiftBy(r, screenWidth - r.right, 0);
    if (r.left < 0)
        ShiftBy(r, -r.left, 0);
    if (screenHeight < r.bottom)
        ShiftBy(r, 0, screenHeight - r.bottom);
    if (r.top < 0)
        ShiftBy(r, 0, -r.top);
    return r;
}
