/*
 * Builds the query strings for the gateway's scripts and reads their short text replies: account
 * creation and its registration notice, the credit balance, and the addresses of the top-up and
 * history pages. Each request name is checked against a length limit before anything is sent. Each
 * request goes through RunGatewayRequest, so its wait can be cancelled and an unreachable gateway
 * is told there. The send time from TakeSendTime ties a job to its reference, which HexTime prints
 * as eight hex digits.
 */
#include "messaging/core/GatewayRequests.h"

#include <algorithm>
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

// An empty field adds nothing, not even its key, so the gateway sees only the fields the user
// filled in.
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

// An identifier as the gateway issues one: printable, no blank, no line,
// no markup. A page or a sentence where it should be is no account.
bool IsIdentifierText(const std::string& text)
{
    // Every byte must be above space and must not be DEL or an angle bracket. Bytes from 128 up
    // pass, so accented Windows-1252 letters are allowed.
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= ' ' || u == 0x7F || c == '<' || c == '>';
    });
}

// An address over kPageAddressLimit yields an empty string, which the Open functions take as
// nothing to open.
std::string PageAddress(Endpoint site, const std::string& query)
{
    const std::string address = GetEndpoint(site) + query;
    return address.size() <= kPageAddressLimit ? address : std::string();
}

} // namespace

std::string LocalDateTimeText(int64_t seconds)
{
    // tm_mon counts from 0 and tm_year from 1900, hence the +1 and +1900. The text is
    // day/month/year hours:minutes:seconds, each zero padded.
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
    // Zero padded uppercase hex: 255 gives 000000FF. A negative send time is printed as its
    // unsigned value.
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(sendTime));
    return text;
}

int TakeSendTime()
{
    // Truncates the environment's clock to 32 bits, so that it fits an int and the eight digits of
    // HexTime.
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
    // The field part has a limit of its own besides the one on the whole name; going over either
    // gives TooLong without a request.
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
    // A two-character line whose text is as long as the raw reply bytes is read as a status word:
    // KO, OK, or any other pair, which is taken as Ignored.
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
    if (!IsIdentifierText(text))
        return CreationResult::Incomprehensible;
    // A cut identifier would be shown, stored and sent in every request, and
    // the gateway would know none of them. The limit counts characters, not
    // the bytes of their UTF-8 form.
    if (text.size() > kIdentifierLimit || reply.bytes.size() >= kIdentifierReplyLimit)
        return CreationResult::IdentifierTooLong;
    identifier = text;
    return CreationResult::Created;
}

// Returns false only when the name is too long. The request's outcome is ignored, and the silent
// report keeps an unreachable registration host from being told, so true means only that the
// notice was attempted.
bool NotifyAccountCreation(const MessagingAccount& fields)
{
    const MessagingEnvironment& env = MessagingEnvironment::Get();
    std::string name = env.registrationScript + AccountFieldPart(fields);
    // The license field is added only outside the directory edition.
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

// Needs two numbers with one separator character between them; the third is optional and is 0 when
// absent. The outputs are zeroed first, so a false return leaves all three at 0. For example,
// "12;5;8" gives sms 12, fax 5 and letters 8/2 = 4.
bool ParseCredits(const std::string& text, int& sms, int& fax, int& letters)
{
    sms = fax = letters = 0;
    const std::string_view all(text);
    // The first two numbers make a credit reply, one character apart.
    std::size_t end = 0;
    const long first = ReadDecimal(all, &end);
    // end == 0 means the text starts with no digits; end at the string's end leaves no room for
    // the second number.
    if (end == 0 || end >= all.size())
        return false;
    std::size_t at = end + 1;
    const long second = ReadDecimal(all.substr(at), &end);
    if (end == 0)
        return false;
    at += end + 1;
    const long third = at < all.size() ? ReadDecimal(all.substr(at)) : 0;
    sms = static_cast<int>(first);
    fax = static_cast<int>(second);
    letters = static_cast<int>(third / 2);
    return true;
}

// Returns -1 both for unread counts and for an unknown mode, so that callers can tell "unknown"
// from a balance of zero.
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
    // Without a stored login no request is made, and the query is returned as constructed.
    if (email.empty() || password.empty())
        return query;
    std::string name = std::string(kCreationScript) + "solde=o&email=" + EncodeQueryValue(email) +
                       "&pass=" + EncodeQueryValue(password);
    if (name.size() > kCreditNameLimit)
        return query;
    GatewayReply reply;
    query.outcome = RunGatewayRequest(kGatewayAgent, GetEndpoint(Endpoint::SmsGatewayHost), {name, 64}, reply);
    // A cancelled or unanswered request leaves the counts unread; RunGatewayRequest has already
    // told the user about an unreachable gateway.
    if (query.outcome != GatewayOutcome::Answered)
        return query;
    int sms = 0, fax = 0, letters = 0;
    if (!ParseCredits(reply.Text(), sms, fax, letters)) {
        // A page or words are no balance: never shown as credits at zero.
        query.incomprehensible = true;
        MessagingEnvironment::Get().Tell(kGatewayIncomprehensible);
        return query;
    }
    // A parseable reply of five bytes or fewer is returned unread, without telling the user
    // anything.
    if (reply.bytes.size() <= 5)
        return query;
    query.sms = sms;
    query.fax = fax;
    query.letters = letters;
    query.read = true;
    return query;
}

// Copies the counts even when they were not read; the return value says whether to trust them.
bool QueryCredits(int& sms, int& fax, int& letters)
{
    const CreditQuery query = QueryCreditCounts();
    sms = query.sms;
    fax = query.fax;
    letters = query.letters;
    return query.read;
}

// kind 1 is SMS, 2 is fax and 3 is letter, and each site uses its own parameter names (pass or
// pw). Any other kind gives an empty address, which OpenTopUpPage skips.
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

// The history reference joins the mode's prefix to HexTime(sendTime), the same eight digits that
// the job's reference carries.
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
