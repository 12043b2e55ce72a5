#pragma once
// The "Résultats" page of the Repérage panel: the checked counter, the
// results list, the details of the selected entry and the buttons acting on
// the checked entries. It reads the set and never owns it; the column
// orders and the circle colour are kept under the user's Settings key.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "panels/reperagecore/ReperageActions.h"
#include "panels/reperagecore/ReperageDetails.h"
#include "panels/ui/reperage/ReperagePrintClient.h"
#include "shell/controls/AnchoredPanel.h"

class CAddressBook;
class CMailingModel;
class CPointPropertiesDialog;
class COwnerDrawMenu;
class COwnerDrawPopup;
class CRegistrySettings;
class CReperageResultsList;
class CSalesFolder;
class CContactBase;
class CSkinStatic;
class CMessageSink;
class CTibravelView;
class IMessagingDialogs;
class ReperageResultSet;
class wxListEvent;

class CReperageResultsPage : public CAnchoredPanel {
public:
    CReperageResultsPage(wxWindow* parent, CRegistrySettings& settings, CMessageSink* messages);
    ~CReperageResultsPage() override;

    void SetSalesFolder(const CSalesFolder* folder);
    void SetContactBase(const CContactBase* base);
    void SetView(CTibravelView* view);
    void ShowResults(ReperageResultSet* set, bool zoom);
    ReperageResultSet* Shown() const { return m_set; }
    // "Nouveau repérage": the results go and the panel shows the criteria.
    void SetNewSearchHook(std::function<void()> hook) { m_newSearch = std::move(hook); }

    // The list's commands, also reached from its popup and check boxes.
    void ToggleChecked(int row);
    void SelectRow(int row);
    void MoveColumn(int position, int delta);
    void CheckByLevel(int level); // 4, 5, 6; 0 unchecks every entry
    bool ExportTo(const std::string& path);
    // E-mail to the entries the choice takes, in batches (the mailing
    // dialog's answers); the number of mails opened.
    int SendEmail(const RecipientChoice& choice, int splitMode, const EmailMessage& message);
    void Print() { m_print.Print(); }
    void ClearResults();
    void SaveSettings();

    // The buttons' commands.
    void OnCircleColour();
    void OnExport();
    void OnEmail();
    void OnSms();
    void OnFax();
    void OnLetter();
    // The selected client or company as a new address-book contact, after
    // the point properties dialog.
    void OnSaveAsAddressBookContact();
    // Popup 180 for a click on column position `column` (none past the fixed
    // columns); its commands come back to the page.
    void ShowColumnMenu(int column);
    COwnerDrawPopup* ColumnPopup() const { return m_popup; }
    int ClickedColumn() const { return m_clickedColumn; }

    // The commands' dialogs, replaced in tests: a colour picked from the
    // given one (0x00BBGGRR), the file to export into with the index of the
    // filter chosen beside it (0 csv, 1 txt).
    using ColourChooser = std::function<bool(uint32_t& colour)>;
    using FileChooser = std::function<bool(std::string& path, int& filterIndex)>;
    void SetColourChooser(ColourChooser chooser) { m_colourChooser = std::move(chooser); }
    void SetExportChooser(FileChooser chooser) { m_exportChooser = std::move(chooser); }
    // The mailing dialog the sending buttons open (none: they do nothing).
    void SetMessagingDialogs(IMessagingDialogs* dialogs) { m_dialogs = dialogs; }
    using ContactDialogRunner = std::function<int(CPointPropertiesDialog& dialog)>;
    void SetContactDialogRunner(ContactDialogRunner runner) { m_contactRunner = std::move(runner); }
    // The address book a saved contact goes to, and what follows its creation
    // (the contacts page reloads).
    void SetAddressBookSource(std::function<CAddressBook*()> source) { m_addressBook = std::move(source); }
    void SetContactCreatedHook(std::function<void()> hook) { m_contactCreated = std::move(hook); }

    const std::string& CounterText() const { return m_counter; }
    const ReperageDetails& Details() const { return m_details; }
    const ResultButtons& Buttons() const { return m_buttons; }
    const std::vector<int>& Order(int source) const;
    int SelectedIndex() const { return m_selected; }
    uint32_t CircleColour() const { return m_circleColour; }
    CReperageResultsList* List() const { return m_list; }
    CReperagePrintClient& PrintClient() { return m_print; }

private:
    void CreateControls();
    // The list, the details and the buttons in the page's height.
    void PlaceBody();
    void OnSize(wxSizeEvent& e) override;
    void LoadSettings();
    void Refresh();
    void UpdateCheckedCount();
    void UpdateButtons();
    void RedrawMap(bool zoom);
    std::vector<int>* OrderOf(int source);
    // Runs the mailing dialog in a mode; afterOk sees its choices after OK.
    void RunMailing(int mode, const std::function<void(const RecipientChoice&, const CMailingModel&)>& afterOk);
    bool ChooseColour(uint32_t& colour);
    bool ChooseExportFile(std::string& path, int& filterIndex);
    void OnColumnClick(wxListEvent& e);
    void OnItemRightClick(wxListEvent& e);
    void OnButton(wxCommandEvent& e);
    void OnItemChecked(wxListEvent& e);
    void OnItemSelected(wxListEvent& e);
    void OnPaintPage(wxPaintEvent& e);

    CRegistrySettings& m_settings;
    CMessageSink* m_messages;
    const CSalesFolder* m_folder = nullptr;
    const CContactBase* m_base = nullptr;
    CTibravelView* m_view = nullptr;
    ReperageResultSet* m_set = nullptr;
    int m_selected = -1;
    uint32_t m_circleColour = 0x00808000;
    std::vector<int> m_clientOrder, m_contactOrder, m_baseOrder;
    std::string m_counter;
    ReperageDetails m_details;
    ResultButtons m_buttons;
    CReperagePrintClient m_print;
    std::function<void()> m_newSearch;
    ColourChooser m_colourChooser;
    FileChooser m_exportChooser;
    IMessagingDialogs* m_dialogs = nullptr;
    ContactDialogRunner m_contactRunner;
    std::function<CAddressBook*()> m_addressBook;
    std::function<void()> m_contactCreated;
    int m_clickedColumn = -1;
    std::unique_ptr<COwnerDrawMenu> m_columnMenu;
    COwnerDrawPopup* m_popup = nullptr;
    CReperageResultsList* m_list = nullptr;
    std::vector<CSkinStatic*> m_detailLabels;
    CSkinStatic* m_counterStatic = nullptr;
    std::vector<CSkinStatic*> m_detailStatics;
    std::vector<CSkinStatic*> m_actionButtons;
};
