#pragma once
// The sales folder's clients as the map shows them: the engine's markers
// (one per located client, of its precision level) and the hover bubble's
// lines (the client's name) of the clients near the cursor. The clients are
// the registered selection when there is one, else every client of the
// folder; both follow the current format's "<CLIENT>" switch.
#include <vector>

#include "mapengine/engine/MapMarkerSource.h"
#include "shell/viewcore/hover/HoverPass.h"

class CMapEngine;
class CPointerList;
class CSalesFolder;
struct SalesClientRecord;

class CSalesClientMarkers : public IMapMarkerSource, public IHoverMarkers {
public:
    void SetFolder(const CSalesFolder* folder) { m_folder = folder; }
    const CSalesFolder* GetFolder() const { return m_folder; }
    // A list of SalesClientRecord pointers of the folder (null: all clients).
    void SetSelection(const CPointerList* clients) { m_selection = clients; }
    // The engine whose current format's "<CLIENT>" switch the bubble obeys.
    void SetEngine(const CMapEngine* engine) { m_engine = engine; }
    // The form of the bubble's client lines (the name alone by default).
    void SetSalesForm(const ClientSalesForm& form) { m_form = form; }

    // IMapMarkerSource: a client is drawn once it has a position.
    bool IsShown() const override;
    int GetMarkerCount() const override;
    bool GetMarker(int index, Marker& out) const override;
    // The folder's stamp, which changes when its clients are read or
    // located again. A selection is a list its owner may change in place:
    // it has none.
    uint64_t GetGeneration() const override;

    // IHoverMarkers: every client near the cursor, by name (and sales
    // total), counted and its sales summed in the result.
    void AddHovered(const HoverProbe& probe, HoverResult& result) override;

private:
    const SalesClientRecord* ClientAt(int index) const;
    bool FormatShowsClients() const;

    const CSalesFolder* m_folder = nullptr;
    const CPointerList* m_selection = nullptr;
    const CMapEngine* m_engine = nullptr;
    ClientSalesForm m_form;
    mutable std::vector<const SalesClientRecord*> m_selected; // the selection, read by the count
};
