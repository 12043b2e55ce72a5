#pragma once
// Base of the dialogs whose controls follow the window's size: anchored
// controls moved in one batch, a size grip in the bottom-right corner and a
// minimum size equal to the size at initialisation.
#include <wx/dialog.h>

#include "shell/controls/core/AnchorLayout.h"

class CSizableDialog : public wxDialog {
public:
    // `clientSizeDU`: the dialog's client size in dialog units of its font.
    CSizableDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxSize& clientSizeDU);

    // Derived classes create their controls, then call this first in their
    // own initialisation (wxEVT_INIT_DIALOG, or InitDialog()), then add anchors.
    virtual bool OnInitDialog();
    void AddAnchor(int controlId, int horizontalMode, int verticalMode, bool excludeFromErase = false);
    void HideSizeGrip();

    // A control's rectangle given in dialog units, as a dialog template places it.
    wxRect DialogUnits(int x, int y, int w, int h) const;

    const CAnchorLayout& AnchorLayout() const { return m_layout; }
    wxWindow* SizeGrip() const { return m_grip; }

protected:
    // Derived classes that handle the size themselves call this first.
    virtual void OnSize(wxSizeEvent& e);
    bool m_gripWanted = true;
    bool m_widthResizable = true;
    bool m_heightResizable = true;

private:
    void OnInitDialogEvent(wxInitDialogEvent& e);
    void OnEraseBackground(wxEraseEvent& e);
    tvc::Rect WindowRect() const;

    CAnchorLayout m_layout;
    wxWindow* m_grip = nullptr;
};
