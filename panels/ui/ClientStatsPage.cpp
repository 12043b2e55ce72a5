/*
 * Builds the clients sub-page of the statistics panel: a category choice and a name box above a
 * virtual list of the model's listed clients, plus two mail buttons. Choosing a category hands a
 * ClientStatsChoice to the model, which rebuilds the list; the page then resizes and redraws it.
 * Typing a name moves the selection, and selecting a row shows that client on the map. The column
 * order and the category are read from the per-user registry at construction and written back on
 * destruction. The mail buttons follow the selected client through UpdateButtons.
 */
#include <cstdio>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "mapengine/foundation/TextHelpers.h"
#include "panels/statistics/ClientMailing.h"
#include "panels/statistics/ClientPosition.h"
#include "panels/statistics/StatisticsPanelModel.h"
#include "panels/ui/MailRadiusDialogs.h"
#include "panels/ui/StatListCtrl.h"
#include "panels/ui/StatPages.h"
#include "platform/messages/MessageSink.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/LevelIcons.h"
#include "shell/controls/SkinStatic.h"
#include "shell/controls/core/ActionPictures.h"
#include "sources/mail/MailGateway.h"
#include "sources/salesfolder/SalesFolder.h"

namespace {

// These are the eight fixed columns; each column's place in the list comes from m_order, whose
// entries are the codes ClientField reads.
const std::vector<CStatListCtrl::Column> kClientColumns = {
    {"Nom", 150, false},       {"CP", 55, false},           {"Ville", 100, false},
    {"Pays", 85, false},       {"Adresse", 140, false},     {"T\xE9l.Fixe", 100, false},
    {"T\xE9l.Portable", 100, false}, {"Messagerie", 180, false},
};

const char* ClientField(const SalesClientRecord& c, int code)
{
    switch (code) {
    case 0: return c.name;
    case 1: return c.postCode;
    case 2: return c.town;
    case 3: return c.country;
    case 4: return c.address;
    case 5: return c.fixedPhone;
    case 6: return c.mobilePhone;
    case 7: return c.email;
    // Any code outside 0 to 7 gives an empty cell.
    default: return "";
    }
}

// The main window stays disabled while the mail client takes the mail.
void SendDisabled(wxWindow* page, CMailGateway& mail)
{
    // The top window is disabled, not just the page, so nothing else in it takes input until
    // SendWithDialog returns.
    wxWindow* top = wxGetTopLevelParent(page);
    if (top)
        top->Disable();
    mail.SendWithDialog();
    if (top) {
        top->Enable();
        top->Show();
    }
}

} // namespace

CRegistrySettings StatSettings(const std::string& productKey)
{
    CRegistrySettings reg;
    // Settings live under the current user's SOFTWARE key plus the product key, so each product
    // keeps its own values.
    reg.SetKey(HKEY_CURRENT_USER, ("SOFTWARE\\Dravelin\\" + productKey).c_str());
    return reg;
}

void ShowClientPositionStatus(CStatisticsPanelModel& model, const SalesClientRecord* client)
{
    const CSalesFolder* folder = model.GetSalesFolder();
    if (!folder || !client)
        return;
    // The status decides the two outputs separately: the message needs a sink and the move needs a
    // map, so either can happen without the other.
    const ClientPositionStatus status = DescribeClientPosition(*folder, model.GetGeocoder(), client);
    if (status.showMessage && model.Messages())
        model.Messages()->ShowMessage(status.message);
    if (status.move && model.GetMap())
        model.GetMap()->ShowClientPosition(status.x, status.y, status.markerKind);
}

int ListedClientImage(const CStatisticsPanelModel& model, const SalesClientRecord* client)
{
    const CSalesFolder* folder = model.GetSalesFolder();
    // Returns -1 without a folder, which the list treats as no image.
    return folder ? ClientPrecisionImage(*folder, client) : -1;
}

std::vector<std::string> ExtraColumnNames(const CSalesFolder* folder)
{
    std::vector<std::string> names;
    for (int i = 0; folder && i < folder->GetExtraColumnCount(); ++i)
        names.emplace_back(folder->GetExtraColumnName(i));
    return names;
}

