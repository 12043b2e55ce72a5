#pragma once
// Dialog 328 "Inscription au service sms, fax et courrier": the holder's
// fields, the account creation, the credit counters and the top-up pages,
// over CSubscriptionModel. The values are saved when the window goes,
// however it was closed.
#include <map>

#include <wx/dialog.h>

#include "messaging/core/SubscriptionModel.h"

class CSkinStatic;
class wxStaticText;
class wxTextCtrl;

class CSubscriptionDialog : public wxDialog {
public:
    explicit CSubscriptionDialog(wxWindow* parent);
    ~CSubscriptionDialog() override;

    const CSubscriptionModel& Model() const { return m_model; }

    // Control ids of the template.
    enum : int {
        kFirstName = 1003, kName = 1001, kCompany = 1181, kAddress = 1183, kPostCode = 1009, kTown = 1008,
        kPhone = 1013, kEmail = 1186, kIdentifier = 1187,
        kSmsCounter = 1190, kFaxCounter = 1189, kLetterCounter = 1188,
        kCreate = 1191, kTopUpSms = 1196, kTopUpFax = 1193, kTopUpMail = 1192, kRefresh = 1304, kClose = 1198,
    };

private:
    wxWindow* BuildFields();
    wxWindow* BuildCounters();
    CSkinStatic* AddButton(wxWindow* parent, int id, const char* text, bool main);
    void OnEdit(wxCommandEvent& e);
    void OnButton(wxCommandEvent& e);
    // Shows the model in the controls without raising change events.
    void ShowModel();
    void UpdateButtons();

    CSubscriptionModel m_model;
    std::map<int, wxTextCtrl*> m_edits;
    std::map<int, CSkinStatic*> m_buttons;
    wxStaticText* m_counters[3] = {};
};
