// GeoJSON and TopoJSON reading of the same input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/geoimport/JsonImport.h"

// Parses the input once as GeoJSON, then as TopoJSON once for each object name the text yields,
// each into a fresh collection that is dropped, so only crashes count.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    geoimport::FeatureCollection out;
    geoimport::ParseGeoJson(text, out);
    for (const std::string& name : geoimport::TopoJsonObjectNames(text)) {
        geoimport::FeatureCollection topo;
        geoimport::ParseTopoJson(text, name, topo);
    }
    return 0;
}
