#pragma once
// Small map databases written with the builder for the reader tests.
#include "mapengine/mapdb/MapCountry.h"
#include "tests/support/TestSupport.h"
#include "tools/mapbuilder/CountryWriter.h"
#include "tools/mapbuilder/LayerWriter.h"
#include "tools/mapbuilder/PackageWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace mapdbtest {

// A block of cols x rows cells of size 1 over [x0, x0 + cols] x [y0, y0 + rows],
// each cell holding one int32 column with its index.
inline mapbuilder::BlockSpec NumberedBlock(int cols, int rows, float x0 = 0, float y0 = 0)
{
    mapbuilder::BlockSpec b;
    b.xmin = x0;
    b.ymin = y0;
    b.xmax = x0 + static_cast<float>(cols);
    b.ymax = y0 + static_cast<float>(rows);
    b.cols = cols;
    b.rows = rows;
    for (int i = 0; i < cols * rows; ++i) {
        mapbuilder::CellSpec cell;
        cell.objectCount = 1;
        cell.columns = {mapbuilder::I32Column({i})};
        b.cells[i] = cell;
    }
    return b;
}

// Writes a country folder with the given members and opens it.
inline std::unique_ptr<CMapCountry> WriteAndOpen(const tvtest::TempDir& dir, const std::string& folder,
                                                 const std::vector<mapbuilder::PackageMember>& members,
                                                 const std::string& name = "France")
{
    mapbuilder::CountryInfo info;
    info.name = name;
    std::string path = dir.file(folder);
    if (!mapbuilder::WriteCountry(path, info, members))
        return nullptr;
    auto country = std::make_unique<CMapCountry>();
    country->Open(path.c_str(), 0);
    return country;
}

inline mapbuilder::PackageMember LayerMember(const mapbuilder::LayerSpec& layer)
{
    return {mapbuilder::LayerMemberName(layer.id), mapbuilder::EncodeLayer(layer)};
}

} // namespace mapdbtest
