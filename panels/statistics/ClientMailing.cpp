/*
 * Finds the email addresses of listed clients near a centre client for a mailing. A client's
 * position is taken from the folder's located coordinates, or from its area when those are zero.
 * PrepareMailAround checks the centre first, then builds one candidate per listed client, located
 * or not, and leaves the selection by radius and the joining to JoinNearbyAddresses.
 */
#include "panels/statistics/ClientMailing.h"

#include "panels/statistics/ClientPosition.h"
#include "panels/statistics/StatPageSettings.h"
#include "panels/statistics/StatsAroundPoint.h"
#include "sources/geocoder/Geocoder.h"
#include "sources/salesfolder/SalesFolder.h"

// These literals are split after \xE9 so the hex escape does not swallow the next letter, which is
// itself a hex digit.
const char* const kMailImpreciseMessage = "La localisation de ce client n'est pas assez pr\xE9""cise.";
const char* const kMailNoAddressMessage =
    "Aucun client avec une adresse de messagerie valide n'est concern\xE9 par cette recherche.";
const char* const kMailNoClientAddressMessage =
    "L'adresse de messagerie de ce client n'est pas renseign\xE9""e correctement.";

bool IsClientPositionUsable(const CSalesFolder& folder, const SalesClientRecord* client)
{
    if (!client)
        return false;
    int status = 0;
    float x = 0, y = 0;
    const int level = folder.GetClientLocationOf(client, status, x, y);
    // A location with status 0, or any status with a level of 4 or more, counts as usable.
    return status == 0 || level >= 4;
}

bool GetClientPosition(const CSalesFolder& folder, CGeocoder* geocoder, const SalesClientRecord* client, float& x,
                       float& y)
{
    if (!IsClientPositionUsable(folder, client))
        return false;
    CMapCountry* country = nullptr;
    int32_t ids[3];
    folder.GetClientAreasOf(client, country, ids);
    if (!country)
        return false;
    int status = 0;
    folder.GetClientLocationOf(client, status, x, y);
    // A located point of exactly (0, 0) is taken as unplaced and is replaced by the area position
    // when one is found.
    return x != 0 || y != 0 || ClientAreaPosition(folder, geocoder, client, x, y);
}

MailAroundOutcome PrepareMailAround(const CSalesFolder& folder, CGeocoder* geocoder,
                                    const std::vector<SalesClientRecord*>& listed, const SalesClientRecord* centre,
                                    const std::string& radiusText, std::string& bcc)
{
    // Cleared first, so every outcome but Ready leaves it empty.
    bcc.clear();
    if (!centre)
        return MailAroundOutcome::NoClient;
    float cx = 0, cy = 0;
    if (!GetClientPosition(folder, geocoder, centre, cx, cy))
        return MailAroundOutcome::Imprecise;
    const float radius = RadiusTextMetres(radiusText);
    std::vector<MailCandidate> candidates;
    candidates.reserve(listed.size());
    for (const SalesClientRecord* c : listed) {
        MailCandidate m;
        m.located = GetClientPosition(folder, geocoder, c, m.x, m.y);
        m.email = c->email;
        candidates.push_back(m);
    }
    bcc = JoinNearbyAddresses(candidates, cx, cy, radius);
    return bcc.empty() ? MailAroundOutcome::NoAddress : MailAroundOutcome::Ready;
}
