#pragma once
// Windows-1252 texts of the core to and from wx strings.
#include <string>

#include <wx/string.h>

wxString FromCp1252(const std::string& text);
std::string ToCp1252(const wxString& text);

// The process locale from the environment, so that the system's own dialogs
// (GTK's file, print and page set-up dialogs) speak the user's language;
// numbers stay in the C form (decimal point) for every file we read or write.
void UseDesktopLocale();

// wx's own windows (print preview, standard buttons) speak French whatever
// the desktop's language: only wx's message catalogue is chosen here.
void UseFrenchTranslations();
