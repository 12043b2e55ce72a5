#pragma once
// The account dialog without its window: the holder's fields, the state of
// its buttons and of the identifier field, the credit counters, and what
// each button does. The window shows the model and forwards its events.
#include <string>

#include "messaging/core/MessagingAccount.h"

class CSubscriptionModel {
public:
    CSubscriptionModel();

    // The dialog opens: the nine values are read, the counters show "(?)".
    void Load();
    // The dialog is destroyed, however it was closed: the nine values are written.
    void Save() const;

    void OnEmailChange();
    void OnFieldChange() { UpdateButtons(); }
    void UpdateButtons();

    void OnCreateAccount();
    void OnRefresh();
    // 1 SMS, 2 fax, 3 letters: the channel's top-up page, from the fields.
    void OnTopUp(int kind) const;

    // "@" at index 2 or later, last "." at index 3 or later, 5 characters or more.
    static bool IsValidAccountEmail(const std::string& email);

    MessagingAccount fields;
    std::string smsCounter, faxCounter, letterCounter;
    bool createEnabled = false;
    bool topUpEnabled = false; // the three "Recréditer" and "Rafraîchir"
    bool identifierReadOnly = false;
};
