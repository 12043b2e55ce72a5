#pragma once
// The About box: the product's name and version, the sources of the map
// data with their licences, and "Fermer"; the directory edition's also links
// to the maker's site (1319). Esc and Enter close it too.
#include <wx/dialog.h>

struct EditionSettings;

// The maker's web site as the directory edition's About box shows it.
struct MakerSite {
    const char* shown;
    const char* url;
};
const MakerSite& MakerSiteOf(const EditionSettings& edition);

class CAboutDialog : public wxDialog {
public:
    static constexpr int kMakerLinkId = 1319;
    CAboutDialog(wxWindow* parent, const EditionSettings& edition);

    // The width the caption needs in the window manager's title bar, with
    // room for its icon and buttons.
    int CaptionWidth() const;
};
