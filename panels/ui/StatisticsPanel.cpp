/*
 * Hosts the statistics side page: a title, three tab statics and the client, sales and options
 * pages, all sharing one model that the panel owns. A tab click goes through SelectPage to the
 * model and then to ShowSubPage, which shows one page and lays out all three. The last statistic
 * type and page are read from the product's settings on construction and written back on
 * destruction. The panel also hands the folder, view, geocoder and around-point dialog to the
 * model and to the map adapter it owns, and runs the export of the statistic shown on the map.
 */
#include "panels/ui/StatisticsPanel.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "mapengine/foundation/FileList.h"
#include "panels/ui/StatPages.h"
#include "panels/ui/ViewStatisticsMap.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/SkinStatic.h"
#include "shell/viewcore/MapImageExport.h"

namespace {

const tvc::Rgb kBorder(180, 50, 170);
const tvc::Rgb kInterior(225, 200, 220);

} // namespace

// m_map is built from m_model in the initialiser list, which works only because m_model is
// declared before m_map and so is already constructed.
CStatisticsPanel::CStatisticsPanel(wxWindow* parent, const std::string& productKey)
    : wxPanel(parent, wxID_ANY), m_productKey(productKey), m_map(std::make_unique<CViewStatisticsMap>(m_model))
{
    SetBackgroundColour(tvc::ToWxColour(kInterior));
    // Messages go to message boxes until SetMessageSink replaces the sink.
    m_model.SetMessageSink(&m_wxMessages);
    auto* title = new CSkinStatic(this, kTitle, "Statistiques", wxPoint(12, 4), wxSize(120, 18));
    title->SetFilledStyle();
    title->SetNormalLook(kInterior, kBorder);
    title->SetDisabledLook(kInterior, kBorder);
    const struct {
        int id;
        const char* text;
    } tabs[3] = {{kClientsTab, "Clients"}, {kSalesTab, "Ventes"}, {kOptionsTab, "Options"}};
    for (int i = 0; i < 3; ++i) {
        // Tabs sit at x 12, 82 and 152, each 66 wide with a 4-pixel gap, on the row below the
        // title.
        auto* t = new CSkinStatic(this, tabs[i].id, tabs[i].text, wxPoint(12 + i * 70, 24), wxSize(66, 20));
        t->SetTabButtonStyle(static_cast<unsigned>(tabs[i].id));
        t->SetNormalLook(kBorder, tvc::kBlack);
        t->SetDisabledLook(tvc::Rgb(128, 128, 128), tvc::Rgb(245, 245, 245));
        t->SetHoverLook(tvc::Rgb(30, 170, 0), tvc::Rgb(0, 0, 50));
        // The loop index i is the page number, so the order of the tabs must match the order of
        // the pages in ShowSubPage.
        m_tabs[i] = t;
        // A tab leaves its click to the static's own notification.
        Bind(tvEVT_STN_CLICKED, [this, i](wxCommandEvent&) { SelectPage(i); }, tabs[i].id);
    }
    // The pages must exist before ShowSubPage, which shows and sizes them.
    m_clients = new CClientStatsPage(this, m_model, m_productKey);
    m_sales = new CSalesStatsPage(this, m_model, m_productKey);
    m_options = new CStatOptionsPage(this, m_model, m_productKey);
    CRegistrySettings reg = StatSettings(m_productKey);
    // Both settings default to "0", which restores the first type and the first page.
    m_model.Restore(ParseStatType(reg.GetString("Settings", "StatType", "0")),
                    ParseStatPage(reg.GetString("Settings", "StatPage", "0")));
    ShowSubPage();
    Bind(wxEVT_SIZE, &CStatisticsPanel::OnSize, this);
}

CStatisticsPanel::~CStatisticsPanel()
{
    CRegistrySettings reg = StatSettings(m_productKey);
    reg.SetString("Settings", "StatType", std::to_string(m_model.GetStatType()).c_str());
    reg.SetString("Settings", "StatPage", std::to_string(m_model.GetPage()).c_str());
    // The sub-pages save their settings as they go; the map forgets the statistics first.
    SetStatsAroundPoint(nullptr);
    m_model.SetMap(nullptr);
    m_map->SetStatisticsLayer(nullptr, nullptr);
    m_map->SetClientSelection(nullptr, nullptr, false);
}

void CStatisticsPanel::SetSalesFolder(CSalesFolder* folder, CStatisticsPanelModel::BuildRunner builder)
{
    // Only this hand-over's builds go to the builder given.
    struct Builder {
        CStatisticsPanelModel& model;
        // The destructor clears the runner on every exit from this method, including an exception
        // thrown by the calls below.
        ~Builder() { model.SetBuildRunner({}); }
    } scoped{m_model};
    m_model.SetBuildRunner(std::move(builder));
    // Each page sets its choice for the new folder and rebuilds its statistic once.
    m_model.AttachFolder(folder);
    m_clients->FillCategories();
    m_sales->FillSalesmen();
    m_model.Activate();
    // The options page is refreshed after Activate, then its profile is set to the model's
    // statistic type.
    m_options->UpdateControls();
    m_options->SelectProfile(m_model.GetStatType());
}

