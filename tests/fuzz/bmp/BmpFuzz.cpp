// Feeds arbitrary bytes to the bitmap reader, under each option, and to the
// font trailer reader.
#include "mapengine/image/BmpImage.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> pixels;
    CBmpImage image;
    for (int options = 0; options < 3; ++options)
        image.LoadFromMemory(data, size, options == 1, options == 2, &pixels);
    BmpFontTrailer trailer;
    ParseBmpFontTrailer(data, size, trailer);
    return 0;
}
