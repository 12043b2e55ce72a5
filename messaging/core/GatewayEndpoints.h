#pragma once
// The gateways' hosts, web sites and mail-in addresses: fixed values of the
// program, each of which a value of the user's "Passerelles" settings key
// replaces (tests aim at a local server; a user at another gateway). A host
// holds its scheme ("https://..."); without one "http://" is meant.
#include <string>

enum class Endpoint {
    SmsGatewayHost,
    FaxGatewayHost,
    RegistrationHost,
    SmsGatewaySite,
    FaxGatewaySite,
    PostalGatewaySite,
    FaxMailInAddress,
    PostalMailInAddress,
};

// The value in force for the current environment.
std::string GetEndpoint(Endpoint endpoint);
// The name of the setting that replaces it.
const char* EndpointSettingName(Endpoint endpoint);

// How long a request waits: to connect, and in all (seconds). The settings
// "DelaiConnexion" (at most kMaxConnectSeconds) and "DelaiTotal" of the same
// key replace the defaults.
inline constexpr long kMaxConnectSeconds = 10;
struct GatewayTimeouts {
    long connectSeconds = 10;
    long totalSeconds = 30;
};
GatewayTimeouts GetGatewayTimeouts();

// The settings key of the replacements, below the product's user key.
inline constexpr const char* kGatewaySettingsSection = "Passerelles";
