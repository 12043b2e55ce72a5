#pragma once
// The appearance of one statistic map: value range (fixed or following the
// data), rounding to classes, and the colour ramps of positive and negative
// values. Colours are 0x00BBGGRR.
#include <cstdint>
#include <string>
#include <vector>

class CColourScale {
public:
    // Where the appearances are kept: under HKEY_CURRENT_USER "SOFTWARE",
    // the maker, the product key, then "Settings\OptionStat".
    static constexpr const char* kMakerKey = "Dravelin";
    static constexpr const char* kDefaultProductKey = "Trevolunde";

    CColourScale() = default;

    // Reads the appearance named valueName ("ApparenceClient",
    // "ApparenceVente"); a missing value is created empty and leaves the
    // settings as they are. The two named appearances have fixed colours.
    void Load(const char* valueName, const char* productKey = kDefaultProductKey);
    void Save(const char* valueName, const char* productKey = kDefaultProductKey) const;
    // The registry text, and reading one (the fixed colours not applied).
    std::string Format() const;
    void Parse(const std::string& text);
    // Applies the fixed colours of a named appearance.
    void ApplyFixedColours(const char* valueName);

    // The effective range of data running from min to max. Values are
    // doubles, as the statistics' sums are: a legend of billions of euros
    // reads to the unit.
    void OrderRange(double& min, double& max) const;
    // The class step; widens [min, max] outwards to whole steps. Always a
    // finite step above 0, also for an empty or non-finite range.
    double NiceStep(double& min, double& max) const;
    // The colour of value v on data running from dataMin to dataMax.
    uint32_t ColourOf(double v, double dataMin, double dataMax) const;

    uint32_t negativeExtremeColour = 0x003232FF;
    uint32_t negativeNearColour = 0x00C8C8FF;
    uint32_t neutralColour = 0x00FFFFFF;
    double minimum = 1.0;
    uint32_t minimumColour = 0x00C8FFF0;
    int32_t automaticMinimum = 1;
    double maximum = 100.0;
    uint32_t maximumColour = 0x00008064;
    uint8_t automaticMaximum = 1;
    uint8_t roundToClasses = 1;
    int32_t stepExponent = 0;
};

// One number of the colour legend: its value and its height in the legend's
// ramp (-230 at the bottom, -20 at the top).
struct LegendLabel {
    double value;
    float y;
};

// The numbers the colour legend writes beside its ramp for data running from
// dataMin to dataMax. Never more than a few dozen, whatever the range.
std::vector<LegendLabel> BuildLegendLabels(const CColourScale& scale, double dataMin, double dataMax);

// The text of a legend number ("12.3 M", "500", "5 "); wholeNumbers leaves
// fractional small values without a text.
std::string FormatLegendValue(double v, bool wholeNumbers);
