#pragma once
// The hover pass of the map view: what lies under the cursor (markers of the
// data sources, a statistics area, a point of interest or a road) turned into
// the bubble's lines, the kinds found and the bubble's colour.
#include <cstdint>
#include <string>

#include "shell/viewcore/HoverLines.h"

class CAreaStatistics;
class CMapEngine;
class IHoverNames;

// The cursor of one pass: its map position, and whether a map position lies
// near it (within 4 pixels in x and in y once brought to the window).
class HoverProbe {
public:
    HoverProbe(const CMapEngine& engine, int x, int y, int clientHeight);
    bool IsNear(float mapX, float mapY) const;
    float MapX() const { return m_mapX; }
    float MapY() const { return m_mapY; }

private:
    const CMapEngine& m_engine;
    int m_x, m_y, m_clientHeight;
    float m_mapX = 0, m_mapY = 0;
};

// What the pass found; the hits are the first object of each kind, kept for
// the view's context menu (their types belong to the data sources).
struct HoverResult {
    CHoverLines lines;
    HoverFinds finds;
    const void* reperageClient = nullptr;
    const void* folderClient = nullptr;
    const void* contact = nullptr;
    bool contactAtHome = false;
    const void* company = nullptr;
    uint32_t colour = 0xFFFFFF;
    double statisticValue = 0; // the statistic's value of the area under the cursor, 0 when none
    // The folder clients under the cursor and the sum of their sales totals
    // (summed only while the sales statistic is active).
    int folderClientsFound = 0;
    double folderClientSales = 0;

    bool AnyFound() const;
    // Nothing of the data sources found yet (the later sources are asked
    // only then).
    bool NothingFound() const { return lines.IsEmpty() && !AnyFound(); }
};

// How a client's line reads: its name, or while the sales statistic is
// active "name / total unit" with the client's sales total of the period.
struct ClientSalesForm {
    bool withSales = false;
    std::string unit;
    std::string Line(const std::string& name, double salesTotal) const
    {
        return ClientLine(name, withSales, salesTotal, unit);
    }
};

// The value the statistics around a point reads under the cursor: the sales
// of the folder clients found for the sales statistic (never negative),
// their number for the clients statistic.
double HoverAroundPointValue(const HoverResult& result, int statType);

// Markers a data source places on the map (Repérage results, address-book
// contacts, contact-base companies, sales clients): adds a line for each one
// near the cursor and records what it found in the result.
class IHoverMarkers {
public:
    virtual ~IHoverMarkers() = default;
    virtual void AddHovered(const HoverProbe& probe, HoverResult& result) = 0;
};

struct HoverSources {
    IHoverMarkers* reperage = nullptr;
    IHoverMarkers* addressBook = nullptr;
    IHoverMarkers* contactBase = nullptr;
    IHoverMarkers* clients = nullptr;
    const CAreaStatistics* statistic = nullptr;
    IHoverNames* names = nullptr;
};

// One pass at (x, y), client coordinates with y downwards. Sets the engine's
// restore-only flag: nothing the pass does renders the map again.
HoverResult RunHoverPass(CMapEngine& engine, int x, int y, int clientHeight,
                         const HoverSources& sources);
