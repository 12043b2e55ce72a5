#pragma once
// Secrets held in memory, as a Secret Service that answers (or, when told,
// one that refuses to store).
#include <map>
#include <string>

#include "platform/secrets/SecretStore.h"

namespace tvtest {

class MemorySecretStore : public ISecretStore {
public:
    bool Lookup(const std::string& service, const std::string& account, std::string& secret) override
    {
        const auto it = secrets.find(service + "|" + account);
        if (it == secrets.end())
            return false;
        secret = it->second;
        return true;
    }
    bool Store(const std::string& service, const std::string& account, const std::string& secret) override
    {
        if (!answers)
            return false;
        secrets[service + "|" + account] = secret;
        return true;
    }
    bool answers = true; // false: no Secret Service on the session
    std::map<std::string, std::string> secrets;
};

} // namespace tvtest
