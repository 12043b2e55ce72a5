/*
 * Declares the country description record and its encoder; every field starts at zero or empty
 * except datum, which starts as WGS84, and aliases are written in vector order.
 */
#pragma once
// Writes a country's description file Info.mln.
#include <cstdint>
#include <string>
#include <vector>

namespace mapbuilder {

struct CountryInfo {
    std::string name;
    std::string title;
    std::string version;
    int32_t roadDataCheck = 0;
    int32_t reserved = 0;
    float homeX = 0;
    float homeY = 0;
    float homeScale = 0;
    int32_t coordinateMode = 0;
    std::string datum = "WGS84";
    std::vector<std::string> aliases;
};

std::string EncodeCountryInfo(const CountryInfo& info);

} // namespace mapbuilder
