/*
 * Builds the editor for one contact: the name fields at the top, a notebook whose three tabs hold
 * the mobility fields and the two address pages, and the Cancel, OK and Close buttons. Each edit
 * writes its value back into m_texts on every text event, so m_texts always matches the controls,
 * whichever tab is shown. OK hands those texts to ApplyPointProperties, which writes them into the
 * dialog's own copy of the record. The dialog ends with wxID_OK only when that succeeds. m_tabs
 * must exist before AddressPage runs, because the address panels are made as children of the
 * notebook.
 */
#include "panels/ui/reperage/PointPropertiesDialog.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/messages/MessageSink.h"
#include "shell/controls/ControlSupport.h"

CPointPropertiesDialog::CPointPropertiesDialog(const ContactRecord& record, int mode, wxWindow* parent,
                                               CMessageSink* messages)
    : wxDialog(parent, wxID_ANY, tvc::ToWx(PointPropertiesCaption(mode))),
      m_record(record),
      m_texts(PointPropertiesOf(record)),
      m_messages(messages)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* names = new wxFlexGridSizer(2, 6, 8);
    names->AddGrowableCol(1);
    AddField(this, names, kTitleId, "Titre", m_texts.title);
    auto* both = new wxBoxSizer(wxHORIZONTAL);
    names->Add(new wxStaticText(this, wxID_ANY, tvc::ToWx("Pr\xE9nom / Nom")), 0, wxALIGN_CENTER_VERTICAL);
    // Each pair joins a control id to the m_texts string it edits. The pointers stay valid because
    // m_texts is a member and lives as long as the controls.
    for (auto [id, text] : {std::pair{int(kFirstNameId), &m_texts.firstName}, {int(kLastNameId), &m_texts.lastName}}) {
        auto* edit = new wxTextCtrl(this, id, tvc::ToWx(*text));
        // The handler writes into the string of m_texts on every keystroke, in the same way as the
        // fields that AddField makes.
        edit->Bind(wxEVT_TEXT, [edit, target = text](wxCommandEvent&) { *target = tvc::FromWx(edit->GetValue()); });
        // The last name gets twice the first name's share of the row's spare width (proportions 2
        // and 1).
        both->Add(edit, id == kLastNameId ? 2 : 1, wxEXPAND | wxRIGHT, 4);
    }
    names->Add(both, 1, wxEXPAND);
    AddField(this, names, kCompanyId, "Soci\xE9t\xE9", m_texts.company);
    top->Add(names, 0, wxEXPAND | wxALL, 10);

    m_tabs = new wxNotebook(this, kTabsId);
    auto* mobility = new wxPanel(m_tabs);
    auto* rows = new wxFlexGridSizer(2, 6, 8);
    rows->AddGrowableCol(1);
    AddField(mobility, rows, kEmailId, "Messagerie", m_texts.email);
    AddField(mobility, rows, kMobileId, "T\xE9l Mobile", m_texts.mobile);
    mobility->SetSizer(rows);
    m_pages[kMobilityTab] = mobility;
    m_pages[kHomeTab] = AddressPage(m_texts.home);
    m_pages[kOfficeTab] = AddressPage(m_texts.office);
    m_tabs->AddPage(m_pages[kMobilityTab], tvc::ToWx("Mobilit\xE9"), true);
    m_tabs->AddPage(m_pages[kHomeTab], "Domicile");
    m_tabs->AddPage(m_pages[kOfficeTab], "Bureau");
    top->Add(m_tabs, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* cancel = new wxButton(this, kCancelId, "Annuler");
    auto* ok = new wxButton(this, kOkId, "OK");
    auto* close = new wxButton(this, kCloseId, "Fermer");
    close->Disable(); // the dialog creates or rewrites: no plain closing
    ok->SetDefault();
    for (wxButton* b : {cancel, ok, close})
        buttons->Add(b, 0, wxALL, 6);
    top->Add(buttons, 0, wxALIGN_CENTER | wxALL, 4);
    SetSizerAndFit(top);
    // Escape counts as a click on Annuler, whose handler ends the dialog with wxID_CANCEL.
    SetEscapeId(kCancelId);
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); });
    // The form is filled from its top: the focus starts on the first field,
    // not on the default button under the form.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& e) {
        // Skipping lets the default handling of the init event still run before the focus is
        // moved.
        e.Skip();
        FindWindow(kTitleId)->SetFocus();
    });
}

// Adds a label and an edit as one row of rows. The edit starts from text and writes back into it
// on each text event, so text must outlive the control; here it is always a member of m_texts.
wxTextCtrl* CPointPropertiesDialog::AddField(wxWindow* parent, wxSizer* rows, int id, const char* label,
                                             std::string& text)
{
    rows->Add(new wxStaticText(parent, wxID_ANY, tvc::ToWx(label)), 0, wxALIGN_CENTER_VERTICAL);
    auto* edit = new wxTextCtrl(parent, id, tvc::ToWx(text), wxDefaultPosition, wxSize(200, -1));
    std::string* kept = &text;
    edit->Bind(wxEVT_TEXT, [edit, kept](wxCommandEvent&) { *kept = tvc::FromWx(edit->GetValue()); });
    rows->Add(edit, 1, wxEXPAND);
    return edit;
}

wxWindow* CPointPropertiesDialog::AddressPage(AddressTexts& texts)
{
    auto* page = new wxPanel(m_tabs);
    auto* rows = new wxFlexGridSizer(2, 6, 8);
    rows->AddGrowableCol(1);
    AddField(page, rows, kStreetId, "Adresse", texts.street);
    AddField(page, rows, kPostCodeId, "CP", texts.postCode);
    AddField(page, rows, kTownId, "Ville", texts.town);
    AddField(page, rows, kCountryId, "Pays", texts.country);
    AddField(page, rows, kPhoneId, "T\xE9l", texts.phone);
    AddField(page, rows, kFaxId, "Fax", texts.fax);
    page->SetSizer(rows);
    return page;
}

wxTextCtrl* CPointPropertiesDialog::Field(int tab, int id) const
{
    // Tabs 0 to 2 search only their own page, and any other tab searches the whole dialog. This
    // matters because both address pages reuse kStreetId and the other address ids, so only the
    // page tells the home street from the office one.
    const wxWindow* owner = tab >= 0 && tab < 3 ? m_pages[tab] : this;
    return dynamic_cast<wxTextCtrl*>(owner->FindWindow(id));
}

bool CPointPropertiesDialog::Accept()
{
    // When ApplyPointProperties refuses the texts, the record is left to it. kTitleRequired is
    // shown only if a message sink was given, and the dialog stays open.
    if (ApplyPointProperties(m_texts, m_record))
        return true;
    if (m_messages)
        m_messages->ShowMessage(kTitleRequired);
    return false;
}

void CPointPropertiesDialog::OnOK()
{
    // A refused OK leaves the dialog open with every typed value still in place.
    if (Accept())
        EndModal(wxID_OK);
}
