// The account creation, the notification, the credit query and the pages,
// against the fake gateway on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "editions/EditionSettings.h"
#include "messaging/core/GatewayRequests.h"
#include "messaging/core/SubscriptionModel.h"
#include "tests/support/MessagingFixture.h"

namespace {

// The path of the creation script. The credit query uses the same script with "solde=o", as the
// later tests expect.
constexpr const char* kCreation = "/rvd/revendeurs/dravelin/inscription.php?";
// Expected when the reply holds no identifier at all: an empty reply, or a zero byte first.
constexpr const char* kNoIdentifier =
    "Le compte n'a pas pu \xEAtre cr\xE9\xE9. Le service n'a pas fourni d'identifiant.";
// Expected when the identifier passes 64 characters.
constexpr const char* kIdentifierTooLong =
    "Le compte n'a pas pu \xEAtre enregistr\xE9. L'identifiant fourni par le service est trop long pour \xEAtre "
    "conserv\xE9 ; contactez le service d'envoi.";
// Expected when the reply holds words, markup or more than one line where the identifier should
// be.
constexpr const char* kNoIdentifierButWords =
    "Le compte n'a pas pu \xEAtre cr\xE9\xE9. Le service a fait une r\xE9ponse incompr\xE9hensible au lieu "
    "d'un identifiant ; r\xE9" "essayez plus tard.";
// 64 characters, then 65.
constexpr const char* kLongestIdentifier = "ID0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
// One character more than kLongestIdentifier, so it sits just over the limit.
constexpr const char* kTooLongIdentifier = "ID0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";

// "ID" and n accented letters: as the gateway sends them in UTF-8 (Python
// escapes of the fake gateway's rules), and as the program holds them.
std::string AccentedReply(int n)
{
    // Each letter is written as two escaped bytes. For n = 62 this gives "ID" plus 124 bytes,
    // which is 64 characters once read as UTF-8.
    std::string body = "ID";
    for (int i = 0; i < n; ++i)
        body += "\\xc3\\xa9";
    return body;
}
std::string AccentedIdentifier(int n)
{
    // One byte per letter in the program's text, so AccentedIdentifier(62) is the 64-byte
    // identifier expected from AccentedReply(62).
    return "ID" + std::string(static_cast<std::size_t>(n), '\xE9');
}

class GatewayRequestsTest : public tvtest::MessagingFixture {
protected:
    // Load runs first so the model starts from the fixture's stored settings. Then every field is
    // filled, several with characters that need URL encoding: space, &, ', @ and an accented
    // letter.
    CSubscriptionModel FilledModel()
    {
        CSubscriptionModel model;
        model.Load();
        model.fields.firstName = "Jean";
        model.fields.name = "Dupont & Fils";
        model.fields.address = "1 rue de l'\xC9glise";
        model.fields.postCode = "21000";
        model.fields.town = "Dijon";
        model.fields.email = "jean.dupont@exemple.fr";
        // OnEmailChange runs after the fields are set; the first test expects createEnabled to be
        // true straight after.
        model.OnEmailChange();
        return model;
    }
};

TEST_F(GatewayRequestsTest, AnAccountIsCreatedStoredProtectedAndAnnounced)
{
    if (!NeedGateway())
        return;
    // The creation and notification scripts differ only by the case of the I, and the two rules
    // tell them apart that way.
    gateway.SetRules({{"inscription.php", "200", "Xy12Zt"}, {"Inscription.php", "200", "ignored"}});
    CSubscriptionModel model = FilledModel();
    ASSERT_TRUE(model.createEnabled);
    model.OnCreateAccount();

    const auto requests = gateway.Requests();
    // Creation first, then the notification.
    ASSERT_EQ(requests.size(), 2u);
    // Encoding example: "Dupont & Fils" gives Dupont%20%26%20Fils, the apostrophe gives %27 and
    // the @ gives %40. The accented letter travels as its single byte %C9, not as UTF-8.
    const std::string fields = "&prenom=Jean&nom=Dupont%20%26%20Fils&adr=1%20rue%20de%20l%27%C9glise&cp=21000"
                               "&ville=Dijon&email=jean.dupont%40exemple.fr";
    EXPECT_EQ(requests[0].path, kCreation + fields) << "empty fields are left out, the e-mail comes last";
    EXPECT_EQ(requests[0].agent, "Dravelin");
    EXPECT_EQ(requests[0].accept, "text/*");
    // The notification repeats the fields and adds lic, date and logiciel. It is sent under a
    // second agent, Dravelin2.
    EXPECT_EQ(requests[1].path, "/InscriptionBrumoz/Inscription.php?" + fields +
                                    "&lic=Soci%E9t%E9%20Test&date=" +
                                    "14%2F11%2F2023%2022%3A13%3A20&logiciel=Trevolunde");
    EXPECT_EQ(requests[1].agent, "Dravelin2");

    // The identifier fills the password field, becomes read-only, and top-up is enabled.
    EXPECT_EQ(model.fields.password, "Xy12Zt");
    EXPECT_TRUE(model.identifierReadOnly);
    EXPECT_TRUE(model.topUpEnabled);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0], "Votre compte a \xE9t\xE9 cr\xE9\xE9 avec succ\xE8s! Veuillez noter ou retenir les "
                                "deux param\xE8tres suivants :\n\n- Votre identifiant : 'Xy12Zt'\n- Votre adresse "
                                "e-mail : jean.dupont@exemple.fr");
    std::string email, identifier;
    // ReadGatewayLogin gives the identifier back, while the raw "Psw" value never holds it in
    // plain text.
    ReadGatewayLogin(email, identifier);
    EXPECT_EQ(identifier, "Xy12Zt");
    EXPECT_EQ(AccountValue("Psw").find("Xy12Zt"), std::string::npos);
}

