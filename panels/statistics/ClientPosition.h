#pragma once
// What selecting a client in a statistics list shows: a message about how
// well its position is known, and where the map goes.
#include <string>

struct SalesClientRecord;
class CSalesFolder;
class CGeocoder;

struct ClientPositionStatus {
    std::string message; // shown (in a message box) only when showMessage is set
    bool showMessage = false;
    bool move = false;   // the map centres on (x, y) with a target marker of kind markerKind
    float x = 0, y = 0;
    int markerKind = 0;
};

// The message starts with the precision's sentence (level 0-1 unknown,
// 2-3 imprecise) and the geocoding status 1-4 adds its reason; it is shown
// when the status is not 0. A stored position gives the marker kind
// level - 4; else the town, département or region the geocoder places, kind 0.
ClientPositionStatus DescribeClientPosition(const CSalesFolder& folder, CGeocoder* geocoder,
                                            const SalesClientRecord* client);

// The position of the client's most detailed area the geocoder places
// (town, département, region); false without a country or any of them.
bool ClientAreaPosition(const CSalesFolder& folder, CGeocoder* geocoder, const SalesClientRecord* client,
                        float& x, float& y);

// The list's image of a client: its precision level, or 4 (town) when its
// town was found though its level is below.
int ClientPrecisionImage(const CSalesFolder& folder, const SalesClientRecord* client);
