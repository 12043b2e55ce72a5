// OSMnx GraphML reading.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/geoimport/RoadImport.h"

// Parses the whole input as GraphML text into a road network that is then dropped, so only crashes
// count.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    geoimport::RoadNetwork out;
    geoimport::ParseGraphMl(std::string(reinterpret_cast<const char*>(data), size), out);
    return 0;
}
