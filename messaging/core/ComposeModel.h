#pragma once
// The compose dialog (one SMS, fax or letter to one recipient) without its
// window: the texts, the readiness of "Continuer", the counters, the
// attached document and the sending. The window shows the members and
// forwards its events.
#include <cstdint>
#include <optional>
#include <string>

#include "messaging/core/GatewayRequests.h"
#include "messaging/core/SendLog.h" // MessageKind

// The open-file filter of an A4 document, in the "text|patterns|...||" form.
extern const char* const kA4AttachmentFilter;
inline constexpr const char* kA4AttachmentTitle = "Fichier au format A4";

// One line of the attachment display: the file name and its size in octets,
// Ko or Mo.
std::string AttachmentSizeText(const std::string& fileName, int64_t size);
// The size of a file that can be opened for reading; -1 otherwise.
int64_t ReadableFileSize(const std::string& path);
// The name of a file as the dialogs show it (Windows-1252), from its path in
// the file system's encoding.
std::string DisplayFileName(const std::string& path);

// The counts of a sending job shown after it: form takes sent and refused,
// then the send time for the forms that end with a reference ("%08X").
inline constexpr const char* kSmsCountForm = "sms envoy\xE9(s) : %ld\nsms refus\xE9(s) : %ld";
std::string SendCountText(const char* form, int sent, int refused, int sendTime = 0);

// A fax or letter job's count message (the SMS one is the same everywhere).
struct JobCountForms {
    const char* fax;
    const char* letter;
};
// Sends an SMS (text), fax or letter (document) job to the list and shows
// its counts once the gateway has taken part of it: SMS and fax requests
// accepted or refused, letters mailed. False when nothing went through (a
// refusal already told, a gateway that did not answer, "Annuler"): the
// dialog then stays open with what was typed.
bool SendMessageJob(int mode, const std::string& list, const std::string& text, const std::string& document,
                    int& credits, const JobCountForms& forms);

// The account and credit check made when a compose or mailing dialog is
// built for an SMS, a fax or a letter: without an account, or with no credit
// left for the mode, the user is told why. True when the account dialog
// should then run. The credit query made, if one was, goes to *queried so
// that the dialog opens on it instead of asking again.
bool AccountDialogNeeded(int mode, std::optional<CreditQuery>* queried = nullptr);
// "%ld" of the mode's count from a credit query; credits stay -1 and the
// text empty when it was not read.
void ShowModeCredits(int mode, const CreditQuery& query, int& credits, std::string& text);
// The same after a query of its own.
void ReadModeCredits(int mode, int& credits, std::string& text);
// Before a job whose credits were not read: asks them again. False when the
// gateway did not answer or answered no credits (told), or the wait was
// cancelled: nothing is sent.
bool EnsureModeCredits(int mode, int& credits, std::string& text);

class CComposeModel {
public:
    CComposeModel(int mode, const char* numbers, const char* name, const char* company, const char* address,
                  const char* complement, const char* postCode, const char* town);

    // The dialog opens: the credits of the mode (from the query made by the
    // account check when there was one), then the buttons.
    void Init(const std::optional<CreditQuery>& queried = std::nullopt);
    void UpdateButtons();
    // The SMS text changed.
    void OnTextChange();
    // A file was chosen in the open-file dialog.
    void Attach(const std::string& path);
    void ClearAttachment();
    // "Continuer": the sending and its counts. False when nothing went
    // through (SendMessageJob): the dialog stays open.
    bool Send();

    // Captions and labels of the mode.
    const char* Caption() const;
    const char* NumbersLabel() const;
    const char* CreditsLabel() const;
    bool IsSms() const { return mode == kMessageSms; }
    bool IsLetter() const { return mode == kMessageLetter; }
    bool IsReady() const;

    int mode;
    int credits = -1;
    bool hasAttachment = false;
    std::string attachmentPath;    // the file system's encoding
    std::string attachmentDisplay; // name and size
    std::string numbers, name, company, address, complement, postCode, town, smsText;
    std::string smsCounter;
    std::string creditsText;
    bool continueEnabled = false;
    bool attachEnabled = false;
    bool clearEnabled = false;
};
