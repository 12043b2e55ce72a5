#pragma once
// The main window's title as the document's commands set it, and the
// contact-base file dialog's filter of each edition.
#include <string>

// The file name of a path: what follows its last '/' (or '\'), the whole
// path when it holds none.
std::string TitleFileName(const std::string& path);

// "%s - %s" with the product name and the file name; "%s - Vide" without one.
std::string DocumentTitle(const std::string& productName, const std::string& fileName);

// The open dialog's filter of contact bases (Windows form, ending "||").
const char* ContactBaseFileFilter(bool directoryEdition);

// A Windows filter "text|pattern|...||" in the form wx takes (no empty
// trailing entries).
std::string WxFileFilter(const std::string& windowsFilter);
