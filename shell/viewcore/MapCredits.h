#pragma once
// The credit the data of a map requires (OpenStreetMap's ODbL above all),
// drawn small in a corner of every map, and the sources with their licences
// that the About box lists. Texts are Windows-1252.
#include <string>
#include <vector>

// The file of a map folder that names the data it was made from.
inline constexpr const char* kMapSourcesFile = "SOURCES.txt";

// "© contributeurs OpenStreetMap, IGN, INSEE, Natural Earth, Base Adresse
// Nationale, La Poste", limited to the
// sources that the text names (each as a whole word); empty when it names
// none of them.
std::string MapCreditLine(const std::string& sourcesText);

// The credit line of a map folder, from its SOURCES.txt; empty without one
// (a map whose sources are not known gets no credit made up for it).
std::string MapCreditLineForFolder(const std::string& mapFolder);

// One line per source of the program's maps, with its licence.
const std::vector<std::string>& DataSourceLines();
