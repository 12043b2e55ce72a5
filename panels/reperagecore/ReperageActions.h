#pragma once
// What the result actions compute: which entries a mailing reaches, the
// e-mail batches, the reports after faxes and letters, the checks by
// precision level, and the address-book contact made from a result.
#include <string>
#include <string_view>
#include <vector>

struct ReperageResult;
struct ContactBaseRecord;
struct ContactRecord;
class ReperageResultSet;

// The mailing dialog's choices of recipients.
struct RecipientChoice {
    bool onSelected = false;
    bool onChecked = false;
    bool onUnchecked = false;
};
bool IsTakenRecipient(const ReperageResult& entry, int index, int selectedIndex, const RecipientChoice& choice);

// Addresses per mail for the dialog's split mode (0 or unknown: all).
int EmailBatchSize(int splitMode);
// The usable addresses of an e-mail field: split at ";" and ",", each one
// checked; unusable parts are dropped.
std::vector<std::string> UsableEmailAddresses(const char* text);
// The recipient texts of the mails to send, addresses joined by ";", in the
// set's order; at most batch-size addresses each.
std::vector<std::string> BuildEmailBatches(const ReperageResultSet& set, const RecipientChoice& choice,
                                           int selectedIndex, int splitMode);

struct EmailMessage {
    std::string subject;
    std::string body;
    std::vector<std::string> attachments; // full paths
    int recipientKind = 0;                // 0 To, 1 Cc, 2 Bcc
};
// Opens one mail per batch in the user's mail client; returns the number
// opened. A failed batch is reported by the gateway and the next one goes on.
int SendEmailBatches(const std::vector<std::string>& batches, const EmailMessage& message);

// The message after faxes or letters were sent, null when every taken entry
// had a fax number (a usable postal address).
const char* FaxReport(const ReperageResultSet& set, const RecipientChoice& choice, int selectedIndex);
const char* LetterReport(const ReperageResultSet& set, const RecipientChoice& choice, int selectedIndex);

// The check commands; each returns how many entries changed.
int UncheckAll(ReperageResultSet& set);
int CheckLevel(ReperageResultSet& set, int level);

// A new address-book contact from a client or company entry; false for a
// contact entry or an entry without its record.
// A company of the contact base as a new address-book contact (office address).
ContactRecord ContactFromCompany(const ContactBaseRecord& record);
bool ContactFromResult(const ReperageResult& entry, int source, ContactRecord& contact);
// Whether a text holds nothing but blanks (or nothing at all).
bool IsBlankText(std::string_view text);
// Empties a title, name, company or e-mail of blanks only, then fills an
// empty title from the names, else the company, else the first name.
void CompleteContactTitle(ContactRecord& contact);
// A contact the address book accepts has an e-mail and a title.
bool IsSavableContact(const ContactRecord& contact);
extern const char* const kContactIncomplete;
