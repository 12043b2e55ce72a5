#pragma once
// The About box of the first edition: the product's name and version, and
// "Fermer".
#include <wx/dialog.h>

struct EditionSettings;

class CAboutDialog : public wxDialog {
public:
    CAboutDialog(wxWindow* parent, const EditionSettings& edition);
};
