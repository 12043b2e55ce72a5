#pragma once
// Windows-1252 texts of the core to and from wx strings.
#include <string>

#include <wx/string.h>

wxString FromCp1252(const std::string& text);
std::string ToCp1252(const wxString& text);
