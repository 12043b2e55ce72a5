#pragma once
// Mail to a listed client or to the clients around it, without the dialogs:
// who may be written to, and the blind-copy text of the mail.
#include <string>
#include <vector>

struct SalesClientRecord;
class CSalesFolder;
class CGeocoder;

// A client's position is usable when its town was found or it is placed at
// town precision or better.
bool IsClientPositionUsable(const CSalesFolder& folder, const SalesClientRecord* client);

// The client's position for the clients around it: its stored position, or
// that of its most detailed area the geocoder places (town, département,
// region). False for a null client, an unusable position or no country.
bool GetClientPosition(const CSalesFolder& folder, CGeocoder* geocoder, const SalesClientRecord* client, float& x,
                       float& y);

enum class MailAroundOutcome {
    NoClient,     // nothing to do
    Imprecise,    // "La localisation de ce client n'est pas assez précise."
    NoAddress,    // "Aucun client avec une adresse de messagerie valide ..."
    Ready,        // bcc holds the addresses
};

extern const char* const kMailImpreciseMessage;
extern const char* const kMailNoAddressMessage;
extern const char* const kMailNoClientAddressMessage;

// The listed clients with an address strictly within the radius (the
// dialog's text read as kilometres; empty or not a number is 0 km, so only
// nobody) of the centre client, in list order, joined by ";".
MailAroundOutcome PrepareMailAround(const CSalesFolder& folder, CGeocoder* geocoder,
                                    const std::vector<SalesClientRecord*>& listed, const SalesClientRecord* centre,
                                    const std::string& radiusText, std::string& bcc);
