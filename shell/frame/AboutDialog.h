#pragma once
// The About box of the first edition: the product's name and version, the
// sources of the map data with their licences, and "Fermer". Esc and Enter
// close it too.
#include <wx/dialog.h>

struct EditionSettings;

class CAboutDialog : public wxDialog {
public:
    CAboutDialog(wxWindow* parent, const EditionSettings& edition);

    // The width the caption needs in the window manager's title bar, with
    // room for its icon and buttons.
    int CaptionWidth() const;
};