// The directory edition announces to its own script, under its own product
// key, and never sends the company name; a refused notification leaves
// the account stored.
TEST_F(GatewayRequestsTest, TheDirectoryEditionAnnouncesWithoutTheCompanyName)
{
    if (!NeedGateway())
        return;
    MessagingEnvironment env = MessagingEnvironment::Get();
    // Switches the environment to the directory edition. Both endpoints are then pointed at the
    // fake gateway under that edition's own user key, where the settings are read.
    env.productKey = kDirectoryEdition.productKey;
    env.registrationScript = kDirectoryEdition.registrationScript;
    env.directoryEdition = kDirectoryEdition.isDirectoryEdition;
    MessagingEnvironment::Set(env);
    for (Endpoint e : {Endpoint::SmsGatewayHost, Endpoint::RegistrationHost})
        store->SetValue(tvsettings::Root::CurrentUser, env.UserKey() + "\\Passerelles", EndpointSettingName(e),
                        tvsettings::Value::String(gateway.Url()));
    const std::string fields = "&prenom=Jean&nom=Dupont%20%26%20Fils&adr=1%20rue%20de%20l%27%C9glise&cp=21000"
                               "&ville=Dijon&email=jean.dupont%40exemple.fr";
    // The server refuses the notification: nothing changes for the account.
    gateway.SetRules({{"inscription.php", "200", "Qz34Wx"}, {"Inscription.php", "500", "x"}});
    CSubscriptionModel model = FilledModel();
    model.OnCreateAccount();

    const auto requests = gateway.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The directory script has its own path and no lic parameter, and logiciel names that edition.
    EXPECT_EQ(requests[1].path, "/InscriptionQOZ/Inscription.php?" + fields +
                                    "&date=14%2F11%2F2023%2022%3A13%3A20&logiciel=QOZ-PLORANDIS");
    EXPECT_EQ(requests[1].agent, "Dravelin2");
    std::string email, identifier;
    ReadGatewayLogin(email, identifier);
    // The 500 on the notification still leaves the identifier and the e-mail stored.
    EXPECT_EQ(identifier, "Qz34Wx");
    EXPECT_EQ(email, "jean.dupont@exemple.fr");
    // UserKey is built from the new product key.
    EXPECT_EQ(env.UserKey(), "Software\\Dravelin\\QOZ-PLORANDIS");
    EXPECT_EQ(AccountValue("Psw"), "<missing>") << "nothing under the first edition's key";
}

