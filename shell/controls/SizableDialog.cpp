/*
 * Base dialog with a resizing border. Its client size is given in dialog units. OnInitDialog runs
 * only once: it adds the size grip, initialises the anchor layout from the window's screen
 * rectangle, anchors the grip and sets the layout's size limits. Derived classes must create their
 * controls before it runs and add their anchors after it. On each size event the new window
 * rectangle goes to the layout, and the controls it returns are moved. Erasing the background
 * skips the layout's excluded rectangles.
 */
#include "shell/controls/SizableDialog.h"

#include "shell/controls/AnchoredPanel.h"

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/region.h>
#include <wx/settings.h>

namespace {

// The size grip: three diagonal ridges in the corner, as the system's.
class CSizeGrip : public wxWindow {
public:
    static constexpr int kSize = 13;
    CSizeGrip(wxWindow* parent, int id) : wxWindow(parent, id, wxDefaultPosition, wxSize(kSize, kSize), wxBORDER_NONE)
    {
        SetCursor(wxCursor(wxCURSOR_SIZENWSE));
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            dc.SetBackground(GetParent()->GetBackgroundColour());
            dc.Clear();
            const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
            const wxColour dark = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
            for (int k = 0; k < 3; ++k) {
                // Each of the three ridges is one light line and two dark lines running from the
                // bottom edge to the right edge, starting at offsets 1, 5 and 9. For example, k =
                // 1 draws a light line from (5, 13) to (13, 5).
                const int o = 4 * k + 1;
                dc.SetPen(wxPen(light));
                dc.DrawLine(o, kSize, kSize, o);
                dc.SetPen(wxPen(dark));
                dc.DrawLine(o + 1, kSize, kSize, o + 1);
                dc.DrawLine(o + 2, kSize, kSize, o + 2);
            }
        });
    }
};

tvc::Rect ToRect(const wxRect& r)
{
    // The right and bottom edges are exclusive: x + width and y + height.
    return tvc::Rect{r.x, r.y, r.x + r.width, r.y + r.height};
}

} // namespace

CSizableDialog::CSizableDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxSize& clientSizeDU)
    : wxDialog(parent, id, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    // Dialog units are converted to pixels by the dialog's font.
    SetClientSize(ConvertDialogToPixels(clientSizeDU));
    Bind(wxEVT_INIT_DIALOG, &CSizableDialog::OnInitDialogEvent, this);
    Bind(wxEVT_SIZE, &CSizableDialog::OnSize, this);
    Bind(wxEVT_ERASE_BACKGROUND, &CSizableDialog::OnEraseBackground, this);
}

wxRect CSizableDialog::DialogUnits(int x, int y, int w, int h) const
{
    const wxPoint p = ConvertDialogToPixels(wxPoint(x, y));
    const wxSize s = ConvertDialogToPixels(wxSize(w, h));
    return wxRect(p, s);
}

tvc::Rect CSizableDialog::WindowRect() const
{
    return ToRect(GetScreenRect());
}

void CSizableDialog::OnInitDialogEvent(wxInitDialogEvent& e)
{
    OnInitDialog();
    e.Skip(); // the data transfer of wxDialog follows
}

bool CSizableDialog::OnInitDialog()
{
    // A second call, from the event as well as from a direct call, does nothing.
    if (m_layout.Ready())
        return true;
    if (m_gripWanted) {
        m_grip = new CSizeGrip(this, CAnchorLayout::kGripId);
        const wxSize client = GetClientSize();
        // The grip is placed in the bottom-right corner. ANCHOR_MOVE on both axes keeps it in that
        // corner as the dialog is resized.
        m_grip->Move(client.x - CSizeGrip::kSize, client.y - CSizeGrip::kSize);
    }
    m_layout.SetResizable(m_widthResizable, m_heightResizable);
    // The layout takes the window's rectangle at this moment as its starting size.
    m_layout.Initialise(WindowRect());
    if (m_grip)
        AddAnchor(CAnchorLayout::kGripId, ANCHOR_MOVE, ANCHOR_MOVE, true);
    // Minimum and maximum sizes come from the layout, and are fixed after its initialisation.
    const SizeLimits s = m_layout.GetMinMaxInfo();
    SetMinSize(wxSize(s.minWidth, s.minHeight));
    SetMaxSize(wxSize(s.maxWidth, s.maxHeight));
    return true;
}

void CSizableDialog::AddAnchor(int controlId, int horizontalMode, int verticalMode, bool excludeFromErase)
{
    tvc::AddAnchorOf(this, m_layout, controlId, horizontalMode, verticalMode, excludeFromErase);
}

void CSizableDialog::HideSizeGrip()
{
    if (m_grip)
        m_grip->Hide();
}

void CSizableDialog::OnSize(wxSizeEvent& e)
{
    // Skip lets the default size handling run as well.
    e.Skip();
    tvc::MoveAnchoredControls(this, m_layout.OnSize(WindowRect()));
}

void CSizableDialog::OnEraseBackground(wxEraseEvent& e)
{
    wxDC* dc = e.GetDC();
    // Without a DC, the default erase runs.
    if (!dc) {
        e.Skip();
        return;
    }
    wxRegion region(wxRect(wxPoint(0, 0), GetClientSize()));
    // The grip's rectangle is excluded only while the grip is shown.
    for (const tvc::Rect& r : m_layout.EraseExclusions(m_grip && m_grip->IsShown()))
        region.Subtract(wxRect(r.left, r.top, r.Width(), r.Height()));
    // Clipping stops the clear from painting over the excluded controls.
    dc->SetDeviceClippingRegion(region);
    dc->SetBackground(GetBackgroundColour());
    dc->Clear();
    dc->DestroyClippingRegion();
}
