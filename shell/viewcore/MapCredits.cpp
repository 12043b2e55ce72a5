/*
 * Builds the map's credit line by checking which known data sources a sources text names as whole
 * words, and holds the fixed list of source and licence lines. MapCreditLineForFolder reads the
 * text from the map folder and passes it to MapCreditLine.
 */
#include "shell/viewcore/MapCredits.h"

#include <cctype>

#include "platform/settings/FileBytes.h"

namespace {

struct CreditedSource {
    const char* word; // as the sources text names it
    const char* credit;
};

// The credits appear in the order of this table, whatever order the sources text uses.
constexpr CreditedSource kCreditedSources[] = {
    {"OpenStreetMap", "contributeurs OpenStreetMap"},
    {"IGN", "IGN"},
    {"INSEE", "INSEE"},
    {"Natural Earth", "Natural Earth"},
    {"Base Adresse Nationale", "Base Adresse Nationale"},
    {"La Poste", "La Poste"},
};

// The sources file is read whole only up to this size: it is a short text.
constexpr std::streamsize kMaxSourcesBytes = 64 * 1024;

bool IsWordChar(char c)
{
    // Bytes at or above 0x80 count as letters, so an accented Windows-1252 letter next to a source
    // name keeps that name from matching.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || static_cast<unsigned char>(c) >= 0x80;
}

bool NamesWord(const std::string& text, const std::string& word)
{
    // The search restarts one past each hit, so a hit inside a longer word (say "IGNORE" for
    // "IGN") does not hide a later standalone one.
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool startsWord = at == 0 || !IsWordChar(text[at - 1]);
        const size_t end = at + word.size();
        const bool endsWord = end == text.size() || !IsWordChar(text[end]);
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

} // namespace

std::string MapCreditLine(const std::string& sourcesText)
{
    std::string line;
    for (const CreditedSource& s : kCreditedSources) {
        if (!NamesWord(sourcesText, s.word))
            continue;
        line += line.empty() ? "\xA9 " : ", ";
        line += s.credit;
    }
    return line;
}

std::string MapCreditLineForFolder(const std::string& mapFolder)
{
    std::string text;
    if (!tvsettings::ReadRegularFile(mapFolder + "/" + kMapSourcesFile, text, static_cast<size_t>(kMaxSourcesBytes)))
        return std::string();
    return MapCreditLine(text);
}

const std::vector<std::string>& DataSourceLines()
{
    static const std::vector<std::string> lines = {
        "Rues et routes : \xA9 les contributeurs d'OpenStreetMap, licence ODbL 1.0",
        "R\xE9gions, d\xE9partements, communes : \xA9 IGN, INSEE, Licence Ouverte / Etalab 2.0",
        "Populations et chefs-lieux : INSEE, Etalab, Licence Ouverte / Etalab 2.0",
        "Villes : GeoNames, licence CC BY 4.0",
        "Codes postaux : base officielle des codes postaux, \xA9 La Poste, Licence Ouverte / Etalab 2.0",
        "Num\xE9ros de maison : Base Adresse Nationale, Licence Ouverte / Etalab 2.0",
        "Pays voisins, c\xF4tes, rivi\xE8res et lacs : Natural Earth, domaine public",
    };
    return lines;
}
