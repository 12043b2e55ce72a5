#pragma once
// The exchanges with the gateways other than the sending jobs: the account
// creation and the notification that follows it, the credit query, and the
// top-up and history pages opened in the browser.
#include <cstdint>
#include <string>

#include "messaging/core/GatewayExchange.h"
#include "messaging/core/MessagingAccount.h"

// The limits of the object names (characters).
inline constexpr std::size_t kCreationNameLimit = 2047;
inline constexpr std::size_t kCreationFieldsLimit = 1023;
inline constexpr std::size_t kCreditNameLimit = 2047;
inline constexpr std::size_t kSmsNameLimit = 511;
inline constexpr std::size_t kFaxNameLimit = 1499;
inline constexpr std::size_t kFaxHeadLimit = 511;
inline constexpr std::size_t kPageAddressLimit = 1023;
// The longest account identifier kept, in characters. The creation reply is
// read far enough for that many characters in UTF-8 (up to three bytes each
// for the Windows-1252 ones) and a line end, and one byte further, so that a
// longer one is seen and refused rather than cut.
inline constexpr std::size_t kIdentifierLimit = 64;
inline constexpr std::size_t kIdentifierReplyLimit = kIdentifierLimit * 3 + 3;

// The agents the gateways know the program by.
inline constexpr const char* kGatewayAgent = "Dravelin";
inline constexpr const char* kRegistrationAgent = "Dravelin2";

// "&prenom=" ... "&email=" with the encoded values of the fields that are
// not empty, in that order.
std::string AccountFieldPart(const MessagingAccount& fields);

enum class CreationResult {
    NoAnswer,     // HTTP failure or a status other than 200: the user has been told, nothing happens
    Cancelled,    // stopped in the wait window: nothing happens
    Invalid,      // "KO"
    Exists,       // "OK"
    Ignored,      // two other bytes
    NoIdentifier, // an answer without an identifier: no account was created
    IdentifierTooLong, // more than kIdentifierLimit characters: nothing is stored
    Incomprehensible,  // no identifier but a page or words: nothing is stored
    Created,      // identifier holds the new account's identifier
    TooLong,      // the fields do not fit the request: nothing is sent
};
CreationResult RequestAccountCreation(const MessagingAccount& fields, std::string& identifier);
// The notification of the maker's web server after a creation; its answer
// is never looked at, nor its failure told. False when it was not sent (too
// long).
bool NotifyAccountCreation(const MessagingAccount& fields);

// Reads a credit reply: three numbers, one character skipped after each of
// the first two; the third halved is the letter count (0 when missing).
// False, the counts 0, for a reply that is not one: without its first two
// numbers (a page, words, an empty reply).
bool ParseCredits(const std::string& text, int& sms, int& fax, int& letters);
// A credit query and how it went. Without a login no request is made: the
// outcome is then Answered and nothing is read.
struct CreditQuery {
    GatewayOutcome outcome = GatewayOutcome::Answered;
    bool read = false; // the reply was read: the counts are the gateway's, else 0
    bool incomprehensible = false; // the gateway answered no credit reply (told)
    int sms = 0, fax = 0, letters = 0;
    // The count of a channel (MessageKind 1 to 3); -1 when not read.
    int ForMode(int mode) const;
};
// A gateway that does not answer is told (kGatewayUnreachable), one that
// answers something else than credits too (kGatewayIncomprehensible).
CreditQuery QueryCreditCounts();
// True when the credit reply was read; the counts are 0 otherwise.
bool QueryCredits(int& sms, int& fax, int& letters);

// The top-up page of a channel (1 SMS, 2 fax, 3 letters) for the given
// e-mail and identifier; empty for another kind or an address too long.
std::string TopUpAddress(int kind, const std::string& email, const std::string& password);
void OpenTopUpPage(int kind, const std::string& email, const std::string& password);
// The history page of a job sent at sendTime; empty as above.
std::string HistoryAddress(int kind, const std::string& email, const std::string& password, int sendTime);
void OpenHistoryPage(int kind, int sendTime);

// A time as "dd/mm/yyyy hh:mm:ss" in local time.
std::string LocalDateTimeText(int64_t seconds);
// "%08X" of a send time.
std::string HexTime(int sendTime);
// The job's send time: now, in seconds since 1970, as an int32.
int TakeSendTime();
