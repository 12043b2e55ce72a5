#pragma once
// The one-line texts of the Repérage pages: the centre, the checked
// counter, distances, a contact's name and a town with its country.
#include <string>

struct ContactRecord;
class ReperageResultSet;
class CSalesFolder;

// "E 2.35220 - N 48.85660": W and S for negative coordinates.
std::string FormatCentrePoint(float x, float y);
// The centre client's name when the set has one and a folder is attached,
// else the centre point.
std::string FormatSetCentre(const ReperageResultSet& set, const CSalesFolder* folder);

// Said by "Calculer" when the radius reads as no distance.
inline constexpr const char* kBadRadiusMessage =
    "Le rayon doit \xEAtre une distance en kilom\xE8tres sup\xE9rieure \xE0 0, par exemple 1,5.";

// The caption of the search's window, shown while a long search runs.
inline constexpr const char* kReperageWorkCaption = "Rep\xE9rage";

// "1 coché / 12", "0 cochés / 12".
std::string FormatCheckedCounter(int checked, int total);
int CountChecked(const ReperageResultSet* set);

// Distance in metres as "%.1f Km".
std::string FormatDistanceKm(float metres);

// The contact's one-line name, short ("Dupont, Jean") or long (company or
// "(bureau)" first).
std::string FormatContactLabel(const ContactRecord& contact, bool shortForm);

// The town, then " - " and the country when the country is given and is not
// France (in any of its usual spellings).
std::string TownWithCountry(const char* town, const char* country);
