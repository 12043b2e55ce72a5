/*
 * Holds one process-wide MessagingEnvironment in a function-local static. Set replaces its
 * contents by move, and Get hands out a reference to that same object, so references taken earlier
 * see a later Set. Each accessor falls back to a platform default when its field is empty or null.
 * Tell and Ask do nothing, or answer No, when no message sink is set.
 */
#include "messaging/core/MessagingEnvironment.h"

#include <ctime>

#include "mapengine/foundation/RegistrySettings.h"
#include "platform/launch/RunProgram.h"
#include "platform/settings/FileSettingsStore.h"
#include "platform/settings/UserDataFolder.h"

namespace {

MessagingEnvironment& TheEnvironment()
{
    // Built on first use; until Set is called, every field keeps its declared default.
    static MessagingEnvironment environment;
    return environment;
}

} // namespace

void MessagingEnvironment::Set(MessagingEnvironment environment)
{
    TheEnvironment() = std::move(environment);
}

const MessagingEnvironment& MessagingEnvironment::Get()
{
    return TheEnvironment();
}

std::string MessagingEnvironment::UserKey() const
{
    // With the default product key this gives "Software\Dravelin\Trevolunde".
    return "Software\\Dravelin\\" + productKey;
}

std::shared_ptr<tvsettings::SettingsStore> MessagingEnvironment::Store() const
{
    // The fallback is chosen on every call, not cached, so setting a store later takes effect at
    // once.
    return settings ? settings : CRegistrySettings::DefaultStore();
}

ISecretStore& MessagingEnvironment::Secrets() const
{
    return secrets ? *secrets : SystemSecretStore();
}

std::filesystem::path MessagingEnvironment::KeyFolder() const
{
    return keyFolder.empty() ? tvsettings::FileSettingsStore::FolderForProduct(productKey) : keyFolder;
}

std::filesystem::path MessagingEnvironment::DataFolder() const
{
    return dataFolder.empty() ? tvsettings::UserDataFolder(productKey) : dataFolder;
}

int64_t MessagingEnvironment::Now() const
{
    return now ? now() : static_cast<int64_t>(std::time(nullptr));
}

void MessagingEnvironment::Tell(const std::string& text) const
{
    if (messages)
        messages->ShowMessage(text);
}

bool MessagingEnvironment::Ask(const std::string& text) const
{
    // False without a sink, so a question nobody can answer counts as No.
    return messages && messages->AskYesNo(text);
}

MessageAnswer MessagingEnvironment::AskYesNoCancel(const std::string& text) const
{
    return messages ? messages->AskYesNoCancel(text) : MessageAnswer::Cancel;
}

void MessagingEnvironment::OpenAddress(const std::string& address) const
{
    // Without a hook, the address is passed to xdg-open as its single argument.
    if (openAddress)
        openAddress(address);
    else
        tvplatform::RunProgram({"xdg-open", address}); // a failure is not reported
}
