/*
 * Builds the compose window around a CComposeModel and keeps the two in step. Controls are created
 * once and indexed by id in m_edits, m_labels and m_buttons. ApplyMode shows or enables them for
 * SMS, fax or letter. Each edit copies the controls into the model, lets the model recompute, and
 * ShowModel copies texts and enabled flags back. Continue sends through the model and closes only
 * when the send went through.
 */
#include "messaging/ui/ComposeDialog.h"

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

namespace {

// Maps an edit id to the model string it mirrors. Each id given to AddEdit has a case here, so
// ReadControls and ShowModel never get a null.
std::string* FieldOf(CComposeModel& m, int id)
{
    switch (id) {
    case CComposeDialog::kNumbers: return &m.numbers;
    case CComposeDialog::kName: return &m.name;
    case CComposeDialog::kCompany: return &m.company;
    case CComposeDialog::kAddress: return &m.address;
    case CComposeDialog::kComplement: return &m.complement;
    case CComposeDialog::kPostCode: return &m.postCode;
    case CComposeDialog::kTown: return &m.town;
    case CComposeDialog::kSmsText: return &m.smsText;
    case CComposeDialog::kAttachment: return &m.attachmentDisplay;
    default: return nullptr;
    }
}

constexpr int kAddressFields[] = {CComposeDialog::kName, CComposeDialog::kCompany, CComposeDialog::kAddress,
                                  CComposeDialog::kComplement, CComposeDialog::kPostCode, CComposeDialog::kTown};
// Labels of the address fields, by their own template ids.
constexpr int kNameLabel = 1308, kCompanyLabel = 1309, kAddressLabel = 1030, kComplementLabel = 1032,
              kPostCodeLabel = 1031;

} // namespace

CComposeDialog::CComposeDialog(int mode, const char* numbers, const char* name, const char* company,
                               const char* address, const char* complement, const char* postCode, const char* town,
                               wxWindow* parent)
    : m_model(mode, numbers, name, company, address, complement, postCode, town)
{
    // The wait scope spans the whole construction, including the account check whose credit
    // result, if any, Init receives below.
    CGatewayWaitScope wait(parent);
    const std::optional<CreditQuery> queried = CheckAccountBeforeDialog(mode, parent);
    Create(parent, 445, tvc::ToWx(m_model.Caption()));
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(BuildRecipient(), 0, wxEXPAND | wxALL, 8);
    body->Add(BuildContent(), 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    wxSizer* buttons = ContinueCancelRow(this, m_buttons);
    body->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(body);

    // The attachment edit is read-only and filled from the model, so it gets no text handler.
    for (auto& [id, edit] : m_edits)
        if (id != kAttachment)
            edit->Bind(wxEVT_TEXT, &CComposeDialog::OnEdit, this);
    Bind(wxEVT_MENU, &CComposeDialog::OnButton, this);
    tvc::BindDialogKeys(this, [this] { EndModal(wxID_CANCEL); }, nullptr);

    // ApplyMode needs the built controls. Init and ShowModel follow so that the first values shown
    // are the model's.
    ApplyMode();
    m_model.Init(queried);
    ShowModel();
    SetInitialFocus();
}

wxTextCtrl* CComposeDialog::AddEdit(wxWindow* parent, int id, long style, wxSize size)
{
    auto* edit = new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, size, style);
    m_edits[id] = edit;
    return edit;
}

