#include "shell/controls/AnchoredPanel.h"

#include <algorithm>

namespace tvc {

void MoveAnchoredControls(wxWindow* owner, const std::vector<AnchorMove>& moves)
{
    if (moves.empty())
        return;
    // One batch, one repaint: the window is frozen while its controls move.
    owner->Freeze();
    for (const AnchorMove& m : moves) {
        if (wxWindow* w = owner->FindWindow(m.controlId))
            // A window smaller than its template squeezes a control to
            // nothing, not to a negative size, which GTK refuses.
            w->SetSize(m.rect.left, m.rect.top, std::max(m.rect.Width(), 0), std::max(m.rect.Height(), 0),
                       wxSIZE_ALLOW_MINUS_ONE);
    }
    owner->Thaw();
}

void AddAnchorOf(wxWindow* owner, CAnchorLayout& layout, int controlId, int horizontalMode, int verticalMode,
                 bool excludeFromErase)
{
    wxWindow* w = owner->FindWindow(controlId);
    if (!w)
        return;
    const wxRect r = w->GetRect();
    layout.AddAnchor(controlId, horizontalMode, verticalMode, excludeFromErase,
                     Rect{r.x, r.y, r.x + r.width, r.y + r.height});
}

} // namespace tvc

namespace {
tvc::Rect SizeRect(const wxSize& s)
{
    return tvc::Rect{0, 0, s.x, s.y};
}
} // namespace

CAnchoredPanel::CAnchoredPanel(wxWindow* parent, wxWindowID id, const wxSize& initialSize)
    : wxPanel(parent, id, wxDefaultPosition, initialSize)
{
    Bind(wxEVT_SIZE, &CAnchoredPanel::OnSize, this);
}

void CAnchoredPanel::InitAnchors()
{
    m_layout.Initialise(SizeRect(GetSize()));
}

void CAnchoredPanel::AddAnchor(int controlId, int horizontalMode, int verticalMode)
{
    tvc::AddAnchorOf(this, m_layout, controlId, horizontalMode, verticalMode, false);
}

void CAnchoredPanel::OnSize(wxSizeEvent& e)
{
    e.Skip();
    if (m_layout.Ready())
        tvc::MoveAnchoredControls(this, m_layout.OnSize(SizeRect(GetSize())));
}
