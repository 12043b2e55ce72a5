/*
 * Shows the sales of a period in a virtual list, either all sales or one salesman's. The
 * constructor restores the period, the object, the salesman and the column order from the
 * product's stored settings, and the destructor writes them back. Each change of a date, the
 * object or the salesman ends in Rebuild, which hands a SalesStatsChoice to the model and sizes
 * the list to the model's ListedSales. The list then asks Cell for each text and ClientOfRow for
 * each row's client. FillSalesmen reloads the columns and the salesman list from the model's sales
 * folder and runs Rebuild.
 */
#include <algorithm>
#include <cstdio>
#include <ctime>

#include <wx/choice.h>
#include <wx/dateevt.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "panels/statistics/StatisticsPanelModel.h"
#include "panels/ui/StatListCtrl.h"
#include "panels/ui/StatPages.h"
#include "platform/messages/MessageSink.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/DateField.h"
#include "sources/salesfolder/SalesFolder.h"


namespace {

// Eleven fixed columns, indexed by the codes in m_order; the codes 0 to 10 match the cases in
// Cell. Only the sale amount is right-aligned.
const std::vector<CStatListCtrl::Column> kSaleColumns = {
    {"Date", 81, false},    {"Client", 125, false}, {"Vente", 55, true},        {"Commercial", 140, false},
    {"CP", 55, false},      {"Ville", 100, false},  {"Pays", 85, false},        {"Adresse", 140, false},
    {"T\xE9l.Fixe", 100, false}, {"T\xE9l.Portable", 100, false}, {"Messagerie", 180, false},
};

// The statistics day and the date field's day hold the same three numbers; these two only move
// them across.
DayMonthYear ToDate(const StatDay& d)
{
    return {d.day, d.month, d.year};
}

StatDay FromDate(const DayMonthYear& d)
{
    return {d.day, d.month, d.year};
}

} // namespace

CSalesStatsPage::CSalesStatsPage(wxWindow* parent, CStatisticsPanelModel& model, const std::string& productKey)
    : wxPanel(parent), m_model(model), m_productKey(productKey)
{
    SetBackgroundColour(wxColour(250, 240, 245));
    CRegistrySettings reg = StatSettings(m_productKey);
    // The stored period is parsed with today's date also passed in.
    const StatPeriod period = ParseStatPeriode(reg.GetString("Settings", "StatPeriode", ""), LocalToday());
    // Only a stored "1" selects the per-salesman view; any other value, or none, gives total
    // sales.
    const int object = reg.GetString("Settings", "StatObjet", "") == "1" ? 1 : 0;
    m_salesmanText = reg.GetString("Settings", "StatCom", "");
    // The default order lists the eleven fixed codes in place.
    m_order = ParseColumnOrder(reg.GetString("Settings", "OrdreVtt", "0;1;2;3;4;5;6;7;8;9;10"), 11);

    auto* grid = new wxFlexGridSizer(2, 4, 4);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, 1080, tvc::ToWx("Date d\xE9""but")), 0, wxALIGN_CENTER_VERTICAL);
    // The period is typed and shown day first, as French dates are.
    auto complain = [this](const std::string& text) {
        // Without a message sink in the model, a bad date is refused silently.
        if (m_model.Messages())
            m_model.Messages()->ShowMessage(text);
    };
    m_start = new CDateField(this, kStart, ToDate(period.first), complain);
    grid->Add(m_start, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, 1082, "Date fin"), 0, wxALIGN_CENTER_VERTICAL);
    m_end = new CDateField(this, kEnd, ToDate(period.last), complain);
    grid->Add(m_end, 1, wxEXPAND);
    // Both pickers accept 2 January 1970 to 2 January 2037, given as day, month, year.
    for (CDateField* p : {m_start, m_end})
        p->SetRange({2, 1, 1970}, {2, 1, 2037});
    // The object and the salesman on a row of their own: in the labels'
    // column the object list would narrow the dates.
    auto* choices = new wxBoxSizer(wxHORIZONTAL);
    m_object = new wxChoice(this, kObject);
    m_object->Append("Ventes totales");
    m_object->Append("Ventes par commercial");
    m_object->SetSelection(object);
    choices->Add(m_object, 0, wxRIGHT, 4);
    // The list sorts its names, so an index need not match the folder's order; the salesman is
    // therefore found by label.
    m_salesman = new wxChoice(this, kSalesman, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_SORT);
    choices->Add(m_salesman, 1);
    m_list = new CStatListCtrl(this, kList, 0);
    m_list->SetBackgroundColour(wxColour(245, 245, 255));
    // The list draws its rows through these two callbacks.
    SetupStatList(*m_list, m_model, kSaleColumns, m_order, [this](long r, long c) { return Cell(r, c); },
                  [this](long r) { return ClientOfRow(r); });
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &CSalesStatsPage::OnSelected, this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxEXPAND | wxALL, 4);
    sizer->Add(choices, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    sizer->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    SetSizer(sizer);

    m_start->Bind(wxEVT_DATE_CHANGED, &CSalesStatsPage::OnStart, this);
    m_end->Bind(wxEVT_DATE_CHANGED, &CSalesStatsPage::OnEnd, this);
    m_object->Bind(wxEVT_CHOICE, &CSalesStatsPage::OnObject, this);
    m_salesman->Bind(wxEVT_CHOICE, &CSalesStatsPage::OnSalesman, this);
    // Runs last because it uses the list, the salesman list and the object list built above.
    FillSalesmen();
}

