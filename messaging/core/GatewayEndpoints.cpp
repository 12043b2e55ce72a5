/*
 * Resolves each gateway endpoint to a built-in default from a table. A nonempty string value of
 * the same name under the user's gateway settings key replaces that default when one exists. The
 * two timeouts are read the same way under two more names, with the connect time capped at
 * kMaxConnectSeconds.
 */
#include "messaging/core/GatewayEndpoints.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "messaging/core/MessagingEnvironment.h"

namespace {

// One row per Endpoint: the name of the setting that overrides it and the built-in value.
struct EndpointEntry {
    Endpoint endpoint;
    const char* setting;
    const char* value;
};

constexpr EndpointEntry kEndpoints[] = {
    {Endpoint::SmsGatewayHost, "HoteSms", "https://sms.dravelin-services.fr"},
    {Endpoint::FaxGatewayHost, "HoteFax", "https://fax.dravelin-services.fr"},
    {Endpoint::RegistrationHost, "HoteInscription", "https://www.dravelin-services.fr"},
    {Endpoint::SmsGatewaySite, "SiteSms", "https://sms.dravelin-services.fr/"},
    {Endpoint::FaxGatewaySite, "SiteFax", "https://fax.dravelin-services.fr/"},
    {Endpoint::PostalGatewaySite, "SiteCourrier", "https://courrier.dravelin-services.fr/"},
    {Endpoint::FaxMailInAddress, "AdresseFax", "envoi@fax.dravelin-services.fr"},
    {Endpoint::PostalMailInAddress, "AdresseCourrier", "envoi@courrier.dravelin-services.fr"},
};

// A linear search of the table. An Endpoint missing from the table falls back to the first row, so
// every call yields some entry.
const EndpointEntry& EntryOf(Endpoint endpoint)
{
    for (const EndpointEntry& e : kEndpoints)
        if (e.endpoint == endpoint)
            return e;
    return kEndpoints[0];
}

// A replacement, read without creating it (the defaults stay the program's).
std::optional<std::string> ReadOverride(const char* name)
{
    const MessagingEnvironment& env = MessagingEnvironment::Get();
    const auto value = env.Store()->GetValue(tvsettings::Root::CurrentUser,
                                             env.UserKey() + "\\" + kGatewaySettingsSection, name);
    // A missing value, a value of another type and an empty string all count as no override, so an
    // empty setting cannot blank out an endpoint.
    if (!value || value->type != tvsettings::ValueType::String || value->text.empty())
        return std::nullopt;
    return value->text;
}

long ReadSeconds(const char* name, long fallback)
{
    const auto text = ReadOverride(name);
    if (!text)
        return fallback;
    const long seconds = std::strtol(text->c_str(), nullptr, 10);
    // Accepts 1 to 600 seconds. strtol gives 0 for text that is not a number, so junk, zero,
    // negative values and anything over ten minutes keep the fallback. For example, "45" gives 45
    // and "900" gives the fallback.
    return seconds > 0 && seconds <= 600 ? seconds : fallback;
}

} // namespace

std::string GetEndpoint(Endpoint endpoint)
{
    const EndpointEntry& entry = EntryOf(endpoint);
    return ReadOverride(entry.setting).value_or(entry.value);
}

const char* EndpointSettingName(Endpoint endpoint)
{
    return EntryOf(endpoint).setting;
}

GatewayTimeouts GetGatewayTimeouts()
{
    GatewayTimeouts t;
    // A host that cannot be reached is told within ten seconds, whatever the setting.
    t.connectSeconds = std::min(ReadSeconds("DelaiConnexion", t.connectSeconds), kMaxConnectSeconds);
    // The total time has no cap besides ReadSeconds' 600.
    t.totalSeconds = ReadSeconds("DelaiTotal", t.totalSeconds);
    return t;
}
