/*
 * Renders the edition's SVG icon at 16, 32, 48 and 64 pixels into an icon bundle, skipping any
 * size whose conversion fails.
 */
#include "app/ui/ProgramIcon.h"

#include <wx/bmpbndl.h>

#include "editions/EditionSettings.h"

wxIconBundle ProgramIcons(const EditionSettings& edition)
{
    const wxBitmapBundle picture = wxBitmapBundle::FromSVG(ProgramIconSvg(edition.isDirectoryEdition), wxSize(64, 64));
    wxIconBundle icons;
    for (int side : {16, 32, 48, 64}) {
        wxIcon icon;
        icon.CopyFromBitmap(picture.GetBitmap(wxSize(side, side)));
        if (icon.IsOk())
            icons.AddIcon(icon);
    }
    return icons;
}
