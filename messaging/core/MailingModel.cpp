/*
 * Backs the mailing dialog for e-mail, SMS, fax and letters over a search result set. Three flags
 * (checked, unchecked, selected) decide which records are included. The model counts the included
 * records with a usable address, keeps the enabled states of the controls and gathers attachments
 * within size limits. Init must follow construction to count recipients and read credits. On OK an
 * e-mail send is only confirmed; for the other modes the recipient list is built and the job is
 * sent. E-mail recipients are grouped by BuildMailingEmailBatches and sent by SendMailingEmails,
 * one mail per batch.
 */
#include "messaging/core/MailingModel.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "messaging/core/MessagingEnvironment.h"
#include "messaging/core/PhoneNumbers.h"
#include "messaging/core/PostalAddresses.h"
#include "panels/reperage/ReperageResultSet.h"
#include "platform/mail/MailAddress.h"
#include "sources/mail/MailGateway.h"

const char* const CMailingModel::kRecipientKindTexts[3] = {
    "En destinataire (A :)", "En copie visible (Cc :)", "En copie cach\xE9" "e (Cci :)"};
// Entry k splits by kSizes[k] in BatchSize; the two arrays stay parallel.
const char* const CMailingModel::kSplitTexts[kSplitCount] = {
    "Pas de fractionnement",
    "Fractionner l'envoi 5 par 5",
    "Fractionner l'envoi 10 par 10",
    "Fractionner l'envoi 25 par 25",
    "Fractionner l'envoi 50 par 50",
    "Fractionner l'envoi 100 par 100",
    "Fractionner l'envoi 250 par 250",
};

namespace {

// Formats one double into a 512-byte buffer; snprintf cuts a longer text.
std::string Printed(const char* form, double value)
{
    char out[512];
    std::snprintf(out, sizeof out, form, value);
    return out;
}

// The texts of "Continuer" for SMS, fax and letters, by the set's wording.
struct ListMessages {
    const char* none[2];    // client, contact
    const char* leftOut[2]; // client, contact
};

// Any mode other than SMS and fax gets the letter texts.
const ListMessages& MessagesOf(int mode)
{
    static const ListMessages kSms = {
        {"Aucun client selectionn\xE9 - ou aucun num\xE9ro de mobile valide.",
         "Aucun contact selectionn\xE9 - ou aucun num\xE9ro de mobile valide."},
        {"Certains clients ne figurent pas dans la liste d'envoi, faute de num\xE9ro de mobile valide.",
         "Certains contacts ne figurent pas dans la liste d'envoi, faute de num\xE9ro de mobile valide."}};
    static const ListMessages kFax = {
        {"Aucun client selectionn\xE9 - ou aucun num\xE9ro de fax valide.",
         "Aucun contact selectionn\xE9 - ou aucun num\xE9ro de fax valide."},
        {"Certains clients ne figurent pas dans la liste d'envoi, faute de num\xE9ro de fax valide.",
         "Certains contacts ne figurent pas dans la liste d'envoi, faute de num\xE9ro de fax valide."}};
    static const ListMessages kLetter = {
        {"Aucun client selectionn\xE9 - ou aucune adresse valide.",
         "Aucun contact selectionn\xE9 - ou aucune adresse valide."},
        {"Certains clients ne figurent pas dans la liste d'envoi, faute d'adresse valide.",
         "Certains contacts ne figurent pas dans la liste d'envoi, faute d'adresse valide."}};
    return mode == kMessageSms ? kSms : mode == kMessageFax ? kFax : kLetter;
}

constexpr const char* kManyRecipientsQuestion =
    "Attention, ce courriel pourrait \xEAtre refus\xE9 \xE0 cause du trop grand nombre de destinataires.\n\n"
    "V\xE9rifiez votre contrat avec votre fournisseur de messagerie \xE9l\xE9" "ctronique, en cas d'abus, vous "
    "pourriez \xEAtre plac\xE9 sur liste noire.\nPour \xE9viter ces d\xE9sagr\xE9ments, vous pouvez fractionner cet "
    "envoi avec un nombre plus faible de destinataires.\nN'oubliez pas de copier le contenu \xE9" "dit\xE9 dans le "
    "premier message afin de le coller dans les suivants.\n\nVoulez-vous continuer ?";

} // namespace

int CMailingModel::BatchSize(int splitMode)
{
    // Entry 0, no split, uses a size no list reaches, so a single batch holds everyone. An
    // out-of-range splitMode, such as the -1 of the non-e-mail modes, falls back to it.
    static const int kSizes[kSplitCount] = {9999999, 5, 10, 25, 50, 100, 250};
    return splitMode > 0 && splitMode < kSplitCount ? kSizes[splitMode] : kSizes[0];
}

