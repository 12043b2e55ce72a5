/*
 * Keeps one map layer as a list of owned layer files, one per country, and hands each query on to
 * them. OpenForCountry looks for the member named after the layer id in the country's package,
 * closes any file the country already has and appends a newly opened one. The list therefore holds
 * at most one file per country, in the order the countries were opened. Loading, unloading and the
 * hit queries all walk that list through AnyFile, which stops at the first file whose callback
 * returns true.
 */
#include "mapengine/mapdb/MapLayer.h"

#include "mapengine/mapdb/ByteReader.h"
#include "mapengine/mapdb/MapCountry.h"

#include <cstdio>
#include <cstring>

namespace {

// Calls f on every file of the list, in order, until it returns true.
template <class F>
bool AnyFile(const CPointerList& files, F f)
{
    // The walk ends when GetFirst or GetNext leaves the cursor null; the returned pointer is not
    // what ends it.
    PointerListNode* cursor = nullptr;
    for (void* p = files.GetFirst(cursor); cursor; p = files.GetNext(cursor))
        if (f(*static_cast<CLayerFile*>(p)))
            return true;
    return false;
}

} // namespace

CMapLayer::CMapLayer(int32_t id, const char* name) : m_id(id)
{
    // The copied length includes the terminating NUL. A null name leaves m_name all zero, which
    // reads as an empty string.
    if (name)
        CopyTextField(m_name, sizeof m_name, name, std::strlen(name) + 1);
}

CMapLayer::~CMapLayer()
{
    // Each file is deleted while it is still listed, and the emptied list is cleared afterwards;
    // the callback returns false so the walk visits every file.
    AnyFile(m_files, [](CLayerFile& f) {
        delete &f;
        return false;
    });
    m_files.RemoveAll();
}

bool CMapLayer::OpenForCountry(CMapCountry* country)
{
    char member[32];
    // The member name is the id in at least five digits with leading zeros, so id 42 gives
    // "00042.mln"; snprintf cuts the name to 31 characters.
    std::snprintf(member, sizeof member, "%05ld.mln", static_cast<long>(m_id));
    // If the country is null or its package lacks the member, the list is left unchanged,
    // including any file already open for that country.
    if (!country || !country->GetPackage().FindEntry(member))
        return false;
    // The old file is closed only once the member is known to exist, which keeps the country to
    // one file.
    CloseForCountry(country);
    auto* file = new CLayerFile;
    file->SetCountry(country);
    // A file that fails to open is deleted, not listed, and the country is left with no file
    // because the old one is already gone.
    if (!file->Open(member)) {
        delete file;
        return false;
    }
    m_files.AddTail(file);
    return true;
}

void CMapLayer::CloseForCountry(CMapCountry* country)
{
    PointerListNode* cursor = nullptr;
    for (void* p = m_files.GetFirst(cursor); cursor; p = m_files.GetNext(cursor)) {
        auto* file = static_cast<CLayerFile*>(p);
        if (file->GetCountry() == country) {
            delete file;
            m_files.RemoveAt(cursor);
        }
    }
}

CLayerFile* CMapLayer::FindFile(CMapCountry* country) const
{
    CLayerFile* found = nullptr;
    // Returning true on the first match stops the walk, so the earliest file for the country is
    // the one found.
    AnyFile(m_files, [&](CLayerFile& f) {
        if (f.GetCountry() != country)
            return false;
        found = &f;
        return true;
    });
    return found;
}

int CMapLayer::LoadAllCells()
{
    int loaded = 0;
    AnyFile(m_files, [&](CLayerFile& f) {
        // Counts the files whose own load reports success; every file is tried, even after one has
        // failed.
        loaded += f.LoadAllCells() ? 1 : 0;
        return false;
    });
    return loaded;
}

int CMapLayer::LoadAllCellsLight()
{
    int loaded = 0;
    AnyFile(m_files, [&](CLayerFile& f) {
        loaded += f.LoadAllCellsLight() ? 1 : 0;
        return false;
    });
    return loaded;
}

void CMapLayer::UnloadAll()
{
    AnyFile(m_files, [](CLayerFile& f) {
        f.UnloadAll();
        return false;
    });
}

void CMapLayer::GetColumn(ColumnRef& out, CMapCountry* country, int block, int cell, int column,
                          int row) const
{
    // Cleared first, so a country with no file in this layer yields an empty reference.
    out.Clear();
    if (CLayerFile* file = FindFile(country))
        file->GetColumn(out, block, cell, column, row);
}

bool CMapLayer::HitShape(float x, float y, int column, int& value, CMapCountry*& country) const
{
    // Stops at the first file that reports a hit, leaving value and country as that file set them.
    return AnyFile(m_files, [&](CLayerFile& f) { return f.HitShape(x, y, column, value, country); });
}

bool CMapLayer::NearestRoad(float x, float y, const RoadSegment*& segment, CMapCountry*& country,
                            float& distance) const
{
    bool found = false;
    AnyFile(m_files, [&](CLayerFile& f) {
        // The call comes before the || so every file is asked; each one receives the segment,
        // country and distance left by the files before it.
        found = f.NearestRoad(x, y, segment, country, distance) || found;
        return false;
    });
    return found;
}

bool CMapLayer::HitLabelledObject(float x, float y, int valueColumn, int nameColumn, int& value,
                                  int& nameOffset, const char* names, int namesSize, CMapCountry*& country,
                                  float& radius) const
{
    bool found = false;
    AnyFile(m_files, [&](CLayerFile& f) {
        // As in NearestRoad, the call stands first so that no file is skipped once one has found
        // an object.
        found = f.HitLabelledObject(x, y, valueColumn, nameColumn, value, nameOffset, names, namesSize,
                                    country, radius)
            || found;
        return false;
    });
    return found;
}
