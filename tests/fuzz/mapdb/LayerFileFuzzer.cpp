// Fuzzes a layer member with its blocks and cells: the input is the member,
// stored in a package followed by another member so that reading past the
// member's end would find bytes.
#include "mapengine/mapdb/LayerCell.h"
#include "mapengine/mapdb/LayerFile.h"
#include "mapengine/mapdb/MapCountry.h"
#include "tests/fuzz/mapdb/FuzzFile.h"
#include "tools/mapbuilder/PackageWriter.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string member(reinterpret_cast<const char*>(data), size);
    std::string package = mapbuilder::EncodePackage({{"00201.mln", member}, {"00202.mln", std::string(512, '\x7f')}});
    FuzzFile file(package.data(), package.size());
    CMapCountry country;
    country.GetPackage().Open(file.Path());
    CLayerFile layer;
    layer.SetCountry(&country);
    if (!layer.Open("00201.mln"))
        return 0;
    layer.LoadWindow(200, 0.2f, 0.2f, 0.8f, 0.8f, 0, "WGS84");
    layer.LoadWindow(200, 0.7f, 0.2f, 1.3f, 0.8f, 0, "WGS84");
    layer.LoadAllCells();
    // Every pass over a cell's rows runs to a column's count: no column may
    // count more rows than its cell has bytes.
    for (int b = 0; b < layer.GetBlockCount(); ++b)
        for (int c = 0; c < layer.GetBlock(b)->GetCellCount(); ++c) {
            const CLayerCell* cell = layer.GetBlock(b)->GetCell(c);
            for (int k = 0; cell && cell->IsLoaded() && k < cell->GetColumnCount(); ++k)
                if (cell->GetColumnPtr(k)->Data().Count() > cell->GetSize())
                    std::abort();
        }
    ColumnRef ref;
    for (int b = 0; b < layer.GetBlockCount(); ++b)
        for (int c = 0; c < layer.GetBlock(b)->GetCellCount() && c < 64; ++c)
            layer.GetColumn(ref, b, c, 0, 0);
    int value = 0;
    CMapCountry* hit = nullptr;
    layer.HitShape(0.5f, 0.5f, 0, value, hit);
    layer.UnloadAll();
    layer.LoadAllCellsLight();
    return 0;
}
