/*
 * Loads, saves and converts the route options. Two tables tie each cost text and each road flag to
 * its registry name, its fallback and its member of RouteOptionsValues, so loading and saving walk
 * the same names. LoadRouteOptions reads the values and clamps them. SaveRouteOptions writes them
 * back as text. ToRouteOptions turns the texts into the numbers the computation takes, through the
 * two small parsers here.
 */
#include "routing/panel/RouteOptionsValues.h"

#include <cctype>

#include "mapengine/foundation/RegistrySettings.h"

namespace {

// Every value is stored under this one section.
constexpr const char* kSection = "Settings";

// A value kept as typed text: its registry name, the text used when it is missing, and the member
// it fills through a pointer to member.
struct TextValue {
    const char* name;
    const char* fallback;
    std::string RouteOptionsValues::*member;
};
const TextValue kCosts[7] = {
    {"ItiCtC", "18", &RouteOptionsValues::costPerHour},   {"ItiCtF", "90", &RouteOptionsValues::costFerry},
    {"ItiCtL", "40", &RouteOptionsValues::costRail},      {"ItiCtP", "10", &RouteOptionsValues::costToll},
    {"ItiCtA", "0.65", &RouteOptionsValues::costMotorway}, {"ItiCtR", "0.50", &RouteOptionsValues::costRoad},
    {"ItiCtV", "0.80", &RouteOptionsValues::costTown}};

// A yes or no value, written as "1" or "0"; on reading, any nonzero integer counts as true.
struct FlagValue {
    const char* name;
    const char* fallback;
    bool RouteOptionsValues::*member;
};
const FlagValue kFlags[8] = {
    {"ItiPeage", "1", &RouteOptionsValues::allowToll},         {"ItiTerre", "0", &RouteOptionsValues::allowUnpaved},
    {"ItiUsagRes", "1", &RouteOptionsValues::allowRestricted}, {"ItiFerry", "1", &RouteOptionsValues::allowFerry},
    {"ItiRail", "0", &RouteOptionsValues::allowRail},          {"ItiDep", "1", &RouteOptionsValues::allowDepartureOpposite},
    {"ItiArr", "1", &RouteOptionsValues::allowArrivalOpposite}, {"ItiUturn", "0", &RouteOptionsValues::allowUTurn}};

// Skips spaces and tabs, then at most one sign, and returns the index where the digits should
// start. Only one sign is taken, so "--5" leaves the index on the second '-' and the parsers read
// 0.
size_t SkipSign(const std::string& text, bool& negative)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    return i;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

double ParseRouteNumber(const std::string& text)
{
    bool negative = false;
    size_t i = SkipSign(text, negative);
    double value = 0;
    // For " -12.5x" the blank is skipped and the '-' taken, the digits give 12, the point adds
    // 0.5, reading stops at 'x', and the result is -12.5.
    for (; i < text.size() && IsDigit(text[i]); ++i)
        value = value * 10 + (text[i] - '0');
    // Only a point starts the decimals, so "0,65" reads 0.
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && IsDigit(text[i]); ++i, scale *= 0.1)
            value += (text[i] - '0') * scale;
    }
    return negative ? -value : value;
}

long ParseRouteInteger(const std::string& text)
{
    bool negative = false;
    size_t i = SkipSign(text, negative);
    // For "1234567890" all ten digits are consumed but only the first nine count, giving
    // 123456789.
    long value = 0;
    // Digits past nine are ignored: a stored value is never a long number.
    for (int n = 0; i < text.size() && IsDigit(text[i]); ++i)
        if (n++ < 9)
            value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

RouteOptionsValues LoadRouteOptions(CRegistrySettings& settings)
{
    RouteOptionsValues v;
    v.mode = static_cast<int>(ParseRouteInteger(settings.GetString(kSection, "ItiMode", "1")));
    // A mode outside 0..2 falls to 0, and the check at the end lowers a 2 to kFastest.
    if (v.mode < 0 || v.mode > 2)
        v.mode = 0;
    v.vehicleType = static_cast<int>(ParseRouteInteger(settings.GetString(kSection, "ItiType", "2")));
    if (v.vehicleType < 0 || v.vehicleType > 4)
        v.vehicleType = kVoiture;
    // The speed stays as the text stored; only its clamp reads it as a number. " 90 km" reads 90
    // and is kept as typed, while "abc" reads 0 and becomes "20".
    v.maxSpeed = settings.GetString(kSection, "ItiVitesse", "125");
    if (ParseRouteInteger(v.maxSpeed) < 20)
        v.maxSpeed = "20";
    // A speed that reads above 145, such as "200", becomes "145".
    if (ParseRouteInteger(v.maxSpeed) > 145)
        v.maxSpeed = "145";
    // Costs are kept as stored, unchecked; only ToRouteOptions reads them as numbers.
    for (const TextValue& c : kCosts)
        v.*c.member = settings.GetString(kSection, c.name, c.fallback);
    // "2" reads true and "x" reads false, since only a nonzero integer counts.
    for (const FlagValue& f : kFlags)
        v.*f.member = ParseRouteInteger(settings.GetString(kSection, f.name, f.fallback)) != 0;
    // The page offers no cheapest criterion: a stored one computes the fastest.
    if (v.mode > 1)
        v.mode = kFastest;
    return v;
}

void SaveRouteOptions(CRegistrySettings& settings, const RouteOptionsValues& v)
{
    // Mode and vehicle are written as integers; the speed and the costs as the texts held.
    settings.SetString(kSection, "ItiMode", std::to_string(v.mode).c_str());
    settings.SetString(kSection, "ItiType", std::to_string(v.vehicleType).c_str());
    settings.SetString(kSection, "ItiVitesse", v.maxSpeed.c_str());
    for (const TextValue& c : kCosts)
        settings.SetString(kSection, c.name, (v.*c.member).c_str());
    for (const FlagValue& f : kFlags)
        settings.SetString(kSection, f.name, v.*f.member ? "1" : "0");
}

RouteOptions ToRouteOptions(const RouteOptionsValues& v)
{
    RouteOptions o;
    o.vehicleType = v.vehicleType;
    o.mode = v.mode;
    // A text that is not a number gives 0; for maxSpeed, Compute treats that as no speed (below 1)
    // and computes nothing.
    o.maxSpeed = static_cast<float>(ParseRouteNumber(v.maxSpeed));
    o.costPerHour = static_cast<float>(ParseRouteNumber(v.costPerHour));
    o.costTown = static_cast<float>(ParseRouteNumber(v.costTown));
    o.costRoad = static_cast<float>(ParseRouteNumber(v.costRoad));
    o.costMotorway = static_cast<float>(ParseRouteNumber(v.costMotorway));
    o.costToll = static_cast<float>(ParseRouteNumber(v.costToll));
    o.costFerry = static_cast<float>(ParseRouteNumber(v.costFerry));
    o.costRail = static_cast<float>(ParseRouteNumber(v.costRail));
    o.allowToll = v.allowToll;
    o.allowFerry = v.allowFerry;
    o.allowRail = v.allowRail;
    o.allowUnpaved = v.allowUnpaved;
    o.allowRestricted = v.allowRestricted;
    o.allowDepartureOpposite = v.allowDepartureOpposite;
    o.allowArrivalOpposite = v.allowArrivalOpposite;
    o.allowUTurn = v.allowUTurn;
    return o;
}
