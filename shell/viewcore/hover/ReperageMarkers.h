#pragma once
// The Repérage result set shown by the view: the engine's disc, centre and
// markers of the checked entries (of the series of the set's source), and
// the hover bubble's lines of the entries near the cursor ("company phone"
// for contacts and companies, the name for clients).
#include <atomic>
#include <cstdint>
#include <memory>

#include "mapengine/engine/MapMarkerSource.h"
#include "mapengine/engine/MarkerGrid.h"
#include "shell/viewcore/hover/HoverPass.h"

class ReperageResultSet;

class CReperageMarkers : public IMapSearchResultSource, public IHoverMarkers {
public:
    // Marker bitmaps of the engine: the series of level 0 and the centres.
    static constexpr int kContactSeries = 16; // "RCt0.bmp"
    static constexpr int kCompanySeries = 24; // "RB0.bmp"
    static constexpr int kClientSeries = 40;  // "RGeo0.bmp"
    static constexpr int kOtherSeries = 0;    // "Ct0.bmp"
    static constexpr int kCentreClientBitmap = 47; // "RGeo7.bmp"
    static constexpr int kCentreBitmap = 48;       // "Centre.bmp"

    // The grid sorted by SortFound for this set (the same entries) is taken;
    // otherwise the looks are read again at the next paint.
    void SetResult(const ReperageResultSet* set);
    const ReperageResultSet* GetResult() const { return m_set; }
    // A set of contact-base companies is drawn only while the view has a base.
    void SetContactBaseShown(bool shown) { m_baseShown = shown; }
    // The form of the bubble's lines of a client set.
    void SetSalesForm(const ClientSalesForm& form) { m_form = form; }

    // IMapSearchResultSource: nothing for a set not searched, of no radius,
    // centred on (0, 0) without a centre client, or whose centre client lies
    // no closer than its country.
    bool IsShown() const override;
    int GetMarkerCount() const override;
    // The checked entries; a level out of 0-7 is clamped.
    bool GetMarker(int index, Marker& out) const override;
    // Every entry's place, checked or not.
    bool GetPlace(int index, float& x, float& y) const override;
    // The set's stamps: 0 without a set.
    uint64_t GetGeneration() const override;
    uint64_t GetLookGeneration() const override;
    bool GetDisc(Disc& out) const override;
    CMarkerGrid* SortedMarkers() const override { return m_grid.get(); }

    // The markers of found, a set a search filled and has not published,
    // sorted into a grid on the calling thread (the search's): the window's
    // thread meanwhile reads only the grid of the set shown.
    void SortFound(const ReperageResultSet& found);

    void AddHovered(const HoverProbe& probe, HoverResult& result) override;

private:
    const ReperageResultSet* m_set = nullptr;
    bool m_baseShown = false;
    // The grid of the set shown, and the one SortFound sorted (each keeps
    // its room for the next search's).
    std::unique_ptr<CMarkerGrid> m_grid = std::make_unique<CMarkerGrid>();
    std::unique_ptr<CMarkerGrid> m_sorted = std::make_unique<CMarkerGrid>();
    std::atomic<uint64_t> m_sortedFor{0}; // the generation of the set m_sorted holds, once sorted
    uint64_t m_lookSalt = 0;              // added to the set's look stamp, raised by each SetResult
    ClientSalesForm m_form;
};
