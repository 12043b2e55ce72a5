#pragma once
// The "Statistiques autour d'un point" tool without its window: the radius
// steps and typing rules, and the value of the active statistic for the
// listed clients inside the circle.
#include <string>
#include <vector>

struct SalesClientRecord;
class CSalesFolder;
class CAreaStatistics;

// One step of the radius (km): up (delta < 0) or down (delta >= 0). A step
// down at 0.01 or below keeps r and sets beep.
double StepRadius(double r, int delta, bool& beep);
// "%.0f" from 100000, "%.1f" from 10000, else "%.3f", with a decimal comma.
std::string FormatRadiusText(double r);
// Keeps the digits and the first decimal mark of text, a point or a comma,
// made a comma (at most 255 characters); dropped tells whether anything was
// left out.
std::string FilterRadiusText(const std::string& text, bool& dropped);
// The radius text read as kilometres, in metres; text that is no number
// (empty included) is 0.
float RadiusTextMetres(const std::string& text);

// The value of the listed clients strictly within radius metres of the
// centre: their count (type 0) or their period totals (type 1). Clients at
// (0, 0) have no position and are left out.
double CircleValue(const std::vector<SalesClientRecord*>& clients, const CSalesFolder& folder, int statType,
                   float centreX, float centreY, float radiusMetres);

class CStatsAroundPointModel {
public:
    // "Valeur en " + unit, or "Valeur" without a statistic; empties the value.
    void SetStatistics(const CAreaStatistics* stats);
    const CAreaStatistics* Statistics() const { return m_stats; }
    bool ControlsEnabled() const { return m_stats != nullptr; }

    void SetCentre(float x, float y) { m_centreX = x, m_centreY = y; }
    float CentreX() const { return m_centreX; }
    float CentreY() const { return m_centreY; }

    // The spin: a new radius text, and the radius in metres.
    void Spin(int delta, bool& beep);
    // A typed text: filtered; the radius follows it.
    void TypeRadius(const std::string& text, bool& dropped);
    const std::string& RadiusText() const { return m_radiusText; }
    float RadiusMetres() const { return m_radius; }

    // Empty without a statistic or clients' folder, else "%.0f" of the value.
    void Recompute(const std::vector<SalesClientRecord*>* clients, const CSalesFolder* folder, int statType);
    // The hovered value's share of the circle's: nothing changes while the
    // circle's value is 0 or less.
    void ShowHoverValue(double value);

    double CircleValueNow() const { return m_circleValue; }
    const std::string& ValueText() const { return m_valueText; }
    const std::string& LabelText() const { return m_labelText; }

private:
    const CAreaStatistics* m_stats = nullptr;
    float m_centreX = 0;
    float m_centreY = 0;
    float m_radius = 2500;
    double m_hoverValue = 0;
    double m_circleValue = 0;
    std::string m_radiusText = "2,5";
    std::string m_valueText;
    std::string m_labelText;
};
