/*
 * Turns address fields that hold a town and no street into a route step. IsTownStep checks the
 * trimmed fields, and PlaceTownStep geocodes the town with CAddressGeocoding, then puts its point
 * on a drivable road through PlaceRouteEnd. Each failure returns false with a French message that
 * names what to add or correct. Every field is trimmed of spaces and tabs first, so a blank field
 * counts as empty.
 */
#include "routing/panel/TownStep.h"

#include "panels/addresssearch/StreetSearch.h"
#include "routing/panel/RouteEnd.h"
#include "sources/geocoder/AddressGeocoding.h"
#include "sources/geocoder/Geocoder.h"

namespace {

std::string Trimmed(const std::string& text)
{
    // Only spaces and tabs are stripped; for example, " Lyon\t" gives "Lyon", and an all-blank
    // text gives "".
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos)
        return {};
    // The end search cannot fail here, because a non-blank character was found.
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

std::string Quoted(const std::string& text)
{
    return "\xAB\xA0" + text + "\xA0\xBB";
}

// What the user must add or correct when the town was not found.
std::string MissingText(int status, const std::string& postCode, const std::string& town)
{
    // Status-specific causes come first; otherwise the message depends on which of the two fields
    // was typed.
    switch (status) {
    case kTownCountryNotCovered:
        return "Ce pays ne figure pas dans la liste des pays disponibles.";
    case kTownSeveral:
        return "Plusieurs communes s'appellent " + Quoted(town) + " : indiquez aussi son code postal.";
    default:
        break;
    }
    if (town.empty())
        return "Le code postal " + postCode +
               " ne d\xE9signe pas une seule commune : indiquez aussi le nom de la commune.";
    if (postCode.empty())
        return "La commune " + Quoted(town) + " est introuvable : v\xE9rifiez son nom ou indiquez son code postal.";
    return "La commune " + Quoted(town) + " est introuvable sous le code postal " + postCode +
           " : v\xE9rifiez le code postal et le nom de la commune.";
}

} // namespace

bool IsTownStep(const StreetAddressFields& fields)
{
    // Needs a country and at least one of the town and the post code, and the street must be
    // blank.
    return Trimmed(fields.street).empty() && !Trimmed(fields.country).empty() &&
           (!Trimmed(fields.town).empty() || !Trimmed(fields.postCode).empty());
}

bool PlaceTownStep(CGeocoder& database, const StreetAddressFields& fields, const RouteOptions& options,
                   RoutePoint& out, std::string& message)
{
    // Cleared so that a success leaves no message behind.
    message.clear();
    AddressQuery query;
    query.postCode = Trimmed(fields.postCode);
    query.town = Trimmed(fields.town);
    query.country = Trimmed(fields.country);
    // Checked again here because callers may not have gone through IsTownStep.
    if (query.postCode.empty() && query.town.empty()) {
        message = "Indiquez le code postal et le nom de la commune de l'\xE9tape.";
        return false;
    }
    // No street: the look-up stops at the town and gives its point.
    AddressLocation town;
    CAddressGeocoding(database).Geocode(query, town);
    // Fails when the look-up stopped above town level or found no unit.
    if (town.level < kLevelTown || town.unitId < 0) {
        message = MissingText(town.status, query.postCode, query.town);
        return false;
    }
    RoutePoint placed;
    if (!PlaceRouteEnd(database, town.x, town.y, options, placed)) {
        // The limit is shown in whole kilometres, truncated; the place is named by the town, or by
        // the post code when no name was typed.
        message = "Aucune route praticable avec les options choisies n'a \xE9t\xE9 trouv\xE9" "e \xE0 moins de " +
                  std::to_string(static_cast<int>(kMaxRouteEndMetres / 1000)) + " km de la commune " +
                  Quoted(query.town.empty() ? query.postCode : query.town) + ".";
        return false;
    }
    // The step stands for the town, not for a house of the street it lies on.
    placed.houseNumber = 0;
    placed.offsetX = placed.offsetY = 0;
    // out is written only on success.
    out.CopyFrom(placed);
    return true;
}
