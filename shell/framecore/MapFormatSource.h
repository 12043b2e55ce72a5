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
