/*
 * Holds the address fields typed on the street page, runs geocoder look-ups from them, and answers
 * the result list's cells and map points. A click goes through RunClick to Search to FindInto.
 * When nothing is found, Search runs a quiet probe without the house number and, after a yes from
 * IStreetSearchQuestions, calls itself again with the number cleared, with the street cleared, or
 * in approximate mode. StreetSearchState carries the chosen town and post-code findings through
 * those recursive calls. The segments of the last search, and its house number, feed CellText,
 * FullStreetName and ResultPoint.
 */
#include "panels/addresssearch/StreetSearch.h"

#include <cstdlib>

#include "mapengine/mapdb/MapLayer.h"
#include "sources/geocoder/Geocoder.h"

namespace {

// The agglomération layer. Unit columns are blank for a country without this file.
constexpr int kAgglomerationLayer = 15;
// Caps how many parent steps UnitName takes.
constexpr int kMaxWalk = 6;
constexpr float kHouseOffsetMetres = 5.0f;
// "rue " trims to 3 characters, so it leaves approximate search disabled.
constexpr size_t kApproximateMinLength = 4; // more than 3 characters

std::string TrimmedRight(const std::string& text)
{
    const size_t end = text.find_last_not_of(' ');
    // A street of only spaces trims to empty.
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

} // namespace

void CStreetSearch::SetAddress(const std::string& country, const std::string& town, const std::string& postCode,
                               int houseNumber, const std::string& street)
{
    m_fields.country = country;
    m_fields.town = town;
    m_fields.postCode = postCode;
    // A number of 0 or less leaves the field empty, which atoi in Search reads back as 0, meaning
    // no number.
    m_fields.number = houseNumber > 0 ? std::to_string(houseNumber) : std::string();
    m_fields.street = street;
}

bool CStreetSearch::ExactEnabled() const
{
    return !m_fields.country.empty() && (!m_fields.town.empty() || !m_fields.postCode.empty());
}

bool CStreetSearch::ApproximateEnabled(bool busy) const
{
    return ExactEnabled() && TrimmedRight(m_fields.street).size() >= kApproximateMinLength && !busy;
}

int CStreetSearch::FindInto(int mode, int houseNumber, bool interactive, StreetSearchState& state,
                            std::vector<RoadSegment>& results, bool& townFound, std::string& correctedTown)
{
    AddressSearch s;
    s.countryText = m_fields.country;
    s.townName = m_fields.town;
    s.postCode = m_fields.postCode;
    s.houseNumber = houseNumber;
    s.hasStreet = !m_fields.street.empty();
    s.streetText = m_fields.street;
    // Interactive calls let the geocoder ask the user and pump events. A probe does neither.
    s.loose = mode == kApproximateSearch;
    s.interactive = interactive;
    s.pump = interactive;
    s.ui = m_ui;
    s.wantName = true;
    s.wantDepartement = true;
    s.townChosen = state.townChosen;
    s.chosenTownId = state.chosenTownId;
    const int count = m_geocoder.FindAddress(s, results);
    // Only interactive runs write back, so the probe cannot change the chosen town or the
    // post-code findings.
    if (interactive) {
        state.townChosen = s.townChosen;
        state.chosenTownId = s.chosenTownId;
        // These flags are sticky across the recursive searches, so a later run cannot clear what
        // an earlier one learned.
        state.postCodeReplaced = state.postCodeReplaced || (s.departementSet && !s.departement.empty());
        state.townMatched = state.townMatched || s.matchedByCodeAndName;
        if (s.departementSet && !s.departement.empty())
            state.postCode = s.departement;
    }
    // This tells whether the town was resolved far enough for the streets to be searched. It gates
    // the probe.
    townFound = s.streetSearched;
    correctedTown = s.nameWritten ? s.townNameOut : std::string();
    return count;
}

int CStreetSearch::Search(int mode, StreetSearchState& state, IStreetSearchQuestions& questions)
{
    m_houseNumber = std::atoi(m_fields.number.c_str());
    m_results.clear();
    bool townFound = false;
    std::string correctedTown;
    const int count = FindInto(mode, m_houseNumber, true, state, m_results, townFound, correctedTown);

    enum class Outcome { Found, WithoutNumber, NotFound } outcome = Outcome::Found;
    // The probe runs only when a street was given, nothing was aborted, the town was found and the
    // search returned nothing.
    if (!m_fields.street.empty() && !m_geocoder.AbortRequested() && townFound && count == 0) {
        // A quiet probe without the number tells which question to ask.
        std::vector<RoadSegment> probe;
        bool probeTown = false;
        std::string probeName;
        StreetSearchState probeState = state;
        const int found = FindInto(mode, 0, false, probeState, probe, probeTown, probeName);
        outcome = found > 0 ? Outcome::WithoutNumber : Outcome::NotFound;
    }
    if (!correctedTown.empty() && !state.townChosen)
        m_fields.town = correctedTown;

    int result = count;
    // At most one follow-up runs. Each follow-up lowers what the search asks for (number, then
    // approximate, then no street), and an exact search with no street never probes, so the
    // recursion ends.
    if (outcome == Outcome::WithoutNumber && questions.AskYesNo(kNumberQuestion)) {
        m_fields.number.clear();
        result = Search(mode, state, questions);
    } else if (outcome == Outcome::NotFound && mode == kApproximateSearch &&
               questions.AskYesNo(kStreetListQuestion)) {
        m_fields.number.clear();
        m_fields.street.clear();
        result = Search(kExactSearch, state, questions);
    } else if (outcome == Outcome::NotFound && mode == kExactSearch && questions.AskYesNo(kApproximateQuestion)) {
        result = Search(kApproximateSearch, state, questions);
    }
    // A name the user chose in the geocoder's question is written last, after any recursive
    // search.
    if (state.townChosen && !correctedTown.empty())
        m_fields.town = correctedTown;
    return result;
}

int CStreetSearch::RunClick(int mode, IStreetSearchQuestions& questions)
{
    // Each click starts from an empty state, so one click's town choice does not carry into the
    // next.
    StreetSearchState state;
    const int count = Search(mode, state, questions);
    // The look-up narrows to the département of the typed post code: written
    // back only where it adds to the field, never cutting a post code the
    // user typed ("75001" stays, it does not become "75").
    if ((state.postCodeReplaced || state.townMatched) && !state.postCode.empty() &&
        m_fields.postCode.compare(0, state.postCode.size(), state.postCode) != 0)
        m_fields.postCode = state.postCode;
    return count;
}

namespace {

// The name of the unit of the wanted level reached from unitId: a finer
// unit walks up to it only when its level is below column + 2.
std::string UnitName(CGeocoder& geocoder, const RoadSegment& segment, int32_t unitId, int wantedLevel, int column)
{
    auto* country = const_cast<CMapCountry*>(segment.Country());
    uint8_t level = 0;
    int32_t parentRow = -1;
    if (!geocoder.GetTownLevel(country, unitId, level, parentRow))
        return {};
    // For column 5, the wanted level is 3 (département): units at levels 4 to 6 walk up to it, and
    // others must already be at level 3.
    if (level > wantedLevel && level < column + 2) {
        for (int step = 0; step < kMaxWalk && level > wantedLevel && parentRow >= 0; ++step)
            if (!geocoder.GetTownAt(country, parentRow, unitId, level, parentRow))
                return {};
    }
    std::string name;
    // When the walk stopped early or failed, the level differs from the wanted one and the cell
    // stays blank.
    if (level != wantedLevel || !geocoder.GetTownName(country, unitId, name))
        return {};
    return name;
}

} // namespace

std::string StreetColumnText(CGeocoder& geocoder, const RoadSegment& segment, int column)
{
    if (column < 0 || column >= CStreetSearch::kColumnCount)
        return {};
    // Columns 0 to 2 are the parts of the segment's name.
    if (column < 3) {
        SegmentNameParts parts;
        geocoder.GetSegmentName(segment, parts);
        return column == 0 ? parts.typeBefore : column == 1 ? parts.name : parts.typeAfter;
    }
    auto* country = const_cast<CMapCountry*>(segment.Country());
    const CMapLayer* agglomerations = geocoder.FindLayer(kAgglomerationLayer);
    if (!country || !agglomerations || !agglomerations->FindFile(country))
        return {};
    // Column 3 wants level 5 and column 6 wants level 2 (région).
    const int wanted = 8 - column;
    const std::string first = UnitName(geocoder, segment, segment.rightUnit, wanted, column);
    if (segment.leftUnit == segment.rightUnit)
        return first;
    const std::string second = UnitName(geocoder, segment, segment.leftUnit, wanted, column);
    // The left unit is shown after " / " only when it gives a name that differs from the right
    // unit's.
    return second.empty() || second == first ? first : first + " / " + second;
}

std::string CStreetSearch::CellText(int row, int column) const
{
    if (row < 0 || row >= static_cast<int>(m_results.size()))
        return {};
    return StreetColumnText(m_geocoder, m_results[static_cast<size_t>(row)], column);
}

std::string CStreetSearch::FullStreetName(int row) const
{
    // The three name parts are joined exactly as the geocoder returns them, with no separator
    // added.
    return CellText(row, 0) + CellText(row, 1) + CellText(row, 2);
}

bool CStreetSearch::ResultPoint(int row, float& x, float& y, int& markerKind) const
{
    if (row < 0 || row >= static_cast<int>(m_results.size()))
        return false;
    const RoadSegment& segment = m_results[static_cast<size_t>(row)];
    if (!segment.Country())
        return false;
    // It uses the house-number point, offset by 5 metres, with marker kind 2 when the last search
    // had a number and the segment gives that point. Otherwise it uses the segment's midpoint with
    // kind 1.
    if (m_houseNumber > 0 && segment.PointForHouseNumber(x, y, m_houseNumber, kHouseOffsetMetres)) {
        markerKind = 2;
        return true;
    }
    segment.Midpoint(x, y, true);
    markerKind = 1;
    return true;
}
