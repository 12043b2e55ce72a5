/*
 * Builds dialog 444 over CMailingModel. It holds the recipient checkboxes, the e-mail send-mode
 * choices, the counters, the content group and the Continue/Cancel row. Every handler runs the
 * same cycle: ReadControls copies the controls into the model, a model method recomputes, and
 * ShowModel writes the model's values and states back. The model therefore decides what is shown.
 * Construction order matters: the account check runs first, then the window is created, then
 * ApplyMode sets the states that depend only on the mode, and Init gets the credit query before
 * the first ShowModel.
 */
#include "messaging/ui/MailingDialog.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "messaging/ui/GatewayWaitWindow.h"
#include "messaging/ui/MessageDialogParts.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/SkinStatic.h"

CMailingDialog::CMailingDialog(int selectedIndex, int mode, const ReperageResultSet* resultSet, wxWindow* parent)
    : m_model(selectedIndex, mode, resultSet)
{
    // The scope lives until the constructor returns. The account check, the account dialog and
    // Init therefore all send their requests behind the wait window over parent.
    CGatewayWaitScope wait(parent);
    std::optional<CreditQuery> queried;
    // E-mail skips the account check, so queried stays empty.
    if (!m_model.IsEmail())
        queried = CheckAccountBeforeDialog(mode, parent);
    // The window is created only after the check, so any account dialog runs before this dialog
    // exists.
    Create(parent, 444, tvc::ToWx(m_model.Caption()));
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(BuildRecipients(), 1, wxEXPAND | wxRIGHT, 8);
    top->Add(BuildSendMode(), 1, wxEXPAND);
    auto* counters = new wxFlexGridSizer(2, 4, 8);
    // The counters have a fixed width of 80, so their changing texts do not resize the grid.
    m_labels[kValidCounter] = new wxStaticText(this, kValidCounter, wxEmptyString, wxDefaultPosition, wxSize(80, -1));
    counters->Add(AddLabel(this, kValidLabel, "Nombre d'adresses valides"));
    counters->Add(m_labels[kValidCounter]);
    m_labels[kCredits] = new wxStaticText(this, kCredits, wxEmptyString, wxDefaultPosition, wxSize(80, -1));
    counters->Add(AddLabel(this, kCreditsLabel, "Cr\xE9" "dits SMS"));
    counters->Add(m_labels[kCredits]);
    // This fills m_buttons under kContinue and kCancel, whose values 1 and 2 are the shared
    // kMessageContinue and kMessageCancel.
    wxSizer* buttons = ContinueCancelRow(this, m_buttons);
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(top, 0, wxEXPAND | wxALL, 8);
    body->Add(counters, 0, wxLEFT | wxRIGHT, 8);
    body->Add(BuildContent(), 1, wxEXPAND | wxALL, 8);
    body->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(body);

    // The handlers are bound after the layout and before ShowModel. ShowModel's SetValue,
    // SetSelection and ChangeValue send no change events, so showing the model never re-enters
    // these handlers.
    for (auto& [id, box] : m_boxes)
        box->Bind(wxEVT_CHECKBOX, &CMailingDialog::OnRecipientChoice, this);
    for (auto& [id, combo] : m_combos)
        combo->Bind(wxEVT_CHOICE, &CMailingDialog::OnCombo, this);
    m_edits[kSubject]->Bind(wxEVT_TEXT, &CMailingDialog::OnEdit, this);
    m_edits[kText]->Bind(wxEVT_TEXT, &CMailingDialog::OnEdit, this);
    // The skinned buttons' clicks reach OnButton as wxEVT_MENU events carrying the button's id.
    Bind(wxEVT_MENU, &CMailingDialog::OnButton, this);
    tvc::BindDialogKeys(this, [this] { EndModal(wxID_CANCEL); }, nullptr);

    ApplyMode();
    m_model.Init(queried);
    ShowModel();
}

