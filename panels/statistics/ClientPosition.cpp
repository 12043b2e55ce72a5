/*
 * Turns a sales folder's stored location of a client into what the statistics list shows when that
 * client is selected: a message about the position's precision, the geocoding status and where the
 * map goes. DescribeClientPosition reads the folder's location first and falls back on
 * ClientAreaPosition, which asks the geocoder for the client's areas from the most detailed down.
 */
#include "panels/statistics/ClientPosition.h"

#include "sources/geocoder/Geocoder.h"
#include "sources/salesfolder/SalesFolder.h"

namespace {

// Status 0, and any code outside 1 to 4, adds nothing to the message.
const char* StatusReason(int status)
{
    switch (status) {
    case 1: return "La base de donn\xE9" "es cartographique ne couvre pas ce pays";
    case 2: return "Le code postal n'est pas correctement renseign\xE9";
    case 3: return "Le nom de commune n'existe pas dans la base.";
    case 4: return "Ce nom de ville appartient \xE0 plusieurs communes.";
    default: return "";
    }
}

} // namespace

bool ClientAreaPosition(const CSalesFolder& folder, CGeocoder* geocoder, const SalesClientRecord* client,
                        float& x, float& y)
{
    CMapCountry* country = nullptr;
    int32_t ids[3] = {-1, -1, -1};
    if (!client || !geocoder || !folder.GetClientAreasOf(client, country, ids) || !country)
        return false;
    // ids[2] is tried first, then ids[1], then ids[0]; an id of -1, or one the geocoder does not
    // place, falls through to the next.
    for (int level = 2; level >= 0; --level)
        if (ids[level] != -1 && geocoder->GetTownPosition(country, ids[level], x, y))
            return true;
    return false;
}

ClientPositionStatus DescribeClientPosition(const CSalesFolder& folder, CGeocoder* geocoder,
                                            const SalesClientRecord* client)
{
    ClientPositionStatus s;
    if (!client)
        return s;
    int status = 0;
    float x = 0, y = 0;
    const int level = folder.GetClientLocationOf(client, status, x, y);
    if (level <= 1)
        s.message = "La position du client n'est pas connue.\n";
    else if (level <= 3)
        s.message = "La position du client n'est pas connue pr\xE9" "cis\xE9" "ment.\n";
    s.message += StatusReason(status);
    s.showMessage = status != 0;
    CMapCountry* country = nullptr;
    int32_t ids[3];
    if (!folder.GetClientAreasOf(client, country, ids) || !country)
        return s;
    // A stored position of exactly (0, 0) counts as none, so the area position is tried instead.
    if (x != 0 || y != 0) {
        s.move = true;
        s.x = x, s.y = y;
        // Example: level 4 gives marker kind 0 and level 6 gives kind 2.
        s.markerKind = level - 4;
    } else if (ClientAreaPosition(folder, geocoder, client, s.x, s.y)) {
        s.move = true;
        s.markerKind = 0;
    }
    return s;
}

int ClientPrecisionImage(const CSalesFolder& folder, const SalesClientRecord* client)
{
    if (!client)
        return -1;
    int status = 0;
    float x = 0, y = 0;
    const int level = folder.GetClientLocationOf(client, status, x, y);
    // Example: level 2 with status 0 gives 4, level 2 with status 3 gives 2, and level 5 gives 5
    // whatever the status.
    return level < 4 && status == 0 ? 4 : level;
}
