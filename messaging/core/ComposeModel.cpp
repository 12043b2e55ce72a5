/*
 * Holds the state of the compose dialog for one SMS, fax or letter, with the free helpers it sends
 * through. Credits come from a CreditQuery, either the one AccountDialogNeeded made or a fresh
 * QueryCreditCounts, and credits stays -1 while they are unread. Init must run before the dialog
 * shows so that the credit text and the buttons are set. Each edit (OnTextChange, Attach,
 * ClearAttachment) ends with UpdateButtons, which derives the three enabled flags from IsReady and
 * credits. Send builds the recipient list, asks for credits again through EnsureModeCredits if
 * they are still unread, then hands the job to SendMessageJob, which calls the mode's sender and
 * tells its counts.
 */
#include "messaging/core/ComposeModel.h"

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "mapengine/foundation/TextHelpers.h"
#include "messaging/core/GatewayRequests.h"
#include "messaging/core/MessagingAccount.h"
#include "messaging/core/MessagingEnvironment.h"
#include "messaging/core/PhoneNumbers.h"
#include "messaging/core/PostalAddresses.h"
#include "messaging/core/Sending.h"
#include "platform/settings/FileBytes.h"

// Pairs of a description and a pattern list, all separated by '|' and ended by an empty pair. The
// first entry offers every accepted extension at once.
const char* const kA4AttachmentFilter =
    "Fichiers A4 (*.doc;*.docx;*.htm;*.jpg;*.pdf;*.png;*.ppt;*.pptx;*.rtf;*.tif;*.txt;*.xls;*.xlsx)|"
    "*.doc;*.docx;*.htm;*.jpg;*.pdf;*.png;*.ppt;*.pptx;*.rtf;*.tif;*.txt;*.xls;*.xlsx|"
    "Fichiers excel (*.xls;*.xlsx)|*.xls;*.xlsx|"
    "Fichiers html (*.htm)|*.htm|"
    "Fichiers image (*.jpg;*.tif;*.png)|*.jpg;*.tif;*.png|"
    "Fichiers pdf   (*.pdf)|*.pdf|"
    "Fichiers ppt   (*.ppt;*.pptx)|*.ppt;*pptx|"
    "Fichiers texte (*.rtf;*.txt)|*.rtf;*.txt|"
    "Fichiers word (*.doc;*.docx)|*.doc;*.docx||";

namespace {

// Lets the constructor take null pointers for absent fields. A null becomes an empty string, which
// IsReady treats as a missing field.
std::string OrEmpty(const char* text)
{
    return text ? text : "";
}

} // namespace

// Picks the unit by threshold: under 990 the bytes as an integer, under 990000 kibibytes with one
// decimal, and otherwise mebibytes. For example, 5000 gives 5000/1024 = 4.9 Ko and 2000000 gives
// 1.9 Mo; the thresholds keep the shown number below 1000 in each unit.
std::string AttachmentSizeText(const std::string& fileName, int64_t size)
{
    char text[64];
    if (size < 990)
        std::snprintf(text, sizeof text, " (%ld octets)  ", static_cast<long>(size));
    else if (size < 990000)
        std::snprintf(text, sizeof text, " (%.1f Ko)", static_cast<double>(size) / 1024.0);
    else
        std::snprintf(text, sizeof text, " (%.1f Mo)", static_cast<double>(size) / 1048576.0);
    return fileName + text;
}

// Reads the size with fstat on the descriptor that OpenRegularFile returned, so the size is that
// of the file actually opened. The descriptor is closed whether fstat succeeds or not, and -1
// comes back when opening or fstat fails.
int64_t ReadableFileSize(const std::string& path)
{
    const int fd = tvsettings::OpenRegularFile(path);
    if (fd < 0)
        return -1;
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    ::close(fd);
    return known ? static_cast<int64_t>(info.st_size) : -1;
}

// The form receives sent and refused as long, then sendTime as unsigned, in that order. A form
// without a third conversion ignores sendTime, as kSmsCountForm does with the default 0. Output
// longer than 255 characters is cut by snprintf.
std::string SendCountText(const char* form, int sent, int refused, int sendTime)
{
    char text[256];
    std::snprintf(text, sizeof text, form, static_cast<long>(sent), static_cast<long>(refused),
                  static_cast<unsigned>(sendTime));
    return text;
}

