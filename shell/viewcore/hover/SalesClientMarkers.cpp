/*
 * Presents the sales folder's clients to the engine as markers and to the hover pass. With no
 * selection, indexes go straight into the folder's client array. With a selection, GetMarkerCount
 * copies the list into m_selected, and ClientAt and GetMarker then index that copy, so the count
 * must be read before any marker. AddHovered keeps that order itself.
 */
#include "shell/viewcore/hover/SalesClientMarkers.h"

#include "mapengine/engine/MapEngine.h"
#include "mapengine/foundation/PointerList.h"
#include "mapengine/style/MapFormat.h"
#include "sources/salesfolder/SalesFolder.h"

bool CSalesClientMarkers::IsShown() const
{
    return m_folder && m_folder->IsOpen();
}

int CSalesClientMarkers::GetMarkerCount() const
{
    if (!IsShown())
        return 0;
    if (!m_selection)
        return m_folder->GetClientCount();
    // The selection is a linked list: each reading of the markers starts with
    // the count, which takes it in order once.
    m_selected.clear();
    PointerListNode* cursor = nullptr;
    for (void* p = m_selection->GetFirst(cursor); cursor; p = m_selection->GetNext(cursor))
        m_selected.push_back(static_cast<const SalesClientRecord*>(p));
    return static_cast<int>(m_selected.size());
}

const SalesClientRecord* CSalesClientMarkers::ClientAt(int index) const
{
    if (!IsShown() || index < 0)
        return nullptr;
    if (!m_selection)
        return index < m_folder->GetClientCount() ? &m_folder->Clients()[static_cast<std::size_t>(index)] : nullptr;
    return static_cast<std::size_t>(index) < m_selected.size() ? m_selected[static_cast<std::size_t>(index)] : nullptr;
}

bool CSalesClientMarkers::GetMarker(int index, Marker& out) const
{
    const SalesClientRecord* client = ClientAt(index);
    if (!client)
        return false;
    int status = 0;
    float x = 0, y = 0;
    const int level = m_folder->GetClientLocationOf(client, status, x, y);
    // A level of 0 or less means the client is not located; a position of (0, 0) is skipped too.
    if (level <= 0 || (x == 0 && y == 0))
        return false;
    out.x = x;
    out.y = y;
    out.level = level;
    out.name = client->name;
    out.value = client->salesTotal;
    return true;
}

uint64_t CSalesClientMarkers::GetGeneration() const
{
    // A selection gives stamp 0, which leaves the engine no stamp to rely on.
    return IsShown() && !m_selection ? m_folder->GetGeneration() : 0;
}

bool CSalesClientMarkers::FormatShowsClients() const
{
    const CMapFormat* format = m_engine ? m_engine->FindFormat(m_engine->GetFormatId()) : nullptr;
    // With no engine set, clients always count as shown; with an engine whose current format
    // cannot be found, they do not.
    return !m_engine || (format && format->showClients);
}

void CSalesClientMarkers::AddHovered(const HoverProbe& probe, HoverResult& result)
{
    if (!IsShown() || !FormatShowsClients())
        return;
    // The count is taken once before the loop, which also refreshes m_selected for ClientAt.
    for (int i = 0, count = GetMarkerCount(); i < count; ++i) {
        Marker m;
        if (!GetMarker(i, m) || !probe.IsNear(m.x, m.y))
            continue;
        result.lines.Add(m_form.Line(m.name, m.value));
        ++result.folderClientsFound;
        // Every near client is counted, but its sales are summed only in the sales form, so
        // folderClientSales stays 0 otherwise.
        if (m_form.withSales)
            result.folderClientSales += m.value;
        if (!result.folderClient)
            result.folderClient = ClientAt(i);
        result.finds.folderClient = true;
    }
}
