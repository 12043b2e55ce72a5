/*
 * Encodes an RGB buffer as a minimal PNG using zlib. Each row gets a leading filter byte of zero,
 * and the whole image is deflated at level 6. The result is stored as one IDAT chunk between IHDR
 * and IEND.
 */
#include "tools/maprender/PngWriter.h"

#include <zlib.h>

namespace {

void PutBE(std::string& s, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        s.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// Writes a chunk as its length, then the type and data, then the CRC-32 of the type and data. The
// length counts only the data.
void Chunk(std::string& out, const char* type, const std::string& data)
{
    PutBE(out, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    PutBE(out, static_cast<uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

} // namespace

std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgb)
{
    const size_t stride = static_cast<size_t>(width) * 3;
    // A non-positive size or a short buffer returns an empty string, which callers treat as
    // failure.
    if (width <= 0 || height <= 0 || rgb.size() < stride * height)
        return {};
    std::string raw;
    raw.reserve((stride + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0'); // filter: none
        raw.append(reinterpret_cast<const char*>(rgb.data()) + stride * y, stride);
    }
    // compressBound gives room for the worst case. compress2 then writes the actual length back
    // into packedSize.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  6) != Z_OK)
        return {};
    packed.resize(packedSize);

    std::string header;
    PutBE(header, static_cast<uint32_t>(width));
    PutBE(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB

    std::string out = "\x89PNG\r\n\x1a\n";
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});
    return out;
}