void CStatisticsPanel::SetView(CTibravelView* view)
{
    // The frame hands the view on at every activation (a scale chosen in
    // the toolbar activates the map again): handing the same view again
    // would lay the statistics on it anew, draw the whole map a second
    // time and recompute the figures around the point.
    if (view == m_map->View())
        return;
    m_map->SetView(view);
    // Without a view nothing is handed on, the dialog included.
    m_model.SetMap(view ? m_map.get() : nullptr);
}

void CStatisticsPanel::SetGeocoder(CGeocoder* geocoder)
{
    m_model.SetGeocoder(geocoder);
    // A null geocoder also drops the namer, leaving the map without area names.
    m_namer = geocoder ? std::make_unique<CGeocoderAreaNamer>(*geocoder) : nullptr;
    m_map->SetNamer(m_namer.get());
}

void CStatisticsPanel::ExportStatistics(int level)
{
    const CAreaStatistics* stats = m_map->Shown();
    // Nothing happens when no statistic is shown or when the level is outside 0..2.
    if (!stats || level < 0 || level > 2)
        return;
    std::string chosen;
    int filterIndex = 0;
    bool descending = false;
    // A chooser set by SetExportChooser replaces both the dialog and the order question; a false
    // result from either path cancels.
    if (!(m_exportChooser ? m_exportChooser(chosen, filterIndex, descending)
                          : ChooseExport(chosen, filterIndex, descending)))
        return;
    // The format follows the name: a name without one takes the filter's.
    const std::string path = WithFilterExtension(chosen, kStatExportFilter, filterIndex);
    // The path converted with the file-name encoding, for display in messages.
    const std::string shown = tvc::FromWx(wxString(path.c_str(), *wxConvFileName));
    // MayWriteCompletedName can stop the export, reporting through the model's messages.
    if (!MayWriteCompletedName(chosen, path, shown, *m_model.Messages()))
        return;
    // The file is written in ascending order when the user declined descending.
    ExportStatisticsToFile(*stats, level, path, !descending, m_map->Namer(), m_model.Messages());
}

bool CStatisticsPanel::ChooseExport(std::string& path, int& filterIndex, bool& descending)
{
    std::string filter = kStatExportFilter;
    // Trailing '|' characters are removed so that the wildcard ends on a pattern rather than an
    // empty entry: "A|*.a|" becomes "A|*.a".
    while (!filter.empty() && filter.back() == '|')
        filter.pop_back();
    wxFileDialog dialog(this, tvc::ToWx(kStatExportDialogTitle), "", "", tvc::ToWx(filter),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // The order question comes only after OK; Yes means descending, and No still exports.
    const int answer = wxMessageBox(tvc::ToWx(kStatExportOrderQuestion), wxTheApp->GetAppDisplayName(),
                                    wxYES_NO | wxICON_QUESTION, this);
    path = dialog.GetPath().fn_str().data();
    filterIndex = dialog.GetFilterIndex();
    descending = answer == wxYES;
    return true;
}

void CStatisticsPanel::SetStatsAroundPoint(CStatsAroundPointDialog* dialog)
{
    // A different previous dialog is detached from the map before the new one is attached; handing
    // the same dialog again keeps it attached, and null detaches the current one.
    if (m_dialog && m_dialog != dialog)
        m_dialog->SetView(nullptr);
    m_dialog = dialog;
    m_map->SetDialog(dialog);
    if (dialog)
        dialog->SetView(m_map.get());
}

void CStatisticsPanel::SelectPage(int page)
{
    m_model.SelectPage(page);
    // Choosing the options page (2) keeps the profile it shows; any other page sets that profile
    // to the model's statistic type.
    if (m_model.GetPage() != 2)
        m_options->SelectProfile(m_model.GetStatType());
    ShowSubPage();
}

void CStatisticsPanel::ShowSubPage()
{
    wxWindow* pages[3] = {m_clients, m_sales, m_options};
    for (int i = 0; i < 3; ++i) {
        pages[i]->Show(i == m_model.GetPage());
        m_tabs[i]->SetSelected(i == m_model.GetPage());
    }
    // A synthetic size event lays out the pages at once.
    wxSizeEvent none(GetSize());
    OnSize(none);
}

void CStatisticsPanel::OnSize(wxSizeEvent&)
{
    const wxSize cs = GetClientSize();
    // Pages sit 12 pixels in from each side, 47 from the top and 40 from the bottom: a 300x500
    // client area gives 276x413, and small areas clamp to 0.
    for (wxWindow* p : {static_cast<wxWindow*>(m_clients), static_cast<wxWindow*>(m_sales),
                        static_cast<wxWindow*>(m_options)})
        p->SetSize(12, 47, std::max(0, cs.x - 24), std::max(0, cs.y - 87));
    Refresh();
}
