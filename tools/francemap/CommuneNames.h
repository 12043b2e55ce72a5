#pragma once
// Commune names as the official list writes them. The outlines' own names
// drop the article ("Vésinet" for "Le Vésinet"); the list keeps it, as the
// localities and the street map do.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/geoimport/Features.h"

namespace francemap {

// Code to name (UTF-8) of every commune of the list: the current communes,
// and the former ones (déléguées, associées) whose codes older outlines carry.
std::map<std::string, std::string> OfficialCommuneNames(const nlohmann::json& list);

// Each outline whose "code" the list knows takes its "nom" from it.
void UseOfficialNames(geoimport::FeatureCollection& communes, const std::map<std::string, std::string>& names);

} // namespace francemap
