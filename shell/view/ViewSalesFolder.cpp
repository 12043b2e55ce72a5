// The map view's sales side: the open folder's clients and the shown
// Repérage result handed to the engine as markers and to the hover bubble.
#include "shell/view/TibravelView.h"

#include <wx/utils.h>

#include "panels/reperage/ReperageResultSet.h"
#include "shell/viewcore/ViewCommands.h"

void CTibravelView::ShowReperageResult(const ReperageResultSet* set, bool zoom, int colour)
{
    bool zoomed = false;
    {
        wxBusyCursor wait;
        m_reperage = set;
        m_engine.SetSearchResult(set, colour);
        m_reperageMarkers.SetResult(set);
        m_engine.SetSearchMarkers(set ? &m_reperageMarkers : nullptr, static_cast<uint32_t>(colour));
        if (zoom && set && set->radius != 0) {
            int x0, y0, x1, y1;
            m_engine.GetViewportRect(x0, y0, x1, y1);
            m_engine.SetScale(ScaleForRadius(m_engine.GetScale(), set->radius, x0, y0, x1, y1));
            m_engine.SetCenter(set->centreX, set->centreY);
            zoomed = true;
        }
        SetFormat(m_engine.GetFormatId());
    }
    if (zoomed)
        ShowScaleDisplay();
}

void CTibravelView::SetClientSelection(const CPointerList* clients, const CSalesFolder* folder, bool redraw)
{
    m_engine.SetClients(clients, folder);
    m_clientMarkers.SetSelection(clients);
    if (folder || !clients)
        m_clientMarkers.SetFolder(folder ? folder : m_salesFolder);
    if (redraw)
        SetFormat(m_engine.GetFormatId());
}

void CTibravelView::SetSalesFolder(const CSalesFolder* folder, bool redraw)
{
    // A shown result whose entries point into the folder that goes would be
    // read after its clients are freed: it leaves the map with the folder.
    if (m_reperage && folder != m_salesFolder && m_salesFolder && m_reperage->PointsInto(m_salesFolder)) {
        m_reperage = nullptr;
        m_reperageMarkers.SetResult(nullptr);
        m_engine.SetSearchResult(nullptr, 0);
        m_engine.SetSearchMarkers(nullptr, 0);
    }
    m_salesFolder = folder;
    m_clientMarkers.SetEngine(&m_engine);
    m_clientMarkers.SetSelection(nullptr);
    m_clientMarkers.SetFolder(folder);
    m_engine.SetClients(nullptr, folder);
    m_engine.SetClientMarkers(folder ? &m_clientMarkers : nullptr);
    if (redraw)
        SetFormat(m_engine.GetFormatId());
}