CSalesStatsPage::~CSalesStatsPage()
{
    CRegistrySettings reg = StatSettings(m_productKey);
    // The period, the object, the salesman's label and the column order are saved when the page
    // closes.
    const StatPeriod p{FromDate(m_start->GetDay()), FromDate(m_end->GetDay())};
    reg.SetString("Settings", "StatPeriode", FormatStatPeriode(p).c_str());
    reg.SetString("Settings", "StatObjet", std::to_string(m_object->GetSelection()).c_str());
    reg.SetString("Settings", "StatCom", m_salesmanText.c_str());
    reg.SetString("Settings", "OrdreVtt", FormatColumnOrder(m_order, false).c_str());
}

void CSalesStatsPage::FillSalesmen()
{
    CSalesFolder* folder = m_model.GetSalesFolder();
    // The list is emptied before its columns are replaced.
    m_list->SetItemCount(0);
    m_list->SetupColumns(kSaleColumns, m_order, ExtraColumnNames(folder));
    m_salesman->Clear();
    // With no folder open, the salesman list stays empty.
    for (int i = 0; folder && i < folder->GetSalesRepCount(); ++i)
        m_salesman->Append(tvc::ToWx(folder->SalesReps()[static_cast<std::size_t>(i)].label));
    if (m_salesman->GetCount() > 0) {
        // A case-sensitive search for the saved name; when it is not found the first salesman is
        // taken, and the text is then set to what is actually selected.
        const int index = m_salesman->FindString(tvc::ToWx(m_salesmanText), true);
        m_salesman->SetSelection(index == wxNOT_FOUND ? 0 : index);
        m_salesmanText = tvc::FromWx(m_salesman->GetStringSelection());
    }
    UpdateControls();
    Rebuild();
}

void CSalesStatsPage::UpdateControls()
{
    const bool open = m_model.GetSalesFolder() != nullptr;
    // Every child is enabled only while a sales folder is open.
    for (wxWindow* w : GetChildren())
        w->Enable(open);
    // The salesman list also needs the per-salesman view, which is object 1.
    m_salesman->Enable(open && m_object->GetSelection() == 1);
}

void CSalesStatsPage::Rebuild()
{
    // The busy cursor covers the model's recount of the sales.
    wxBusyCursor wait;
    SalesStatsChoice choice;
    choice.period = {FromDate(m_start->GetDay()), FromDate(m_end->GetDay())};
    choice.object = m_object->GetSelection() == 1 ? 1 : 0;
    const CSalesFolder* folder = m_model.GetSalesFolder();
    // With no folder, no selection or no label found, choice.salesman keeps its default and only
    // the label is passed.
    const SalesCodeEntry* rep =
        folder && m_salesman->GetSelection() >= 0 ? FindEntryByLabel(folder->SalesReps(), m_salesmanText) : nullptr;
    if (rep)
        choice.salesman = rep->code;
    choice.salesmanLabel = m_salesmanText;
    m_model.SetSalesChoice(choice);
    // The rows have changed, so the next selection shows its client even if it is on the same row
    // number.
    m_lastRow = -1;
    m_list->SetItemCount(static_cast<long>(m_model.ListedSales().size()));
    m_list->FitColumns();
    m_list->Refresh();
}

