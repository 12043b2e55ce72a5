#pragma once
// Page 5 of the side panel, "Affichage des contacts": the tree of the
// address book's contacts and the contact base's companies with the check
// boxes that decide what the map shows, the details of the selection and
// the commands (sort, check, e-mail, edit, SMS, fax, letter).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "panels/contacts/ContactCommands.h"
#include "panels/contacts/ContactDetails.h"
#include "panels/contacts/ContactsTreeModel.h"
#include "shell/controls/AnchoredPanel.h"

class CAddressBook;
class CContactBase;
class CContactsTree;
class IMessagingDialogs;
class CMessageSink;
class CSkinStatic;
class CTibravelView;
class wxTreeItemId;

class CContactsPanel : public CAnchoredPanel {
public:
    enum : int {
        kTitleId = 1266, kSelectionTitleId = 1241, kAddressId = 1244, kPostCodeId = 1246, kTownId = 1248,
        kPhoneId = 1254, kFaxId = 1256, kMobileId = 1262, kEmailId = 1264, kCapitalId = 1278, kManagerId = 1272,
        kStaffId = 1276, kTurnoverId = 1274, kNafId = 1282, kEditButton = 1119, kReloadButton = 1120,
        kEmailButton = 1194, kSmsButton = 1131, kFaxButton = 1129, kLetterButton = 1133,
    };

    // The selection as the commands use it: an entry or company by its
    // index, its precision level and whether the contact has an e-mail.
    struct Selection {
        contacts::NodeKind kind = contacts::NodeKind::None;
        int index = -1;
        int level = 0;
        bool hasEmail = false;
    };
    // The nearby-mail dialog's answers.
    struct NearbyChoice {
        double radiusMetres = 0;
        int addressKind = 2;
        bool shownOnly = false;
    };
    using NearbyAsker = std::function<bool(NearbyChoice&)>;
    // Edits a contact record before it is created (mode 1 Outlook's book, 2
    // the desktop's); true on OK. The point properties dialog by default.
    using ContactEditor = std::function<bool(ContactRecord&, int mode)>;

    CContactsPanel(wxWindow* parent, CMessageSink* messages);
    ~CContactsPanel() override;

    void SetView(CTibravelView* view);
    void SetMessageSink(CMessageSink* messages) { m_messages = messages; }
    void SetAddressBook(CAddressBook* book);
    void SetContactBase(CContactBase* base);
    // Runs before the address book is reloaded: whoever keeps records of it
    // lets them go (the Repérage results of the contacts).
    void SetBeforeBookReload(std::function<void()> hook) { m_beforeReload = std::move(hook); }
    void SetNearbyAsker(NearbyAsker asker) { m_nearbyAsker = std::move(asker); }
    void SetContactEditor(ContactEditor editor) { m_editor = std::move(editor); }
    // The compose dialog the SMS, fax and letter buttons open (none: they do
    // nothing).
    void SetMessagingDialogs(IMessagingDialogs* dialogs) { m_dialogs = dialogs; }
    // Runs work that takes long for a large base (its order for the tree)
    // while the window answers; none: the work runs here, the window deaf
    // meanwhile. The work touches neither the window nor the tree.
    using LongWork = std::function<void(const std::function<void()>& work)>;
    void SetLongWorkRunner(LongWork runner) { m_longWork = std::move(runner); }

    void BuildTreeRoots();
    void FillContactBase(bool expand);
    void FillAddressBookContacts(bool expand);
    // The address book was reloaded by someone else: the tree is rebuilt.
    void AddressBookReloaded();
    void SelectContact(const ContactBaseRecord* record, const ContactRecord* contact, bool home);
    void UpdateSelection();
    bool UpdateMapFlags();
    // A left-button release in the tree: every box read, the map redrawn
    // when a shown flag changed.
    void OnTreeButtonReleased();
    void ShowPositionStatus();
    void RelabelContacts();
    void RelabelBasePoints();

    // The right-click menu's marks for the current item, and its commands.
    contacts::MenuMarks CurrentMenuMarks() const;
    void RunCommand(int id);
    void EmailAddress(const ContactRecord* contact, const ContactBaseRecord* record);
    void EmailContactsAround(int contactIndex, bool home);
    void OnEditContact();
    void OnNewContact();
    void OnReloadContacts();
    void OnCompose(int mode);

    CContactsTree* Tree() const { return m_tree; }
    const Selection& Selected() const { return m_selection; }
    const contacts::DetailTexts& Details() const { return m_details; }
    const contacts::Modes& Modes() const { return m_modes; }
    wxTreeItemId RootNode() const;
    wxTreeItemId OutlookNode() const;
    wxTreeItemId GroupNode(contacts::Group group) const;
    wxTreeItemId BaseNode() const;
    // The entry of a contact in a group, or of a company; not ok when none.
    wxTreeItemId EntryOf(contacts::Group group, int contactIndex) const;
    wxTreeItemId PointOf(int recordIndex) const;
    CSkinStatic* Static(int id) const;

private:
    void CreateControls();
    void AddStatic(int id, int x, int y, int w, int h, const char* text, bool value);
    void AddButton(int id, int x, int y, int w, int h, const char* text);
    // The picture of an icon button, in its three looks.
    void SetButtonPicture(int id, unsigned picture);
    void ClearSelection(bool bookPart, bool basePart);
    void UpdateButtons();
    void ShowDetails();
    // An entry to append: its label, contact or record index, icon and box.
    struct EntryRow {
        std::string label;
        int index;
        int image;
        bool checked;
    };
    // Sets a group's entries in label order.
    void AppendSorted(contacts::Group group, std::vector<EntryRow>& rows);
    // The text of an entry or a company by the modes as they are now.
    std::string EntryLabel(const contacts::TreeItem& item) const;
    // The base's order by a mode, made once for the records as they are.
    const std::vector<int32_t>& BaseOrder(int mode);
    void Reselect(const Selection& kept);
    int ModeOf(contacts::Group group) const;
    const ContactRecord* SelectedContact() const;
    const ContactBaseRecord* SelectedRecord() const;
    void CentreOrExplain(float x, float y, int level, int status, bool addressBookEntry);
    void RunCheckCommand(int command);
    void RedrawMap();
    bool EditRecord(ContactRecord& record);
    void CreateContact(ContactRecord record);
    void OnRightClick(const wxTreeItemId& item);
    void OnButton(wxCommandEvent& e);
    void OnPaint(wxPaintEvent& e);
    void OnSize(wxSizeEvent& e) override;

    CMessageSink* m_messages;
    CTibravelView* m_view = nullptr;
    CAddressBook* m_book = nullptr;
    CContactBase* m_base = nullptr;
    CContactsTree* m_tree = nullptr;
    // Set while the tree is filled: the selection it loses is not news.
    bool m_filling = false;
    Selection m_selection;
    contacts::DetailTexts m_details;
    contacts::Modes m_modes;
    std::vector<CSkinStatic*> m_statics;
    std::function<void()> m_beforeReload;
    LongWork m_longWork;
    NearbyAsker m_nearbyAsker;
    ContactEditor m_editor;
    IMessagingDialogs* m_dialogs = nullptr;
    std::map<int, std::vector<int32_t>> m_baseOrders; // by mode
    uint64_t m_ordersGeneration = 0;                  // of the base they order
};