// Registering the label in m_labels under its id lets ApplyMode and ShowModel find it later.
wxStaticText* CMailingDialog::AddLabel(wxWindow* parent, int id, const char* text)
{
    auto* label = new wxStaticText(parent, id, tvc::ToWx(text));
    m_labels[id] = label;
    return label;
}

wxWindow* CMailingDialog::BuildRecipients()
{
    auto* holder = new wxPanel(this);
    auto* box = new wxStaticBox(holder, wxID_ANY, tvc::ToWx("Destinataires"));
    auto* sizer = new wxStaticBoxSizer(box, wxVERTICAL);
    const struct {
        int id;
        const char* text;
    } boxes[] = {{kOnSelected, "Sur le contact s\xE9l\xE9" "ctionn\xE9"},
                 {kOnChecked, "Sur tous les contacts coch\xE9s"},
                 {kOnUnchecked, "Sur tous les contacts d\xE9" "coch\xE9s"}};
    for (const auto& b : boxes) {
        // The checkboxes are children of the static box and are kept in m_boxes by id for
        // ReadControls and ShowModel.
        m_boxes[b.id] = new wxCheckBox(box, b.id, tvc::ToWx(b.text));
        sizer->Add(m_boxes[b.id], 0, wxALL, 4);
    }
    holder->SetSizer(sizer);
    return holder;
}

wxWindow* CMailingDialog::BuildSendMode()
{
    auto* holder = new wxPanel(this);
    auto* box = new wxStaticBox(holder, kSendGroup, tvc::ToWx("Mode d'envoi"));
    m_labels[kSendGroup] = box;
    auto* sizer = new wxStaticBoxSizer(box, wxVERTICAL);
    wxArrayString kinds, splits;
    // The choices list the model's texts in array order, so a selection index is the model's
    // recipientKind or splitMode value.
    for (const char* t : CMailingModel::kRecipientKindTexts)
        kinds.Add(tvc::ToWx(t));
    for (const char* t : CMailingModel::kSplitTexts)
        splits.Add(tvc::ToWx(t));
    m_combos[kRecipientKind] = new wxChoice(box, kRecipientKind, wxDefaultPosition, wxSize(220, -1), kinds);
    m_combos[kSplitMode] = new wxChoice(box, kSplitMode, wxDefaultPosition, wxSize(220, -1), splits);
    sizer->Add(m_combos[kRecipientKind], 0, wxEXPAND | wxALL, 4);
    sizer->Add(m_combos[kSplitMode], 0, wxEXPAND | wxALL, 4);
    holder->SetSizer(sizer);
    return holder;
}

