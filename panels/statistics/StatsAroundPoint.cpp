/*
 * Converts the tool's radius text to metres and back, steps it with the spin, and sums the listed
 * clients inside the circle. Spin and TypeRadius both rewrite m_radiusText and then read m_radius
 * back from it, so the text and the metres stay in step. Recompute fills m_circleValue, which
 * ShowHoverValue then divides.
 */
#include "panels/statistics/StatsAroundPoint.h"

#include <cstdio>

#include "mapengine/foundation/CompensatedSum.h"
#include "mapengine/foundation/GeoGeometry.h"
#include "mapengine/stats/AreaStatistics.h"
#include "mapengine/stats/NumberText.h"
#include "panels/reperage/ReperageSearch.h"
#include "sources/salesfolder/SalesFolder.h"

double StepRadius(double r, int delta, bool& beep)
{
    beep = false;
    // Steps grow with r: up from 2.5 gives 2.75 and up from 100 gives 125. Going down, the smaller
    // bound is checked first, so 100 goes to 97.5 and 1 goes to 0.9.
    if (delta < 0) {
        if (r >= 100)
            return r + 25;
        if (r >= 10)
            return r + 2.5;
        if (r >= 1)
            return r + 0.25;
        if (r >= 0.1)
            return r + 0.1;
        return r + 0.01;
    }
    if (r <= 0.01) {
        beep = true;
        return r;
    }
    if (r <= 0.1)
        return r - 0.01;
    if (r <= 1)
        return r - 0.1;
    if (r <= 10)
        return r - 0.25;
    if (r <= 100)
        return r - 2.5;
    return r - 25;
}

std::string FormatRadiusText(double r)
{
    // Decimals drop as r grows: 2.5 gets three, 12000 gets one and 150000 gets none.
    return FrenchFixedText(r, r >= 100000 ? 0 : r >= 10000 ? 1 : 3);
}

std::string FilterRadiusText(const std::string& text, bool& dropped)
{
    std::string kept;
    bool point = false;
    dropped = false;
    for (char c : text) {
        const bool digit = c >= '0' && c <= '9';
        // The decimal mark is typed as a point or a comma, and shown as a
        // comma.
        const bool firstPoint = (c == '.' || c == ',') && !point;
        // Example: "1.2,5a" gives "1,25" with dropped set, because the second mark and the letter
        // are left out; characters arriving after 255 have been kept are dropped too.
        if ((digit || firstPoint) && kept.size() < 255) {
            kept += firstPoint ? ',' : c;
            point = point || firstPoint;
        } else {
            dropped = true;
        }
    }
    return kept;
}

float RadiusTextMetres(const std::string& text)
{
    return ParseRadiusMetres(text.c_str());
}

double CircleValue(const std::vector<SalesClientRecord*>& clients, const CSalesFolder& folder, int statType,
                   float centreX, float centreY, float radiusMetres)
{
    CCompensatedSum sum;
    for (const SalesClientRecord* c : clients) {
        int status = 0;
        float x = 0, y = 0;
        folder.GetClientLocationOf(c, status, x, y);
        if (x == 0 && y == 0)
            continue;
        // The test is strict, so a client exactly on the circle is outside; type 1 adds the
        // client's salesTotal and any other type adds 1.
        if (GreatCircleDistance(centreX, centreY, x, y) < radiusMetres)
            sum.Add(statType == 1 ? c->salesTotal : 1.0);
    }
    return sum.Value();
}

void CStatsAroundPointModel::SetStatistics(const CAreaStatistics* stats)
{
    m_stats = stats;
    m_valueText.clear();
    m_labelText = stats ? std::string("Valeur en ") + stats->unit : std::string("Valeur");
}

void CStatsAroundPointModel::Spin(int delta, bool& beep)
{
    // The text is in kilometres, the step works in km, and the new text is read back to metres:
    // "2,5" stepped up gives 2.75 km, which is 2750 m.
    const double r = StepRadius(RadiusTextMetres(m_radiusText) / 1000.0, delta, beep);
    m_radiusText = FormatRadiusText(r);
    m_radius = RadiusTextMetres(m_radiusText);
}

void CStatsAroundPointModel::TypeRadius(const std::string& text, bool& dropped)
{
    m_radiusText = FilterRadiusText(text, dropped);
    m_radius = RadiusTextMetres(m_radiusText);
}

void CStatsAroundPointModel::Recompute(const std::vector<SalesClientRecord*>* clients, const CSalesFolder* folder,
                                       int statType)
{
    if (!m_stats) {
        m_valueText.clear();
        return;
    }
    // With no clients or folder the value is 0, and the text below still becomes "0".
    m_circleValue = clients && folder ? CircleValue(*clients, *folder, statType, m_centreX, m_centreY, m_radius) : 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", m_circleValue);
    m_valueText = buf;
}

void CStatsAroundPointModel::ShowHoverValue(double value)
{
    if (m_circleValue <= 0)
        return;
    m_hoverValue = value;
    char buf[96];
    if (value <= 0)
        std::snprintf(buf, sizeof buf, "%.0f", m_circleValue);
    else
        std::snprintf(buf, sizeof buf, "%.0f / %.1f %%", m_circleValue, value * 100 / m_circleValue);
    m_valueText = buf;
}