TEST_F(GatewayRequestsTest, CreationRepliesAreClassifiedByTheirLength)
{
    if (!NeedGateway())
        return;
    // 62 escaped letters give a reply of exactly 64 characters; 63 give 65.
    const std::string reply64 = AccentedReply(62), held64 = AccentedIdentifier(62), reply65 = AccentedReply(63);
    struct Case {
        const char* name;
        const char* status;
        const char* body;
        const char* message;     // null: none
        const char* identifier;  // null: nothing stored
    } cases[] = {
        {"KO", "200", "KO", "Le compte n'a pas pu \xEAtre cr\xE9\xE9. Un champ n'est pas valide.", nullptr},
        {"OK", "200", "OK",
         "Votre compte est d\xE9j\xE0 cr\xE9\xE9 avec cet identifiant e-mail\nVeuillez saisir votre identifiant si "
         "celui-ci n'est pas correctement d\xE9" "fini.",
         nullptr},
        {"two other bytes", "200", "ko", nullptr, nullptr},
        {"one byte", "200", "Q", "", "Q"},
        {"eleven characters", "200", "IDW4LKA2026", "", "IDW4LKA2026"},
        {"the longest kept", "200", kLongestIdentifier, "", kLongestIdentifier},
        {"longer than can be kept", "200", kTooLongIdentifier, kIdentifierTooLong, nullptr},
        {"zero byte inside", "200", "AB\\x00CDE", "", "AB"},
        // A line end after the answer is no part of it.
        {"a line end after it", "200", "ID-12345678\\n", "", "ID-12345678"},
        {"CR LF after it", "200", "ID-12345678\\r\\n", "", "ID-12345678"},
        {"OK and a line end", "200", "OK\\r\\n",
         "Votre compte est d\xE9j\xE0 cr\xE9\xE9 avec cet identifiant e-mail\nVeuillez saisir votre identifiant si "
         "celui-ci n'est pas correctement d\xE9" "fini.",
         nullptr},
        // A UTF-8 answer is held (and shown) as the program's texts; the limit
        // counts its characters.
        {"accents in UTF-8", "200", "ID-\\xc3\\xa9t\\xc3\\xa9", "", "ID-\xE9t\xE9"},
        {"64 accented characters", "200", reply64.c_str(), "", held64.c_str()},
        {"65 accented characters", "200", reply65.c_str(), kIdentifierTooLong, nullptr},
        {"empty reply", "200", "", kNoIdentifier, nullptr},
        // A page or a sentence where the identifier should be is no account.
        {"a page", "200", "<html><body>Erreur</body></html>", kNoIdentifierButWords, nullptr},
        {"a script's warning", "200", "<br />\\n<b>Warning</b>: include()", kNoIdentifierButWords, nullptr},
        {"a sentence", "200", "Erreur interne", kNoIdentifierButWords, nullptr},
        {"two lines", "200", "AB12\\nCD34", kNoIdentifierButWords, nullptr},
        {"zero byte first", "200", "\\x00AB", kNoIdentifier, nullptr},
        {"status 500", "500", "Xy12", kGatewayUnreachable, nullptr},
        {"dropped", "drop", "", kGatewayUnreachable, nullptr},
        {"silent", "silent", "", kGatewayUnreachable, nullptr},
    };
    // The stored login is emptied before each case, so an account from an earlier case cannot be
    // read back.
    for (const Case& c : cases) {
        SetAccountValue("ID", "");
        SetAccountValue("Psw", "");
        sink.messages.clear();
        gateway.ClearRequests();
        gateway.SetRules({{"inscription.php", c.status, c.body}, {"Inscription.php", "200", ""}});
        CSubscriptionModel model = FilledModel();
        // From the table: exactly KO or OK gets its own message. Two other letters such as "ko"
        // give no message and no account, while one byte is an identifier. The text stops at a
        // zero byte, trailing CR and LF are dropped, and HTTP failures are told as unreachable.
        model.OnCreateAccount();
        // A non-empty message must be the only one. An empty string marks a success whose
        // announcement is checked below instead, and null means silence.
        if (c.message && *c.message) {
            EXPECT_EQ(sink.messages, std::vector<std::string>{c.message}) << c.name;
        } else if (!c.message) {
            EXPECT_TRUE(sink.messages.empty()) << c.name;
        }
        std::string email, identifier;
        ReadGatewayLogin(email, identifier);
        // The identifier and the e-mail are stored together or not at all.
        EXPECT_EQ(identifier, c.identifier ? c.identifier : "") << c.name;
        EXPECT_EQ(email, c.identifier ? "jean.dupont@exemple.fr" : "") << c.name;
        EXPECT_EQ(model.fields.password, c.identifier ? c.identifier : "") << c.name;
        EXPECT_EQ(gateway.Requests().size(), c.identifier ? 2u : 1u) << c.name << ": notified only after a creation";
        if (c.identifier)
            EXPECT_NE(sink.messages.back().find(std::string("- Votre identifiant : '") + c.identifier + "'\n"),
                      std::string::npos)
                << c.name << ": " << sink.messages.back();
    }
}

