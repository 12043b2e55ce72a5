#pragma once
// Dialog 445: one SMS, fax or letter to one recipient, over CComposeModel.
// The main frame opens it with empty fields, the contacts panel with the
// chosen contact's. Its construction checks the account and the credits
// (and may run the account dialog) before the caller runs it modally.
#include <map>

#include <wx/dialog.h>

#include "messaging/core/ComposeModel.h"

class CSkinStatic;
class wxStaticText;
class wxTextCtrl;

class CComposeDialog : public wxDialog {
public:
    // mode: 1 SMS, 2 fax, 3 letter. Each text may be null (an empty field).
    CComposeDialog(int mode, const char* numbers, const char* name, const char* company, const char* address,
                   const char* complement, const char* postCode, const char* town, wxWindow* parent);

    const CComposeModel& Model() const { return m_model; }

    enum : int {
        kNumbers = 1006, kName = 1001, kCompany = 1181, kAddress = 1183, kComplement = 1307, kPostCode = 1009,
        kTown = 1008, kSmsText = 1296, kAttachment = 1299, kCredits = 1188, kSmsCounter = 1306,
        kNumbersLabel = 1027, kCreditsLabel = 1305, kAttachmentLabel = 1298, kContinue = 1, kCancel = 2,
        kAttach = 1303, kClear = 1302, kContent = 1290,
    };

private:
    wxWindow* BuildRecipient();
    wxWindow* BuildContent();
    wxTextCtrl* AddEdit(wxWindow* parent, int id, long style = 0, wxSize size = wxSize(220, -1));
    void ApplyMode();
    void SetInitialFocus();
    void OnEdit(wxCommandEvent& e);
    void OnButton(wxCommandEvent& e);
    void ReadControls();
    // The model's texts and states in the controls, without change events.
    void ShowModel();

    CComposeModel m_model;
    std::map<int, wxTextCtrl*> m_edits;
    std::map<int, CSkinStatic*> m_buttons;
    std::map<int, wxWindow*> m_labels;
};
