// Any bytes as a gateway reply, a number list, an address list and a send
// log: every reader takes what it can, and a log written back reads back to
// the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "messaging/core/GatewayRequests.h"
#include "messaging/core/GatewaySession.h"
#include "messaging/core/PhoneNumbers.h"
#include "messaging/core/PostalAddresses.h"
#include "messaging/core/QueryText.h"
#include "messaging/core/SendLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    GatewayReply reply;
    reply.transferred = true;
    reply.status = 200;
    reply.bytes = bytes.substr(0, 64);
    int sms = 0, fax = 0, letters = 0;
    ParseCredits(reply.Text(), sms, fax, letters);
    ReadDecimal(reply.Text());

    std::string number, part;
    const int numbers = CountPhoneNumbers(bytes);
    if (numbers > 0 && !GetPhoneNumber(bytes, number, numbers - 1))
        std::abort();
    int parts = 0;
    CountSmsParts(bytes, parts);
    if (parts > 0 && !GetSmsPart(bytes, part, parts - 1))
        std::abort();
    const int addresses = CountPostalAddresses(bytes);
    if (addresses > 0 && (!GetPostalAddress(bytes, part, addresses - 1) || !IsCompletePostalAddress(SplitPostalAddress(part))))
        std::abort();

    std::vector<SendLogRecord> records;
    if (ParseSendLog(bytes, records) == SendLogState::Valid) {
        for (SendLogRecord& r : records)
            r.checked = 0;
        const std::string saved = FormatSendLog(records);
        std::vector<SendLogRecord> again;
        ParseSendLog(saved, again);
        if (again.size() != records.size() || FormatSendLog(again) != saved)
            std::abort();
    }
    return 0;
}