// An identifier longer than ten characters is shown, stored and sent whole:
// the next request names the account the gateway made.
TEST_F(GatewayRequestsTest, AnElevenCharacterIdentifierIsKeptWholeAndSentSo)
{
    if (!NeedGateway())
        return;
    // The creation rule includes "?&", so it matches only the creation, whose fields start with
    // "&". The credit query on the same script starts with "solde=o" and falls to the second rule.
    gateway.SetRules({{"inscription.php?&", "200", "IDW4LKA2026"}, {"solde=o", "200", "12;3;8"},
                      {"Inscription.php", "200", ""}});
    CSubscriptionModel model = FilledModel();
    model.OnCreateAccount();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_NE(sink.messages[0].find("- Votre identifiant : 'IDW4LKA2026'"), std::string::npos) << sink.messages[0];
    EXPECT_EQ(model.fields.password, "IDW4LKA2026");
    gateway.ClearRequests();
    // OnRefresh queries the credits with the login just stored, and pass carries all eleven
    // characters.
    model.OnRefresh();
    const auto requests = gateway.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path,
              std::string(kCreation) + "solde=o&email=jean.dupont%40exemple.fr&pass=IDW4LKA2026");
    // The SMS counter comes from the first number of the reply.
    EXPECT_EQ(model.smsCounter, "12 sms");
}

TEST_F(GatewayRequestsTest, FieldsTooLongForTheRequestAreRefusedNotCut)
{
    if (!NeedGateway())
        return;
    gateway.SetRules({{"", "200", "Xy12"}});
    CSubscriptionModel model = FilledModel();
    // 400 accented bytes become 1200 characters as %E9. The creation is refused before any
    // request, with one message.
    model.fields.address = std::string(400, '\xE9'); // 1200 characters once encoded
    model.OnCreateAccount();
    EXPECT_TRUE(gateway.Requests().empty());
    EXPECT_EQ(sink.messages, std::vector<std::string>{"Le compte n'a pas pu \xEAtre cr\xE9\xE9. Les champs sont trop longs."});
}

