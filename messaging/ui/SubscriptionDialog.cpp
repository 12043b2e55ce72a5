/*
 * Builds the subscription dialog as a boxed panel of holder fields, a boxed panel of credit
 * counters and a close button, with an optional picture on the left, and keeps a
 * CSubscriptionModel in step with those controls. Any user edit copies every box into the model,
 * tells the model whether the email or another field changed, and re-enables the buttons from the
 * model's flags. A button click runs a model action, then ShowModel writes the model back into the
 * controls and UpdateButtons refreshes their states. The constructor loads the model only after
 * the controls exist and are bound, and the destructor saves it.
 */
#include "messaging/ui/SubscriptionDialog.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "messaging/ui/GatewayWaitWindow.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/SkinStatic.h"

namespace {

constexpr unsigned kSidePicture = 329;

// One grid row: a label in the first column and one or two edit boxes side by side in the second.
struct FieldRow {
    const char* label;
    int first;
    int second; // 0: one field on the row
};

// The order here is the order of the rows on screen. Every nonzero id becomes a key of m_edits.
constexpr FieldRow kRows[] = {
    {"Pr\xE9nom / Nom", CSubscriptionDialog::kFirstName, CSubscriptionDialog::kName},
    {"Soci\xE9t\xE9", CSubscriptionDialog::kCompany, 0},
    {"Adresse", CSubscriptionDialog::kAddress, 0},
    {"Code Postal / Ville", CSubscriptionDialog::kPostCode, CSubscriptionDialog::kTown},
    {"T\xE9l\xE9phone", CSubscriptionDialog::kPhone, 0},
    {"E-Mail", CSubscriptionDialog::kEmail, 0},
    {"N\xB0", CSubscriptionDialog::kIdentifier, 0},
};

// OnEdit and ShowModel dereference the result without a check, so every id placed in kRows needs a
// case here.
std::string* FieldOf(MessagingAccount& a, int id)
{
    switch (id) {
    case CSubscriptionDialog::kFirstName: return &a.firstName;
    case CSubscriptionDialog::kName: return &a.name;
    case CSubscriptionDialog::kCompany: return &a.company;
    case CSubscriptionDialog::kAddress: return &a.address;
    case CSubscriptionDialog::kPostCode: return &a.postCode;
    case CSubscriptionDialog::kTown: return &a.town;
    case CSubscriptionDialog::kPhone: return &a.phone;
    case CSubscriptionDialog::kEmail: return &a.email;
    case CSubscriptionDialog::kIdentifier: return &a.password;
    default: return nullptr;
    }
}

} // namespace

