#pragma once
// Dialog 322 "Propriétés du point": one address-book contact edited on the
// dialog's own copy before the caller creates or rewrites it. Three tabs:
// "Mobilité" (e-mail, mobile), "Domicile" and "Bureau" (the two addresses).
// Every keystroke is kept, so switching tabs loses nothing.
#include <string>

#include <wx/dialog.h>

#include "panels/reperagecore/PointProperties.h"
#include "sources/addressbook/ContactRecord.h"

class CMessageSink;
class wxNotebook;
class wxTextCtrl;

class CPointPropertiesDialog : public wxDialog {
public:
    enum : int {
        kTitleId = 1182, kFirstNameId = 1180, kLastNameId = 1005, kCompanyId = 1181, kTabsId = 1019,
        kEmailId = 1179, kMobileId = 1025, kStreetId = 1183, kPostCodeId = 1009, kTownId = 1011,
        kCountryId = 1007, kPhoneId = 1013, kFaxId = 1023, kCancelId = 7, kOkId = 1, kCloseId = 5,
    };
    enum : int { kMobilityTab = 0, kHomeTab = 1, kOfficeTab = 2 };

    // mode 1: the address book is Outlook's; 2: the mail client's.
    CPointPropertiesDialog(const ContactRecord& record, int mode, wxWindow* parent, CMessageSink* messages);

    // The edited copy (after OK).
    const ContactRecord& Record() const { return m_record; }
    const PointPropertiesTexts& Texts() const { return m_texts; }
    wxNotebook* Tabs() const { return m_tabs; }
    // The edit of a field on a tab (the name fields are on none: tab -1).
    wxTextCtrl* Field(int tab, int id) const;
    // "OK": the texts into the record, or the title's message; true when taken.
    bool Accept();
    void OnOK();

private:
    wxTextCtrl* AddField(wxWindow* parent, wxSizer* rows, int id, const char* label, std::string& text);
    wxWindow* AddressPage(AddressTexts& texts);

    ContactRecord m_record;
    PointPropertiesTexts m_texts;
    CMessageSink* m_messages;
    wxNotebook* m_tabs = nullptr;
    wxWindow* m_pages[3] = {};
};
