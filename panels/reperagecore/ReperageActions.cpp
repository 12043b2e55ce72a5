/*
 * Computes the result list's actions over a ReperageResultSet, with no window code.
 * IsTakenRecipient decides which entries a mailing reaches, and BuildEmailBatches, FaxReport and
 * LetterReport all go through it. BuildEmailBatches turns the taken entries into recipient
 * strings, which SendEmailBatches opens one mail at a time. The check commands change entries only
 * through SetChecked. The contact builders fill a ContactRecord field by field, and
 * CompleteContactTitle and IsSavableContact prepare and test it before it is saved.
 */
#include "panels/reperagecore/ReperageActions.h"
#include <cstring>
#include "mapengine/foundation/TextHelpers.h"
#include "panels/reperage/ReperageResultSet.h"
#include "platform/mail/MailAddress.h"
#include "sources/addressbook/ContactRecord.h"
#include "sources/contactbase/ContactBaseRecord.h"
#include "sources/mail/MailGateway.h"
#include "sources/salesfolder/SalesRecords.h"

const char* const kContactIncomplete = "L'adresse de messagerie et le nom du contact doivent \xEAtre renseign\xE9s.";

namespace {

// Null and empty strings both count as absent.
bool Has(const char* s) { return s && *s; }

// The two report messages for one kind of entry: the one for no usable entry at all, and the one
// for some left out.
struct ReportTexts {
    const char* none;
    const char* someLeftOut;
};

// Counts the taken entries that pass; the report names clients or contacts.
template <typename Usable>
const char* Report(const ReperageResultSet& set, const RecipientChoice& choice, int selectedIndex, Usable usable,
                   const ReportTexts& clients, const ReportTexts& contacts)
{
    int counted = 0;
    bool leftOut = false;
    for (int i = 0; i < set.GetCount(); ++i) {
        const ReperageResult& e = *set.GetAt(i);
        if (!IsTakenRecipient(e, i, selectedIndex, choice))
            continue;
        if (usable(e))
            ++counted;
        else
            leftOut = true;
    }
    // Only the clients source uses the client wording; contacts, companies and any other source
    // get the contact wording.
    const ReportTexts& texts = set.source == kReperageClients ? clients : contacts;
    // This also covers a choice that took no entry at all, so an empty set reports "none" rather
    // than null.
    if (counted == 0)
        return texts.none;
    return leftOut ? texts.someLeftOut : nullptr;
}

} // namespace

// An entry that meets several conditions is still taken once. The selected row is taken whatever
// its check state, and selectedIndex -1 matches no row.
bool IsTakenRecipient(const ReperageResult& e, int index, int selectedIndex, const RecipientChoice& choice)
{
    return (e.checked && choice.onChecked) || (!e.checked && choice.onUnchecked) ||
           (choice.onSelected && index == selectedIndex);
}

int EmailBatchSize(int splitMode)
{
    static const int kSizes[] = {5, 10, 25, 50, 100, 250};
    // Example: splitMode 3 gives 25 addresses per mail. Modes 0, 7 or negative get 9999999, which
    // in practice means a single batch.
    return splitMode >= 1 && splitMode <= 6 ? kSizes[splitMode - 1] : 9999999;
}

std::vector<std::string> UsableEmailAddresses(const char* text)
{
    std::vector<std::string> usable;
    // A text without '@' cannot hold an address, so it is dropped before it is split.
    if (!Has(text) || !std::strchr(text, '@'))
        return usable;
    for (std::string& address : tvmail::SplitRecipients(text))
        if (tvmail::IsSafeMailAddress(address))
            usable.push_back(std::move(address));
    return usable;
}

std::vector<std::string> BuildEmailBatches(const ReperageResultSet& set, const RecipientChoice& choice,
                                           int selectedIndex, int splitMode)
{
    const int size = EmailBatchSize(splitMode);
    std::vector<std::string> batches;
    int inBatch = 0;
    for (int i = 0; i < set.GetCount(); ++i) {
        const ReperageResult& e = *set.GetAt(i);
        if (!IsTakenRecipient(e, i, selectedIndex, choice))
            continue;
        for (const std::string& address : UsableEmailAddresses(e.GetEmail())) {
            // inBatch is 0 only before the first address, and reaches size when a batch is full.
            // Example with size 5: the sixth address opens a second batch. One entry's addresses
            // may be split across two batches. No usable address gives an empty vector, and
            // SendEmailBatches then opens nothing.
            if (inBatch == 0 || inBatch == size) {
                batches.emplace_back();
                inBatch = 0;
            } else {
                batches.back() += ';';
            }
            batches.back() += address;
            ++inBatch;
        }
    }
    return batches;
}

int SendEmailBatches(const std::vector<std::string>& batches, const EmailMessage& message)
{
    int opened = 0;
    for (const std::string& batch : batches) {
        // A fresh gateway for each batch keeps recipients and attachments from piling up across
        // mails.
        CMailGateway mail;
        mail.subject = message.subject;
        mail.body = message.body;
        if (message.recipientKind == 1)
            mail.AddCc(batch.c_str());
        else if (message.recipientKind == 2)
            mail.AddBcc(batch.c_str());
        else
            mail.AddTo(batch.c_str());
        for (const std::string& path : message.attachments) {
            // The attachment's display name is the part after the last backslash; a path without
            // one passes null.
            const char* name = std::strrchr(path.c_str(), '\\');
            mail.AddAttachment(path.c_str(), name ? name + 1 : nullptr);
        }
        // Only batches whose dialog reports success are counted, so the result can be below
        // batches.size().
        opened += mail.SendWithDialog() ? 1 : 0;
    }
    return opened;
}

