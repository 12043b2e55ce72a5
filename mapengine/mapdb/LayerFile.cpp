/*
 * Opens one layer member of a country's shared package and turns its block table into blocks, each
 * of which then reads its own header and cell table. Every load, window and unload call reselects
 * the member first, because other files may have moved the package's current member since Open,
 * and then runs over every block in order. Queries go block by block and stamp a result with this
 * file's layer name or country, leaving the outputs untouched when nothing is found.
 */
#include "mapengine/mapdb/LayerFile.h"

#include "mapengine/mapdb/ByteReader.h"
#include "mapengine/mapdb/MapCountry.h"

#include <cstring>
#include <vector>

void CLayerFile::SetCountry(CMapCountry* country)
{
    Close();
    m_country = country;
    m_package = country ? &country->GetPackage() : nullptr;
}

bool CLayerFile::Open(const char* memberName)
{
    Close();
    if (!m_country)
        return false;
    m_package = &m_country->GetPackage();
    const GrpEntry* entry = m_package->SelectEntry(memberName);
    if (!entry)
        return false;
    // The fixed header holds an id at byte 4, a 256-byte name at byte 8 and the block count at
    // byte 264, which gives the 268 bytes of kHeaderSize.
    uint8_t header[kHeaderSize];
    if (!m_package->ReadAt(0, header, kHeaderSize) || std::memcmp(header, "MLN", 4) != 0)
        return false;
    int32_t count = LoadValue<int32_t>(header + 264);
    // The product is taken in 64 bits so that a huge count cannot wrap before it is compared; with
    // count 3 the table is 24 bytes and must fit in the member after the header.
    int64_t tableBytes = int64_t{8} * count;
    if (count < 0 || tableBytes > int64_t{entry->size} - kHeaderSize)
        return false;
    // The table holds count presence values and then count offsets, so with count 3 block 1 gets
    // table[1] and table[4].
    std::vector<int32_t> table(2 * static_cast<size_t>(count));
    if (count && !m_package->ReadAt(kHeaderSize, table.data(), tableBytes))
        return false;

    // Nothing is kept until every check has passed, so a failed Open leaves the file as Close left
    // it.
    m_entry = entry;
    m_layerId = LoadValue<int32_t>(header + 4);
    CopyTextField(m_name, sizeof m_name, header + 8, 256);
    m_blocks = std::make_unique<CLayerBlock[]>(static_cast<size_t>(count));
    m_blockCount = count;
    for (int32_t i = 0; i < count; ++i) {
        CLayerBlock& block = m_blocks[static_cast<size_t>(i)];
        block.SetLocation(table[static_cast<size_t>(i)], table[static_cast<size_t>(count + i)]);
        // A block whose header cannot be read stays in the array with no cells, which keeps block
        // indexes matching the table.
        block.ReadHeader(*m_package);
    }
    return true;
}

void CLayerFile::Close()
{
    for (int i = 0; i < m_blockCount; ++i)
        m_blocks[static_cast<size_t>(i)].Free();
    m_blocks.reset();
    m_blockCount = 0;
    m_entry = nullptr;
    m_package = nullptr;
}

CLayerBlock* CLayerFile::GetBlock(int i)
{
    return (i >= 0 && i < m_blockCount) ? &m_blocks[static_cast<size_t>(i)] : nullptr;
}

const CLayerBlock* CLayerFile::GetBlock(int i) const
{
    return (i >= 0 && i < m_blockCount) ? &m_blocks[static_cast<size_t>(i)] : nullptr;
}

bool CLayerFile::SelectMember()
{
    return m_package && m_entry && m_package->SelectEntryPtr(m_entry);
}

bool CLayerFile::LoadAll(bool light)
{
    if (!SelectMember())
        return false;
    for (int i = 0; i < m_blockCount; ++i) {
        if (light)
            m_blocks[static_cast<size_t>(i)].LoadAllCellsLight(*m_package);
        else
            m_blocks[static_cast<size_t>(i)].LoadAllCells(*m_package);
    }
    return true;
}

bool CLayerFile::LoadAllCells()
{
    return LoadAll(false);
}

bool CLayerFile::LoadAllCellsLight()
{
    return LoadAll(true);
}

bool CLayerFile::LoadWindow(float scale, float x0, float y0, float x1, float y1, int mode, const char* datum)
{
    if (!SelectMember())
        return false;
    for (int i = 0; i < m_blockCount; ++i)
        m_blocks[static_cast<size_t>(i)].LoadWindow(*m_package, scale, x0, y0, x1, y1, mode, datum);
    return true;
}

void CLayerFile::UnloadAll()
{
    for (int i = 0; i < m_blockCount; ++i)
        m_blocks[static_cast<size_t>(i)].UnloadCells();
}

void CLayerFile::GetColumn(ColumnRef& out, int block, int cell, int column, int row) const
{
    out.Clear();
    const CLayerBlock* b = GetBlock(block);
    if (!b)
        return;
    b->GetColumn(out, cell, column, row);
    // A cell that has no value at that place gives an empty result, so no names are attached to
    // it.
    if (!out.value) {
        out.Clear();
        return;
    }
    out.layerName = m_name;
    out.countryName = m_country ? m_country->GetName() : "";
}

bool CLayerFile::HitShape(float x, float y, int column, int& value, CMapCountry*& country) const
{
    for (int i = 0; i < m_blockCount; ++i)
        if (m_blocks[static_cast<size_t>(i)].HitShape(x, y, column, value)) {
            country = m_country;
            return true;
        }
    return false;
}

bool CLayerFile::NearestRoad(float x, float y, const RoadSegment*& segment, CMapCountry*& country,
                             float& distance) const
{
    bool found = false;
    // The distance passes from block to block, so a block replaces the segment only when it is
    // closer; the caller seeds distance with the largest distance it accepts.
    for (int i = 0; i < m_blockCount; ++i)
        if (m_blocks[static_cast<size_t>(i)].NearestRoad(x, y, segment, distance))
            found = true;
    if (found)
        country = m_country;
    return found;
}

bool CLayerFile::HitLabelledObject(float x, float y, int valueColumn, int nameColumn, int& value,
                                   int& nameOffset, const char* names, int namesSize,
                                   CMapCountry*& country, float& radius) const
{
    bool found = false;
    // Every block is asked and each hit overwrites value and nameOffset, so the last hit found is
    // the one returned.
    for (int i = 0; i < m_blockCount; ++i)
        if (m_blocks[static_cast<size_t>(i)].HitLabelledObject(x, y, valueColumn, nameColumn, value,
                                                               nameOffset, names, namesSize, radius))
            found = true;
    if (found)
        country = m_country;
    return found;
}