wxWindow* CMailingDialog::BuildContent()
{
    auto* holder = new wxPanel(this);
    auto* box = new wxStaticBox(holder, kContent, tvc::ToWx("Contenu"));
    m_labels[kContent] = box;
    auto* sizer = new wxStaticBoxSizer(box, wxVERTICAL);
    auto* subject = new wxBoxSizer(wxHORIZONTAL);
    subject->Add(AddLabel(box, kSubjectLabel, "Objet"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    m_edits[kSubject] = new wxTextCtrl(box, kSubject, wxEmptyString, wxDefaultPosition, wxSize(320, -1));
    subject->Add(m_edits[kSubject], 1);
    sizer->Add(subject, 0, wxEXPAND | wxALL, 4);
    sizer->Add(AddLabel(box, kAttachmentLabel, "Fichier(s) joint(s)"), 0, wxLEFT | wxTOP, 4);
    auto* files = new wxBoxSizer(wxHORIZONTAL);
    m_edits[kAttachments] = new wxTextCtrl(box, kAttachments, wxEmptyString, wxDefaultPosition, wxSize(260, 48),
                                           wxTE_MULTILINE | wxTE_READONLY);
    files->Add(m_edits[kAttachments], 1, wxRIGHT, 6);
    AddAttachButtons(box, files, m_buttons);
    sizer->Add(files, 0, wxEXPAND | wxALL, 4);
    m_edits[kText] = new wxTextCtrl(box, kText, wxEmptyString, wxDefaultPosition, wxSize(380, 100), wxTE_MULTILINE);
    sizer->Add(m_edits[kText], 1, wxEXPAND | wxALL, 4);
    // This text is only a placeholder until ShowModel sets the model's smsCounter.
    m_labels[kSmsCounter] = new wxStaticText(box, kSmsCounter, tvc::ToWx("160 car. / 1 sms"));
    sizer->Add(m_labels[kSmsCounter], 0, wxALIGN_RIGHT | wxALL, 4);
    holder->SetSizer(sizer);
    return holder;
}

// Sets the states that follow from the mode alone. For example, mode 2 (fax) disables the
// send-mode choices, the subject and the text, enables the attachment controls, and shows the
// credits but not the SMS counter. Layout runs because Show changes what takes space.
void CMailingDialog::ApplyMode()
{
    const bool email = m_model.IsEmail(), sms = m_model.IsSms();
    // m_labels[kSendGroup] is the send-mode static box; disabling it also disables the choices
    // inside it.
    for (wxWindow* w : {static_cast<wxWindow*>(m_combos[kRecipientKind]), static_cast<wxWindow*>(m_combos[kSplitMode]),
                        m_labels[kSendGroup], m_labels[kSubjectLabel], static_cast<wxWindow*>(m_edits[kSubject])})
        w->Enable(email);
    // The text stays editable only for e-mail and SMS.
    m_edits[kText]->Enable(email || sms);
    for (wxWindow* w : {static_cast<wxWindow*>(m_edits[kAttachments]), m_labels[kAttachmentLabel],
                        static_cast<wxWindow*>(m_buttons[kAttach]), static_cast<wxWindow*>(m_buttons[kClear])})
        w->Enable(!sms);
    m_labels[kValidLabel]->SetLabel(tvc::ToWx(m_model.ValidLabel()));
    m_labels[kCreditsLabel]->SetLabel(tvc::ToWx(m_model.CreditsLabel()));
    m_labels[kCreditsLabel]->Show(!email);
    m_labels[kCredits]->Show(!email);
    m_labels[kSmsCounter]->Show(sms);
    Layout();
}

void CMailingDialog::ReadControls()
{
    // The model keeps each checkbox as the int 1 or 0.
    m_model.onSelected = m_boxes[kOnSelected]->GetValue() ? 1 : 0;
    m_model.onChecked = m_boxes[kOnChecked]->GetValue() ? 1 : 0;
    m_model.onUnchecked = m_boxes[kOnUnchecked]->GetValue() ? 1 : 0;
    // Outside e-mail the choices are disabled, so the model keeps its own values for them.
    if (m_model.IsEmail()) {
        m_model.recipientKind = m_combos[kRecipientKind]->GetSelection();
        m_model.splitMode = m_combos[kSplitMode]->GetSelection();
    }
    m_model.subject = tvc::FromWx(m_edits[kSubject]->GetValue());
    m_model.text = tvc::FromWx(m_edits[kText]->GetValue());
}

void CMailingDialog::OnRecipientChoice(wxCommandEvent&)
{
    ReadControls();
    // Changing a recipient checkbox recomputes the number of valid recipients shown in the
    // counter.
    m_model.CountValidRecipients();
    ShowModel();
}

void CMailingDialog::OnCombo(wxCommandEvent& e)
{
    ReadControls();
    // Only a change of split mode makes the model recompute its states; a change of recipient kind
    // is only read.
    if (e.GetId() == kSplitMode)
        m_model.UpdateControls();
    ShowModel();
}

void CMailingDialog::OnEdit(wxCommandEvent& e)
{
    ReadControls();
    // Only the message text calls OnTextChange; subject edits are only copied into the model.
    if (e.GetId() == kText)
        m_model.OnTextChange();
    ShowModel();
}

void CMailingDialog::OnButton(wxCommandEvent& e)
{
    switch (e.GetId()) {
    case kAttach: {
        // Nothing happens while the model has attaching turned off.
        if (!m_model.attachEnabled)
            return;
        // E-mail lets several files of any type be chosen; the other modes allow a single file
        // with the A4 prompt.
        const AttachmentPrompt prompt = m_model.IsEmail()
                                            ? AttachmentPrompt{"Fichiers joints", "Fichiers joints (*.*)|*.*||", true}
                                            : AttachmentPrompt{kA4AttachmentTitle, kA4AttachmentFilter, false};
        const std::vector<std::string> chosen = ChooseAttachments(this, prompt);
        // A cancelled choice returns an empty vector, and the model's attachments are left as they
        // were.
        if (!chosen.empty())
            m_model.AddAttachments(chosen);
        ShowModel();
        break;
    }
    case kClear:
        // Clearing is followed by RefreshAttachmentList, which rebuilds the list text, and by
        // UpdateControls, which recomputes the button states, before the model is shown.
        m_model.ClearAttachments();
        m_model.RefreshAttachmentList();
        m_model.UpdateControls();
        ShowModel();
        break;
    case kContinue: {
        if (!m_model.continueEnabled)
            return;
        // The latest edits must be in the model before OnOK reads them.
        ReadControls();
        CMailingModel::OkResult result;
        {
            // The inner block ends the busy cursor and the wait scope before EndModal or ShowModal
            // runs. Any request OnOK makes shows the wait window over this dialog.
            wxBusyCursor busy;
            CGatewayWaitScope wait(this);
            result = m_model.OnOK();
        }
        // StayOpen keeps the dialog open and refreshes it; Ok ends with wxID_OK, and any other
        // result ends with wxID_CANCEL.
        if (result != CMailingModel::OkResult::StayOpen)
            EndModal(result == CMailingModel::OkResult::Ok ? wxID_OK : wxID_CANCEL);
        else
            ShowModel();
        break;
    }
    case kCancel:
        EndModal(wxID_CANCEL);
        break;
    default:
        // Ids not handled here are passed on.
        e.Skip();
    }
}

// The subject and text edits are not written back, so typing in them is never overwritten.
void CMailingDialog::ShowModel()
{
    m_boxes[kOnSelected]->SetValue(m_model.onSelected != 0);
    m_boxes[kOnChecked]->SetValue(m_model.onChecked != 0);
    m_boxes[kOnUnchecked]->SetValue(m_model.onUnchecked != 0);
    m_boxes[kOnSelected]->Enable(m_model.selectedBoxEnabled);
    m_combos[kRecipientKind]->SetSelection(m_model.recipientKind);
    m_combos[kSplitMode]->SetSelection(m_model.splitMode);
    const wxString list = tvc::ToWx(m_model.attachmentList);
    // Comparing first avoids resetting an unchanged list.
    if (m_edits[kAttachments]->GetValue() != list)
        m_edits[kAttachments]->ChangeValue(list);
    m_labels[kValidCounter]->SetLabel(tvc::ToWx(m_model.validCounter));
    m_labels[kCredits]->SetLabel(tvc::ToWx(m_model.creditsText));
    m_labels[kSmsCounter]->SetLabel(tvc::ToWx(m_model.smsCounter));
    m_buttons[kContinue]->Enable(m_model.continueEnabled);
    m_buttons[kClear]->Enable(m_model.clearEnabled);
    m_buttons[kAttach]->Enable(m_model.attachEnabled);
    // The group's frame is left enabled: a disabled wxStaticBox disables
    // every control inside it, "Vider" too.
    if (m_model.IsEmail()) {
        // Only in e-mail mode does contentEnabled drive these controls; in the other modes they
        // keep the states ApplyMode gave them.
        for (wxWindow* w : {static_cast<wxWindow*>(m_edits[kText]), static_cast<wxWindow*>(m_edits[kSubject]),
                            m_labels[kSubjectLabel], m_labels[kAttachmentLabel]})
            w->Enable(m_model.contentEnabled);
    }
}
