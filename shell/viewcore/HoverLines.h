#pragma once
// The hover bubble's text: at most 30 lines of at most 63 bytes each, and
// the rules that turn what lies under the cursor (areas, points of interest,
// streets with their house numbers and towns, clients) into lines, its
// colour, and where the bubble goes. Texts are Windows-1252.
#include <cstdint>
#include <string>
#include <vector>

class RoadSegment;

class CHoverLines {
public:
    static constexpr int kMaxLines = 30;
    static constexpr size_t kMaxLineBytes = 63;  // a line's buffer holds 64 with its NUL

    // Adds a line cut to 63 bytes; the 30th line is "..." and later ones are
    // dropped. False once the lines are full.
    bool Add(const std::string& line);
    int Count() const { return static_cast<int>(m_lines.size()); }
    bool IsEmpty() const { return m_lines.empty(); }
    const std::vector<std::string>& Lines() const { return m_lines; }
    bool operator==(const CHoverLines& other) const { return m_lines == other.m_lines; }
    void Clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
};

// "%s %s": company or name and telephone.
std::string NameAndPhoneLine(const std::string& name, const std::string& phone);
// A client's line: its name, or "name / total unit" with sales statistics.
std::string ClientLine(const std::string& name, bool withSales, double salesTotal,
                       const std::string& unit);

// The lines of a statistics area: its name, then its value, unit and share
// of the total when a statistic is active.
void AddAreaLines(CHoverLines& lines, const std::string& areaName, bool hasStatistic, double value,
                  double total, const std::string& unit);

// The point of interest's class name: the layer table's heading entry of the
// layer (81 to 85) plus the class index; empty when the class has no entry.
std::string PointClassName(int layerId, int classIndex);
void AddPointOfInterestLines(CHoverLines& lines, int layerId, int classIndex,
                             const std::string& pointName);

// The house number at fraction f along a segment numbered a to b on the side
// hovered (0 when there is none).
long HouseNumberAt(long a, long b, double f);

// The names of a segment as the address database gives them.
struct SegmentNames {
    std::string typeBefore, name, typeAfter, roadNumber, exitName;
};
// The street (with its number), road number and exit lines; the number of
// lines added.
int AddStreetLines(CHoverLines& lines, const SegmentNames& names, long houseNumber);
// "%s %s" post code and name when the town has one post code, else the name.
std::string TownLine(const std::string& name, const std::string& uniquePostCode);

// What the road under (x, y) says: the side of the segment, the house number
// there and the town id of that side.
struct RoadHover {
    bool rightSide = false;
    float fraction = 0;
    long houseNumber = 0;
    int32_t townId = 0;
};
// False when the segment has fewer than two points.
bool HoverOnRoad(const RoadSegment& segment, float x, float y, RoadHover& out);

// The bubble's colour (0xRRGGBB) by what was found, in this order of
// precedence: contact, point of interest, area or Repérage client, folder
// client or company, else white.
struct HoverFinds {
    bool contact = false, pointOfInterest = false, area = false, reperageClient = false,
         folderClient = false, company = false;
};
uint32_t BubbleColour(const HoverFinds& finds);

// Where the bubble goes.
struct BubbleRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};
// An unchanged bubble stays put until the cursor is further than the offsets
// from where it was laid out.
bool BubbleStaysPut(bool visible, bool sameLines, int x, int y, int anchorX, int anchorY,
                    int offsetX, int offsetY);
// The rectangle of a w x h text block beside the cursor, in the parent's
// client coordinates, kept inside the parent when asked.
BubbleRect PlaceBubble(int x, int y, int offsetX, int offsetY, int textWidth, int textHeight,
                       int parentWidth, int parentHeight, bool keepInside);
// The same rectangle in screen coordinates, kept on the screen.
BubbleRect BubbleOnScreen(BubbleRect r, int parentLeft, int parentTop, int screenWidth,
                          int screenHeight);
