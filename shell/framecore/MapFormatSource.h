#pragma once
// What the map options page needs of the map engine: its formats by id and
// the id in use.
class CMapFormat;

class IMapFormatSource {
public:
    virtual ~IMapFormatSource() = default;
    // Format ids run from 0 to the count less one; an id may have no format.
    virtual int GetFormatCount() const = 0;
    virtual CMapFormat* FindFormat(int id) const = 0;
    virtual int GetFormatId() const = 0;
};

// id when a format of that id is loaded, else the lowest id that has one (id
// when none has): what stands in for a sheet that did not load, which would
// paint nothing. Source is the engine or an IMapFormatSource.
template <class Source>
int UsableFormatId(const Source& source, int id, int formatCount)
{
    if (source.FindFormat(id))
        return id;
    for (int i = 0; i < formatCount; ++i)
        if (source.FindFormat(i))
            return i;
    return id;
}
