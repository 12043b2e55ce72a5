// Shapefile and dBase table reading: the first two bytes give where the
// input splits into the .shp part and the .dbf part.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/geoimport/ShapefileImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    size_t split = (static_cast<size_t>(data[0]) << 8 | data[1]) % (size - 1);
    std::string shp(reinterpret_cast<const char*>(data) + 2, split);
    std::string dbf(reinterpret_cast<const char*>(data) + 2 + split, size - 2 - split);
    geoimport::FeatureCollection out;
    geoimport::ParseShapefile(shp, dbf, out);
    return 0;
}
