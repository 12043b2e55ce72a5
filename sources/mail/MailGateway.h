#pragma once
// The program's one way to hand an e-mail on: with a window (SendWithDialog)
// the user's mail client opens on the prepared message through xdg-email;
// without one (Send) the message is submitted to the SMTP server of the
// settings. A caller creates a gateway for one message, sets the subject and
// the body, adds recipients and attachments, sends, and destroys it.
// Texts are Windows-1252. Outlook does not exist here: UsesOutlook() is
// false and the Outlook contact operations answer as without Outlook.
#include <memory>
#include <string>
#include <vector>

#include "platform/messages/MessageSink.h"
#include "platform/secrets/SecretStore.h"
#include "platform/settings/SettingsStore.h"

struct ContactRecord;

// What the gateways of the process need of the program, set at start-up.
struct MailEnvironment {
    CMessageSink* messages = nullptr; // null: nothing is shown
    ISecretStore* secrets = nullptr;  // null: the desktop's Secret Service
    // The product's user key ("Software\Dravelin\<product key>"); the SMTP
    // settings are in its section "Courriel".
    std::string settingsKey;
    // null: the process's default settings store.
    std::shared_ptr<tvsettings::SettingsStore> settings;
};

class CMailGateway {
public:
    // Error codes (GetError).
    static constexpr int kErrorNone = 0;
    static constexpr int kErrorNoMailSystem = 1; // no xdg-email, or no mail client behind it
    static constexpr int kErrorTo = 3;
    static constexpr int kErrorCc = 4;
    static constexpr int kErrorAttachment = 5;
    static constexpr int kErrorBcc = 6;
    static constexpr int kErrorAddress = 7;    // a recipient is not a usable address
    static constexpr int kErrorMailClient = 8; // xdg-email failed or is missing
    static constexpr int kErrorSmtp = 9;       // no server, no password, or refused
    static constexpr int kErrorCancelled = 10; // the user stopped the submission: nothing is said

    static void SetEnvironment(MailEnvironment environment);
    static const MailEnvironment& Environment();

    CMailGateway();
    ~CMailGateway();
    CMailGateway(const CMailGateway&) = delete;
    CMailGateway& operator=(const CMailGateway&) = delete;

    bool UsesOutlook() const { return false; }

    // One recipient text each, which may hold several addresses joined by ";".
    bool AddTo(const char* name);
    bool AddCc(const char* name);
    bool AddBcc(const char* name);
    // The file at path, shown under displayName (null: its own name).
    bool AddAttachment(const char* path, const char* displayName);

    // Opens the mail client on the message; true when it opened. A message
    // to which no recipient was added opens without one, for the user to
    // address. The recipients and attachments are emptied in every case.
    bool SendWithDialog();
    // Submits the message through SMTP, off the calling thread behind the
    // installed waiter (RunBackgroundWork); true only when the server
    // accepted it. A failure is told with its reason; "Annuler" is not. The
    // recipients and attachments are emptied in every case.
    bool Send();

    int GetError() const { return m_error; }
    // Why the last send failed, as told to the user (French, with the
    // server's own words where it gave some).
    const std::string& GetFailure() const { return m_failure; }
    int GetRecipientCount() const { return static_cast<int>(m_recipients.size()); }
    int GetAttachmentCount() const { return static_cast<int>(m_attachments.size()); }

    // Outlook contacts: nothing without Outlook.
    int ReadOutlookContacts(ContactRecord** contacts);
    bool CreateOutlookContact(const ContactRecord& contact);
    bool UpdateOutlookContact(const ContactRecord& contact);
    bool ShowOutlookContact(const ContactRecord& contact);

    std::string subject;
    std::string body;
    std::string originatorName;

private:
    struct Recipient {
        int recipientClass; // 1 To, 2 Cc, 3 Bcc
        std::string name;
    };
    struct Attachment {
        std::string path;
        std::string displayName;
        bool named = false;
    };
    struct Addresses {
        std::vector<std::string> to, cc, bcc;
    };

    bool AddRecipient(int recipientClass, const char* name, int error);
    // Every address checked; none at all is refused unless noneAdded allows
    // a mail to which no recipient was ever added.
    bool CheckRecipients(Addresses& addresses, bool noneAdded);
    std::vector<std::string> AttachmentsForClient();
    void Clear();
    bool Fail(int error, const std::string& message, const std::string& failure);

    std::vector<Recipient> m_recipients;
    std::vector<Attachment> m_attachments;
    int m_error = kErrorNone;
    std::string m_failure;
};
