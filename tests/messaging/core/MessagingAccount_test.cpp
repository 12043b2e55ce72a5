// The account in the settings: its identifier protected at rest, by the
// Secret Service when one answers, else by the per-user key file; and the
// account dialog's fields and buttons.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "messaging/core/ProtectedSecret.h"
#include "messaging/core/SubscriptionModel.h"
#include "platform/settings/FileSettingsStore.h"
#include "tests/support/MessagingFixture.h"

namespace fs = std::filesystem;

namespace {

// A named subclass lets the damage lambdas below take AccountTest&.
class AccountTest : public tvtest::MessagingFixture {};

TEST_F(AccountTest, APlainIdentifierFromAnEarlierInstallationIsUsedThenStoredProtected)
{
    // A password in clear, as older settings hold it, is read as it stands.
    SetAccountValue("ID", "jean.dupont@exemple.fr");
    SetAccountValue("Psw", "Zx9k2");
    std::string email, identifier;
    ReadGatewayLogin(email, identifier);
    EXPECT_EQ(email, "jean.dupont@exemple.fr");
    EXPECT_EQ(identifier, "Zx9k2");
    const std::string stored = AccountValue("Psw");
    // After the read, the value is stored under the AES prefix with no clear text left. A second
    // read decodes it and leaves the stored text as it was.
    EXPECT_EQ(stored.rfind("{PROTEGE:AES}", 0), 0u) << stored;
    EXPECT_EQ(stored.find("Zx9k2"), std::string::npos);
    ReadGatewayLogin(email, identifier);
    EXPECT_EQ(identifier, "Zx9k2");
    EXPECT_EQ(AccountValue("Psw"), stored) << "a protected value is not rewritten";

    // The key file exists with owner-only read and write (0600) and holds 32 bytes.
    struct stat st {};
    ASSERT_EQ(::stat((keys.path() / kSecretKeyFileName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
}

TEST_F(AccountTest, TheSecretServiceKeepsTheIdentifierWhenItAnswers)
{
    secrets.answers = true;
    Subscribe("a@exemple.fr", "Kq7");
    // When the keyring answers, the setting holds only the marker, and the secret is kept under
    // the account's keyring name.
    EXPECT_EQ(AccountValue("Psw"), "{PROTEGE:TROUSSEAU}");
    EXPECT_EQ(secrets.secrets["abonnement:Trevolunde|Psw"], "Kq7");
    EXPECT_FALSE(fs::exists(keys.path() / kSecretKeyFileName)) << "no key file while the keyring answers";
    EXPECT_TRUE(IsSubscribed());
}

TEST_F(AccountTest, AProtectedValueThatCannotBeOpenedReadsAsNoAccount)
{
    struct Case {
        const char* name;
        std::function<void(AccountTest&)> damage;
    } cases[] = {
        {"ciphertext changed",
         [](AccountTest& t) {
             std::string v = t.AccountValue("Psw");
             // Flipping between '0' and '1' always changes the last character, so the ciphertext
             // really differs.
             v.back() = v.back() == '0' ? '1' : '0';
             t.SetAccountValue("Psw", v);
         }},
        {"not hexadecimal", [](AccountTest& t) { t.SetAccountValue("Psw", "{PROTEGE:AES}zz"); }},
        {"too short", [](AccountTest& t) { t.SetAccountValue("Psw", "{PROTEGE:AES}00ff"); }},
        {"key of another user", [](AccountTest& t) { tvtest::WriteFileBytes(t.keys.file(kSecretKeyFileName), std::string(32, 'k')); }},
        {"key file gone", [](AccountTest& t) { fs::remove(t.keys.path() / kSecretKeyFileName); }},
        {"keyring entry gone", [](AccountTest& t) { t.SetAccountValue("Psw", "{PROTEGE:TROUSSEAU}"); }},
    };
    for (const Case& c : cases) {
        // Each case subscribes afresh before its damage, so the cases do not depend on one
        // another.
        Subscribe("a@exemple.fr", "Kq7");
        c.damage(*this);
        // The identifier starts as "x" so that the check proves ReadGatewayLogin empties it.
        std::string email, identifier = "x";
        ReadGatewayLogin(email, identifier);
        EXPECT_EQ(identifier, "") << c.name;
        EXPECT_FALSE(IsSubscribed()) << c.name;
    }
}

TEST_F(AccountTest, TheIdentifierIsNeverInClearInTheSettingsFiles)
{
    tvtest::TempDir folder;
    // The settings go to a real file store in a temporary folder, so every written byte can be
    // scanned.
    auto files = std::make_shared<tvsettings::FileSettingsStore>(folder.path());
    MessagingEnvironment env = MessagingEnvironment::Get();
    env.settings = files;
    MessagingEnvironment::Set(env);

    CSubscriptionModel model;
    model.Load();
    model.fields.name = "Dupont";
    model.fields.email = "jean.dupont@exemple.fr";
    model.fields.password = "S3cr3tId";
    model.Save();
    int read = 0;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        const std::string bytes = tvtest::ReadFileBytes(entry.path().string());
        EXPECT_EQ(bytes.find("S3cr3tId"), std::string::npos) << entry.path();
        read += bytes.find("jean.dupont@exemple.fr") != std::string::npos;
    }
    EXPECT_EQ(read, 1) << "the account was written to one settings file";
    CSubscriptionModel again;
    again.Load();
    // After reloading from the files, the password is recovered.
    EXPECT_EQ(again.fields.password, "S3cr3tId");
    EXPECT_EQ(again.fields.name, "Dupont");
}

TEST(SubscriptionModel, AccountEmailValidity)
{
    struct Case {
        const char* email;
        bool valid;
    } cases[] = {{"a@b.fr", false},     {"ab@c.fr", true},  {"ab@cfr", false}, {"ab@c.", true},
                 {"abc@d", false},      {"a.b@c", false},   {"", false},       {"ab@.f", true},
                 {"jean@exemple.fr", true}};
    for (const Case& c : cases)
        EXPECT_EQ(CSubscriptionModel::IsValidAccountEmail(c.email), c.valid) << c.email;
}

TEST_F(AccountTest, ButtonsFollowTheFields)
{
    struct Case {
        const char* name;
        const char* email;
        const char* identifier;
        const char* town;
        bool create, topUp, identifierReadOnly;
    } cases[] = {
        {"e-mail not valid", "a@b.fr", "Id1", "Dijon", false, false, false},
        {"no identifier yet", "ab@c.fr", "", "", true, false, true},
        {"identifier but no town", "ab@c.fr", "Id1", "", true, false, true},
        {"all there", "ab@c.fr", "Id1", "Dijon", false, true, true},
    };
    for (const Case& c : cases) {
        CSubscriptionModel model;
        model.fields.name = "Dupont";
        model.fields.address = "1 rue A";
        model.fields.postCode = "21000";
        model.fields.email = c.email;
        model.fields.password = c.identifier;
        model.fields.town = c.town;
        model.OnEmailChange();
        EXPECT_EQ(model.createEnabled, c.create) << c.name;
        EXPECT_EQ(model.topUpEnabled, c.topUp) << c.name;
        EXPECT_EQ(model.identifierReadOnly, c.identifierReadOnly) << c.name;
    }
}

TEST_F(AccountTest, ClosingTheDialogWritesTheNineValuesEvenUnchanged)
{
    CSubscriptionModel model;
    model.Load();
    // Counters not yet read show "(?)".
    EXPECT_EQ(model.smsCounter, "(?) sms");
    EXPECT_EQ(model.letterCounter, "(?) courrier(s)");
    // The fields go in the order first name, name, company, address, postcode, town, phone, e-mail
    // and identifier, the same order as the names below.
    model.fields = {"Jean", "Dupont", "Dupont SA", "1 rue A", "21000", "Dijon", "0380000000", "ab@c.fr", "Id1"};
    model.Save();
    const char* names[] = {"Prenom", "Nom", "Raison", "Adresse", "CP", "Ville", "Tel", "ID"};
    const char* values[] = {"Jean", "Dupont", "Dupont SA", "1 rue A", "21000", "Dijon", "0380000000", "ab@c.fr"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(AccountValue(names[i]), values[i]) << names[i];
    // Psw is checked only for being written, since its stored form is protected; the reload below
    // proves it opens.
    EXPECT_NE(AccountValue("Psw"), "<missing>");
    CSubscriptionModel reopened;
    reopened.Load();
    EXPECT_EQ(reopened.fields.password, "Id1");
}

} // namespace

namespace {

// Run by MessagingAccount.KeyringSession inside a private session whose
// gnome-keyring is the Secret Service.
TEST_F(AccountTest, TheDesktopSecretServiceKeepsTheIdentifier)
{
    // The test is skipped unless TV_KEYRING_SESSION is set.
    if (!std::getenv("TV_KEYRING_SESSION"))
        GTEST_SKIP() << "runs inside with_keyring.sh";
    MessagingEnvironment env = MessagingEnvironment::Get();
    env.secrets = nullptr; // the real Secret Service
    MessagingEnvironment::Set(env);
    SetAccountValue("ID", "a@exemple.fr");
    SetAccountValue("Psw", "Plain9");
    std::string email, identifier;
    ReadGatewayLogin(email, identifier);
    EXPECT_EQ(identifier, "Plain9");
    // The clear value moves into the desktop keyring, leaving only the marker and no key file, and
    // the next read still returns it.
    EXPECT_EQ(AccountValue("Psw"), "{PROTEGE:TROUSSEAU}");
    EXPECT_FALSE(fs::exists(keys.path() / kSecretKeyFileName));
    ReadGatewayLogin(email, identifier);
    EXPECT_EQ(identifier, "Plain9");
}

} // namespace