void SetupStatList(CStatListCtrl& list, const CStatisticsPanelModel& model,
                   const std::vector<CStatListCtrl::Column>& fixed, std::vector<int>& order,
                   CStatListCtrl::CellText text, std::function<const SalesClientRecord*(long row)> clientOf)
{
    list.SetCells(std::move(text), [&model, clientOf](long r) { return ListedClientImage(model, clientOf(r)); });
    list.AssignImageList(tvc::NewPrecisionImageList(tvc::LevelIconShape::Diamond), wxIMAGE_LIST_SMALL);
    // The lambda holds list, model, fixed and order by reference, so all four must outlive the
    // list. A successful move rebuilds the columns with the folder's current extra names.
    list.SetColumnMenu(static_cast<int>(fixed.size()), [&list, &model, &fixed, &order](int position, bool right) {
        if (MoveColumn(order, position, right))
            list.SetupColumns(fixed, order, ExtraColumnNames(model.GetSalesFolder()));
    });
}

CClientStatsPage::CClientStatsPage(wxWindow* parent, CStatisticsPanelModel& model, const std::string& productKey)
    : wxPanel(parent), m_model(model), m_productKey(productKey)
{
    SetBackgroundColour(wxColour(250, 240, 245));
    auto* top = new wxFlexGridSizer(2, 4, 4);
    top->AddGrowableCol(1);
    top->Add(new wxStaticText(this, 1080, tvc::ToWx("Type de clients")), 0, wxALIGN_CENTER_VERTICAL);
    m_category = new wxChoice(this, kCategory);
    top->Add(m_category, 1, wxEXPAND);
    top->Add(new wxStaticText(this, 1081, "Nom"), 0, wxALIGN_CENTER_VERTICAL);
    m_name = new wxTextCtrl(this, kName, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    top->Add(m_name, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    tvc::RegisterActionPictures();
    // Icon buttons: a blank text beside the picture.
    auto button = [&](int id, unsigned picture, const char* tip) {
        auto* b = new CSkinStatic(this, id, " ", wxDefaultPosition, wxSize(28, 22));
        b->SetPushButtonStyle(static_cast<unsigned>(id));
        b->SetNormalLook(tvc::Rgb(180, 50, 170), tvc::kBlack, 0, picture);
        b->SetDisabledLook(tvc::Rgb(128, 128, 128), tvc::Rgb(245, 245, 245), 0, picture);
        b->SetHoverLook(tvc::Rgb(240, 90, 150), tvc::Rgb(0, 0, 50), 0, picture);
        b->SetToolTip(tvc::ToWx(tip));
        buttons->Add(b, 0, wxRIGHT, 4);
        return b;
    };
    m_mailClient = button(kMailClient, actionpictures::kMailClient, "Ecrire un message \xE0 ce client");
    m_mailNeighbours = button(kMailNeighbours, actionpictures::kMailNeighbours, "Ecrire un message aux clients proches");
    m_list = new CStatListCtrl(this, kList, wxLC_SINGLE_SEL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 0, wxEXPAND | wxALL, 4);
    sizer->Add(buttons, 0, wxLEFT | wxBOTTOM, 4);
    sizer->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    SetSizer(sizer);

    // The stored order defaults to the identity order over the eight fixed columns.
    m_order = ParseColumnOrder(StatSettings(m_productKey).GetString("Settings", "OrdreScl", "0;1;2;3;4;5;6;7"), 8);
    SetupStatList(*m_list, m_model, kClientColumns, m_order, [this](long r, long c) { return Cell(r, c); },
                  [this](long r) { return ClientAt(r); });
    m_list->SetupColumns(kClientColumns, m_order, ExtraColumnNames(m_model.GetSalesFolder()));
    m_category->Bind(wxEVT_CHOICE, &CClientStatsPage::OnCategory, this);
    m_name->Bind(wxEVT_TEXT, &CClientStatsPage::OnName, this);
    m_name->Bind(wxEVT_TEXT_ENTER, &CClientStatsPage::OnNameEnter, this);
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &CClientStatsPage::OnSelected, this);
    Bind(wxEVT_MENU, &CClientStatsPage::OnMailClient, this, kMailClient);
    Bind(wxEVT_MENU, &CClientStatsPage::OnMailNeighbours, this, kMailNeighbours);
    // FillCategories runs last because it selects a category and triggers the first rebuild, which
    // needs the list and the bindings already in place.
    FillCategories();
}

CClientStatsPage::~CClientStatsPage()
{
    CRegistrySettings reg = StatSettings(m_productKey);
    const int sel = m_category->GetSelection();
    // The category is saved by its label, which FillCategories looks up again; having no selection
    // stores an empty label.
    reg.SetString("Settings", "StatClass", sel >= 0 ? tvc::FromWx(m_category->GetString(sel)).c_str() : "");
    reg.SetString("Settings", "OrdreScl", FormatColumnOrder(m_order, true).c_str());
}

void CClientStatsPage::FillCategories()
{
    CSalesFolder* folder = m_model.GetSalesFolder();
    m_list->SetItemCount(0);
    m_list->SetupColumns(kClientColumns, m_order, ExtraColumnNames(folder));
    m_category->Clear();
    m_category->Append("Tous");
    // "Tous" is always index 0, followed by the folder's classifications in their order.
    for (int i = 0; folder && i < folder->GetClassificationCount(); ++i)
        m_category->Append(tvc::ToWx(folder->Classifications()[static_cast<std::size_t>(i)].label));
    // The mail buttons are skipped here because only UpdateButtons enables them, based on the
    // selected client.
    for (wxWindow* w : GetChildren())
        if (w != m_mailClient && w != m_mailNeighbours)
            w->Enable(folder != nullptr);
    m_selected = -1;
    const wxString stored = tvc::ToWx(StatSettings(m_productKey).GetString("Settings", "StatClass", ""));
    // The lookup matches the exact label, case included; a label that is not found falls back to
    // "Tous".
    const int index = m_category->FindString(stored, true);
    m_category->SetSelection(index == wxNOT_FOUND ? 0 : index);
    wxCommandEvent none;
    // OnCategory is called directly because SetSelection raises no event; it makes the model
    // rebuild the list for the restored category.
    OnCategory(none);
}

void CClientStatsPage::OnCategory(wxCommandEvent&)
{
    ClientStatsChoice choice;
    CSalesFolder* folder = m_model.GetSalesFolder();
    const std::string label = tvc::FromWx(m_category->GetStringSelection());
    const SalesCodeEntry* entry = folder ? FindEntryByLabel(folder->Classifications(), label) : nullptr;
    // Index 0, or a label with no classification entry, keeps the default-constructed choice.
    if (m_category->GetSelection() > 0 && entry)
        choice = {false, entry->code, label};
    m_model.SetClientChoice(choice);
    Rebuild();
    // ChangeValue sends no text event, so clearing the name does not start a search.
    m_name->ChangeValue("");
}

void CClientStatsPage::Rebuild()
{
    m_selected = -1;
    // The list is virtual: only the count is set here, and the rows are drawn through Cell and
    // ClientAt.
    m_list->SetItemCount(static_cast<long>(m_model.ListedClients().size()));
    m_list->FitColumns();
    m_list->Refresh();
    UpdateButtons();
}

const SalesClientRecord* CClientStatsPage::ClientAt(long row) const
{
    const auto& clients = m_model.ListedClients();
    // Every row is out of range when no folder is set, so a non-null client also means there is a
    // folder; Cell and UpdateButtons rely on this.
    if (!m_model.GetSalesFolder() || row < 0 || row >= static_cast<long>(clients.size()))
        return nullptr;
    return clients[static_cast<std::size_t>(row)];
}

std::string CClientStatsPage::Cell(long row, long column) const
{
    const CSalesFolder* folder = m_model.GetSalesFolder();
    const SalesClientRecord* client = ClientAt(row);
    if (!client)
        return {};
    const SalesClientRecord& c = *client;
    // Columns below 8 go through m_order, so with order 2;0;1;... column 0 shows the town. Later
    // columns are the folder's extra values at index column - 8.
    if (column < 8)
        return ClientField(c, m_order[static_cast<std::size_t>(column)]);
    const char* extra = folder->GetExtraValue(c, static_cast<int>(column - 8));
    return extra ? extra : "";
}

void CClientStatsPage::OnName(wxCommandEvent&)
{
    if (!m_model.ListedClients().empty())
        SelectByName(tvc::FromWx(m_name->GetValue()));
    // The client shown before loses its marker while the map is still on it.
    if (m_model.GetMap())
        m_model.GetMap()->RemoveCentredTarget();
    UpdateButtons();
}

// The equal name, else the row before the first name sorting after the
// typed text; the selection moves without showing the client.
void CClientStatsPage::SelectByName(const std::string& typed)
{
    const auto& clients = m_model.ListedClients();
    // Only the first n characters are compared. With names Alpha, Beta, Delta, typing "C" picks
    // Beta and typing "Z" falls through to the last row.
    const int n = static_cast<int>(typed.size());
    long row = static_cast<long>(clients.size()) - 1;
    for (std::size_t i = 0; i < clients.size(); ++i) {
        const int cmp = CompareFoldedN(clients[i]->name, typed.c_str(), n);
        if (cmp == 0) {
            row = static_cast<long>(i);
            break;
        }
        if (cmp > 0) {
            row = i == 0 ? 0 : static_cast<long>(i) - 1;
            break;
        }
    }
    // m_searching makes OnSelected, which SetItemState raises, skip showing the client.
    m_searching = true;
    m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_list->EnsureVisible(row);
    m_selected = static_cast<int>(row);
    m_searching = false;
}

void CClientStatsPage::OnSelected(wxListEvent& e)
{
    // The name search moves the selection without showing the client.
    if (!m_searching) {
        const long row = e.GetIndex();
        // Selecting the row that is already selected does not move the map again.
        if (row != m_selected && ClientAt(row))
            ShowRow(row);
        m_selected = static_cast<int>(row);
    }
    UpdateButtons();
}

void CClientStatsPage::OnNameEnter(wxCommandEvent&)
{
    // Enter shows the client in the selected row, which the name search had only selected.
    const long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row >= 0)
        ShowRow(row);
}

