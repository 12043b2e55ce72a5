#pragma once
// One map layer across the loaded countries: at most one layer file per country.
#include "mapengine/foundation/PointerList.h"
#include "mapengine/mapdb/LayerFile.h"

#include <chrono>
#include <cstdint>

struct MapDrawContext;

// Where a layer's drawing stands between two parts of a frame: the file,
// the block of the file and the next of the block's cells.
struct LayerDrawCursor {
    PointerListNode* file = nullptr; // the file under way (null before the first)
    bool begun = false;
    bool fileBegun = false; // the file's blocks have their windows for the view
    int block = 0;
    int cell = 0;
};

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
    // Draws the layer's next cells from cursor on, at least one, until the
    // time passed; true once the layer is drawn whole. A frame drawn in
    // parts draws a layer over several calls, the window's loop between.
    bool DrawCells(MapDrawContext& ctx, LayerDrawCursor& cursor, std::chrono::steady_clock::time_point until);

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
