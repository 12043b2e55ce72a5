#pragma once
// One layer's member "%05ld.mln" in one country's package: its header and
// its blocks.
#include "mapengine/mapdb/LayerBlock.h"

#include <cstdint>
#include <memory>

class CGrpPackage;
class CMapCountry;
struct GrpEntry;
struct MapDrawContext;

class CLayerFile {
public:
    static constexpr int kHeaderSize = 268;

    CLayerFile() = default;
    ~CLayerFile() { Close(); }
    CLayerFile(const CLayerFile&) = delete;
    CLayerFile& operator=(const CLayerFile&) = delete;

    void SetCountry(CMapCountry* country);
    // Reads the header and the block table of the member; false when the
    // member is absent, is not a layer file, or its table does not lie in it.
    bool Open(const char* memberName);
    void Close();

    bool LoadAllCells();
    bool LoadAllCellsLight();
    bool LoadWindow(float scale, float x0, float y0, float x1, float y1, int mode, const char* datum);
    void UnloadAll();
    // The blocks that suit the view drawn a cell at a time (the map engine
    // defines these): BeginDraw gives the blocks their windows for the view;
    // DrawCell draws the next cell from block and cell on and moves them
    // past it, false once the file has no more.
    bool BeginDraw(MapDrawContext& ctx);
    bool DrawCell(MapDrawContext& ctx, int& block, int& cell);
    // Selects the member again, so that the next reads of the shared package
    // are this file's; false when the file is not bound to an open member.
    bool SelectMember();

    void GetColumn(ColumnRef& out, int block, int cell, int column, int row) const;
    bool HitShape(float x, float y, int column, int& value, CMapCountry*& country) const;
    bool NearestRoad(float x, float y, const RoadSegment*& segment, CMapCountry*& country,
                     float& distance) const;
    bool HitLabelledObject(float x, float y, int valueColumn, int nameColumn, int& value, int& nameOffset,
                           const char* names, int namesSize, CMapCountry*& country, float& radius) const;

    int32_t GetLayerId() const { return m_layerId; }
    const char* GetName() const { return m_name; }
    int GetBlockCount() const { return m_blockCount; }
    CLayerBlock* GetBlock(int i);
    const CLayerBlock* GetBlock(int i) const;
    CMapCountry* GetCountry() const { return m_country; }
    CGrpPackage* GetPackage() const { return m_package; }
    const GrpEntry* GetEntry() const { return m_entry; }

private:
    bool LoadAll(bool light);

    int32_t m_layerId = 0;
    char m_name[256] = {};
    int32_t m_blockCount = 0;
    std::unique_ptr<CLayerBlock[]> m_blocks;
    CGrpPackage* m_package = nullptr;
    const GrpEntry* m_entry = nullptr;
    CMapCountry* m_country = nullptr;
};
