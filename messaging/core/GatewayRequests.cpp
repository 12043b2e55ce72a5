#include "messaging/core/GatewayRequests.h"

#include <cstdio>
#include <ctime>

#include "messaging/core/GatewayEndpoints.h"
#include "messaging/core/MessagingEnvironment.h"
#include "messaging/core/QueryText.h"
#include "messaging/core/SendLog.h"
#include "sources/contactbase/CsvRows.h"

namespace {

constexpr const char* kCreationScript = "rvd/revendeurs/dravelin/inscription.php?";
constexpr const char* kNoSubscriptionHistory =
    "Interroger l'historique des actions n\xE9" "cessite une inscription au service.";

void AppendField(std::string& part, const char* key, const std::string& value)
{
    if (!value.empty())
        part += std::string(key) + EncodeQueryValue(value);
}

// The reply's text without the line end a gateway's script may print after
// it, which would be stored and sent with the identifier.
std::string ReplyLine(const GatewayReply& reply)
{
    std::string text = reply.Text();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

std::string PageAddress(Endpoint site, const std::string& query)
{
    const std::string address = GetEndpoint(site) + query;
    return address.size() <= kPageAddressLimit ? address : std::string();
}

} // namespace

std::string LocalDateTimeText(int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[64];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

std::string HexTime(int sendTime)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(sendTime));
    return text;
}

int TakeSendTime()
{
    return static_cast<int>(static_cast<int32_t>(MessagingEnvironment::Get().Now()));
}

std::string AccountFieldPart(const MessagingAccount& f)
{
    std::string part;
    AppendField(part, "&prenom=", f.firstName);
    AppendField(part, "&nom=", f.name);
    AppendField(part, "&societe=", f.company);
    AppendField(part, "&adr=", f.address);
    AppendField(part, "&cp=", f.postCode);
    AppendField(part, "&ville=", f.town);
    AppendField(part, "&tel=", f.phone);
    AppendField(part, "&email=", f.email);
    return part;
}

CreationResult RequestAccountCreation(const MessagingAccount& fields, std::string& identifier)
{
    const std::string part = AccountFieldPart(fields);
    std::string name = kCreationScript;
    if (part.size() > kCreationFieldsLimit || !AppendWithin(name, part, kCreationNameLimit))
        return CreationResult::TooLong;
    GatewayReply reply;
    switch (RunGatewayRequest(kGatewayAgent, GetEndpoint(Endpoint::SmsGatewayHost), {name, kIdentifierReplyLimit},
                              reply)) {
    case GatewayOutcome::Cancelled: return CreationResult::Cancelled;
    case GatewayOutcome::Unreachable: return CreationResult::NoAnswer;
    case GatewayOutcome::Answered: break;
    }
    const std::string line = ReplyLine(reply);
    if (line.size() == 2 && reply.Text().size() == reply.bytes.size()) {
        if (line == "KO")
            return CreationResult::Invalid;
        if (line == "OK")
            return CreationResult::Exists;
        return CreationResult::Ignored;
    }
    // Held as the program holds texts: a UTF-8 answer made Windows-1252.
    const std::string text = CsvTextToCp1252(line);
    // An empty answer names no account: storing it would leave the user
    // subscribed to nothing.
    if (text.empty())
        return CreationResult::NoIdentifier;
    // A cut identifier would be shown, stored and sent in every request, and
    // the gateway would know none of them. The limit counts characters, not
    // the bytes of their UTF-8 form.
    if (text.size() > kIdentifierLimit || reply.bytes.size() >= kIdentifierReplyLimit)
        return CreationResult::IdentifierTooLong;
    identifier = text;
    return CreationResult::Created;
}

bool NotifyAccountCreation(const MessagingAccount& fields)
{
    const MessagingEnvironment& env = MessagingEnvironment::Get();
    std::string name = env.registrationScript + AccountFieldPart(fields);
    if (!env.directoryEdition)
        name += "&lic=" + EncodeQueryValue(env.companyName);
    name += "&date=" + EncodeQueryValue(LocalDateTimeText(env.Now()));
    name += "&logiciel=" + EncodeQueryValue(env.productKey);
    if (name.size() > kCreationNameLimit)
        return false;
    GatewayReply ignored;
    RunGatewayRequest(kRegistrationAgent, GetEndpoint(Endpoint::RegistrationHost), {name, 10}, ignored,
                      UnreachableReport::Silent);
    return true;
}