TEST_F(GatewayRequestsTest, CreditRepliesGiveTheThreeCounts)
{
    if (!NeedGateway())
        return;
    // The password "Id 1" travels encoded as Id%201 in each query.
    Subscribe("ab@c.fr", "Id 1");
    // A reply that is not one of credits (a page, words, nothing) is told
    // as such, never read as a balance at zero.
    const char* const unclear = kGatewayIncomprehensible;
    struct Case {
        const char* name;
        const char* status;
        const char* body;
        int delayMs;
        bool read;
        int sms, fax, letters;
        const char* message; // null: none
    } cases[] = {
        {"three numbers", "200", "120;15;9;", 0, true, 120, 15, 4, nullptr},
        {"two numbers", "200", "120;15", 0, true, 120, 15, 0, nullptr},
        {"negative letters", "200", "10;10;-3;", 0, true, 10, 10, -1, nullptr},
        {"seven letters", "200", " 10; 2;7", 0, true, 10, 2, 3, nullptr},
        {"five bytes", "200", "12;3;", 0, false, 0, 0, 0, nullptr},
        {"words", "200", "solde inconnu", 0, false, 0, 0, 0, unclear},
        {"a page", "200", "<html><body><h1>Maintenance</h1></body></html>", 0, false, 0, 0, 0, unclear},
        {"a script's warning", "200", "<br />\\n<b>Warning</b>: mysql_connect()", 0, false, 0, 0, 0, unclear},
        {"one number only", "200", "1200000", 0, false, 0, 0, 0, unclear},
        {"a number and words", "200", "120 credits restants", 0, false, 0, 0, 0, unclear},
        {"an empty reply", "200", "", 0, false, 0, 0, 0, unclear},
        {"status 500", "500", "120;15;9;", 0, false, 0, 0, 0, kGatewayUnreachable},
        {"too slow", "200", "120;15;9;", 3500, false, 0, 0, 0, kGatewayUnreachable},
        {"dropped", "drop", "", 0, false, 0, 0, 0, kGatewayUnreachable},
        {"long reply", "200", "7;8;9;0000000000000000000000000000000000000000000000000000000000000000000", 0, true, 7, 8, 4,
         nullptr},
    };
    // Letters are the third number halved with truncation: 9 gives 4, 7 gives 3 and -3 gives -1.
    // Two numbers leave letters at 0, and a long tail of zeros still reads as 7, 8 and 4. "12;3;"
    // is not read yet gives no message.
    for (const Case& c : cases) {
        gateway.ClearRequests();
        gateway.SetRules({{"solde=o", c.status, c.body, c.delayMs}});
        sink.messages.clear();
        // The counts start at -9 to show that QueryCredits writes all three on every path: 0
        // whenever the reply is not read.
        int sms = -9, fax = -9, letters = -9;
        EXPECT_EQ(QueryCredits(sms, fax, letters), c.read) << c.name;
        EXPECT_EQ(sms, c.sms) << c.name;
        EXPECT_EQ(fax, c.fax) << c.name;
        EXPECT_EQ(letters, c.letters) << c.name;
        EXPECT_EQ(sink.messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.name;
    }
    const auto requests = gateway.Requests();
    ASSERT_FALSE(requests.empty());
    // The query format is solde=o, then the encoded e-mail and pass.
    EXPECT_EQ(requests.back().path, std::string(kCreation) + "solde=o&email=ab%40c.fr&pass=Id%201");
}

TEST_F(GatewayRequestsTest, RefreshShowsTheCountersAndQuestionMarksOnFailure)
{
    if (!NeedGateway())
        return;
    Subscribe();
    CSubscriptionModel model;
    model.Load();
    gateway.SetRules({{"solde=o", "200", "120;1;3;"}});
    // A third number of 3 halves to 1 with the singular "courrier"; 4 gives 2 with the plural.
    model.OnRefresh();
    EXPECT_EQ(model.smsCounter, "120 sms");
    EXPECT_EQ(model.faxCounter, "1 fax");
    EXPECT_EQ(model.letterCounter, "1 courrier");
    gateway.SetRules({{"solde=o", "200", "120;1;4;"}});
    model.OnRefresh();
    EXPECT_EQ(model.letterCounter, "2 courriers");
    EXPECT_TRUE(sink.messages.empty());
    // On failure each counter shows "(?)" with its singular unit, and one message explains why.
    gateway.SetRules({{"solde=o", "500", ""}});
    model.OnRefresh();
    EXPECT_EQ(model.smsCounter, "(?) sms");
    EXPECT_EQ(model.letterCounter, "(?) courrier");
    EXPECT_EQ(sink.messages, std::vector<std::string>{kGatewayUnreachable}) << "the counters are not left unexplained";
}

// "Annuler" in the wait window while the gateway is silent: no account, no
// notification, the counters as they were, and nothing to read.
TEST_F(GatewayRequestsTest, ACancelledWaitLeavesTheAccountAndTheCountersAsTheyWere)
{
    if (!NeedGateway())
        return;
    Subscribe();
    CSubscriptionModel refreshed;
    refreshed.Load();
    gateway.SetRules({{"solde=o", "200", "120;1;3;"}});
    // The counters are read once, then the password is emptied so the creation runs as for a new
    // user.
    refreshed.OnRefresh();
    SetAccountValue("Psw", "");
    SetGatewaySetting("DelaiTotal", "60");
    gateway.SetRules({{"", "silent", ""}});
    gateway.ClearRequests();
    // Cancels once the request has reached the gateway (each one it sees).
    std::size_t seen = 0;
    // The waiter replaces the wait window. On its nth call it waits up to 5 s (500 × 10 ms) for
    // the gateway to have logged n requests, then cancels, so each cancel hits a request the
    // gateway has seen.
    const WorkWaiter previous = SetWorkWaiter([this, &seen](CBackgroundWork& exchange) {
        ++seen;
        for (int i = 0; i < 500 && gateway.Requests().size() < seen; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        exchange.Cancel();
    });
    CSubscriptionModel created = FilledModel();
    created.OnCreateAccount();
    // The cancelled creation stores nothing, leaves top-up off and leaves no subscription.
    EXPECT_EQ(created.fields.password, "");
    EXPECT_FALSE(created.topUpEnabled);
    EXPECT_FALSE(IsSubscribed());
    // Subscribe restores a login so the refresh runs and is cancelled in turn.
    Subscribe();
    refreshed.OnRefresh();
    SetWorkWaiter(previous);

    // The cancelled refresh keeps the earlier counters rather than "(?)", and gives no message.
    EXPECT_EQ(refreshed.smsCounter, "120 sms");
    EXPECT_EQ(refreshed.letterCounter, "1 courrier");
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(gateway.Requests().size(), 2u) << "the creation and the credits, never the notification";
}

TEST_F(GatewayRequestsTest, NoRequestWithoutALogin)
{
    if (!NeedGateway())
        return;
    // The counts start at 1. Without a stored login QueryCredits sets them to 0 and returns false
    // without a request.
    int sms = 1, fax = 1, letters = 1;
    EXPECT_FALSE(QueryCredits(sms, fax, letters));
    EXPECT_EQ(sms + fax + letters, 0);
    EXPECT_TRUE(gateway.Requests().empty());
}

TEST_F(GatewayRequestsTest, TopUpAndHistoryPagesNameTheAccountAsEachGatewayWants)
{
    SetGatewaySetting("SiteSms", "https://sms.test/");
    SetGatewaySetting("SiteFax", "https://fax.test/");
    SetGatewaySetting("SiteCourrier", "https://courrier.test/");
    CSubscriptionModel model;
    model.fields.email = "ab@c.fr";
    // A password with a space, to show how each page encodes it.
    model.fields.password = "p w";
    model.OnTopUp(1);
    model.OnTopUp(2);
    model.OnTopUp(3);
    // The SMS page names the password pass, while the fax and letter pages use pw; the letter page
    // also puts brumoz=o first.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://sms.test/?email=ab%40c.fr&pass=p%20w&brumoz=o",
                                                "https://fax.test/?email=ab%40c.fr&pw=p%20w&brumoz=o",
                                                "https://courrier.test/?brumoz=o&email=ab%40c.fr&pw=p%20w"}));
    opened.clear();
    Subscribe("ab@c.fr", "Id1");
    // Only kind 1 opens a page here; kinds 0 and 4 open nothing and give no message. The reference
    // 0x10 is written as eight hex digits after SMSBRUMOZ_.
    OpenHistoryPage(1, 0x10);
    OpenHistoryPage(0, 0x10);
    OpenHistoryPage(4, 0x10);
    EXPECT_EQ(opened, std::vector<std::string>{"https://sms.test/?email=ab%40c.fr&pass=Id1&histo_brumoz=SMSBRUMOZ_00000010"});
    EXPECT_TRUE(sink.messages.empty());
    opened.clear();
    // 400 '&' characters encode to 1200 characters as %26.
    model.fields.password = std::string(400, '&'); // past the page's limit: nothing opens
    model.OnTopUp(1);
    EXPECT_TRUE(opened.empty());
}

} // namespace
