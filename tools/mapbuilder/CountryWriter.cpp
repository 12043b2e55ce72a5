/*
 * Encodes a country description as a fixed 1448-byte block followed by a counted list of 64-byte
 * aliases.
 */
#include "tools/mapbuilder/CountryWriter.h"

#include "tools/mapbuilder/ByteWriter.h"

namespace mapbuilder {

std::string EncodeCountryInfo(const CountryInfo& info)
{
    ByteWriter out;
    // Text fields never overflow: a 300-character name is cut to 255 bytes plus a NUL.
    out.Text(info.name, 256).Text(info.title, 64).Text(info.version, 64);
    out.I32(info.roadDataCheck).I32(info.reserved);
    out.F32(info.homeX).F32(info.homeY).F32(info.homeScale).I32(info.coordinateMode);
    out.Text(info.datum, 16).Zeros(1024);
    out.I32(static_cast<int32_t>(info.aliases.size()));
    for (const std::string& alias : info.aliases)
        out.Text(alias, 64);
    return out.Take();
}

} // namespace mapbuilder
