/*
 * Keeps the account holder's seven texts and the gateway login under the "Abonnement" section of
 * the product's user key, in the settings store the messaging environment names. Every function
 * opens its own settings object through AccountSettings, so a changed environment takes effect on
 * the next call. Psw never goes through plain GetString and SetString alone: WriteProtected stores
 * it through ProtectSecret, and ReadGatewayLogin opens it through UnprotectSecret. When
 * ReadGatewayLogin meets an unmarked value, it writes it back protected, so a plain identifier is
 * read in clear at most once.
 */
#include "messaging/core/MessagingAccount.h"

#include "mapengine/foundation/RegistrySettings.h"
#include "messaging/core/MessagingEnvironment.h"
#include "messaging/core/ProtectedSecret.h"

namespace {

constexpr const char* kSection = "Abonnement";

// A new settings object for each call, bound to the environment's store and to the
// HKEY_CURRENT_USER user key of the product.
CRegistrySettings AccountSettings()
{
    const MessagingEnvironment& env = MessagingEnvironment::Get();
    CRegistrySettings settings(env.Store());
    settings.SetKey(HKEY_CURRENT_USER, env.UserKey().c_str());
    return settings;
}

// The protection slot depends on the product key. The same slot must be used to protect and to
// unprotect, because ProtectedSecret binds it to the sealed value.
SecretSlot PasswordSlot()
{
    return {"abonnement:" + MessagingEnvironment::Get().productKey, "Psw"};
}

void WriteProtected(CRegistrySettings& settings, const std::string& password)
{
    // An empty identifier is stored as empty text, not protected. Reading it gives a Plain, empty
    // password, which ReadGatewayLogin does not rewrite.
    if (password.empty()) {
        settings.SetString(kSection, "Psw", "");
        return;
    }
    std::string value;
    // When protection fails nothing is written, so the earlier Psw value stays in the settings.
    if (ProtectSecret(PasswordSlot(), password, value))
        settings.SetString(kSection, "Psw", value.c_str());
}

} // namespace

MessagingAccount MessagingAccount::Read()
{
    CRegistrySettings settings = AccountSettings();
    MessagingAccount a;
    a.firstName = settings.GetString(kSection, "Prenom", "");
    a.name = settings.GetString(kSection, "Nom", "");
    a.company = settings.GetString(kSection, "Raison", "");
    a.address = settings.GetString(kSection, "Adresse", "");
    a.postCode = settings.GetString(kSection, "CP", "");
    a.town = settings.GetString(kSection, "Ville", "");
    a.phone = settings.GetString(kSection, "Tel", "");
    ReadGatewayLogin(a.email, a.password);
    return a;
}

void MessagingAccount::Write() const
{
    CRegistrySettings settings = AccountSettings();
    // The batch lives until Write returns, so it spans the seven holder writes and the two writes
    // of WriteGatewayLogin.
    tvsettings::SettingsBatch batch(settings.Store());
    settings.SetString(kSection, "Prenom", firstName.c_str());
    settings.SetString(kSection, "Nom", name.c_str());
    settings.SetString(kSection, "Raison", company.c_str());
    settings.SetString(kSection, "Adresse", address.c_str());
    settings.SetString(kSection, "CP", postCode.c_str());
    settings.SetString(kSection, "Ville", town.c_str());
    settings.SetString(kSection, "Tel", phone.c_str());
    WriteGatewayLogin(email, password);
}

bool IsSubscribed()
{
    std::string email, password;
    ReadGatewayLogin(email, password);
    // Goes through ReadGatewayLogin, so this check can also rewrite a plain Psw value protected.
    return !email.empty() && !password.empty();
}

void ReadGatewayLogin(std::string& email, std::string& password)
{
    CRegistrySettings settings = AccountSettings();
    email = settings.GetString(kSection, "ID", "");
    const std::string stored = settings.GetString(kSection, "Psw", "");
    // Plain means the stored text carried no protection marker. An Unreadable value leaves
    // password empty and the stored text untouched.
    if (UnprotectSecret(PasswordSlot(), stored, password) == SecretForm::Plain && !password.empty())
        WriteProtected(settings, password); // left by an earlier installation
}

void WriteGatewayLogin(const std::string& email, const std::string& password)
{
    CRegistrySettings settings = AccountSettings();
    settings.SetString(kSection, "ID", email.c_str());
    WriteProtected(settings, password);
}
