/*
 * Builds a code-to-name map from the official commune list and writes those names into the
 * outlines' "nom" property.
 */
#include "tools/francemap/CommuneNames.h"

namespace francemap {

namespace {

std::string Text(const nlohmann::json& o, const char* key)
{
    // Empty when the key is missing or its value is not a string.
    return o.contains(key) && o[key].is_string() ? o[key].get<std::string>() : std::string();
}

} // namespace

std::map<std::string, std::string> OfficialCommuneNames(const nlohmann::json& list)
{
    std::map<std::string, std::string> names;
    if (!list.is_array())
        return names;
    for (const auto& c : list) {
        if (!c.is_object())
            continue;
        const std::string code = Text(c, "code"), name = Text(c, "nom"), type = Text(c, "type");
        // Skips entries without a code or a name. Below, operator[] lets a current commune replace
        // an earlier entry, emplace keeps any existing one, and other types are ignored.
        if (code.empty() || name.empty())
            continue;
        // A current commune's name wins over a former one's of the same code.
        if (type == "commune-actuelle")
            names[code] = name;
        else if (type == "commune-deleguee" || type == "commune-associee")
            names.emplace(code, name);
    }
    return names;
}

void UseOfficialNames(geoimport::FeatureCollection& communes, const std::map<std::string, std::string>& names)
{
    // Outlines whose code is not in the map keep their own name.
    for (auto& f : communes.features)
        if (auto it = names.find(f.Get("code")); it != names.end())
            f.properties["nom"] = it->second;
}

} // namespace francemap
