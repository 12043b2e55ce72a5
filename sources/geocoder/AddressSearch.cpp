// The address search: country, town (asking the user when interactive), then
// the streets of the town.
#include "sources/geocoder/Geocoder.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "mapengine/foundation/TextHelpers.h"
#include "sources/geocoder/GeocodeUi.h"
#include "sources/geocoder/GeocoderText.h"

namespace {

constexpr size_t kWorkTextMax = 1023;

struct Abbreviation {
    const char* word;
    const char* replacedBy;
};

// The street types' short forms, then the same with the full stop people
// put after them and the short forms without it of "pl." and "sq.".
const Abbreviation kAbbreviations[] = {
    {"bd", "boulevard"}, {"bl", "boulevard"},  {"bld", "boulevard"},  {"av", "avenue"},  {"ave", "avenue"},
    {"sq.", "square"},   {"pl.", "place"},     {"pl.", "place"},      {"r", "rue"},      {"r.", "rue"},
    {"bd.", "boulevard"}, {"bl.", "boulevard"}, {"bld.", "boulevard"}, {"av.", "avenue"}, {"ave.", "avenue"},
    {"sq", "square"},    {"pl", "place"},
};

// Short forms of words that street names spell out in full, the form with
// its full stop first.
const Abbreviation kNameWords[] = {
    {"sgt.", "Sergent"}, {"sgt", "Sergent"}, {"ste.", "Sainte"}, {"ste", "Sainte"}, {"st.", "Saint"}, {"st", "Saint"},
};

bool IsWordBreak(char c)
{
    return c == ' ' || c == '\'' || c == '-';
}

// The first occurrence of word that stands as a word, replaced; true when
// one was. A word written with its full stop ends there, and a blank is put
// between it and a letter glued to it ("av.Foch").
bool ReplaceFirstWholeWord(std::string& text, const char* word, const char* replacedBy)
{
    const size_t span = std::strlen(word);
    for (const char* at = FindTextFolded(text.c_str(), word); at; at = FindTextFolded(at + 1, word)) {
        const size_t pos = static_cast<size_t>(at - text.c_str());
        if (pos + span > text.size())
            return false;
        const bool startsWord = pos == 0 || IsWordBreak(text[pos - 1]);
        const bool atEnd = pos + span == text.size() || IsWordBreak(text[pos + span]);
        const bool dotted = word[span - 1] == '.' && text[pos + span - 1] == '.';
        if (startsWord && (atEnd || dotted)) {
            text.replace(pos, span, atEnd ? std::string(replacedBy) : std::string(replacedBy) + ' ');
            if (text.size() > kWorkTextMax)
                text.resize(kWorkTextMax);
            return true;
        }
    }
    return false;
}

// "First" after a monarch's name or in a date, as the sources write it.
const char* const kFirstForms[] = {"1er", "Ier", "Premier"};

const char* TownStatusMessage(int status)
{
    switch (status) {
    case kTownFound: return "Localit\xE9 non trouv\xE9" "e.";
    case kTownCountryNotCovered: return "Pays non reconnu.";
    case kTownPostCodeMissing: return "Code postal non reconnu.";
    case kTownNotFound: return "Nom de ville non reconnu.";
    default: return nullptr;
    }
}

} // namespace

bool IsStreetAbbreviation(std::string_view word)
{
    for (const Abbreviation& a : kAbbreviations) {
        const std::string_view bare = std::string_view(a.word).substr(0, std::strcspn(a.word, "."));
        if (bare.size() == word.size() &&
            std::equal(bare.begin(), bare.end(), word.begin(), [](char x, char y) {
                return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
            }))
            return true;
    }
    return false;
}

void ExpandStreetAbbreviations(std::string& street)
{
    for (const Abbreviation& a : kAbbreviations)
        ReplaceFirstWholeWord(street, a.word, a.replacedBy);
}

bool NormalizeStreetText(std::string& street)
{
    const std::string before = street;
    // "Rue de l' Amiral Hamelin", as the national address base writes many
    // names: no blank after an apostrophe (typed or typographic).
    for (size_t i = 0; i < street.size(); ++i)
        if (street[i] == '\'' || street[i] == '\x92')
            while (i + 1 < street.size() && street[i + 1] == ' ')
                street.erase(i + 1, 1);
    for (const Abbreviation& w : kNameWords)
        for (int guard = 0; guard < 64 && ReplaceFirstWholeWord(street, w.word, w.replacedBy); ++guard) {
        }
    return street != before;
}

std::vector<std::string> OtherSpellingsOfFirst(const std::string& street)
{
    std::vector<std::string> spellings;
    for (const char* form : kFirstForms) {
        std::string text = street;
        // Whole words only: "Cuvier", "11er" or "Premiers" stay as they are.
        for (const char* other : kFirstForms)
            if (other != form)
                for (int guard = 0; guard < 64 && ReplaceFirstWholeWord(text, other, form); ++guard) {
                }
        if (text != street)
            spellings.push_back(std::move(text));
    }
    return spellings;
}