void CClientStatsPage::ShowRow(long row)
{
    const SalesClientRecord* client = ClientAt(row);
    if (!client)
        return;
    // ChangeValue fills the name box without starting OnName's search.
    m_name->ChangeValue(tvc::ToWx(client->name));
    ShowClientPositionStatus(m_model, client);
}

void CClientStatsPage::UpdateButtons()
{
    const CSalesFolder* folder = m_model.GetSalesFolder();
    const SalesClientRecord* c = ClientAt(m_selected);
    m_mailClient->Enable(c && c->email[0]);
    // A non-null client implies a folder, so folder is set whenever it is dereferenced; mailing
    // the neighbours also needs a position that IsClientPositionUsable accepts.
    m_mailNeighbours->Enable(c && IsClientPositionUsable(*folder, c));
}

void CClientStatsPage::OnMailClient(wxCommandEvent&)
{
    const SalesClientRecord* c = ClientAt(m_selected);
    if (c && c->email[0])
        EmailClient(c);
}

void CClientStatsPage::OnMailNeighbours(wxCommandEvent&)
{
    EmailClientsAround(ClientAt(m_selected));
}

void CClientStatsPage::EmailClient(const SalesClientRecord* client)
{
    if (!client)
        return;
    if (!client->email[0]) {
        wxMessageBox(tvc::ToWx(kMailNoClientAddressMessage), wxTheApp->GetAppDisplayName(), wxOK, this);
        return;
    }
    CMailGateway mail;
    mail.AddBcc(client->email);
    SendDisabled(this, mail);
}

