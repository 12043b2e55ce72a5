#include "app/ui/ProgramPictures.h"

#include <vector>

#include <wx/artprov.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "editions/EditionSettings.h"
#include "shell/controls/ControlSupport.h"
#include "app/ui/FrameText.h"

namespace pictures {
namespace {

// An image of the icon theme, with a stock image of wx when the theme lacks it.
struct Art {
    const char* themeName; // empty: a blank image (a list stands in the button's place)
    wxArtID fallback;
};

// The images of the main toolbar, in the order of their image numbers.
const std::vector<Art>& MainArt()
{
    static const std::vector<Art> art = {
        {"document-open", wxART_FILE_OPEN},     {"mail-message-new", wxART_NEW},
        {"printer-network", wxART_REPORT_VIEW}, {"mail-send", wxART_HELP_PAGE},
        {"document-print", wxART_PRINT},        {"edit-copy", wxART_COPY},
        {"go-jump", wxART_GO_FORWARD},          {"edit-find", wxART_FIND},
        {"", wxART_MISSING_IMAGE},              {"zoom-in", wxART_PLUS},
        {"zoom-out", wxART_MINUS},              {"zoom-fit-best", wxART_GO_HOME},
        {"", wxART_MISSING_IMAGE},              {"help-about", wxART_INFORMATION},
    };
    return art;
}

// The images of toolbar 453, lent to the menu commands without a button.
const std::vector<Art>& MenuArt()
{
    static const std::vector<Art> art = {
        {"window-close", wxART_CLOSE},           {"document-print-preview", wxART_FIND},
        {"document-page-setup", wxART_PRINT},    {"document-save-as", wxART_FILE_SAVE_AS},
        {"mail-attachment", wxART_COPY},         {"application-exit", wxART_QUIT},
        {"help-browser", wxART_HELP},            {"contact-new", wxART_ADD_BOOKMARK},
        {"mail-forward", wxART_REPORT_VIEW},     {"x-office-spreadsheet", wxART_FILE_SAVE},
    };
    return art;
}

// The images of toolbar 184, for the map view's context menu.
const std::vector<Art>& ViewMenuArt()
{
    static const std::vector<Art> art = {
        {"contact-new", wxART_INFORMATION}, {"edit-find", wxART_FIND}, {"list-add", wxART_PLUS}};
    return art;
}

wxBitmap ArtBitmap(const Art& art, int size)
{
    if (!*art.themeName)
        return wxBitmap();
    wxBitmap b = wxArtProvider::GetBitmap(art.themeName, wxART_TOOLBAR, wxSize(size, size));
    if (!b.IsOk())
        b = wxArtProvider::GetBitmap(art.fallback, wxART_TOOLBAR, wxSize(size, size));
    return b;
}

// A strip of cells w x h, each image centred on the transparent grey.
wxBitmap Strip(const std::vector<Art>& art, int w, int h, int iconSize)
{
    wxBitmap strip(w * static_cast<int>(art.size()), h, 24);
    wxMemoryDC dc(strip);
    dc.SetBackground(wxBrush(tvc::ToWxColour(kStripBackground)));
    dc.Clear();
    for (size_t i = 0; i < art.size(); ++i) {
        const wxBitmap b = ArtBitmap(art[i], iconSize);
        if (b.IsOk())
            dc.DrawBitmap(b, static_cast<int>(i) * w + (w - b.GetWidth()) / 2, (h - b.GetHeight()) / 2, true);
    }
    dc.SelectObject(wxNullBitmap);
    return strip;
}

// The disabled strip: the images greyed, the transparent grey kept.
wxBitmap Disabled(const wxBitmap& strip)
{
    wxImage img = strip.ConvertToImage();
    const unsigned char* s = img.GetData();
    wxImage grey = img.ConvertToDisabled(255);
    unsigned char* d = grey.GetData();
    for (int i = 0; i < img.GetWidth() * img.GetHeight(); ++i, s += 3, d += 3) {
        if (s[0] == kStripBackground.r && s[1] == kStripBackground.g && s[2] == kStripBackground.b) {
            d[0] = kStripBackground.r;
            d[1] = kStripBackground.g;
            d[2] = kStripBackground.b;
        }
    }
    return wxBitmap(grey);
}

// The splash picture: the product's name on a warm gradient.
wxBitmap SplashPicture(const EditionSettings& edition)
{
    const int w = 611, h = 344;
    wxBitmap bmp(w, h, 24);
    wxMemoryDC dc(bmp);
    dc.GradientFillLinear(wxRect(0, 0, w, h), wxColour(255, 230, 180), wxColour(240, 130, 0), wxSOUTH);
    dc.SetPen(wxPen(wxColour(255, 150, 0), 2));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(1, 1, w - 2, h - 2);
    dc.SetTextForeground(wxColour(120, 0, 0));
    dc.SetFont(wxFontInfo(wxSize(0, 48)).Family(wxFONTFAMILY_SWISS).Bold());
    const wxString name = FromCp1252(edition.productName);
    wxSize ext = dc.GetTextExtent(name);
    dc.DrawText(name, (w - ext.x) / 2, h / 2 - ext.y);
    dc.SetTextForeground(wxColour(50, 35, 20));
    dc.SetFont(wxFontInfo(wxSize(0, 16)).Family(wxFONTFAMILY_SWISS));
    const wxString version = FromCp1252(std::string("Version ") + edition.versionText);
    ext = dc.GetTextExtent(version);
    dc.DrawText(version, (w - ext.x) / 2, h / 2 + 12);
    dc.SelectObject(wxNullBitmap);
    return bmp;
}

// The drawing settings dialog's picture: a mesh of triangles, as the map is drawn.
wxBitmap DrawingPicture()
{
    const int w = 92, h = 128;
    wxBitmap bmp(w, h, 24);
    wxMemoryDC dc(bmp);
    dc.GradientFillLinear(wxRect(0, 0, w, h), wxColour(255, 230, 180), wxColour(255, 150, 0), wxSOUTH);
    dc.SetPen(wxPen(wxColour(120, 60, 0)));
    for (int y = 8; y < h; y += 16)
        dc.DrawLine(0, y, w, y);
    for (int x = -h; x < w; x += 16)
        dc.DrawLine(x, h, x + h, 0);
    dc.SelectObject(wxNullBitmap);
    return bmp;
}

} // namespace

wxBitmap MainToolbarStrip(int scale, bool disabled)
{
    const int s = scale > 1 ? scale : 1;
    const wxBitmap strip = Strip(MainArt(), 32 * s, 32 * s, 24 * s);
    return disabled ? Disabled(strip) : strip;
}

void RegisterProgramPictures(const EditionSettings& edition)
{
    static bool done = false;
    if (done)
        return;
    done = true;
    tvc::RegisterBitmap(kToolbarNormal, MainToolbarStrip(1, false));
    tvc::RegisterBitmap(kToolbarDisabled, MainToolbarStrip(1, true));
    const wxBitmap menu = Strip(MainArt(), 16, 15, 15);
    tvc::RegisterBitmap(kMenuNormal, menu);
    tvc::RegisterBitmap(kMenuDisabled, Disabled(menu));
    const wxBitmap extra = Strip(MenuArt(), 16, 15, 15);
    tvc::RegisterBitmap(kMenuExtraNormal, extra);
    tvc::RegisterBitmap(kMenuExtraDisabled, Disabled(extra));
    const wxBitmap view = Strip(ViewMenuArt(), 16, 15, 15);
    tvc::RegisterBitmap(kViewMenuNormal, view);
    tvc::RegisterBitmap(kViewMenuDisabled, Disabled(view));
    tvc::RegisterBitmap(kSplash, SplashPicture(edition));
    tvc::RegisterBitmap(kDrawingPicture, DrawingPicture());
}

} // namespace pictures