const char* FaxReport(const ReperageResultSet& set, const RecipientChoice& choice, int selectedIndex)
{
    return Report(
        set, choice, selectedIndex, [](const ReperageResult& e) { return Has(e.GetFax()); },
        {"Aucun client selectionn\xE9 - ou aucun num\xE9ro de fax valide.",
         "Certains clients ne figurent pas dans la liste d'envoi, faute de num\xE9ro de fax valide."},
        {"Aucun contact selectionn\xE9 - ou aucun num\xE9ro de fax valide.",
         "Certains contacts ne figurent pas dans la liste d'envoi, faute de num\xE9ro de fax valide."});
}

const char* LetterReport(const ReperageResultSet& set, const RecipientChoice& choice, int selectedIndex)
{
    return Report(
        set, choice, selectedIndex,
        [](const ReperageResult& e) {
            // A street or its complement will do for the first line, but the post code and the
            // town are both required.
            return (Has(e.GetAddress()) || Has(e.GetAddressComplement())) && Has(e.GetPostCode()) &&
                   Has(e.GetTown());
        },
        {"Aucun client selectionn\xE9 - ou aucune adresse valide.",
         "Certains clients ne figurent pas dans la liste d'envoi, faute d'adresse valide."},
        {"Aucun contact selectionn\xE9 - ou aucune adresse valide.",
         "Certains contacts ne figurent pas dans la liste d'envoi, faute d'adresse valide."});
}

int UncheckAll(ReperageResultSet& set)
{
    int changed = 0;
    // Only entries that actually change are passed to SetChecked, so the count is exactly the
    // number unchecked.
    for (int i = 0; i < set.GetCount(); ++i)
        if (set.GetAt(i)->checked) {
            set.SetChecked(i, false);
            ++changed;
        }
    return changed;
}

int CheckLevel(ReperageResultSet& set, int level)
{
    int changed = 0;
    for (int i = 0; i < set.GetCount(); ++i) {
        const ReperageResult& e = *set.GetAt(i);
        // Checks add to the entries already checked; entries of other levels keep their state.
        if (!e.checked && e.level == level) {
            set.SetChecked(i, true);
            ++changed;
        }
    }
    return changed;
}

ContactRecord ContactFromCompany(const ContactBaseRecord& r)
{
    ContactRecord c;
    // The company name serves as both the title and the company. All address fields go into the
    // office block, and the home block stays empty.
    SetContactField(c.title, FieldText(r.name).c_str());
    SetContactField(c.company, FieldText(r.name).c_str());
    SetContactField(c.office.street, FieldText(r.address).c_str());
    SetContactField(c.office.town, FieldText(r.town).c_str());
    SetContactField(c.office.postCode, FieldText(r.postCode).c_str());
    SetContactField(c.office.phone, FieldText(r.phone).c_str());
    SetContactField(c.office.fax, FieldText(r.fax).c_str());
    SetContactField(c.mobile, FieldText(r.mobile).c_str());
    SetContactField(c.email, FieldText(r.email).c_str());
    return c;
}

bool ContactFromResult(const ReperageResult& e, int source, ContactRecord& c)
{
    // The contact is reset first, so on a false return the caller holds a blank record, not stale
    // data.
    c = ContactRecord();
    if (source == kReperageClients && e.client) {
        const SalesClientRecord& s = *e.client;
        SetContactField(c.title, s.name);
        SetContactField(c.company, s.name);
        SetContactField(c.email, s.email);
        SetContactField(c.mobile, s.mobilePhone);
        SetContactField(c.office.street, s.address);
        SetContactField(c.office.town, s.town);
        SetContactField(c.office.postCode, s.postCode);
        SetContactField(c.office.phone, s.fixedPhone);
        return true;
    }
    if (source == kReperageCompanies && e.company) {
        c = ContactFromCompany(*e.company);
        return true;
    }
    return false;
}

bool IsBlankText(std::string_view text)
{
    // Besides the space, tab and line ends, byte 0xA0 (the Latin-1 no-break space) also counts as
    // blank.
    return text.find_first_not_of(" \t\r\n\xA0") == std::string_view::npos;
}

namespace {

// strnlen is bounded by N, so a field filled to its last byte with no terminator is not read past
// its end.
template <std::size_t N>
void EmptyIfBlank(char (&field)[N])
{
    if (IsBlankText(std::string_view(field, strnlen(field, N))))
        SetContactField(field, "");
}

} // namespace

void CompleteContactTitle(ContactRecord& c)
{
    // Blanks alone name nobody and reach nobody.
    EmptyIfBlank(c.title);
    EmptyIfBlank(c.firstName);
    EmptyIfBlank(c.lastName);
    EmptyIfBlank(c.company);
    EmptyIfBlank(c.email);
    // A title that survived the blanking above is kept as given.
    if (Has(c.title))
        return;
    // Example: first "Anne" and last "Roy" give "Anne Roy". With only "Anne", the company is tried
    // before the first name, and when every field is empty the title stays empty.
    if (Has(c.firstName) && Has(c.lastName))
        SetContactField(c.title, (std::string(c.firstName) + " " + c.lastName).c_str());
    else if (Has(c.lastName))
        SetContactField(c.title, c.lastName);
    else if (Has(c.company))
        SetContactField(c.title, c.company);
    else
        SetContactField(c.title, c.firstName);
}

// CompleteContactTitle should run first: it blanks out whitespace-only e-mails and titles and may
// fill the title.
bool IsSavableContact(const ContactRecord& c) { return Has(c.email) && Has(c.title); }
