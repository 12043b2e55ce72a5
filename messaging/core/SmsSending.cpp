/*
 * Sends one SMS text to a list of numbers through the SMS gateway, one request per number and per
 * text part. SendSms first checks the subscription, the credits and the login. Each of these can
 * end the job before any request is made. It then queues every request and runs them together,
 * with JudgeSmsReply sorting each reply.
 */
#include <cstdio>

#include "messaging/core/GatewayEndpoints.h"
#include "messaging/core/GatewayRequests.h"
#include "messaging/core/JobRequests.h"
#include "messaging/core/MessagingEnvironment.h"
#include "messaging/core/PhoneNumbers.h"
#include "messaging/core/QueryText.h"
#include "messaging/core/Sending.h"

namespace {

constexpr const char* kNoSubscription = "L'envoi de sms n\xE9" "cessite une inscription au service.";
constexpr const char* kNoCredit = "Le cr\xE9" "dit en sms est insuffisant ou non connu. Op\xE9ration annul\xE9" "e.";
constexpr const char* kFewCredits =
    "Le nombre de cr\xE9" "dits sms est insuffisant. Ce message sera envoy\xE9 au(x) %d premier(s) "
    "num\xE9ro(s) de la liste.\nSouhaitez-vous continuer ?";

ReplyVerdict JudgeSmsReply(const std::string& reply)
{
    if (!OpensWithNumber(reply))
        return ReplyVerdict::NotAnAnswer;
    const long answer = ReadDecimal(reply);
    // A reply must open with a number. 80 and 81 count as accepted; any other number counts as
    // refused.
    return answer == 80 || answer == 81 ? ReplyVerdict::Accepted : ReplyVerdict::Refused;
}

} // namespace

void SendSms(const std::string& numbers, const std::string& text, int& credits, int& sent, int& refused)
{
    sent = refused = 0;
    const MessagingEnvironment& env = MessagingEnvironment::Get();
    if (!IsSubscribed()) {
        env.Tell(kNoSubscription);
        return;
    }
    int parts = 0;
    CountSmsParts(text, parts);
    if (parts == 0)
        return;
    const int n = CountPhoneNumbers(numbers);
    // The count of numbers that can be fully served: 10 credits and a 3-part text give 3. An
    // unknown count of -1 gives 0 and stops the job.
    const int q = credits / parts;
    if (q <= 0) {
        env.Tell(kNoCredit);
        return;
    }
    if (q < n) {
        char question[512];
        std::snprintf(question, sizeof question, kFewCredits, q);
        if (!env.Ask(question))
            return;
    }
    std::string email, password;
    ReadGatewayLogin(email, password);
    if (email.empty() || password.empty())
        return;
    const std::string head = "http.php?&email=" + EncodeQueryValue(email) + "&pass=" + EncodeQueryValue(password);
    const std::vector<std::string> list = ReadPhoneNumbers(numbers);
    CJobRequests requests;
    std::string part;
    for (int k = 0; k < q && k < n; ++k) {
        for (int p = 0; p < parts; ++p) {
            GetSmsPart(text, part, p);
            std::string name = head + "&numero=" + EncodeQueryValue(list[k]) + "&message=" + EncodeQueryValue(part);
            // An over-long request is queued with an empty text instead of being cut, so a
            // truncated message is never sent.
            requests.Add(name.size() <= kSmsNameLimit ? std::move(name) : std::string(), 1); // never cut
        }
    }
    requests.Run(kGatewayAgent, Endpoint::SmsGatewayHost, JudgeSmsReply, credits, sent, refused);
}