CSubscriptionDialog::CSubscriptionDialog(wxWindow* parent)
    : wxDialog(parent, 328, tvc::ToWx("Inscription au service sms, fax et courrier"))
{
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(BuildFields(), 0, wxEXPAND | wxALL, 8);
    body->Add(BuildCounters(), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    // AddButton applies the secondary look first, and these two calls then replace it, so Close
    // gets colours of its own.
    auto* close = AddButton(this, kClose, "Fermer", false);
    close->SetNormalLook(tvc::Rgb(240, 170, 0), tvc::Rgb(0, 0, 0));
    close->SetHoverLook(tvc::Rgb(255, 170, 0), tvc::Rgb(120, 0, 0));
    body->Add(close, 0, wxALIGN_RIGHT | wxALL, 8);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    // When the resource does not load, the layout simply has no picture column.
    if (const wxBitmap picture = tvc::ResourceBitmap(kSidePicture); picture.IsOk())
        top->Add(new wxStaticBitmap(this, wxID_ANY, picture), 0, wxEXPAND);
    top->Add(body, 1, wxEXPAND);
    SetSizerAndFit(top);

    // m_edits is only filled by BuildFields, so the binding has to come after the layout is built.
    for (auto& [id, edit] : m_edits)
        edit->Bind(wxEVT_TEXT, &CSubscriptionDialog::OnEdit, this);
    Bind(wxEVT_MENU, &CSubscriptionDialog::OnButton, this);
    tvc::BindDialogKeys(this, [this] { EndModal(wxID_CANCEL); }, nullptr);

    // ShowModel uses ChangeValue, which raises no text event, so filling the boxes here does not
    // run OnEdit.
    m_model.Load();
    ShowModel();
    UpdateButtons();
}

CSubscriptionDialog::~CSubscriptionDialog()
{
    // Saving in the destructor covers every way the dialog ends: the close button, the dialog
    // keys, or the parent going away.
    m_model.Save();
}

wxWindow* CSubscriptionDialog::BuildFields()
{
    auto* holder = new wxPanel(this);
    auto* box = new wxStaticBox(holder, wxID_ANY, tvc::ToWx("Facturation"));
    // Two columns with gaps of 4 and 8 pixels. Column 1, the edit boxes, takes the extra width.
    auto* grid = new wxFlexGridSizer(2, 4, 8);
    grid->AddGrowableCol(1);
    for (const FieldRow& row : kRows) {
        grid->Add(new wxStaticText(box, wxID_ANY, tvc::ToWx(row.label)), 0, wxALIGN_CENTER_VERTICAL);
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        // A second id of 0 marks a row with a single box and is skipped.
        for (int id : {row.first, row.second}) {
            if (!id)
                continue;
            // Only the identifier box masks what is typed.
            const long style = id == kIdentifier ? wxTE_PASSWORD : 0;
            auto* edit = new wxTextCtrl(box, id, wxEmptyString, wxDefaultPosition, wxSize(170, -1), style);
            m_edits[id] = edit;
            line->Add(edit, 1, wxRIGHT, 4);
        }
        grid->Add(line, 1, wxEXPAND);
    }
    auto* sizer = new wxStaticBoxSizer(box, wxVERTICAL);
    sizer->Add(grid, 1, wxEXPAND | wxALL, 6);
    // The literal is split because an 'e' right after \xE9 would be read as part of the hex
    // escape. The same holds for the 'd' and 'c' in the literals below.
    auto* create = AddButton(box, kCreate, "Cr\xE9" "er un compte...", true);
    sizer->Add(create, 0, wxALIGN_RIGHT | wxALL, 6);
    holder->SetSizer(sizer);
    return holder;
}

wxWindow* CSubscriptionDialog::BuildCounters()
{
    auto* holder = new wxPanel(this);
    auto* box = new wxStaticBox(holder, wxID_ANY, tvc::ToWx("Compteurs"));
    auto* grid = new wxFlexGridSizer(2, 4, 8);
    grid->AddGrowableCol(0);
    // These are parallel arrays. Index i pairs a counter with its top-up button, and m_counters
    // keeps that order (sms, fax, letter), which ShowModel relies on.
    const int counters[3] = {kSmsCounter, kFaxCounter, kLetterCounter};
    const int topUps[3] = {kTopUpSms, kTopUpFax, kTopUpMail};
    for (int i = 0; i < 3; ++i) {
        m_counters[i] = new wxStaticText(box, counters[i], wxEmptyString, wxDefaultPosition, wxSize(140, -1));
        grid->Add(m_counters[i], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(AddButton(box, topUps[i], "Recr\xE9" "diter", false));
    }
    // An empty cell fills the first column so that the refresh button lines up under the top-up
    // buttons.
    grid->Add(new wxStaticText(box, wxID_ANY, wxEmptyString));
    grid->Add(AddButton(box, kRefresh, "Rafra\xEE" "chir", false));
    auto* sizer = new wxStaticBoxSizer(box, wxVERTICAL);
    sizer->Add(grid, 1, wxEXPAND | wxALL, 6);
    holder->SetSizer(sizer);
    return holder;
}

// The main flag picks the red look, otherwise the orange one. Each button is registered in
// m_buttons under its id, and UpdateButtons looks the buttons up there.
CSkinStatic* CSubscriptionDialog::AddButton(wxWindow* parent, int id, const char* text, bool main)
{
    auto* button = new CSkinStatic(parent, id, tvc::ToWx(text), wxDefaultPosition, wxSize(110, 22));
    button->SetPushButtonStyle(id);
    if (main) {
        button->SetNormalLook(tvc::Rgb(180, 30, 30), tvc::Rgb(245, 245, 245));
        button->SetHoverLook(tvc::Rgb(240, 30, 30), tvc::Rgb(255, 255, 255));
    } else {
        button->SetNormalLook(tvc::Rgb(240, 130, 0), tvc::Rgb(0, 0, 0));
        button->SetHoverLook(tvc::Rgb(255, 150, 0), tvc::Rgb(100, 0, 0));
    }
    button->SetDisabledLook(tvc::Rgb(128, 128, 128), tvc::Rgb(245, 245, 245));
    m_buttons[id] = button;
    return button;
}

void CSubscriptionDialog::OnEdit(wxCommandEvent& e)
{
    // Every box is copied, not only the one that fired, so the model always sees the whole set of
    // current values.
    for (auto& [id, edit] : m_edits)
        *FieldOf(m_model.fields, id) = tvc::FromWx(edit->GetValue());
    if (e.GetId() == kEmail)
        m_model.OnEmailChange();
    else
        m_model.OnFieldChange();
    UpdateButtons();
}

// Buttons report here as menu events. Ids this handler does not know are skipped so that other
// handlers still see them.
void CSubscriptionDialog::OnButton(wxCommandEvent& e)
{
    switch (e.GetId()) {
    case kCreate: {
        // The busy cursor and the wait scope last until the break, so they are gone before the
        // controls are refreshed.
        wxBusyCursor busy;
        CGatewayWaitScope wait(this);
        m_model.OnCreateAccount();
        break;
    }
    case kRefresh: {
        wxBusyCursor busy;
        CGatewayWaitScope wait(this);
        m_model.OnRefresh();
        break;
    }
    case kTopUpSms:
        // The top-up kind passed to the model is 1 for sms, 2 for fax and 3 for mail.
        m_model.OnTopUp(1);
        break;
    case kTopUpFax:
        m_model.OnTopUp(2);
        break;
    case kTopUpMail:
        m_model.OnTopUp(3);
        break;
    case kClose:
        // It returns rather than breaks: the dialog is ending, so nothing is redrawn.
        EndModal(wxID_CANCEL);
        return;
    default:
        e.Skip();
        return;
    }
    ShowModel();
    UpdateButtons();
}

void CSubscriptionDialog::ShowModel()
{
    for (auto& [id, edit] : m_edits) {
        const wxString text = tvc::ToWx(*FieldOf(m_model.fields, id));
        // Boxes whose text already matches are not touched, so the box the user is editing is not
        // rewritten under the cursor.
        if (edit->GetValue() != text)
            edit->ChangeValue(text);
    }
    m_counters[0]->SetLabel(tvc::ToWx(m_model.smsCounter));
    m_counters[1]->SetLabel(tvc::ToWx(m_model.faxCounter));
    m_counters[2]->SetLabel(tvc::ToWx(m_model.letterCounter));
}

void CSubscriptionDialog::UpdateButtons()
{
    // The identifier box stays shown but becomes read-only whenever the model says so.
    m_edits[kIdentifier]->SetEditable(!m_model.identifierReadOnly);
    m_buttons[kCreate]->Enable(m_model.createEnabled);
    // Refresh follows the same flag as the three top-up buttons.
    for (int id : {kTopUpSms, kTopUpFax, kTopUpMail, kRefresh})
        m_buttons[id]->Enable(m_model.topUpEnabled);
    m_buttons[kClose]->Enable(true);
}