void CClientStatsPage::EmailClientsAround(const SalesClientRecord* centre)
{
    CSalesFolder* folder = m_model.GetSalesFolder();
    if (!folder || !centre)
        return;
    float x = 0, y = 0;
    // Neighbours are found around the client's position, so a client without one gets the
    // imprecision message and the dialog is never shown.
    if (!GetClientPosition(*folder, m_model.GetGeocoder(), centre, x, y)) {
        wxMessageBox(tvc::ToWx(kMailImpreciseMessage), wxTheApp->GetAppDisplayName(), wxOK, this);
        return;
    }
    CMailNeighboursDialog dialog(nullptr);
    if (dialog.ShowModal() != wxID_OK)
        return;
    std::string bcc;
    // Any outcome other than Ready for the dialog's radius text ends with the no-address message;
    // otherwise bcc holds the addresses, which are sent together as blind copies.
    if (PrepareMailAround(*folder, m_model.GetGeocoder(), m_model.ListedClients(), centre, dialog.RadiusText(), bcc) !=
        MailAroundOutcome::Ready) {
        wxMessageBox(tvc::ToWx(kMailNoAddressMessage), wxTheApp->GetAppDisplayName(), wxOK, this);
        return;
    }
    CMailGateway mail;
    mail.AddBcc(bcc.c_str());
    SendDisabled(this, mail);
}