// With a selected row, only that row is included and sent To by default; otherwise the checked
// rows are included, in Bcc. The non-e-mail modes set splitMode and recipientKind to -1.
CMailingModel::CMailingModel(int selectedIndex_, int mode_, const ReperageResultSet* resultSet_)
    : resultSet(resultSet_), mode(mode_), selectedIndex(selectedIndex_), hasSelection(selectedIndex_ >= 0)
{
    if (hasSelection) {
        onSelected = 1;
        recipientKind = kTo;
    } else {
        onChecked = 1;
        recipientKind = kBcc;
    }
    if (IsEmail()) {
        splitMode = 0;
    } else {
        splitMode = -1;
        recipientKind = -1;
    }
    if (IsSms())
        smsCounter = " 0 car. / 0 sms";
}

int CMailingModel::Count() const
{
    // Without a result set or before a search this is 0, so At and every loop see no record.
    return resultSet && resultSet->searched ? resultSet->GetCount() : 0;
}

const ReperageResult* CMailingModel::At(int i) const
{
    // At returns null for i at or past Count.
    return i < Count() ? resultSet->GetAt(i) : nullptr;
}

bool CMailingModel::IsClientSource() const
{
    return resultSet && resultSet->source == kReperageClients;
}

void CMailingModel::Init(const std::optional<CreditQuery>& queried)
{
    CountValidRecipients();
    // A credit query passed in by the caller is shown as it is; otherwise the credits are read
    // here. E-mail has no credits.
    if (!IsEmail() && queried)
        ShowModeCredits(mode, *queried, credits, creditsText);
    else if (!IsEmail())
        ReadModeCredits(mode, credits, creditsText);
    UpdateControls();
}

const char* CMailingModel::Caption() const
{
    static const char* const kCaptions[] = {"Pr\xE9parer un courriel", "Pr\xE9parer un SMS", "Pr\xE9parer un fax",
                                            "Pr\xE9parer un courrier"};
    return mode >= 0 && mode <= kMessageLetter ? kCaptions[mode] : kCaptions[0];
}

const char* CMailingModel::ValidLabel() const
{
    static const char* const kLabels[] = {"Nombre d'adresses mail valides", "Nombre de n\xB0 mobile valides",
                                          "Nombre de n\xB0 valides", "Nombre d'adresses valides"};
    return mode >= 0 && mode <= kMessageLetter ? kLabels[mode] : kLabels[3];
}

const char* CMailingModel::CreditsLabel() const
{
    static const char* const kLabels[] = {"", "Cr\xE9" "dits sms", "Cr\xE9" "dits fax (A4)",
                                          "Nombre de courriers (timbre + A4)"};
    return mode >= 0 && mode <= kMessageLetter ? kLabels[mode] : kLabels[0];
}

bool CMailingModel::IsIncluded(int i) const
{
    const ReperageResult* r = At(i);
    if (!r)
        return false;
    // A record is in when any flag matches it. Example: onChecked 1, onSelected 1, onUnchecked 0
    // gives the checked rows plus the selected row even when it is unchecked.
    return (r->checked && onChecked) || (!r->checked && onUnchecked) || (onSelected && i == selectedIndex);
}

bool CMailingModel::HasUsableAddress(const ReperageResult& r) const
{
    switch (mode) {
    // A usable e-mail has an '@'. A mobile or fax number needs at least 4 characters. A letter
    // needs at least 1, 2 and 3 characters of address, post code and town.
    case kMessageEmail: return std::strchr(r.GetEmail(), '@') != nullptr;
    case kMessageSms: return std::strlen(r.GetMobile()) >= 4;
    case kMessageFax: return std::strlen(r.GetFax()) >= 4;
    case kMessageLetter:
        return std::strlen(r.GetAddress()) >= 1 && std::strlen(r.GetPostCode()) >= 2 &&
               std::strlen(r.GetTown()) >= 3;
    default: return false;
    }
}

void CMailingModel::CountValidRecipients()
{
    validCount = 0;
    for (int i = 0; i < Count(); ++i)
        if (IsIncluded(i) && HasUsableAddress(*At(i)))
            ++validCount;
    // Shown as valid over total, e.g. "12 / 40".
    validCounter = std::to_string(validCount) + " / " + std::to_string(Count());
    UpdateControls();
}

