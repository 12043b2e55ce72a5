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

bool BatchAccepted(const std::string& reply)
{
    return ReadDecimal(reply) == 113;
}

// The requests of the job, batches of up to 101 numbers; a batch also ends
// before a number that would take its request past the limit, and a number
// too long for any request is refused alone.
void SendBatches(const std::vector<std::string>& numbers, int n, const std::string& head, int& credits, int& sent,
                 int& refused)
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
    requests.Run(kGatewayAgent, Endpoint::FaxGatewayHost, BatchAccepted, credits, sent, refused);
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
    if (!MailFax(documentPath, email, sendTime)) {
        sent = refused = 0; // the mail layer has said why; nothing is dialled or logged
        return 0;
    }
    const std::string head = "http.php?&email=" + EncodeQueryValue(email) + "&pass=" + EncodeQueryValue(password) +
                             "&refbrumoz=" + EncodeQueryValue("FAX_" + HexTime(sendTime)) + "&fax=";
    if (email.empty() || password.empty() || head.size() > kFaxHeadLimit)
        return 0;
    SendBatches(ReadPhoneNumbers(numbers), n, head, credits, sent, refused);
    if (sent > 0)
        AppendSendLog(sendTime, sent, kMessageFax, documentPath.c_str());
    return sent;
}
