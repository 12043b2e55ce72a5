/*
 * Turns file paths into window titles, supplies the contact-base open dialog's filter for each
 * edition, and trims Windows-style filters to the form wx accepts.
 */
#include "shell/framecore/DocumentTitle.h"

std::string TitleFileName(const std::string& path)
{
    // Either separator counts, so "C:\data\base.qvt" gives "base.qvt"; a path ending in a
    // separator gives an empty name.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DocumentTitle(const std::string& productName, const std::string& fileName)
{
    return productName + " - " + (fileName.empty() ? std::string("Vide") : fileName);
}

const char* ContactBaseFileFilter(bool directoryEdition)
{
    return directoryEdition ? "Base au format Qoz-Plorandis (*.qvt)|*.qvt||"
                            : "Base au format Brumoz Venturalis Fomble (*.qvt)|*.qvt|"
                              "Base excel/csv s\xE9parateur point-virgule (*.csv)|*.csv||";
}

std::string WxFileFilter(const std::string& windowsFilter)
{
    std::string out = windowsFilter;
    // Strips every trailing bar, so "a|*.a||" becomes "a|*.a".
    while (!out.empty() && out.back() == '|')
        out.pop_back();
    return out;
}
