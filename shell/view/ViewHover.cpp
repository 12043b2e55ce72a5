// The hover bubble of the map view: a hover pass at each mouse move without
// a drag, the bubble shown or hidden from what it found, and the timer that
// hides it once the cursor has left the map.
#include "shell/view/TibravelView.h"

#include <cstring>

#include <wx/glcanvas.h>
#include <wx/utils.h>

#include "mapengine/stats/AreaStatistics.h"
#include "mapengine/style/MapFormat.h"
#include "shell/app/AppUiServices.h"
#include "shell/view/MapTooltipDialog.h"
#include "shell/view/ViewHost.h"
#include "shell/viewcore/hover/GeocoderHoverNames.h"
#include "shell/viewcore/hover/MapDbHoverNames.h"

namespace {

// The bubble's corner lies this far right of and above the cursor.
constexpr int kBubbleOffsetX = 25;
constexpr int kBubbleOffsetY = -25;

// Every modal dialog passes here before it shows: the program's own, the
// toolkit's message boxes, file and print dialogs.
class CHideOnModalDialog : public wxModalDialogHook {
public:
    explicit CHideOnModalDialog(CTibravelView& view) : m_view(view) {}

protected:
    int Enter(wxDialog*) override
    {
        m_view.HideBubble();
        return wxID_NONE; // the dialog shows as it would
    }

private:
    CTibravelView& m_view;
};

bool PointerOn(const wxWindow& window)
{
    return window.IsShown() && window.GetScreenRect().Contains(wxGetMousePosition());
}

} // namespace

void CTibravelView::OnPressHidesBubble(wxMouseEvent& e)
{
    HideBubble();
    e.Skip();
}

void CTibravelView::UpdateHover(int x, int y)
{
    wxWindow* canvas = GLCanvas();
    IViewHost* host = Host();
    if (!canvas || !host)
        return;
    if (!m_bubble) {
        m_bubble = new CMapTooltipDialog(canvas, host->UiServices().font);
        // Any button pressed on the map hides the bubble (the left button's
        // handler does it itself); the press then goes on as before.
        canvas->Bind(wxEVT_RIGHT_DOWN, &CTibravelView::OnPressHidesBubble, this);
        canvas->Bind(wxEVT_MIDDLE_DOWN, &CTibravelView::OnPressHidesBubble, this);
        canvas->Bind(wxEVT_LEAVE_WINDOW, &CTibravelView::OnPointerLeavesMap, this);
        m_bubbleDialogHook = std::make_unique<CHideOnModalDialog>(*this);
        m_bubbleDialogHook->Register();
    }
    if (!m_hoverNames) {
        EnsureAddressDatabase();
        if (m_geocoder)
            m_hoverNames = std::make_unique<CGeocoderHoverNames>(*m_geocoder);
        else
            m_hoverNames = std::make_unique<CMapDbHoverNames>(m_engine);
    }
    // With the sales statistic active, client lines carry the client's total.
    const int statType = m_statTypeQuery ? m_statTypeQuery() : 0;
    ClientSalesForm form;
    form.withSales = statType == 1 && m_statistic;
    if (m_statistic)
        form.unit.assign(m_statistic->unit, strnlen(m_statistic->unit, sizeof m_statistic->unit));
    m_clientMarkers.SetSalesForm(form);
    m_reperageMarkers.SetSalesForm(form);
    HoverSources sources;
    sources.statistic = m_statistic;
    sources.reperage = &m_reperageMarkers;
    sources.contactBase = &m_contactMarkers;
    const CMapFormat* format = m_engine.FindFormat(m_engine.GetFormatId());
    m_bookMarkers.SetFormatShowsContacts(format && format->showContacts);
    sources.addressBook = &m_bookMarkers;
    sources.clients = &m_clientMarkers;
    sources.names = m_hoverNames.get();
    const wxSize size = canvas->GetClientSize();
    m_hover = RunHoverPass(m_engine, x, y, size.y, sources);
    if (m_statsHoverHook)
        m_statsHoverHook(HoverAroundPointValue(m_hover, statType));
    const HoverFinds& found = m_hover.finds;
    m_hoverFoundContact = found.contact || found.company;
    m_hoverFoundClient = found.reperageClient || found.folderClient;
    if (m_hover.NothingFound()) {
        // The bubble lets presses through to the map, so the pointer over it
        // is over the map: there it stays, to be read, until the pointer
        // reaches something else or leaves it.
        if (!m_bubble->IsShown() || !PointerOn(*m_bubble))
            HideBubble();
        return;
    }
    m_bubble->SetBackground(m_hover.colour);
    m_bubble->Show(wxRect(canvas->ClientToScreen(wxPoint(0, 0)), size), x, y, kBubbleOffsetX,
                   kBubbleOffsetY, m_hover.lines, true);
}

void CTibravelView::HideBubble()
{
    if (m_bubble && m_bubble->IsShown())
        m_bubble->Hide();
}

// The pointer left the map for another window (a dialog mapped over it
// included); the bubble itself does not count as leaving.
void CTibravelView::OnPointerLeavesMap(wxMouseEvent& e)
{
    if (m_bubble && !PointerOn(*m_bubble))
        HideBubble();
    e.Skip();
}

void CTibravelView::OnHoverTimer()
{
    wxWindow* canvas = GLCanvas();
    if (!canvas || !m_bubble || !m_bubble->IsShown())
        return;
    const wxPoint screen = wxGetMousePosition();
    wxWindow* under = wxFindWindowAtPoint(screen);
    if (under == m_bubble)
        return;
    const bool inside = wxRect(canvas->GetClientSize()).Contains(canvas->ScreenToClient(screen));
    if (!inside || under != canvas)
        HideBubble();
}
