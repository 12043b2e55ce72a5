#pragma once
// What the messaging services need of the program, set once at start-up (and
// by each test): where messages go, the settings, the secret store, the
// folders, the clock and the product's names.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/messages/MessageSink.h"
#include "platform/secrets/SecretStore.h"
#include "platform/settings/SettingsStore.h"

struct MessagingEnvironment {
    CMessageSink* messages = nullptr; // null: nothing is shown, questions answer No
    std::shared_ptr<tvsettings::SettingsStore> settings; // null: the process's default store
    ISecretStore* secrets = nullptr;  // null: the desktop's Secret Service
    std::string productKey = "Trevolunde";
    std::string companyName;           // the registered company name (notification)
    std::string registrationScript = "InscriptionBrumoz/Inscription.php?"; // the edition's notification path
    bool directoryEdition = false;     // its notification carries no company name
    std::filesystem::path keyFolder;   // empty: the product's settings folder
    std::filesystem::path dataFolder;  // empty: the per-user data folder
    std::function<int64_t()> now;      // null: the system clock (seconds since 1970)
    // Opens an address in the user's browser; null: xdg-open.
    std::function<void(const std::string&)> openAddress;

    static void Set(MessagingEnvironment environment);
    static const MessagingEnvironment& Get();

    // The user key of the product: "Software\Dravelin\<product key>".
    std::string UserKey() const;
    std::shared_ptr<tvsettings::SettingsStore> Store() const;
    ISecretStore& Secrets() const;
    std::filesystem::path KeyFolder() const;
    std::filesystem::path DataFolder() const;
    int64_t Now() const;
    void Tell(const std::string& text) const;
    bool Ask(const std::string& text) const;
    // Without a sink the answer is Cancel.
    MessageAnswer AskYesNoCancel(const std::string& text) const;
    void OpenAddress(const std::string& address) const;
};
