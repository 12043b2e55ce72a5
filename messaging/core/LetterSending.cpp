/*
 * Sends one letter job through the mail gateway. It checks the subscription, the complete postal
 * addresses and the credits, and refuses the whole job with a message when one fails. It then
 * builds one mail with the document attached, the account in its subject and one body block per
 * address. It logs the job and returns the count sent; any refusal or failed send returns 0 with
 * the counts at 0.
 */
#include "messaging/core/GatewayEndpoints.h"
#include "messaging/core/GatewayRequests.h"
#include "messaging/core/MessagingEnvironment.h"
#include "messaging/core/PostalAddresses.h"
#include "messaging/core/SendLog.h"
#include "messaging/core/Sending.h"
#include "sources/mail/MailGateway.h"

namespace {

constexpr const char* kNoSubscription = "L'envoi de courrier n\xE9" "cessite une inscription au service.";
constexpr const char* kIncomplete = "L'adresse postale est incompl\xE8te.";
constexpr const char* kAllIncomplete = "Les adresses postales sont incompl\xE8tes.";
constexpr const char* kNoCredit = "Le nombre de cr\xE9" "dits courrier est insuffisant ou non connu.";
constexpr const char* kFewCredits = "Le nombre de cr\xE9" "dits courrier est insuffisant.";

} // namespace

int SendLetters(const std::string& addresses, const std::string& documentPath, int& credits, int& sent,
                int& refused, int& sendTime)
{
    // The counts are reset first so every early return leaves them at 0.
    sent = refused = sendTime = 0;
    const MessagingEnvironment& env = MessagingEnvironment::Get();
    if (!IsSubscribed()) {
        env.Tell(kNoSubscription);
        return 0;
    }
    const int complete = CountPostalAddresses(addresses);
    if (complete == 0) {
        // A '$' in the text chooses the plural wording.
        env.Tell(addresses.find('$') == std::string::npos ? kIncomplete : kAllIncomplete);
        return 0;
    }
    if (credits <= 0) {
        env.Tell(kNoCredit);
        return 0;
    }
    // The job is all or nothing: it is refused unless the credits cover every complete address.
    if (credits < complete) {
        env.Tell(kFewCredits);
        return 0;
    }
    std::string email, password;
    ReadGatewayLogin(email, password);
    CMailGateway mail;
    mail.AddTo(GetEndpoint(Endpoint::PostalMailInAddress).c_str());
    // The one send time names the attachment, ends the subject as eight hex digits and is logged,
    // so all three carry the same value.
    sendTime = TakeSendTime();
    mail.AddAttachment(documentPath.c_str(), AttachmentName("COURRIERBRUMOZ_", sendTime, documentPath).c_str());
    // The gateway reads the account from the subject: the identifier travels here.
    mail.subject = std::to_string(complete) + "***" + email + "***" + password + ":COURRIER_" + HexTime(sendTime);
    mail.originatorName = email;
    const std::vector<std::string> list = CompletePostalAddresses(addresses);
    // The loop stops when credits or the list run out; refused is the complete addresses left out
    // of the body.
    for (int k = 0; credits > 0 && k < static_cast<int>(list.size()); ++k) {
        mail.body += LetterBodyLines(SplitPostalAddress(list[k]), k);
        ++sent;
        --credits;
    }
    refused = complete - sent;
    if (!mail.Send()) {
        // The credits taken in the loop are given back, since the failed mail carried no letter.
        credits += sent; // nothing was handed over
        sent = refused = 0;
        return 0;
    }
    AppendSendLog(sendTime, sent, kMessageLetter, documentPath.c_str());
    return sent;
}