int CGeocoder::FindAddress(AddressSearch& s, std::vector<RoadSegment>& results)
{
    s.streetSearched = false;
    s.status = kTownFound;
    s.townId = -1;
    results.clear();
    std::string work = s.streetText.substr(0, kWorkTextMax);
    IGeocodeUi* ui = s.interactive ? s.ui : nullptr;

    s.country = FindCountry(s.countryText.c_str());
    CMapCountry* country = s.country;
    if (!country) {
        if (ui)
            ui->ShowMessage("Ce pays ne figure pas dans la liste des pays disponibles.");
        return 0;
    }

    TownLookupResult town;
    bool found = true;
    if (s.townChosen) {
        town.candidates.push_back(s.chosenTownId);
    } else {
        found = FindTown(country, s.postCode.c_str(), s.townName.c_str(), town,
                         {s.wantName, false, s.wantDepartement});
        s.status = town.status;
        s.nameWritten = town.nameWritten;
        s.townNameOut = town.name;
        s.departementSet = town.departementSet;
        s.departement = town.departement;
        s.matchedByCodeAndName = town.matchedByCodeAndName;
        std::erase_if(town.candidates,
                      [&](int32_t id) { return !IsTownInCountry(country, id, s.countryText.c_str()); });
        if (town.candidates.empty() && (found || s.status == kTownSeveral)) {
            s.status = kTownNotFound;
            found = false;
        }
    }

    int32_t townId = -1;
    if (found && !town.candidates.empty()) {
        townId = town.candidates.front();
    } else if (ui && ((s.status == kTownNotFound && !town.candidates.empty()) || s.status == kTownSeveral)) {
        const int chosen = ui->ChooseTown(country, town.candidates);
        if (chosen >= 0 && static_cast<size_t>(chosen) < town.candidates.size()) {
            townId = town.candidates[static_cast<size_t>(chosen)];
            s.chosenTownId = townId;
            s.townChosen = true;
            s.nameWritten = GetTownName(country, townId, s.townNameOut);
            if (s.status == kTownNotFound && IsFrance(country) && !s.postCode.empty() && s.wantDepartement) {
                s.departementSet = true;
                s.departement = s.postCode.substr(0, 2);
            }
        }
    }
    if (townId == -1) {
        if (ui)
            if (const char* message = TownStatusMessage(s.status))
                ui->ShowMessage(message);
        return 0;
    }

    // A unit inside a town without an outline of its own (a former commune,
    // an arrondissement of the demo map) has no streets on its sides: it
    // searches its town's.
    if (CGeoBox box; !GetTownExtent(country, townId, box))
        townId = TownOfUnit(country, townId);
    s.townId = townId;
    s.streetSearched = true;
    ExpandStreetAbbreviations(work);
    const char* street = s.hasStreet ? work.c_str() : nullptr;
    int streets = FindStreet(country, townId, s.postCode.c_str(), results, s.houseNumber, street, s.loose, s.pump, ui);
    // Nothing under the name as typed: once more with its short forms spelt
    // out as the map's names spell them. The typed form goes first, so a
    // name the map itself writes short ("Place St Gervais") is still found.
    auto stopped = [&] { return s.pump && AbortRequested(); };
    if (streets == 0 && street && !stopped() && NormalizeStreetText(work))
        streets = FindStreet(country, townId, s.postCode.c_str(), results, s.houseNumber, work.c_str(), s.loose, s.pump,
                            ui);
    // "Pierre Ier" typed as the address base writes it, "Pierre 1er" on the
    // map, or the other way round: the other forms, once each (a strict
    // search of a name the map lacks reads no cell).
    if (streets == 0 && street)
        for (const std::string& spelling : OtherSpellingsOfFirst(work)) {
            if (stopped())
                break;
            streets = FindStreet(country, townId, s.postCode.c_str(), results, s.houseNumber, spelling.c_str(),
                                 s.loose, s.pump, ui);
            if (streets > 0)
                break;
        }
    if (streets == 0)
        return 0;

    std::stable_sort(results.begin(), results.end(),
                     [](const RoadSegment& a, const RoadSegment& b) { return CompareRoadSegments(a, b) < 0; });
    // Each segment is compared with the one before it in the sorted array,
    // so the choice is made before any segment is moved out.
    std::vector<bool> keep(results.size(), true);
    SegmentNameParts parts;
    GetSegmentName(results[0], parts);
    keep[0] = !parts.name.empty();
    for (size_t i = 1; i < results.size(); ++i)
        keep[i] = CompareRoadSegments(results[i], results[i - 1]) != 0;
    std::vector<RoadSegment> kept;
    for (size_t i = 0; i < results.size(); ++i)
        if (keep[i])
            kept.push_back(std::move(results[i]));
    results = std::move(kept);
    return static_cast<int>(results.size());
}
