#pragma once
// One map layer across the loaded countries: at most one layer file per country.
#include "mapengine/foundation/PointerList.h"
#include "mapengine/mapdb/LayerFile.h"

#include <cstdint>

struct MapDrawContext;

class CMapLayer {
public:
    explicit CMapLayer(int32_t id = 0, const char* name = nullptr);
    ~CMapLayer();
    CMapLayer(const CMapLayer&) = delete;
    CMapLayer& operator=(const CMapLayer&) = delete;

    bool OpenForCountry(CMapCountry* country);
    void CloseForCountry(CMapCountry* country);
    CLayerFile* FindFile(CMapCountry* country) const;

    int LoadAllCells();
    int LoadAllCellsLight();
    void UnloadAll();
    // Draws every file in list order (the map engine defines it).
    void Draw(MapDrawContext& ctx);

    void GetColumn(ColumnRef& out, CMapCountry* country, int block, int cell, int column, int row) const;
    bool HitShape(float x, float y, int column, int& value, CMapCountry*& country) const;
    bool NearestRoad(float x, float y, const RoadSegment*& segment, CMapCountry*& country,
                     float& distance) const;
    bool HitLabelledObject(float x, float y, int valueColumn, int nameColumn, int& value, int& nameOffset,
                           const char* names, int namesSize, CMapCountry*& country, float& radius) const;

    int32_t GetId() const { return m_id; }
    const char* GetName() const { return m_name; }
    const CPointerList& GetFiles() const { return m_files; }

private:
    int32_t m_id;
    char m_name[256] = {};
    CPointerList m_files; // of CLayerFile, owned
};