void ParseCredits(const std::string& text, int& sms, int& fax, int& letters)
{
    int values[3] = {0, 0, 0};
    std::size_t at = 0;
    for (int i = 0; i < 3 && at <= text.size(); ++i) {
        std::size_t end = 0;
        const std::string_view rest = std::string_view(text).substr(at);
        values[i] = static_cast<int>(ReadDecimal(rest, &end));
        at += end + 1;
    }
    sms = values[0];
    fax = values[1];
    letters = values[2] / 2;
}

int CreditQuery::ForMode(int mode) const
{
    if (!read)
        return -1;
    switch (mode) {
    case kMessageSms: return sms;
    case kMessageFax: return fax;
    case kMessageLetter: return letters;
    default: return -1;
    }
}

CreditQuery QueryCreditCounts()
{
    CreditQuery query;
    std::string email, password;
    ReadGatewayLogin(email, password);
    if (email.empty() || password.empty())
        return query;
    std::string name = std::string(kCreationScript) + "solde=o&email=" + EncodeQueryValue(email) +
                       "&pass=" + EncodeQueryValue(password);
    if (name.size() > kCreditNameLimit)
        return query;
    GatewayReply reply;
    query.outcome = RunGatewayRequest(kGatewayAgent, GetEndpoint(Endpoint::SmsGatewayHost), {name, 64}, reply);
    if (query.outcome != GatewayOutcome::Answered || reply.bytes.size() <= 5)
        return query;
    ParseCredits(reply.Text(), query.sms, query.fax, query.letters);
    query.read = true;
    return query;
}

bool QueryCredits(int& sms, int& fax, int& letters)
{
    const CreditQuery query = QueryCreditCounts();
    sms = query.sms;
    fax = query.fax;
    letters = query.letters;
    return query.read;
}

std::string TopUpAddress(int kind, const std::string& email, const std::string& password)
{
    const std::string e = EncodeQueryValue(email), p = EncodeQueryValue(password);
    switch (kind) {
    case 1:
        return PageAddress(Endpoint::SmsGatewaySite, "?email=" + e + "&pass=" + p + "&brumoz=o");
    case 2:
        return PageAddress(Endpoint::FaxGatewaySite, "?email=" + e + "&pw=" + p + "&brumoz=o");
    case 3:
        return PageAddress(Endpoint::PostalGatewaySite, "?brumoz=o&email=" + e + "&pw=" + p);
    default:
        return {};
    }
}

void OpenTopUpPage(int kind, const std::string& email, const std::string& password)
{
    const std::string address = TopUpAddress(kind, email, password);
    if (!address.empty())
        MessagingEnvironment::Get().OpenAddress(address);
}

std::string HistoryAddress(int kind, const std::string& email, const std::string& password, int sendTime)
{
    const std::string e = EncodeQueryValue(email), p = EncodeQueryValue(password), t = HexTime(sendTime);
    switch (kind) {
    case 1:
        return PageAddress(Endpoint::SmsGatewaySite, "?email=" + e + "&pass=" + p + "&histo_brumoz=SMSBRUMOZ_" + t);
    case 2:
        return PageAddress(Endpoint::FaxGatewaySite, "?email=" + e + "&pw=" + p + "&histo_brumoz=FAXBRUMOZ_" + t);
    case 3:
        return PageAddress(Endpoint::PostalGatewaySite,
                           "?email=" + e + "&pw=" + p + "&histo_brumoz=COURRIERBRUMOZ_" + t);
    default:
        return {};
    }
}

void OpenHistoryPage(int kind, int sendTime)
{
    if (!IsSubscribed()) {
        MessagingEnvironment::Get().Tell(kNoSubscriptionHistory);
        return;
    }
    std::string email, password;
    ReadGatewayLogin(email, password);
    const std::string address = HistoryAddress(kind, email, password, sendTime);
    if (!address.empty())
        MessagingEnvironment::Get().OpenAddress(address);
}
