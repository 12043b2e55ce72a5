#pragma once
// The mailing dialog (one message to many results of a Repérage search)
// without its window: which results are recipients, how many of them have a
// usable address for the mode, the attachments within their limits, and
// what "Continuer" does. SMS, faxes and letters are sent from here; for
// e-mail the caller sends the batches (SendMailingEmails) after OK.
#include <cstdint>
#include <string>
#include <vector>

#include "messaging/core/ComposeModel.h"

class ReperageResultSet;
struct ReperageResult;

struct MailingAttachment {
    std::string path; // the file system's encoding
    int64_t size = 0;
};

class CMailingModel {
public:
    // The e-mail choices of the two combos.
    static constexpr int kTo = 0, kCc = 1, kBcc = 2;
    static constexpr int kSplitCount = 7;
    static const char* const kRecipientKindTexts[3];
    static const char* const kSplitTexts[kSplitCount];
    // Addresses per mail for a split mode (0 or unknown: all in one mail).
    static int BatchSize(int splitMode);

    static constexpr int64_t kEmailQuestionBytes = 1500000;
    static constexpr int64_t kDocumentLimitBytes = 2000000;
    static constexpr int kManyRecipients = 50;

    CMailingModel(int selectedIndex, int mode, const ReperageResultSet* resultSet);

    // The dialog opens: the counter, then the credits of modes 1 to 3 (from
    // the query made by the account check when there was one).
    void Init(const std::optional<CreditQuery>& queried = std::nullopt);

    bool IsIncluded(int i) const;
    bool HasUsableAddress(const ReperageResult& result) const;
    void CountValidRecipients();
    void UpdateControls();
    void OnTextChange();

    // Files chosen in the open-file dialog, then the limits of the mode.
    void AddAttachments(const std::vector<std::string>& paths);
    void ClearAttachments();
    void RefreshAttachmentList();

    enum class OkResult { StayOpen, Ok, Cancel };
    // "Continuer": the question of a large e-mail, or the sending of the
    // SMS, faxes or letters; a job of which nothing went through keeps the
    // dialog open.
    OkResult OnOK();

    // The number or address list of the included results for modes 1 to 3;
    // leftOut tells whether an included result had no number or address.
    std::string BuildRecipientList(bool& leftOut) const;

    int Count() const;
    bool IsClientSource() const;
    const char* Caption() const;
    const char* ValidLabel() const;
    const char* CreditsLabel() const;
    bool IsEmail() const { return mode == kMessageEmail; }
    bool IsSms() const { return mode == kMessageSms; }

    const ReperageResultSet* resultSet;
    int mode;
    int selectedIndex;
    bool hasSelection;
    int onSelected = 0, onChecked = 0, onUnchecked = 0;
    int recipientKind = -1;
    int splitMode = -1;
    int validCount = 0;
    std::string subject;
    std::string text;
    std::vector<MailingAttachment> attachments;
    int64_t attachmentBytes = 0;
    int credits = -1;
    std::string validCounter, creditsText, smsCounter, attachmentList;

    // The state of the controls after UpdateControls.
    bool continueEnabled = false, attachEnabled = false, clearEnabled = false;
    bool contentEnabled = false; // e-mail: text, subject, their labels and the group
    bool selectedBoxEnabled = false;

private:
    bool SendToList(const std::string& list);
    const ReperageResult* At(int i) const;
};

// One e-mail of a mailing: the addresses joined with ";".
struct MailingEmailBatch {
    std::string addresses;
    int count = 0;
};

// The e-mails of a mailing dialog ended with OK: the included results'
// addresses in set order, batchSize to a mail. An address the mail gateway
// would refuse is left out of its batch and listed in refusedAddresses.
std::vector<MailingEmailBatch> BuildMailingEmailBatches(const CMailingModel& mailing,
                                                        std::vector<std::string>* refusedAddresses = nullptr);
// Opens each batch in the mail client, as one recipient of the chosen field,
// with the subject, the text and the attachments. Returns the mails opened.
int SendMailingEmails(const CMailingModel& mailing);