wxWindow* CComposeDialog::BuildRecipient()
{
    auto* holder = new wxPanel(this);
    auto* box = new wxStaticBox(holder, wxID_ANY, tvc::ToWx("Destinataire"));
    // Two columns, label then field; only the field column grows with the dialog.
    auto* grid = new wxFlexGridSizer(2, 4, 8);
    grid->AddGrowableCol(1);
    auto addRow = [&](int labelId, const char* label, wxWindow* field) {
        auto* text = new wxStaticText(box, labelId, tvc::ToWx(label));
        m_labels[labelId] = text;
        grid->Add(text, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(field, 1, wxEXPAND);
    };
    addRow(kNumbersLabel, "Num\xE9ro(s) de t\xE9l\xE9phone", AddEdit(box, kNumbers, wxTE_MULTILINE, wxSize(220, 48)));
    addRow(kNameLabel, "Nom", AddEdit(box, kName));
    addRow(kCompanyLabel, "", AddEdit(box, kCompany));
    addRow(kAddressLabel, "Adresse", AddEdit(box, kAddress));
    addRow(kComplementLabel, "Compl\xE9ment d'adresse", AddEdit(box, kComplement));
    // Post code and town share one row under the single "CP / Ville" label, so the town edit has
    // no label of its own.
    auto* town = new wxBoxSizer(wxHORIZONTAL);
    town->Add(AddEdit(box, kPostCode, 0, wxSize(70, -1)), 0, wxRIGHT, 4);
    town->Add(AddEdit(box, kTown, 0, wxSize(146, -1)), 1);
    auto* label = new wxStaticText(box, kPostCodeLabel, tvc::ToWx("CP / Ville"));
    m_labels[kPostCodeLabel] = label;
    grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(town, 1, wxEXPAND);
    auto* sizer = new wxStaticBoxSizer(box, wxVERTICAL);
    sizer->Add(grid, 1, wxEXPAND | wxALL, 6);
    holder->SetSizer(sizer);
    return holder;
}

wxWindow* CComposeDialog::BuildContent()
{
    auto* holder = new wxPanel(this);
    auto* box = new wxStaticBox(holder, kContent, tvc::ToWx("Contenu"));
    auto* sizer = new wxStaticBoxSizer(box, wxVERTICAL);
    sizer->Add(AddEdit(box, kSmsText, wxTE_MULTILINE, wxSize(300, 80)), 1, wxEXPAND | wxALL, 6);
    // This placeholder is replaced by the model's counter at the first ShowModel.
    m_labels[kSmsCounter] = new wxStaticText(box, kSmsCounter, tvc::ToWx("160 car. / 1 sms"));
    sizer->Add(m_labels[kSmsCounter], 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT, 6);
    m_labels[kAttachmentLabel] = new wxStaticText(box, kAttachmentLabel, tvc::ToWx("Fichier joint"));
    sizer->Add(m_labels[kAttachmentLabel], 0, wxLEFT | wxTOP, 6);
    auto* attach = new wxBoxSizer(wxHORIZONTAL);
    attach->Add(AddEdit(box, kAttachment, wxTE_MULTILINE | wxTE_READONLY, wxSize(200, 36)), 1, wxRIGHT, 6);
    AddAttachButtons(box, attach, m_buttons);
    sizer->Add(attach, 0, wxEXPAND | wxALL, 6);
    auto* credits = new wxBoxSizer(wxHORIZONTAL);
    m_labels[kCreditsLabel] = new wxStaticText(box, kCreditsLabel, tvc::ToWx("Cr\xE9" "dits SMS"));
    m_labels[kCredits] = new wxStaticText(box, kCredits, wxEmptyString, wxDefaultPosition, wxSize(60, -1));
    credits->Add(m_labels[kCreditsLabel], 0, wxRIGHT, 8);
    credits->Add(m_labels[kCredits]);
    sizer->Add(credits, 0, wxALL, 6);
    holder->SetSizer(sizer);
    return holder;
}

void CComposeDialog::ApplyMode()
{
    const bool sms = m_model.IsSms(), letter = m_model.IsLetter();
    m_edits[kSmsText]->Enable(sms);
    m_edits[kSmsText]->Show(sms);
    m_labels[kSmsCounter]->Show(sms);
    // In SMS mode the attachment edit, its label and both attach buttons are disabled and hidden.
    // In the other modes the SMS text and its counter are.
    for (wxWindow* w : {static_cast<wxWindow*>(m_edits[kAttachment]), m_labels[kAttachmentLabel],
                        static_cast<wxWindow*>(m_buttons[kAttach]), static_cast<wxWindow*>(m_buttons[kClear])}) {
        w->Enable(!sms);
        w->Show(!sms);
    }
    m_labels[kNumbersLabel]->SetLabel(tvc::ToWx(m_model.NumbersLabel()));
    m_labels[kNumbersLabel]->Enable(!letter);
    m_edits[kNumbers]->Enable(!letter);
    m_labels[kCreditsLabel]->SetLabel(tvc::ToWx(m_model.CreditsLabel()));
    // The address edits, including the town, take input only for letters, and the numbers field is
    // then locked.
    for (int id : kAddressFields)
        m_edits[id]->Enable(letter);
    for (int id : {kNameLabel, kCompanyLabel, kAddressLabel, kComplementLabel, kPostCodeLabel})
        m_labels[id]->Enable(letter);
    // Laid out again because showing and hiding changed what the sizers hold.
    Layout();
}

void CComposeDialog::SetInitialFocus()
{
    // Focus goes to what is still to do: the name for a letter without one, otherwise the attach
    // button or the SMS text. With no numbers entered, the default focus stays.
    if (m_model.IsLetter()) {
        if (!m_model.name.empty())
            m_buttons[kAttach]->SetFocus();
        else
            m_edits[kName]->SetFocus();
    } else if (!m_model.numbers.empty()) {
        if (m_model.IsSms())
            m_edits[kSmsText]->SetFocus();
        else
            m_buttons[kAttach]->SetFocus();
    }
}

void CComposeDialog::ReadControls()
{
    for (auto& [id, edit] : m_edits)
        if (id != kAttachment)
            *FieldOf(m_model, id) = tvc::FromWx(edit->GetValue());
}

void CComposeDialog::OnEdit(wxCommandEvent& e)
{
    ReadControls();
    // The complement field changes neither the count nor the buttons, so it only goes through
    // ReadControls.
    if (e.GetId() == kSmsText)
        m_model.OnTextChange();
    else if (e.GetId() != kComplement)
        m_model.UpdateButtons();
    ShowModel();
}

void CComposeDialog::OnButton(wxCommandEvent& e)
{
    switch (e.GetId()) {
    case kAttach: {
        // The model's flag is checked again here, so a command that arrives while attaching is not
        // allowed does nothing.
        if (!m_model.attachEnabled)
            return;
        const std::vector<std::string> chosen =
            ChooseAttachments(this, {kA4AttachmentTitle, kA4AttachmentFilter, false});
        // Only the first chosen file is kept. A cancelled choice just refreshes the button state.
        if (!chosen.empty())
            m_model.Attach(chosen.front());
        else
            m_model.UpdateButtons();
        ShowModel();
        break;
    }
    case kClear:
        m_model.ClearAttachment();
        ShowModel();
        break;
    case kContinue: {
        if (!m_model.continueEnabled)
            return;
        // The controls are read before sending so that the last keystrokes are in the model.
        ReadControls();
        bool done = false;
        {
            // The busy cursor and the wait window last only for the send. They end before the
            // dialog closes or is refreshed.
            wxBusyCursor busy;
            CGatewayWaitScope wait(this);
            done = m_model.Send();
        }
        if (done)
            EndModal(wxID_OK);
        else
            ShowModel(); // nothing went through: what was typed stays, to try again
        break;
    }
    case kCancel:
        EndModal(wxID_CANCEL);
        break;
    default:
        e.Skip();
    }
}

void CComposeDialog::ShowModel()
{
    for (auto& [id, edit] : m_edits) {
        const wxString text = tvc::ToWx(*FieldOf(m_model, id));
        // Comparing first leaves an unchanged edit and its caret alone. ChangeValue sends no
        // wxEVT_TEXT, so filling the edits does not reenter OnEdit.
        if (edit->GetValue() != text)
            edit->ChangeValue(text);
    }
    m_labels[kSmsCounter]->SetLabel(tvc::ToWx(m_model.smsCounter));
    m_labels[kCredits]->SetLabel(tvc::ToWx(m_model.creditsText));
    m_buttons[kContinue]->Enable(m_model.continueEnabled);
    // The attach and clear buttons are hidden in SMS mode, so their state is only updated in the
    // other modes.
    if (!m_model.IsSms()) {
        m_buttons[kAttach]->Enable(m_model.attachEnabled);
        m_buttons[kClear]->Enable(m_model.clearEnabled);
    }
}
