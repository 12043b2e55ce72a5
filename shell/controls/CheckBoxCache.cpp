#include "shell/controls/CheckBoxCache.h"

#include <algorithm>
#include <cstddef>

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/window.h>

namespace {

// The theme draws a box's shadow outside its rectangle: the picture has
// this margin around it.
constexpr int kMargin = 3;

} // namespace

void CCheckBoxCache::DrawCheckBox(wxWindow* win, wxDC& dc, const wxRect& rect, int flags)
{
    if (rect.width <= 0 || rect.height <= 0)
        return;
    const double scale = dc.GetContentScaleFactor();
    wxBitmap& box = m_boxes[{rect.width, rect.height, flags, scale}];
    if (!box.IsOk()) {
        // Drawn over full transparency: the picture keeps the box's own
        // edges, blended over whatever row lies under it later.
        const int w = rect.width + 2 * kMargin, h = rect.height + 2 * kMargin;
        wxImage clear(w, h);
        clear.InitAlpha();
        std::fill_n(clear.GetAlpha(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        box = wxBitmap(clear, 32);
        wxMemoryDC picture(box);
        m_native.DrawCheckBox(win, picture, wxRect(kMargin, kMargin, rect.width, rect.height), flags);
        picture.SelectObject(wxNullBitmap);
        ++m_nativeDraws;
    }
    dc.DrawBitmap(box, rect.x - kMargin, rect.y - kMargin, true);
}

wxSize CCheckBoxCache::GetCheckBoxSize(wxWindow* win, int flags)
{
    const double scale = win ? win->GetContentScaleFactor() : 1.0;
    auto [at, added] = m_sizes.try_emplace({flags, scale});
    if (added) {
        at->second = m_native.GetCheckBoxSize(win, flags);
        ++m_nativeSizes;
    }
    return at->second;
}

CCheckBoxCache& CCheckBoxCache::Install()
{
    if (auto* installed = dynamic_cast<CCheckBoxCache*>(&wxRendererNative::Get()))
        return *installed;
    auto* cache = new CCheckBoxCache(wxRendererNative::GetDefault());
    // The renderer replaced is the default one, which wx owns, or one set
    // before (none in this program).
    delete wxRendererNative::Set(cache);
    return *cache;
}
