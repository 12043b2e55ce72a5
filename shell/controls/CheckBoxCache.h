#pragma once
// Check boxes of the lists drawn from pictures kept per look. GTK's theme
// draws a list's check box with a style made afresh for each box and loads
// its check mark (an SVG picture) again each time: a paint of a list of
// twenty checked rows parsed forty SVG files, tens of milliseconds of the
// window's thread at each paint. The renderer installed here draws each
// look (size, state, scale) once through the toolkit's renderer into a
// picture with its transparency, and draws the picture from then on.
#include <map>
#include <tuple>

#include <wx/bitmap.h>
#include <wx/renderer.h>

class CCheckBoxCache : public wxDelegateRendererNative {
public:
    explicit CCheckBoxCache(wxRendererNative& native) : wxDelegateRendererNative(native), m_native(native) {}

    void DrawCheckBox(wxWindow* win, wxDC& dc, const wxRect& rect, int flags = 0) override;
    wxSize GetCheckBoxSize(wxWindow* win, int flags = 0) override;

    // How many boxes and sizes the toolkit's renderer was asked for.
    int GetNativeDraws() const { return m_nativeDraws; }
    int GetNativeSizes() const { return m_nativeSizes; }

    // Puts a cache over the toolkit's renderer for the whole program (once;
    // later calls change nothing). Returns the renderer in place.
    static CCheckBoxCache& Install();

private:
    wxRendererNative& m_native;
    std::map<std::tuple<int, int, int, double>, wxBitmap> m_boxes;
    std::map<std::tuple<int, double>, wxSize> m_sizes;
    int m_nativeDraws = 0;
    int m_nativeSizes = 0;
};