bool SendMessageJob(int mode, const std::string& list, const std::string& text, const std::string& document,
                    int& credits, const JobCountForms& forms)
{
    const MessagingEnvironment& env = MessagingEnvironment::Get();
    int sent = 0, refused = 0, sendTime = 0;
    // For SMS and fax, a job has gone through when at least one request was accepted or refused.
    // Zero of both means nothing reached the gateway, and nothing is told here.
    if (mode == kMessageSms) {
        SendSms(list, text, credits, sent, refused);
        if (sent + refused == 0)
            return false;
        env.Tell(SendCountText(kSmsCountForm, sent, refused));
    } else if (mode == kMessageFax) {
        // SendFax strips the dashes from its numbers argument in place, so it works on a copy and
        // list stays unchanged.
        std::string numbers = list;
        SendFax(numbers, document, credits, sent, refused, sendTime);
        if (sent + refused == 0)
            return false;
        env.Tell(SendCountText(forms.fax, sent, refused, sendTime)); // all refused is said too
    } else if (mode == kMessageLetter) {
        // Letters are judged by SendLetters' return value rather than by the two counts.
        if (SendLetters(list, document, credits, sent, refused, sendTime) == 0)
            return false;
        env.Tell(SendCountText(forms.letter, sent, refused, sendTime));
    } else {
        // Any other mode sends nothing.
        return false;
    }
    return true;
}

bool AccountDialogNeeded(int mode, std::optional<CreditQuery>* queried)
{
    const MessagingEnvironment& env = MessagingEnvironment::Get();
    // Without a subscription no credit query is made, so *queried keeps whatever the caller put
    // there.
    if (!IsSubscribed()) {
        env.Tell("Vous n'\xEAtes pas inscrit au service sms / fax / courrier. Veuillez vous inscrire en ligne...");
        return true;
    }
    // The query is handed out even when it shows zero or was not read, so that Init can reuse it
    // instead of asking again.
    const CreditQuery query = QueryCreditCounts();
    if (queried)
        *queried = query;
    static const char* const kNoCredit[] = {
        "Le nombre de cr\xE9" "dits disponibles en sms est \xE0 z\xE9ro.\nVeuillez recr\xE9" "diter votre compte.",
        "Le nombre de cr\xE9" "dits disponibles en fax est \xE0 z\xE9ro.\nVeuillez recr\xE9" "diter votre compte.",
        "Le nombre de cr\xE9" "dits disponibles en courrier est \xE0 z\xE9ro.\nVeuillez recr\xE9" "diter votre compte.",
    };
    // ForMode gives -1 when the counts were not read, and -1 is not 0. An unread balance therefore
    // does not open the account dialog; only a balance read as zero does.
    if (query.ForMode(mode) != 0)
        return false;
    // The messages are in SMS, fax, letter order and are indexed by mode - 1.
    env.Tell(kNoCredit[mode - 1]);
    return true;
}

// Leaves both outputs untouched when the query was not read or the mode is out of range. In that
// case credits keeps its earlier value (-1 from construction) and the text stays as it was.
void ShowModeCredits(int mode, const CreditQuery& query, int& credits, std::string& text)
{
    if (!query.read || mode < kMessageSms || mode > kMessageLetter)
        return;
    credits = query.ForMode(mode);
    text = std::to_string(credits);
}

// The range check spares a gateway request for a mode that has no credits.
void ReadModeCredits(int mode, int& credits, std::string& text)
{
    if (mode >= kMessageSms && mode <= kMessageLetter)
        ShowModeCredits(mode, QueryCreditCounts(), credits, text);
}

// Credits already read (any value but -1) skip the query; credits of 0 return true here, and the
// sender then refuses the job. The result is false when the gateway did not answer or answered
// incomprehensibly. An answered reply that leaves the counts unread still gives true, with credits
// kept at -1.
bool EnsureModeCredits(int mode, int& credits, std::string& text)
{
    if (credits != -1 || mode < kMessageSms || mode > kMessageLetter)
        return true;
    const CreditQuery query = QueryCreditCounts();
    ShowModeCredits(mode, query, credits, text);
    return query.outcome == GatewayOutcome::Answered && !query.incomprehensible;
}

CComposeModel::CComposeModel(int mode_, const char* numbers_, const char* name_, const char* company_,
                             const char* address_, const char* complement_, const char* postCode_,
                             const char* town_)
    : mode(mode_), numbers(OrEmpty(numbers_)), name(OrEmpty(name_)), company(OrEmpty(company_)),
      address(OrEmpty(address_)), complement(OrEmpty(complement_)), postCode(OrEmpty(postCode_)),
      town(OrEmpty(town_))
{
    // Only SMS shows a counter; the other modes leave smsCounter empty.
    if (IsSms())
        smsCounter = " 0 car. / 0 sms";
}

