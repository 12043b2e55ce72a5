#pragma once
// "Propriétés du point" (322): one address-book contact edited before it is
// created or written back: title, names and company, then the tabs
// "Mobilité" (e-mail, mobile), "Domicile" and "Bureau" (street, post code,
// town, country, phone, fax). Fields the dialog does not show are carried
// through unchanged.
#include <map>

#include <wx/dialog.h>

#include "sources/addressbook/ContactRecord.h"

class CMessageSink;
class wxNotebook;
class wxTextCtrl;

class CPointPropertiesDialog : public wxDialog {
public:
    enum : int {
        kTitle = 1182, kFirstName = 1180, kLastName = 1005, kCompany = 1181, kTabs = 1019, kEmail = 1179,
        kMobile = 1025, kStreet = 1183, kPostCode = 1009, kTown = 1011, kCountry = 1007, kPhone = 1013, kFax = 1023,
        kOk = 1, kClose = 5, kCancel = 7,
    };
    enum Page : int { kMobility = 0, kHome = 1, kOffice = 2 };

    // mode: 1 the address book is Outlook's, 2 the desktop's; messages: where
    // the empty-title refusal goes (null: a message box).
    CPointPropertiesDialog(const ContactRecord& record, int mode, wxWindow* parent, CMessageSink* messages = nullptr);

    // The OK button: false (the dialog stays open) when the title is empty;
    // otherwise every field is written into the record and the dialog ends
    // with wxID_OK.
    bool Accept();
    const ContactRecord& Record() const { return m_record; }
    wxTextCtrl* Edit(int page, int id) const;
    wxNotebook* Tabs() const { return m_tabs; }

private:
    wxWindow* BuildAddressPage(int page, const ContactAddress& address);
    wxTextCtrl* AddEdit(wxWindow* parent, int page, int id, const char* text, int width);
    std::string Text(int page, int id) const;

    ContactRecord m_record;
    CMessageSink* m_messages;
    wxNotebook* m_tabs = nullptr;
    std::map<std::pair<int, int>, wxTextCtrl*> m_edits; // (page, id); the names under page -1
};
