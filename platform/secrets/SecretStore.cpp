/*
 * Keeps the program's passwords in the desktop keyring through libsecret. One static schema keys
 * each secret by a service and an account attribute. Lookups and stores run synchronously against
 * that schema, and any GError is dropped, so a failure shows only as false. SystemSecretStore
 * hands out one function-local static instance.
 */
#include "platform/secrets/SecretStore.h"

#include <libsecret/secret.h>

namespace {

const SecretSchema* PasswordSchema()
{
    static const SecretSchema schema = {
        "fr.dravelin.Password",
        SECRET_SCHEMA_DONT_MATCH_NAME, // secrets stored by secret-tool match too
        {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
         {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

class CLibsecretStore : public ISecretStore {
public:
    bool Lookup(const std::string& service, const std::string& account, std::string& secret) override
    {
        GError* error = nullptr;
        // A null result means either no matching secret or an error, and both end in false.
        gchar* found = secret_password_lookup_sync(PasswordSchema(), nullptr, &error, "service", service.c_str(),
                                                   "account", account.c_str(), nullptr);
        if (error)
            g_error_free(error);
        if (!found)
            return false;
        // The text is copied out before libsecret frees its own buffer.
        secret = found;
        secret_password_free(found);
        return true;
    }

    bool Store(const std::string& service, const std::string& account, const std::string& secret) override
    {
        GError* error = nullptr;
        // This label is what the keyring shows the user: service "mail" with account "me" gives
        // "mail (me)".
        const std::string label = service + " (" + account + ")";
        const gboolean ok = secret_password_store_sync(PasswordSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                       secret.c_str(), nullptr, &error, "service", service.c_str(),
                                                       "account", account.c_str(), nullptr);
        if (error)
            g_error_free(error);
        return ok;
    }
};

} // namespace

ISecretStore& SystemSecretStore()
{
    static CLibsecretStore store;
    return store;
}
