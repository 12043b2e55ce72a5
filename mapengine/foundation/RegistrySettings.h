#pragma once
// Reads and writes the program's string settings under a key of the user's or
// the machine's settings root; a missing value is created with its default.
#include "platform/settings/SettingsStore.h"

#include <memory>
#include <string>

using HKEY = tvsettings::Root;
inline constexpr HKEY HKEY_CURRENT_USER = tvsettings::Root::CurrentUser;
inline constexpr HKEY HKEY_LOCAL_MACHINE = tvsettings::Root::LocalMachine;

class CRegistrySettings {
public:
    // Works on the process's default store.
    CRegistrySettings();
    explicit CRegistrySettings(std::shared_ptr<tvsettings::SettingsStore> store);

    void SetKey(HKEY root, const char* baseKey);
    // The text of valueName under baseKey\section (baseKey alone when section is
    // null or empty), or defaultValue when it is missing (then stored), longer
    // than 511 bytes, or not a text.
    std::string GetString(const char* section, const char* valueName, const char* defaultValue);
    // Failures are not reported.
    void SetString(const char* section, const char* valueName, const char* value);

    bool IsOpened() const { return m_opened; }
    tvsettings::SettingsStore& Store() const { return *m_store; }

    // The process's default store: the files of the product (called once at
    // start-up), or any store a test chooses. Until then an in-memory store.
    static void OpenDefaultStore(const char* productKey);
    static void SetDefaultStore(std::shared_ptr<tvsettings::SettingsStore> store);
    static std::shared_ptr<tvsettings::SettingsStore> DefaultStore();

    // Room for a value read, its terminating NUL included.
    static constexpr size_t kReadBufferSize = 512;

private:
    std::string KeyPath(const char* section) const;

    std::shared_ptr<tvsettings::SettingsStore> m_store;
    bool m_opened = false;
    HKEY m_root = HKEY_CURRENT_USER;
    std::string m_baseKey;
};
