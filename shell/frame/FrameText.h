#pragma once
// Windows-1252 texts of the core to and from wx strings.
#include <string>

#include <wx/string.h>

wxString FromCp1252(const std::string& text);
std::string ToCp1252(const wxString& text);

// wx's own windows (print preview, standard buttons) speak French whatever
// the desktop's language. Only the message catalogue changes: the C locale,
// and with it the decimal point of the numbers we write, stays as it is.
void UseFrenchTranslations();
