/*
 * Edits one address-book contact in a dialog of text fields, one per record field. Each edit is
 * stored in m_edits under a (page, id) key, so the same control id can appear on the home and
 * office pages. Accept reads the edits back through Text, refuses an empty title, and otherwise
 * writes every field into its copy of the record. The caller then reads Record().
 */
#include "panels/ui/PointPropertiesDialog.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/messages/MessageSink.h"
#include "shell/controls/ControlSupport.h"

namespace {

// The fields above the tabs belong to no notebook page, so -1 keeps their keys apart from the
// pages 0 to 2.
constexpr int kNames = -1; // the page key of the fields above the tabs

} // namespace

// Only mode 1 gives the Outlook caption; any other value gives the Windows Mail one.
CPointPropertiesDialog::CPointPropertiesDialog(const ContactRecord& record, int mode, wxWindow* parent,
                                               CMessageSink* messages)
    : wxDialog(parent, 322,
               tvc::ToWx(mode == 1 ? "Nouveau contact MS Outlook" : "Nouveau contact MS Windows Mail")),
      m_record(record), m_messages(messages)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    // Two columns with gaps of 6 between rows and 8 between columns; the edit column grows with
    // the dialog.
    auto* names = new wxFlexGridSizer(2, 6, 8);
    names->AddGrowableCol(1);
    const auto row = [&](const char* label, int id, const char* text) {
        names->Add(new wxStaticText(this, wxID_ANY, tvc::ToWx(label)), 0, wxALIGN_CENTER_VERTICAL);
        // The edit is stored under (kNames, id), for example (-1, 1182) for the title, which is
        // the key Accept reads it back with.
        names->Add(AddEdit(this, kNames, id, text, 200), 1, wxEXPAND);
    };
    row("Titre", kTitle, record.title);
    row("Pr\xE9nom", kFirstName, record.firstName);
    row("Nom", kLastName, record.lastName);
    row("Soci\xE9t\xE9", kCompany, record.company);
    top->Add(names, 0, wxEXPAND | wxALL, 8);

    m_tabs = new wxNotebook(this, kTabs);
    auto* mobility = new wxPanel(m_tabs);
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(mobility, wxID_ANY, tvc::ToWx("Messagerie")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(AddEdit(mobility, kMobility, kEmail, record.email, 200), 1, wxEXPAND);
    grid->Add(new wxStaticText(mobility, wxID_ANY, tvc::ToWx("T\xE9l Mobile")), 0, wxALIGN_CENTER_VERTICAL);
    // Added without wxEXPAND, so the mobile edit keeps its 120-pixel width.
    grid->Add(AddEdit(mobility, kMobility, kMobile, record.mobile, 120));
    mobility->SetSizer(grid);
    // The true selects this page, so the dialog opens on "Mobilité".
    m_tabs->AddPage(mobility, tvc::ToWx("Mobilit\xE9"), true);
    m_tabs->AddPage(BuildAddressPage(kHome, record.home), "Domicile");
    // Both address pages use the same ids; the keys (1, 1183) and (2, 1183) tell the home and
    // office streets apart.
    m_tabs->AddPage(BuildAddressPage(kOffice, record.office), "Bureau");
    top->Add(m_tabs, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* cancel = new wxButton(this, kCancel, "Annuler");
    auto* ok = new wxButton(this, kOk, "OK");
    auto* close = new wxButton(this, kClose, "Fermer");
    close->Disable();
    // Return presses OK.
    ok->SetDefault();
    for (wxButton* b : {cancel, ok, close})
        buttons->Add(b, 0, wxALL, 6);
    top->Add(buttons, 0, wxALIGN_CENTER);
    SetSizerAndFit(top);

    // OK goes through Accept, which may leave the dialog open.
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Accept(); });
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
    // The button ids are this dialog's own, so Esc has to be pointed at kCancel, whose handler
    // ends with wxID_CANCEL.
    SetEscapeId(kCancel);
}

wxTextCtrl* CPointPropertiesDialog::AddEdit(wxWindow* parent, int page, int id, const char* text, int width)
{
    // A null text gives an empty edit.
    auto* edit = new wxTextCtrl(parent, id, tvc::ToWx(text ? text : ""), wxDefaultPosition, wxSize(width, -1));
    // A second edit with the same page and id replaces the first in the map.
    m_edits[{page, id}] = edit;
    return edit;
}

wxWindow* CPointPropertiesDialog::BuildAddressPage(int page, const ContactAddress& a)
{
    auto* panel = new wxPanel(m_tabs);
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    const auto row = [&](const char* label, int id, const std::string& text, int width) {
        grid->Add(new wxStaticText(panel, wxID_ANY, tvc::ToWx(label)), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(AddEdit(panel, page, id, text.c_str(), width), 1, wxEXPAND);
    };
    row("Adresse", kStreet, FieldText(a.street), 220);
    row("CP", kPostCode, FieldText(a.postCode), 80);
    row("Ville", kTown, FieldText(a.town), 160);
    row("Pays", kCountry, FieldText(a.country), 120);
    row("T\xE9l", kPhone, FieldText(a.phone), 120);
    row("Fax", kFax, FieldText(a.fax), 120);
    panel->SetSizer(grid);
    return panel;
}

wxTextCtrl* CPointPropertiesDialog::Edit(int page, int id) const
{
    const auto it = m_edits.find({page, id});
    // An unknown key gives null, which Text turns into an empty string.
    return it == m_edits.end() ? nullptr : it->second;
}

std::string CPointPropertiesDialog::Text(int page, int id) const
{
    const wxTextCtrl* edit = Edit(page, id);
    return edit ? tvc::FromWx(edit->GetValue()) : std::string();
}

bool CPointPropertiesDialog::Accept()
{
    // The check runs before any write, so a refusal leaves m_record as it was.
    if (Text(kNames, kTitle).empty()) {
        const char* text = "Le champ 'Titre' doit \xEAtre obligatoirement renseign\xE9.";
        // Without a message sink the refusal appears in a message box titled like the dialog.
        if (m_messages)
            m_messages->ShowMessage(text);
        else
            wxMessageBox(tvc::ToWx(text), GetTitle(), wxOK, this);
        return false;
    }
    // Each text cut to its field, the rest of the field cleared.
    SetContactField(m_record.title, Text(kNames, kTitle).c_str());
    SetContactField(m_record.firstName, Text(kNames, kFirstName).c_str());
    SetContactField(m_record.lastName, Text(kNames, kLastName).c_str());
    SetContactField(m_record.company, Text(kNames, kCompany).c_str());
    SetContactField(m_record.email, Text(kMobility, kEmail).c_str());
    SetContactField(m_record.mobile, Text(kMobility, kMobile).c_str());
    for (int page : {kHome, kOffice}) {
        // One loop fills both addresses, choosing the record's part by page.
        ContactAddress& a = page == kHome ? m_record.home : m_record.office;
        SetContactField(a.street, Text(page, kStreet).c_str());
        SetContactField(a.postCode, Text(page, kPostCode).c_str());
        SetContactField(a.town, Text(page, kTown).c_str());
        SetContactField(a.country, Text(page, kCountry).c_str());
        SetContactField(a.phone, Text(page, kPhone).c_str());
        SetContactField(a.fax, Text(page, kFax).c_str());
    }
    // The guard lets Accept update the record and return true when the dialog is not shown
    // modally.
    if (IsModal())
        EndModal(wxID_OK);
    return true;
}
