#pragma once
// The messaging services against real outside parts: the fake gateway on
// 127.0.0.1 for the HTTP side, a local SMTP server for the documents, the
// settings in memory, folders of their own, a clock the test sets, and the
// browser replaced by a list of the addresses it was asked to open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include <memory>
#include <string>
#include <vector>

#include "mapengine/foundation/RegistrySettings.h"
#include "messaging/core/GatewayEndpoints.h"
#include "messaging/core/MessagingAccount.h"
#include "messaging/core/MessagingEnvironment.h"
#include "sources/mail/MailGateway.h"
#include "tests/support/FakeGateway.h"
#include "tests/support/MemorySecretStore.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/SmtpTestServer.h"
#include "tests/support/TestSupport.h"

namespace tvtest {

inline constexpr const char* kNoSmtp = "python3-aiosmtpd missing: the local SMTP server cannot run";

// Records messages and answers questions as told.
class AnsweringSink : public RecordingSink {
public:
    bool AskYesNo(const std::string& text) override
    {
        questions.push_back(text);
        return answerYes;
    }
    MessageAnswer AskYesNoCancel(const std::string& text) override
    {
        questions.push_back(text);
        return threeWayAnswer;
    }
    bool answerYes = true;
    MessageAnswer threeWayAnswer = MessageAnswer::Yes;
    std::vector<std::string> questions;
};

class MessagingFixture : public ::testing::Test {
public:
    static constexpr const char* kUserKey = "Software\\Dravelin\\Trevolunde";

    void SetUp() override
    {
        ::setenv("TZ", "UTC", 1); // dates in the requests and the lists are local
        ::tzset();
        secrets.answers = false; // the key file unless a test says otherwise
        MessagingEnvironment env;
        env.messages = &sink;
        env.settings = store;
        env.secrets = &secrets;
        env.companyName = "Soci\xE9t\xE9 Test";
        env.keyFolder = keys.path();
        env.dataFolder = data.path();
        env.now = [this] { return clock; };
        env.openAddress = [this](const std::string& a) { opened.push_back(a); };
        MessagingEnvironment::Set(env);
        MailEnvironment mail;
        mail.messages = &sink;
        mail.secrets = &secrets;
        mail.settingsKey = kUserKey;
        mail.settings = store;
        CMailGateway::SetEnvironment(mail);
        if (gateway.Running()) {
            for (Endpoint e : {Endpoint::SmsGatewayHost, Endpoint::FaxGatewayHost, Endpoint::RegistrationHost})
                SetGatewaySetting(EndpointSettingName(e), gateway.Url());
            SetGatewaySetting("SiteSms", gateway.Url() + "/sms/");
            SetGatewaySetting("SiteFax", gateway.Url() + "/fax/");
            SetGatewaySetting("SiteCourrier", gateway.Url() + "/courrier/");
            SetGatewaySetting("DelaiConnexion", "2");
            SetGatewaySetting("DelaiTotal", "2");
        }
        SetGatewaySetting("AdresseFax", "fax@passerelle.test");
        SetGatewaySetting("AdresseCourrier", "courrier@passerelle.test");
    }
    void TearDown() override
    {
        MessagingEnvironment::Set({});
        CMailGateway::SetEnvironment({});
    }

    void SetGatewaySetting(const char* name, const std::string& value)
    {
        store->SetValue(tvsettings::Root::CurrentUser, std::string(kUserKey) + "\\Passerelles", name,
                        tvsettings::Value::String(value));
    }
    std::string AccountValue(const char* name) const
    {
        const auto v = store->GetValue(tvsettings::Root::CurrentUser, std::string(kUserKey) + "\\Abonnement", name);
        return v ? v->text : std::string("<missing>");
    }
    void SetAccountValue(const char* name, const std::string& value)
    {
        store->SetValue(tvsettings::Root::CurrentUser, std::string(kUserKey) + "\\Abonnement", name,
                        tvsettings::Value::String(value));
    }
    void Subscribe(const std::string& email = "jean.dupont@exemple.fr", const std::string& identifier = "A1b2C3")
    {
        WriteGatewayLogin(email, identifier);
    }
    // The mail gateway's SMTP settings aimed at a local server.
    void UseSmtp(int port)
    {
        CRegistrySettings settings(store);
        settings.SetKey(HKEY_CURRENT_USER, kUserKey);
        settings.SetString("Courriel", "SmtpServeur", "127.0.0.1");
        settings.SetString("Courriel", "SmtpPort", std::to_string(port).c_str());
        settings.SetString("Courriel", "SmtpSecurite", "aucune");
        settings.SetString("Courriel", "SmtpUtilisateur", "");
        settings.SetString("Courriel", "SmtpExpediteur", "moi@exemple.fr");
    }
    // A file of size bytes in the test's work folder; its path.
    std::string FileOf(const char* name, std::size_t size)
    {
        const std::string path = work.file(name);
        WriteFileBytes(path, std::string(size, 'x'));
        return path;
    }
    // The local SMTP server in the given mode, aimed at by the mail gateway.
    bool StartSmtp(const char* mode = "open")
    {
        smtp = std::make_unique<SmtpTestServer>(mode);
        if (smtp->Running())
            UseSmtp(smtp->Port());
        return smtp->Running();
    }
    bool NeedGateway()
    {
        if (!gateway.Running())
            ADD_FAILURE() << "the fake gateway did not start (python3 missing?)";
        return gateway.Running();
    }

    std::shared_ptr<tvsettings::SettingsStore> store = std::make_shared<tvsettings::MemorySettingsStore>();
    AnsweringSink sink;
    MemorySecretStore secrets;
    TempDir keys, data, work;
    int64_t clock = 1700000000;
    std::vector<std::string> opened;
    FakeGateway gateway;
    std::unique_ptr<SmtpTestServer> smtp;
};

} // namespace tvtest
