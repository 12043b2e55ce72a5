#pragma once
// The markers a data source places on the map, as the paint reads them: the
// engine knows no record type of the sources, only this view of them. A
// paint reads many markers on several threads at once (GetMarker, GetPlace),
// and the markers may be sorted into cells away from the window's thread:
// these only read the source.
#include <cstdint>

class IMapMarkerSource {
public:
    struct Marker {
        float x = 0, y = 0;
        int level = 0;        // precision level 0-7 (the marker's bitmap)
        const char* name = ""; // the name plate's text
        double value = 0;      // statistic value of a client (its value disc, its bubble line)
    };

    virtual ~IMapMarkerSource() = default;
    // False while the source's display switches are off.
    virtual bool IsShown() const = 0;
    virtual int GetMarkerCount() const = 0;
    // False for an entry that has no marker (not located, or too coarse).
    virtual bool GetMarker(int index, Marker& out) const = 0;
    // A stamp that changes whenever a marker may have moved, appeared or
    // gone (names and values may change without it): the engine then sorts
    // the markers into cells again and otherwise reads only those under
    // its view. 0: not known, every paint reads every marker.
    virtual uint64_t GetGeneration() const { return 0; }
    // A stamp that changes whenever what GetMarker gives of a marker besides
    // its name and value may have changed (whether there is one, its level
    // and place); with a generation, the engine then keeps each marker's
    // level and reads the source again only when the stamp changed. 0: not
    // known, every paint reads the markers under its view.
    virtual uint64_t GetLookGeneration() const { return 0; }
    // Where the marker stands for as long as the generation holds, drawn
    // or not: a marker a switch hides and shows again keeps its cell.
    // False for an entry that has no place at all.
    virtual bool GetPlace(int index, float& x, float& y) const
    {
        Marker m;
        if (!GetMarker(index, m))
            return false;
        x = m.x;
        y = m.y;
        return true;
    }
};

class CMarkerGrid;

// A search result over the map: the markers of its entries (level already
// raised for inexact positions), plus its disc and its centre. IsShown is
// false for a set that must draw nothing.
class IMapSearchResultSource : public IMapMarkerSource {
public:
    struct Disc {
        float x = 0, y = 0;   // the centre, map units
        float radius = 0;     // metres
        int firstBitmap = 0;  // marker bitmap of level 0 of the entries' series
        int centreBitmap = 0; // marker bitmap of the centre
    };
    virtual bool GetDisc(Disc& out) const = 0;
    // The grid the source keeps of its markers (sorted where its entries
    // were found, off the window's thread), or null: the engine keeps one.
    virtual CMarkerGrid* SortedMarkers() const { return nullptr; }
};
