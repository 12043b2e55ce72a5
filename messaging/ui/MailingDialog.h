#pragma once
// Dialog 444: one message to many results of a Repérage search, over
// CMailingModel. The Repérage results page opens it on its result set; for
// SMS, faxes and letters it sends them itself, for e-mail the caller reads
// the choices after OK and sends the batches (SendMailingEmails).
#include <map>

#include <wx/dialog.h>

#include "messaging/core/MailingModel.h"

class CSkinStatic;
class wxCheckBox;
class wxChoice;
class wxStaticText;
class wxTextCtrl;

class CMailingDialog : public wxDialog {
public:
    // selectedIndex: the result selected in the results list, -1 for none;
    // mode 0 e-mail, 1 SMS, 2 fax, 3 letter. The set is not owned.
    CMailingDialog(int selectedIndex, int mode, const ReperageResultSet* resultSet, wxWindow* parent);

    const CMailingModel& Model() const { return m_model; }

    enum : int {
        kOnSelected = 1284, kOnChecked = 1286, kOnUnchecked = 1288, kRecipientKind = 1064, kSplitMode = 1144,
        kSendGroup = 1290, kValidLabel = 1294, kValidCounter = 1293, kCreditsLabel = 1305, kCredits = 1188,
        kContent = 1292, kSubjectLabel = 1297, kSubject = 1295, kAttachmentLabel = 1298, kAttachments = 1299,
        kText = 1296, kAttach = 1303, kClear = 1302, kSmsCounter = 1306, kContinue = 1, kCancel = 2,
    };

private:
    wxWindow* BuildRecipients();
    wxWindow* BuildSendMode();
    wxWindow* BuildContent();
    wxStaticText* AddLabel(wxWindow* parent, int id, const char* text);
    void ApplyMode();
    void ReadControls();
    void OnRecipientChoice(wxCommandEvent& e);
    void OnCombo(wxCommandEvent& e);
    void OnEdit(wxCommandEvent& e);
    void OnButton(wxCommandEvent& e);
    void ShowModel();

    CMailingModel m_model;
    std::map<int, wxCheckBox*> m_boxes;
    std::map<int, wxChoice*> m_combos;
    std::map<int, wxTextCtrl*> m_edits;
    std::map<int, CSkinStatic*> m_buttons;
    std::map<int, wxWindow*> m_labels;
};
