#pragma once
// Small controls that add to the standard ones what the dialogs need: an
// edit that reports Enter, a tree that reports clicks, the toolbar's combo
// box and a colour swatch.
#include <functional>

#include <wx/combobox.h>
#include <wx/control.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "shell/controls/core/SkinPixmap.h"

// Tells its parent, synchronously, when Enter is released in it
// (tvEVT_EDIT_ENTER, event object: the edit).
class CNotifyEdit : public wxTextCtrl {
public:
    CNotifyEdit() = default;
    CNotifyEdit(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

private:
    void OnKeyUp(wxKeyEvent& e);
};

// Posts tvEVT_TREE_CLICK to its parent after each left-button release, once
// the tree has finished with the click.
class CClickTreeCtrl : public wxTreeCtrl {
public:
    CClickTreeCtrl() = default;
    CClickTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = wxTR_DEFAULT_STYLE);
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTR_DEFAULT_STYLE);

private:
    void OnLeftUp(wxMouseEvent& e);
};

// The drop-down lists of the main toolbar. GTK draws the toolbar's own
// background around its controls, so the bands that the flat look repaints
// above and below the box need no painting here.
class CFlatComboBox : public wxComboBox {
public:
    CFlatComboBox() = default;
    CFlatComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize);
};

// Shows a colour, changed through the colour dialog.
class CColorSwatch : public wxControl {
public:
    CColorSwatch() = default;
    CColorSwatch(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxSize(24, 16));
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(24, 16));

    // Opens the colour dialog on the swatch's colour; OK takes the new colour.
    void PickColor();
    void Paint(wxDC& dc);

    tvc::Rgb m_color{0, 0, 128};

    // The colour dialog: true with the chosen colour on OK. Tests replace it.
    static std::function<bool(tvc::Rgb& colour)> s_chooseColour;

protected:
    wxSize DoGetBestSize() const override { return wxSize(24, 16); }
};
