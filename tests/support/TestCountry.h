#pragma once
// Writes a country folder of a map database from its layers, one alias
// naming it. Link tv_mapbuilder (or tv_francemap).
#include <string>
#include <vector>

#include "tools/mapbuilder/CountryWriter.h"
#include "tools/mapbuilder/LayerWriter.h"
#include "tools/mapbuilder/PackageWriter.h"

namespace tvtest {

inline bool WriteTestCountry(const std::string& folder, const std::string& name,
                             const std::vector<mapbuilder::LayerSpec>& layers)
{
    std::vector<mapbuilder::PackageMember> members;
    for (const mapbuilder::LayerSpec& layer : layers)
        members.push_back({mapbuilder::LayerMemberName(layer.id), mapbuilder::EncodeLayer(layer)});
    mapbuilder::CountryInfo info;
    info.name = info.title = name;
    info.version = "1.0";
    info.aliases = {name};
    return mapbuilder::WriteCountry(folder, info, members);
}

} // namespace tvtest
