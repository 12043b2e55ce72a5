#include <algorithm>

#include "mapengine/foundation/TextHelpers.h"
#include "messaging/core/GatewayEndpoints.h"
#include "messaging/core/GatewayRequests.h"
#include "messaging/core/JobRequests.h"
#include "messaging/core/MessagingEnvironment.h"
#include "messaging/core/PhoneNumbers.h"
#include "messaging/core/QueryText.h"
#include "messaging/core/SendLog.h"
#include "messaging/core/Sending.h"
#include "sources/mail/MailGateway.h"

namespace {

constexpr const char* kNoSubscription = "L'envoi de fax n\xE9" "cessite une inscription au service.";
constexpr const char* kNoCredit = "Le nombre de cr\xE9" "dits fax est insuffisant ou non connu.";
constexpr const char* kFewCredits = "Le nombre de cr\xE9" "dits fax est insuffisant.";
constexpr int kBatchSize = 101;

bool MailFax(const std::string& documentPath, const std::string& email, int& sendTime)
{
    CMailGateway mail;
    if (!mail.AddTo(GetEndpoint(Endpoint::FaxMailInAddress).c_str()))
        return false;
    sendTime = TakeSendTime();
    const std::string attachment = AttachmentName("FAXBRUMOZ_", sendTime, documentPath);
    if (!mail.AddAttachment(documentPath.c_str(), attachment.c_str()))
        return false;
    mail.subject = "BRUMOZCONTACT***FAX_" + HexTime(sendTime) + "***" + email;
    mail.originatorName = email;
    return mail.Send();
}

std::string FaxHead(const std::string& email, const std::string& password, int sendTime)
{
    return "http.php?&email=" + EncodeQueryValue(email) + "&pass=" + EncodeQueryValue(password) +
           "&refbrumoz=" + EncodeQueryValue("FAX_" + HexTime(sendTime)) + "&fax=";
}

ReplyVerdict JudgeBatchReply(const std::string& reply)
{
    if (!OpensWithNumber(reply))
        return ReplyVerdict::NotAnAnswer;
    return ReadDecimal(reply) == 113 ? ReplyVerdict::Accepted : ReplyVerdict::Refused;
}

// The gateway joins the numbers to the document mailed before them by its
// reference, so the mail has gone when the requests fail or are stopped: a
// second try mails it again, which the user must know.
std::string DocumentAlreadySent(int sendTime)
{
    return "Le document FAX_" + HexTime(sendTime) +
           " a d\xE9j\xE0 \xE9t\xE9 envoy\xE9 au service de fax par courriel : un nouvel essai l'enverra une "
           "seconde fois.";
}

// The requests of the job, batches of up to 101 numbers; a batch also ends
// before a number that would take its request past the limit, and a number
// too long for any request is refused alone.
void SendBatches(const std::vector<std::string>& numbers, int n, const std::string& head, int sendTime, int& credits,
                 int& sent, int& refused)
{
    CJobRequests requests;
    int k = 0;
    while (k < n) {
        std::string name = head;
        int batch = 0;
        while (k < n && batch < kBatchSize && AppendWithin(name, EncodeQueryValue(numbers[k]) + "-", kFaxNameLimit)) {
            ++batch;
            ++k;
        }
        if (batch == 0) {
            requests.Add({}, 1);
            ++k;
        } else {
            requests.Add(std::move(name), batch);
        }
    }
    requests.Run(kGatewayAgent, Endpoint::FaxGatewayHost, JudgeBatchReply, credits, sent, refused,
                 std::string(kGatewayUnreachable) + "\n" + DocumentAlreadySent(sendTime), DocumentAlreadySent(sendTime));
}

} // namespace

std::string AttachmentName(const char* prefix, int sendTime, const std::string& documentPath)
{
    const char* extension = ExtensionOf(documentPath.c_str());
    return prefix + HexTime(sendTime) + (extension ? extension : "");
}

int SendFax(std::string& numbers, const std::string& documentPath, int& credits, int& sent, int& refused,
            int& sendTime)
{
    sent = refused = sendTime = 0;
    numbers.erase(std::remove(numbers.begin(), numbers.end(), '-'), numbers.end());
    const MessagingEnvironment& env = MessagingEnvironment::Get();
    if (!IsSubscribed()) {
        env.Tell(kNoSubscription);
        return 0;
    }
    const int n = CountPhoneNumbers(numbers);
    if (credits <= 0) {
        env.Tell(kNoCredit);
        return 0;
    }
    if (credits < n) {
        env.Tell(kFewCredits);
        return 0;
    }
    std::string email, password;
    ReadGatewayLogin(email, password);
    // The head's length does not depend on the send time: a login that
    // cannot make a request is found before the document goes.
    if (email.empty() || password.empty() || FaxHead(email, password, 0).size() > kFaxHeadLimit)
        return 0;
    if (!MailFax(documentPath, email, sendTime)) {
        sent = refused = 0; // the mail layer has said why; nothing is dialled or logged
        return 0;
    }
    SendBatches(ReadPhoneNumbers(numbers), n, FaxHead(email, password, sendTime), sendTime, credits, sent, refused);
    if (sent > 0)
        AppendSendLog(sendTime, sent, kMessageFax, documentPath.c_str());
    return sent;
}