void CComposeModel::Init(const std::optional<CreditQuery>& queried)
{
    // Reuses the account check's query when there was one, so that opening the dialog makes no
    // second request.
    if (queried)
        ShowModeCredits(mode, *queried, credits, creditsText);
    else
        ReadModeCredits(mode, credits, creditsText);
    UpdateButtons();
}

const char* CComposeModel::Caption() const
{
    return IsSms() ? "Pr\xE9parer un SMS" : IsLetter() ? "Pr\xE9parer un courrier" : "Pr\xE9parer un fax";
}

const char* CComposeModel::NumbersLabel() const
{
    return IsSms() ? "Num\xE9ro(s) de mobile" : IsLetter() ? "Num\xE9ro(s) de t\xE9l\xE9phone" : "Num\xE9ros de fax";
}

const char* CComposeModel::CreditsLabel() const
{
    return IsSms() ? "Cr\xE9" "dits sms" : IsLetter() ? "Nombre de courriers (timbre + A4)" : "Cr\xE9" "dits fax (A4)";
}

// numbers.size() > 2 asks for at least three characters of number text, not for three numbers. A
// letter needs a name or a company, plus address, post code and town; complement is optional.
bool CComposeModel::IsReady() const
{
    switch (mode) {
    case kMessageSms: return !smsText.empty() && numbers.size() > 2;
    case kMessageFax: return numbers.size() > 2 && hasAttachment;
    case kMessageLetter:
        return (!name.empty() || !company.empty()) && !address.empty() && !postCode.empty() && !town.empty() &&
               hasAttachment;
    default: return false;
    }
}

void CComposeModel::UpdateButtons()
{
    // Attach and clear are exclusive for fax and letter, and both are off for SMS.
    attachEnabled = !IsSms() && !hasAttachment;
    clearEnabled = !IsSms() && hasAttachment;
    // A credit count of -1 does not block Continue; Send asks for the credits again before any
    // job.
    continueEnabled = IsReady() && (credits == -1 || credits > 0);
}

void CComposeModel::OnTextChange()
{
    int parts = 0;
    // CountSmsParts runs in every mode, but only SMS shows its result.
    const int length = CountSmsParts(smsText, parts);
    if (IsSms())
        smsCounter = std::to_string(length) + " car. / " + std::to_string(parts) + " sms";
    UpdateButtons();
}

void CComposeModel::Attach(const std::string& path)
{
    // hasAttachment is set even when the file cannot be opened; then the display keeps the bare
    // name without a size.
    hasAttachment = true;
    attachmentPath = path;
    attachmentDisplay = DisplayFileName(path);
    if (const int64_t size = ReadableFileSize(path); size >= 0)
        attachmentDisplay = AttachmentSizeText(attachmentDisplay, size);
    UpdateButtons();
}

void CComposeModel::ClearAttachment()
{
    hasAttachment = false;
    attachmentPath.clear();
    attachmentDisplay.clear();
    UpdateButtons();
}

bool CComposeModel::Send()
{
    // The fax and letter forms end with %08X, which receives the send time as the tracking
    // reference, matching SendCountText's argument order.
    static const JobCountForms kForms = {
        "Demandes de fax envoy\xE9" "e(s) : %ld\nDemandes de fax refus\xE9" "es : %ld\n\nN\xB0 de suivi : FAX_%08X",
        "Demandes d'envoi courrier envoy\xE9" "e(s) : %ld\nDemandes d'envoi courrier refus\xE9" "es : %ld\n\n"
        "N\xB0 de suivi : COURRIER_%08X"};
    std::string list = numbers;
    // A letter's list is the one postal address built from the fields, not the numbers; the empty
    // string fills the slot between complement and post code.
    if (IsLetter()) {
        list.clear();
        AppendPostalAddress(list, {name, company, address, complement, "", postCode, town});
    }
    // An unanswered or incomprehensible credit query stops Send before any job starts.
    if (!EnsureModeCredits(mode, credits, creditsText))
        return false;
    const bool done = SendMessageJob(mode, list, smsText, attachmentPath, credits, kForms);
    // The job takes credits by reference and may change them, so the buttons are refreshed after
    // it.
    UpdateButtons();
    return done;
}