void CSalesStatsPage::OnStart(wxDateEvent&)
{
    DateChanged(m_start, m_end, true);
}

void CSalesStatsPage::OnEnd(wxDateEvent&)
{
    DateChanged(m_end, m_start, false);
}

// A first day after the last (or a last day before the first) beeps and
// takes the other day; the pickers' own change is not handled again.
void CSalesStatsPage::DateChanged(CDateField* changed, CDateField* other, bool isStart)
{
    // SetDay below can raise the picker's change event again; the flag makes that nested call
    // return at once.
    if (m_changingDates)
        return;
    m_changingDates = true;
    const int order = CompareDayMonthYear(changed->GetDay(), other->GetDay());
    // Equal days are allowed. For example, a start moved after the end gives order > 0, so the
    // start is set back to the end day.
    if (isStart ? order > 0 : order < 0) {
        wxBell();
        changed->SetDay(other->GetDay());
    }
    m_changingDates = false;
    // Rebuild runs once, after any correction.
    Rebuild();
}

void CSalesStatsPage::OnObject(wxCommandEvent&)
{
    UpdateControls();
    Rebuild();
}

void CSalesStatsPage::OnSalesman(wxCommandEvent&)
{
    m_salesmanText = tvc::FromWx(m_salesman->GetStringSelection());
    Rebuild();
}

const SalesClientRecord* CSalesStatsPage::ClientOfRow(long row) const
{
    const auto& sales = m_model.ListedSales();
    CSalesFolder* folder = m_model.GetSalesFolder();
    // Rows outside the listed sales, or no open folder, give no client.
    if (!folder || row < 0 || row >= static_cast<long>(sales.size()))
        return nullptr;
    return folder->FindClientByCode(sales[static_cast<std::size_t>(row)]->clientCode);
}

// A sale chosen shows its client on the map, once per row.
void CSalesStatsPage::OnSelected(wxListEvent& e)
{
    const long row = e.GetIndex();
    // Selecting the same row again does not show it again.
    if (row == m_lastRow)
        return;
    ShowClientPositionStatus(m_model, ClientOfRow(row));
    m_lastRow = row;
}

std::string CSalesStatsPage::Cell(long row, long column) const
{
    const auto& sales = m_model.ListedSales();
    CSalesFolder* folder = m_model.GetSalesFolder();
    if (!folder || row < 0 || row >= static_cast<long>(sales.size()))
        return {};
    const SaleRecord& s = *sales[static_cast<std::size_t>(row)];
    const SalesClientRecord* c = folder->FindClientByCode(s.clientCode);
    // Positions 11 and up are the folder's extra columns, in order after the fixed ones: position
    // 12 shows extra value 1.
    if (column >= 11) {
        const char* extra = c ? folder->GetExtraValue(*c, static_cast<int>(column - 11)) : nullptr;
        return extra ? extra : "";
    }
    char buf[64];
    // m_order maps a shown position to a fixed column code, so a moved column keeps its content.
    switch (m_order[static_cast<std::size_t>(column)]) {
    case 0: {
        const std::time_t t = s.date;
        std::tm tm{};
        // The sale time is shown as a local date, day first; tm_mon counts from 0 and tm_year from
        // 1900, hence the +1 and +1900.
        localtime_r(&t, &tm);
        std::snprintf(buf, sizeof buf, "%02ld/%02ld/%04ld", static_cast<long>(tm.tm_mday),
                      static_cast<long>(tm.tm_mon + 1), static_cast<long>(tm.tm_year + 1900));
        return buf;
    }
    case 1: return c ? c->name : "";
    // The sale value is shown with two decimals.
    case 2: std::snprintf(buf, sizeof buf, "%.02f", SaleValue(s)); return buf;
    case 3: {
        // The salesman is found by the sale's own code, so this column is filled even when the
        // client is not found.
        const SalesCodeEntry* rep = folder->FindSalesRep(s.salesRepCode);
        return rep ? rep->label : "";
    }
    case 4: return c ? c->postCode : "";
    case 5: return c ? c->town : "";
    case 6: return c ? c->country : "";
    case 7: return c ? c->address : "";
    case 8: return c ? c->fixedPhone : "";
    case 9: return c ? c->mobilePhone : "";
    case 10: return c ? c->email : "";
    default: return "";
    }
}
