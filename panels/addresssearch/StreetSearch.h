#pragma once
// The street address search without its window: the five address fields,
// the buttons' enabled rule, one click's search with its follow-up
// questions (the street without its number, the approximate search, the
// list of the town's streets), the result rows and the point shown.
#include <cstdint>
#include <string>
#include <vector>

#include "mapengine/mapdb/RoadSegment.h"

class CGeocoder;
class IGeocodeUi;

struct StreetAddressFields {
    std::string number, street, postCode, town, country = "France"; // Windows-1252
};

// What one click creates and every search and retry of that click shares.
struct StreetSearchState {
    bool townChosen = false;
    int32_t chosenTownId = -1;
    bool postCodeReplaced = false;
    bool townMatched = false;
    std::string postCode;
};

enum StreetSearchMode : int { kExactSearch = 0, kApproximateSearch = 1 };

// The yes/no questions of a search (the page's message box; tests script them).
class IStreetSearchQuestions {
public:
    virtual ~IStreetSearchQuestions() = default;
    virtual bool AskYesNo(const std::string& question) = 0;
};

// The text of a street list column for a segment: 0-2 the type word before,
// the name and the type word after; 3-7 the agglomération, commune,
// département, région and country of its two units ("first / second" when
// they differ). The route panel's point list shows the same columns.
std::string StreetColumnText(CGeocoder& geocoder, const RoadSegment& segment, int column);

class CStreetSearch {
public:
    static constexpr int kColumnCount = 8;
    static constexpr const char* kNumberQuestion =
        "Une rue a \xE9t\xE9 trouv\xE9" "e, mais sans le num\xE9ro.\nVoulez-vous renouveler votre recherche sans le "
        "num\xE9ro ?";
    static constexpr const char* kStreetListQuestion =
        "Cette rue n'a pas \xE9t\xE9 trouv\xE9" "e par la recherche approch\xE9" "e.\n\nPour afficher la liste des rues "
        "disponibles dans la base de donn\xE9" "es cartographique de cette commune,\nil suffit de relancer la "
        "recherche sans le nom de rue et sans le num\xE9ro.\n\nVoulez-vous afficher cette liste ?";
    static constexpr const char* kApproximateQuestion =
        "Cette rue n'a pas \xE9t\xE9 trouv\xE9" "e par la recherche exacte.\nVoulez-vous lancer la recherche "
        "approch\xE9" "e ?";

    // ui: the geocoder's messages, town choice and key pumping (null: none).
    CStreetSearch(CGeocoder& geocoder, IGeocodeUi* ui) : m_geocoder(geocoder), m_ui(ui) {}

    void SetUi(IGeocodeUi* ui) { m_ui = ui; }

    StreetAddressFields& Fields() { return m_fields; }
    const StreetAddressFields& Fields() const { return m_fields; }
    // The number field stays empty for a number of 0 or less.
    void SetAddress(const std::string& country, const std::string& town, const std::string& postCode,
                    int houseNumber, const std::string& street);

    bool ExactEnabled() const;
    bool ApproximateEnabled(bool busy) const;

    // One click of a search button: a fresh state, the search and its
    // retries; a replaced post code is written back to its field.
    int RunClick(int mode, IStreetSearchQuestions& questions);
    // One search and at most one question, whose yes searches again.
    int Search(int mode, StreetSearchState& state, IStreetSearchQuestions& questions);

    const std::vector<RoadSegment>& Results() const { return m_results; }
    int HouseNumber() const { return m_houseNumber; }
    void ClearResults() { m_results.clear(); }

    // Column 0-2: the type word before, the name, the type word after;
    // 3-7: the agglomération, commune, département, région and country of
    // the segment's two units ("first / second" when they differ).
    std::string CellText(int row, int column) const;
    // The street as the list writes it: columns 0, 1 and 2 joined.
    std::string FullStreetName(int row) const;
    // The point shown for a row: the house number's point 5 m to its side
    // (marker 2), else the street's middle (marker 1). False outside the
    // results or for a record without a country.
    bool ResultPoint(int row, float& x, float& y, int& markerKind) const;

private:
    int FindInto(int mode, int houseNumber, bool interactive, StreetSearchState& state,
                 std::vector<RoadSegment>& results, bool& townFound, std::string& correctedTown);

    CGeocoder& m_geocoder;
    IGeocodeUi* m_ui;
    StreetAddressFields m_fields;
    std::vector<RoadSegment> m_results;
    int m_houseNumber = 0;
};
