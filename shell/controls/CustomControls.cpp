/*
 * Adds small behaviours to standard wx controls. Each control built with a constructor goes
 * through Create, which makes the wx control and binds its handler, so a default-constructed
 * control followed by Create behaves the same. The edit notifies its parent synchronously on
 * Enter, while the tree queues its notice. The swatch paints its colour itself and changes it
 * through a replaceable chooser function.
 */
#include "shell/controls/CustomControls.h"

#include <wx/colordlg.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include "shell/controls/ControlSupport.h"

CNotifyEdit::CNotifyEdit(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                         const wxSize& size)
{
    Create(parent, id, value, pos, size);
}

bool CNotifyEdit::Create(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                         const wxSize& size)
{
    if (!wxTextCtrl::Create(parent, id, value, pos, size))
        return false;
    Bind(wxEVT_KEY_UP, &CNotifyEdit::OnKeyUp, this);
    return true;
}

void CNotifyEdit::OnKeyUp(wxKeyEvent& e)
{
    // Skipped first, so the text control still handles the key as usual.
    e.Skip();
    if (e.GetKeyCode() != WXK_RETURN && e.GetKeyCode() != WXK_NUMPAD_ENTER)
        return;
    // Without a parent, nothing is sent.
    if (wxWindow* parent = GetParent()) {
        wxCommandEvent n(tvEVT_EDIT_ENTER, GetId());
        n.SetInt(WM_EDIT_ENTER);
        n.SetEventObject(this); // which edit it was
        parent->GetEventHandler()->ProcessEvent(n);
    }
}

CClickTreeCtrl::CClickTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, pos, size, style);
}

bool CClickTreeCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    if (!wxTreeCtrl::Create(parent, id, pos, size, style))
        return false;
    Bind(wxEVT_LEFT_UP, &CClickTreeCtrl::OnLeftUp, this);
    return true;
}

void CClickTreeCtrl::OnLeftUp(wxMouseEvent& e)
{
    // Skipped so the tree still handles the release.
    e.Skip();
    if (wxWindow* parent = GetParent()) {
        // Posted: the parent sees it after the tree has handled the release.
        auto* n = new wxCommandEvent(tvEVT_TREE_CLICK, GetId());
        n->SetInt(WM_TREE_CLICK);
        n->SetEventObject(this);
        // QueueEvent takes ownership of the heap-allocated event and delivers it later.
        parent->GetEventHandler()->QueueEvent(n);
    }
}

CFlatComboBox::CFlatComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxComboBox(parent, id, wxString(), pos, size, 0, nullptr, wxCB_DROPDOWN | wxCB_READONLY)
{
}

// The default chooser opens the dialog on the current colour; Cancel returns false and leaves the
// colour alone.
std::function<bool(tvc::Rgb&)> CColorSwatch::s_chooseColour = [](tvc::Rgb& colour) {
    wxColourData data;
    data.SetChooseFull(true);
    data.SetColour(tvc::ToWxColour(colour));
    wxColourDialog dlg(nullptr, &data);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    colour = tvc::FromWxColour(dlg.GetColourData().GetColour());
    return true;
};

CColorSwatch::CColorSwatch(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    Create(parent, id, pos, size);
}

bool CColorSwatch::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE))
        return false;
    // The paint handler covers the whole client area, so no background erase is needed.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        Paint(dc);
    });
    return true;
}

void CColorSwatch::Paint(wxDC& dc)
{
    // A disabled swatch shows the button-face colour instead of its own.
    const wxColour fill = IsEnabled() ? tvc::ToWxColour(m_color) : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    dc.SetBrush(wxBrush(fill));
    dc.SetPen(*wxTRANSPARENT_PEN);
    const wxSize s = GetClientSize();
    dc.DrawRectangle(0, 0, s.x, s.y);
}

void CColorSwatch::PickColor()
{
    // Working on a copy leaves m_color unchanged when the chooser is null or cancelled.
    tvc::Rgb colour = m_color;
    if (!s_chooseColour || !s_chooseColour(colour))
        return;
    m_color = colour;
    // Update repaints at once rather than at the next idle paint.
    Refresh();
    Update();
}
