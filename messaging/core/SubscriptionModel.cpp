/*
 * Backs the account dialog: the account fields, the enabled state of its buttons, the identifier
 * field's lock and the three credit counters. Load and Save read and write the fields.
 * UpdateButtons derives the button state from the fields after each change. OnCreateAccount and
 * OnRefresh ask the gateway and fold the result back into the fields or the counters.
 */
#include "messaging/core/SubscriptionModel.h"

#include <cstdio>

#include "messaging/core/GatewayRequests.h"
#include "messaging/core/MessagingEnvironment.h"

namespace {

constexpr const char* kInvalidField = "Le compte n'a pas pu \xEAtre cr\xE9\xE9. Un champ n'est pas valide.";
constexpr const char* kNoIdentifier =
    "Le compte n'a pas pu \xEAtre cr\xE9\xE9. Le service n'a pas fourni d'identifiant.";
constexpr const char* kNoIdentifierButWords =
    "Le compte n'a pas pu \xEAtre cr\xE9\xE9. Le service a fait une r\xE9ponse incompr\xE9hensible au lieu "
    "d'un identifiant ; r\xE9" "essayez plus tard.";
constexpr const char* kTooLong = "Le compte n'a pas pu \xEAtre cr\xE9\xE9. Les champs sont trop longs.";
constexpr const char* kIdentifierTooLong =
    "Le compte n'a pas pu \xEAtre enregistr\xE9. L'identifiant fourni par le service est trop long pour \xEAtre "
    "conserv\xE9 ; contactez le service d'envoi.";
constexpr const char* kAlreadyThere =
    "Votre compte est d\xE9j\xE0 cr\xE9\xE9 avec cet identifiant e-mail\nVeuillez saisir votre identifiant si "
    "celui-ci n'est pas correctement d\xE9" "fini.";
constexpr const char* kCreated =
    "Votre compte a \xE9t\xE9 cr\xE9\xE9 avec succ\xE8s! Veuillez noter ou retenir les deux param\xE8tres suivants :"
    "\n\n- Votre identifiant : '%s'\n- Votre adresse e-mail : %s";

std::string Counted(long n, const char* unit)
{
    // Gives, for example, "12 sms".
    return std::to_string(n) + " " + unit;
}

} // namespace

CSubscriptionModel::CSubscriptionModel()
    : smsCounter("(?) sms"), faxCounter("(?) fax"), letterCounter("(?) courrier(s)")
{
}

bool CSubscriptionModel::IsValidAccountEmail(const std::string& email)
{
    const std::size_t at = email.find('@');
    const std::size_t dot = email.rfind('.');
    return at != std::string::npos && at >= 2 && dot != std::string::npos && dot >= 3 && email.size() >= 5;
}

void CSubscriptionModel::Load()
{
    fields = MessagingAccount::Read();
    faxCounter = "(?) fax";
    smsCounter = "(?) sms";
    letterCounter = "(?) courrier(s)";
    UpdateButtons();
}

void CSubscriptionModel::Save() const
{
    fields.Write();
}

void CSubscriptionModel::OnEmailChange()
{
    // UpdateButtons locks the identifier again whenever the address is valid. It therefore stays
    // editable only while the address is not.
    identifierReadOnly = false;
    UpdateButtons();
}

void CSubscriptionModel::UpdateButtons()
{
    if (!IsValidAccountEmail(fields.email)) {
        createEnabled = topUpEnabled = false;
        return;
    }
    identifierReadOnly = true;
    const bool complete = !fields.password.empty() && !fields.address.empty() && !fields.postCode.empty() &&
                          !fields.town.empty() && (!fields.name.empty() || !fields.company.empty());
    // With a valid address exactly one of the two is enabled. Creating is enabled while any
    // required field is empty; topping up is enabled once all are filled, where either name or
    // company suffices.
    createEnabled = !complete;
    topUpEnabled = complete;
}

void CSubscriptionModel::OnCreateAccount()
{
    const MessagingEnvironment& env = MessagingEnvironment::Get();
    std::string identifier;
    switch (RequestAccountCreation(fields, identifier)) {
    case CreationResult::Invalid:
        env.Tell(kInvalidField);
        return;
    case CreationResult::Exists:
        env.Tell(kAlreadyThere);
        return;
    case CreationResult::TooLong:
        env.Tell(kTooLong);
        return;
    case CreationResult::NoIdentifier:
        env.Tell(kNoIdentifier);
        return;
    case CreationResult::IdentifierTooLong:
        env.Tell(kIdentifierTooLong);
        return;
    case CreationResult::Incomprehensible:
        env.Tell(kNoIdentifierButWords);
        return;
    case CreationResult::NoAnswer:  // told by the request
    case CreationResult::Cancelled: // as before the button
    case CreationResult::Ignored:
        return;
    case CreationResult::Created:
        break;
    }
    // The identifier is kept in the password field, which is the value later stored as the gateway
    // login.
    fields.password = identifier;
    identifierReadOnly = true;
    UpdateButtons();
    // The one place the identifier is shown: the user must note it.
    std::string message(std::string(kCreated).size() + identifier.size() + fields.email.size(), '\0');
    // The buffer, sized from the format plus both strings, is larger than the result because the
    // two "%s" disappear. The string is then cut to the length snprintf returns.
    message.resize(std::snprintf(message.data(), message.size() + 1, kCreated, identifier.c_str(),
                                 fields.email.c_str()));
    env.Tell(message);
    WriteGatewayLogin(fields.email, fields.password);
    NotifyAccountCreation(fields);
}

void CSubscriptionModel::OnRefresh()
{
    const CreditQuery query = QueryCreditCounts();
    if (query.outcome == GatewayOutcome::Cancelled)
        return; // the counters stay as they were
    if (query.read) {
        smsCounter = Counted(query.sms, "sms");
        faxCounter = Counted(query.fax, "fax");
        // Letters take the plural from 2 upward. An unread reply resets all three counters to
        // "(?)", while a cancelled query leaves them unchanged.
        letterCounter = Counted(query.letters, query.letters >= 2 ? "courriers" : "courrier");
    } else {
        letterCounter = "(?) courrier";
        faxCounter = "(?) fax";
        smsCounter = "(?) sms";
    }
}

void CSubscriptionModel::OnTopUp(int kind) const
{
    OpenTopUpPage(kind, fields.email, fields.password);
}
