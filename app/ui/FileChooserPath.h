#pragma once
// The file chosen in a wxFileDialog that opens one file, in the file
// system's encoding.
#include <string>

class wxFileDialog;

// The toolkit's chooser drops the blanks around a name typed in its location
// field, and so opens another file than the one named, or none. A file name
// may begin or end with blanks: such a name is taken as it was typed.
std::string ChosenFilePath(wxFileDialog& dialog);