void CMailingModel::UpdateControls()
{
    const bool attached = !attachments.empty();
    if (IsEmail()) {
        continueEnabled = validCount > 0;
        clearEnabled = attached;
        contentEnabled = splitMode != 0;
        attachEnabled = contentEnabled;
    } else {
        clearEnabled = attached && !IsSms();
        attachEnabled = !attached && !IsSms();
        // Continue needs unknown credits (-1) or enough for every valid recipient: with 5 credits
        // and 6 valid it stays off. Fax and letters also need their one document attached.
        continueEnabled = validCount > 0 && (credits == -1 || credits >= validCount) && (IsSms() || attached);
        contentEnabled = false;
    }
    selectedBoxEnabled = hasSelection;
}

void CMailingModel::OnTextChange()
{
    if (!IsSms())
        return;
    int parts = 0;
    // CountSmsParts returns the character count and writes the part count into parts.
    const int length = CountSmsParts(text, parts);
    smsCounter = std::to_string(length) + " car. / " + std::to_string(parts) + " sms";
}

void CMailingModel::AddAttachments(const std::vector<std::string>& paths)
{
    if (IsSms())
        return;
    for (const std::string& path : paths) {
        const int64_t size = ReadableFileSize(path);
        // An unreadable file (size < 0) is skipped without a message.
        if (size < 0)
            continue;
        attachments.push_back({path, size});
        attachmentBytes += size;
    }
    const MessagingEnvironment& env = MessagingEnvironment::Get();
    const double megabytes = static_cast<double>(attachmentBytes) / 1000000.0;
    // Declining the question clears every attachment, earlier ones included. The other modes clear
    // them all past kDocumentLimitBytes. Sizes are shown in units of 1,000,000 bytes.
    if (IsEmail() && attachmentBytes >= kEmailQuestionBytes) {
        if (!env.Ask(Printed("Les pi\xE8" "ces jointes p\xE8sent %.1f Mo. Etes-vous s\xFBr de joindre ces fichiers ?",
                             megabytes)))
            ClearAttachments();
    } else if (!IsEmail() && attachmentBytes >= kDocumentLimitBytes) {
        env.Tell(Printed(mode == kMessageFax ? "La pi\xE8" "ce jointe pour l'envoi fax (%.1f Mo) est limit\xE9" "e en "
                                            "taille \xE0 2 Mo.\nVeuillez all\xE9ger votre s\xE9lection."
                                          : "La pi\xE8" "ce jointe pour l'envoi courrier (%.1f Mo) est limit\xE9"
                                            "e en taille \xE0 2 Mo.\nVeuillez all\xE9ger votre s\xE9lection.",
                         megabytes));
        ClearAttachments();
    }
    RefreshAttachmentList();
    UpdateControls();
}

void CMailingModel::ClearAttachments()
{
    attachmentBytes = 0;
    attachments.clear();
}

void CMailingModel::RefreshAttachmentList()
{
    attachmentList.clear();
    for (const MailingAttachment& a : attachments) {
        // Sizes are read again, so a file that has become unreadable drops from the shown list
        // while staying in attachments.
        const int64_t size = ReadableFileSize(a.path);
        if (size >= 0)
            attachmentList += AttachmentSizeText(DisplayFileName(a.path), size) + "\r\n";
    }
}

std::string CMailingModel::BuildRecipientList(bool& leftOut) const
{
    std::string list;
    leftOut = false;
    for (int i = 0; i < Count(); ++i) {
        if (!IsIncluded(i))
            continue;
        const ReperageResult& r = *At(i);
        if (mode == kMessageLetter) {
            // A letter address is taken only with post code, town and address plus a company or a
            // name; otherwise the record is left out and the user is told.
            const bool complete = *r.GetPostCode() && *r.GetTown() && *r.GetAddress() &&
                                  (*r.GetContactCompany() || *r.GetName());
            if (complete)
                AppendPostalAddress(list, {r.GetName(), r.GetContactCompany(), r.GetAddress(),
                                           r.GetAddressComplement(), r.GetPostBox(), r.GetPostCode(), r.GetTown()});
            else
                leftOut = true;
            continue;
        }
        const char* number = mode == kMessageSms ? r.GetMobile() : r.GetFax();
        if (!*number) {
            leftOut = true;
            continue;
        }
        // Numbers are joined with ';', as in "0611;0622", with no separator before the first.
        if (!list.empty())
            list += ';';
        list += number;
    }
    return list;
}

