/*
 * Builds the short display texts of the Repérage pages from result sets, contact records and
 * coordinates. Each function returns a new string, and none keeps state. Has treats a null and an
 * empty C string alike.
 */
#include "panels/reperagecore/ReperageTexts.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include "mapengine/stats/NumberText.h"
#include "panels/reperage/ReperageResultSet.h"
#include "sources/addressbook/ContactRecord.h"
#include "sources/salesfolder/SalesRecords.h"

namespace {

bool Has(const char* s) { return s && *s; }

} // namespace

std::string FormatCentrePoint(float x, float y)
{
    char buffer[96];
    // x takes E or W and y takes N or S from its sign; the magnitude is written with five
    // decimals.
    std::snprintf(buffer, sizeof buffer, "%c %.05f - %c %.05f", x >= 0 ? 'E' : 'W', std::fabs(x), y >= 0 ? 'N' : 'S',
                  std::fabs(y));
    return buffer;
}

std::string FormatSetCentre(const ReperageResultSet& set, const CSalesFolder* folder)
{
    if (set.centreClient && folder)
        return set.centreClient->name;
    return FormatCentrePoint(set.centreX, set.centreY);
}

std::string FormatCheckedCounter(int checked, int total)
{
    char buffer[64];
    // Only exactly one takes the singular; 0 takes the plural.
    std::snprintf(buffer, sizeof buffer, checked == 1 ? "%d coch\xE9 / %d" : "%d coch\xE9s / %d", checked, total);
    return buffer;
}

int CountChecked(const ReperageResultSet* set)
{
    int n = 0;
    for (int i = 0; set && i < set->GetCount(); ++i)
        n += set->GetAt(i)->checked ? 1 : 0;
    return n;
}

std::string FormatDistanceKm(float metres)
{
    return FixedText(metres * 0.001, 1) + " Km";
}

std::string FormatContactLabel(const ContactRecord& c, bool shortForm)
{
    const bool both = Has(c.lastName) && Has(c.firstName);
    std::string who;
    if (both)
        who = std::string(c.lastName) + ", " + c.firstName;
    else if (Has(c.title))
        who = c.title;
    else if (Has(c.firstName))
        who = c.firstName;
    else
        who = c.lastName;
    if (shortForm)
        return who;
    if (both)
        who += ' ';
    if (Has(c.company))
        return std::string(c.company) + " - " + who;
    if (!both && !Has(c.title) && !Has(c.firstName))
        return "(bureau) " + who;
    return "(bureau) - " + who;
}

std::string TownWithCountry(const char* town, const char* country)
{
    std::string result = town ? town : "";
    // strstr is case-sensitive, hence the three spellings. The country is added only when the town
    // is also given.
    if (Has(country) && Has(town) && !std::strstr(country, "france") && !std::strstr(country, "France") &&
        !std::strstr(country, "FRANCE"))
        result += std::string(" - ") + country;
    return result;
}
