#pragma once
// UTF-8 text of the open data to the Windows-1252 bytes of the map database.
#include <cstdint>
#include <string>

namespace geoimport {

// Characters without a Windows-1252 form become '?'; malformed UTF-8 bytes
// are taken as Latin-1 (some sources mix encodings).
std::string Utf8ToCp1252(const std::string& utf8);

// The Unicode code point of a Windows-1252 byte (0 for the five unused bytes).
uint32_t Cp1252ToCodePoint(unsigned char c);

} // namespace geoimport
