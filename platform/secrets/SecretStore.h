#pragma once
// Where the program's passwords live: the desktop's Secret Service. When no
// Secret Service answers (no session, no keyring) a secret is simply absent;
// nothing is ever written in clear. Tests give their own store.
#include <string>

class ISecretStore {
public:
    virtual ~ISecretStore() = default;
    // The secret of (service, account); false when there is none.
    virtual bool Lookup(const std::string& service, const std::string& account, std::string& secret) = 0;
    // False when it could not be kept.
    virtual bool Store(const std::string& service, const std::string& account, const std::string& secret) = 0;
};

// The Secret Service through libsecret (schema "fr.dravelin.Password").
ISecretStore& SystemSecretStore();
