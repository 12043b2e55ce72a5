#pragma once
// A child page whose controls follow its size by the anchors of the
// resizable dialog base: GTK has no child dialogs, so the side panel's pages
// are panels and keep only the anchors (no grip, no size limits).
#include <vector>

#include <wx/panel.h>

#include "shell/controls/core/AnchorLayout.h"

class CAnchoredPanel : public wxPanel {
public:
    CAnchoredPanel(wxWindow* parent, wxWindowID id, const wxSize& initialSize);

    // Takes the panel's present size as the anchors' reference; called once
    // the controls are in their first places, before AddAnchor.
    void InitAnchors();
    void AddAnchor(int controlId, int horizontalMode, int verticalMode);
    const CAnchorLayout& AnchorLayout() const { return m_layout; }

protected:
    // Derived classes that handle the size themselves call this first.
    virtual void OnSize(wxSizeEvent& e);

private:
    CAnchorLayout m_layout;
};

namespace tvc {
// The anchors' moves of one size change, applied in one frozen batch.
void MoveAnchoredControls(wxWindow* owner, const std::vector<AnchorMove>& moves);
// The anchor of a child control at its present place.
void AddAnchorOf(wxWindow* owner, CAnchorLayout& layout, int controlId, int horizontalMode, int verticalMode,
                 bool excludeFromErase);
} // namespace tvc