CMailingModel::OkResult CMailingModel::OnOK()
{
    const MessagingEnvironment& env = MessagingEnvironment::Get();
    if (IsEmail()) {
        // No question below kManyRecipients or for split modes 1 to 4 (5 to 100 per batch); modes
        // 0, 5 and 6 ask first.
        if (validCount < kManyRecipients || (splitMode >= 1 && splitMode <= 4))
            return OkResult::Ok;
        switch (env.AskYesNoCancel(kManyRecipientsQuestion)) {
        case MessageAnswer::Yes: return OkResult::Ok;
        case MessageAnswer::No: return OkResult::StayOpen;
        case MessageAnswer::Cancel: return OkResult::Cancel;
        }
        // Reached only for an answer other than the three above, which is treated as Cancel.
        return OkResult::Cancel;
    }
    bool leftOut = false;
    const std::string list = BuildRecipientList(leftOut);
    const ListMessages& messages = MessagesOf(mode);
    const int wording = IsClientSource() ? 0 : 1;
    // An empty list is told and returns Ok without sending anything.
    if (list.empty()) {
        env.Tell(messages.none[wording]);
        return OkResult::Ok;
    }
    if (leftOut)
        env.Tell(messages.leftOut[wording]);
    // A failed send returns StayOpen.
    return SendToList(list) ? OkResult::Ok : OkResult::StayOpen;
}

bool CMailingModel::SendToList(const std::string& list)
{
    static const JobCountForms kForms = {
        "Demandes de fax envoy\xE9" "e(s) : %ld\nDemandes de fax refus\xE9" "e(s) : %ld\n\nN\xB0 de suivi : FAX_%08X",
        "Demandes de courrier envoy\xE9" "es : %ld\nDemandes de courrier refus\xE9" "es : %ld\n\n"
        "N\xB0 de suivi : COURRIER_%08X"};
    // Only the first attachment is sent as the job's document.
    const std::string document = attachments.empty() ? std::string() : attachments.front().path;
    // The credits must be known and ensured first; on failure nothing is sent and the dialog stays
    // open.
    if (!EnsureModeCredits(mode, credits, creditsText))
        return false;
    const bool done = SendMessageJob(mode, list, text, document, credits, kForms);
    // The job changes credits, so the control states are worked out again.
    UpdateControls();
    return done;
}

std::vector<MailingEmailBatch> BuildMailingEmailBatches(const CMailingModel& mailing,
                                                        std::vector<std::string>* refusedAddresses)
{
    std::vector<MailingEmailBatch> batches;
    const int size = CMailingModel::BatchSize(mailing.splitMode);
    MailingEmailBatch batch;
    for (int i = 0; i < mailing.Count(); ++i) {
        if (!mailing.IsIncluded(i))
            continue;
        const char* email = mailing.resultSet->GetAt(i)->GetEmail();
        if (!std::strchr(email, '@'))
            continue;
        // One record's bad address must not make the gateway refuse the
        // whole batch, nor add recipients through a ";" of its own.
        if (!tvmail::IsSafeMailAddress(email)) {
            if (refusedAddresses)
                refusedAddresses->push_back(email);
            continue;
        }
        // The ';' goes only between addresses.
        if (batch.count)
            batch.addresses += ';';
        batch.addresses += email;
        // A full batch is moved out and std::exchange leaves an empty one. Example: size 5 and 12
        // addresses give batches of 5, 5 and 2.
        if (++batch.count >= size)
            batches.push_back(std::exchange(batch, {}));
    }
    if (batch.count)
        batches.push_back(batch);
    return batches;
}

int SendMailingEmails(const CMailingModel& mailing)
{
    std::vector<std::string> refused;
    const std::vector<MailingEmailBatch> batches = BuildMailingEmailBatches(mailing, &refused);
    if (!refused.empty()) {
        std::string text = "Adresses \xE9lectroniques non valides, laiss\xE9" "es hors de l'envoi :";
        for (const std::string& a : refused)
            text += "\n" + a;
        MessagingEnvironment::Get().Tell(text);
    }
    CMailGateway mail;
    mail.subject = mailing.subject;
    mail.body = mailing.text;
    int opened = 0;
    for (const MailingEmailBatch& batch : batches) {
        const char* addresses = batch.addresses.c_str();
        // Each batch goes in the field named by recipientKind; kTo or any other value goes in To.
        if (mailing.recipientKind == CMailingModel::kCc)
            mail.AddCc(addresses);
        else if (mailing.recipientKind == CMailingModel::kBcc)
            mail.AddBcc(addresses);
        else
            mail.AddTo(addresses);
        for (const MailingAttachment& a : mailing.attachments)
            mail.AddAttachment(a.path.c_str(), nullptr);
        // Only the mails for which SendWithDialog returned true are counted.
        if (mail.SendWithDialog())
            ++opened;
    }
    return opened;
}
