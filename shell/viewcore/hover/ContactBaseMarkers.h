#pragma once
// The contact base's companies as the map shows them: the engine's markers
// and the hover bubble's lines ("name phone") of the companies near the
// cursor. Both follow the base's two display switches.
#include "mapengine/engine/MapMarkerSource.h"
#include "shell/viewcore/hover/HoverPass.h"

class CContactBase;

class CContactBaseMarkers : public IMapMarkerSource, public IHoverMarkers {
public:
    void SetBase(const CContactBase* base) { m_base = base; }
    const CContactBase* GetBase() const { return m_base; }

    // IMapMarkerSource: a company is drawn once its level is above 1.
    bool IsShown() const override;
    int GetMarkerCount() const override;
    bool GetMarker(int index, Marker& out) const override;
    // The base's stamp: it changes when the records are replaced or located
    // again, not when a company's box is ticked, so every located company
    // keeps its place in the engine's grid and its box is read per paint.
    uint64_t GetGeneration() const override;
    // The base's look stamp: a box ticked or a level raised in place.
    uint64_t GetLookGeneration() const override;
    bool GetPlace(int index, float& x, float& y) const override;

    // IHoverMarkers: every shown company near the cursor, above level 1.
    void AddHovered(const HoverProbe& probe, HoverResult& result) override;

private:
    const CContactBase* m_base = nullptr;
};
