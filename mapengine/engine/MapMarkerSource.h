#pragma once
// The markers a data source places on the map, as the paint reads them: the
// engine knows no record type of the sources, only this view of them.
class IMapMarkerSource {
public:
    struct Marker {
        float x = 0, y = 0;
        int level = 0;        // precision level 0-7 (the marker's bitmap)
        const char* name = ""; // the name plate's text
    };

    virtual ~IMapMarkerSource() = default;
    // False while the source's display switches are off.
    virtual bool IsShown() const = 0;
    virtual int GetMarkerCount() const = 0;
    // False for an entry that has no marker (not located, or too coarse).
    virtual bool GetMarker(int index, Marker& out) const = 0;
};
