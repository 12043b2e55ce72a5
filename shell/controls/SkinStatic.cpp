/*
 * A label control that paints itself, with push-button, tab-button and check-title styles. Its
 * look, text, style and mouse logic live in a state object. The wx class hands mouse events to
 * that object and applies what it returns: capture, release, repaint, skip and command. A push
 * button sends its command id as wxEVT_MENU to the parent. Other styles send tvEVT_STN_CLICKED
 * with the window id. Only the three button styles take keys, and every style setter updates the
 * toolkit's focus flag after it.
 */
#include "shell/controls/SkinStatic.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/renderer.h>

#include "shell/controls/ControlSupport.h"

using tvc::Rgb;

CSkinStatic::CSkinStatic(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                         const wxSize& size)
{
    Create(parent, id, label, pos, size);
}

bool CSkinStatic::Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                         const wxSize& size)
{
    // wxGTK keeps the keyboard out of a window that takes no focus when it
    // is made, for good: the style that decides comes later, so the window
    // is made as one that may take it (TakeKeysNow says whether it does).
    m_creating = true;
    // While m_creating is set, AcceptsFocus returns true, so the window is made as one that can
    // take the focus.
    const bool made = wxControl::Create(parent, id, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE);
    m_creating = false;
    if (!made)
        return false;
    // Paint and TextWidth read the label back into the state through TakeWindowText.
    SetLabel(label);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CSkinStatic::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CSkinStatic::OnLeftDown, this);
    // A quick second press arrives as a double click: it is a press all the same.
    Bind(wxEVT_LEFT_DCLICK, &CSkinStatic::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CSkinStatic::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CSkinStatic::OnMotion, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CSkinStatic::OnCaptureLost, this);
    Bind(wxEVT_KEY_DOWN, &CSkinStatic::OnKeyDown, this);
    Bind(wxEVT_SET_FOCUS, &CSkinStatic::OnFocusChange, this);
    Bind(wxEVT_KILL_FOCUS, &CSkinStatic::OnFocusChange, this);
    TakeKeysNow();
    return true;
}

void CSkinStatic::SetPushButtonStyle(unsigned commandId)
{
    m_state.SetPushButtonStyle(commandId);
    TakeKeysNow();
}

void CSkinStatic::SetTabButtonStyle(unsigned commandId)
{
    m_state.SetTabButtonStyle(commandId);
    TakeKeysNow();
}

void CSkinStatic::SetCheckTitleStyle(unsigned commandId, const bool* checked)
{
    m_state.SetCheckTitleStyle(commandId, checked);
    TakeKeysNow();
}

bool CSkinStatic::TakesKeys() const
{
    const SkinStyle style = m_state.Style();
    // Only these three styles take the focus and the activation keys.
    return style == SkinStyle::PushButton || style == SkinStyle::TabButton || style == SkinStyle::CheckTitle;
}

bool CSkinStatic::AcceptsFocus() const
{
    return (m_creating || TakesKeys()) && wxControl::AcceptsFocus();
}

// The toolkit learns whether the window takes the focus when it is made:
// the style comes later.
void CSkinStatic::TakeKeysNow()
{
    // Called after every style change, so the toolkit follows the current style.
    SetCanFocus(TakesKeys());
}

// The focus is drawn, and no longer drawn.
void CSkinStatic::OnFocusChange(wxFocusEvent& e)
{
    Refresh(false);
    e.Skip();
}

void CSkinStatic::OnKeyDown(wxKeyEvent& e)
{
    const int key = e.GetKeyCode();
    // Only an unmodified Space, Return or keypad Enter activates the control. Any other key is
    // skipped to normal handling, such as tab navigation.
    if (!TakesKeys() || e.HasAnyModifiers() ||
        (key != WXK_SPACE && key != WXK_RETURN && key != WXK_NUMPAD_ENTER)) {
        e.Skip();
        return;
    }
    // A disabled control takes the activation key and does nothing with it.
    if (IsEnabled())
        Press();
}

void CSkinStatic::Press()
{
    // A push button sends its command. The tab and check-title styles send the click notification.
    if (m_state.Style() == SkinStyle::PushButton)
        SendCommand();
    else
        NotifyClicked();
}

void CSkinStatic::SendCommand()
{
    if (!GetParent())
        return;
    // Routed like a menu command of the parent, synchronously.
    wxCommandEvent cmd(wxEVT_MENU, static_cast<int>(m_state.CommandId()));
    cmd.SetEventObject(this);
    // The event is handled synchronously by the parent's handler.
    GetParent()->GetEventHandler()->ProcessEvent(cmd);
}

void CSkinStatic::NotifyClicked()
{
    if (!GetParent())
        return;
    // The static's own notification of a click.
    wxCommandEvent n(tvEVT_STN_CLICKED, GetId());
    // The int carries the STN_CLICKED code.
    n.SetInt(STN_CLICKED);
    n.SetEventObject(this);
    GetParent()->GetEventHandler()->ProcessEvent(n);
}

void CSkinStatic::SetMainActionLook()
{
    // Each look sets a normal, a hover and a disabled pair of colours. The disabled pair is the
    // same in all three looks.
    SetNormalLook(Rgb(240, 130, 0), tvc::kBlack);
    SetHoverLook(Rgb(255, 150, 0), Rgb(100, 0, 0));
    SetDisabledLook(Rgb(128, 128, 128), Rgb(245, 245, 245));
}

void CSkinStatic::SetSecondaryActionLook(Rgb hoverText)
{
    SetNormalLook(Rgb(240, 170, 0), tvc::kBlack);
    SetHoverLook(Rgb(255, 170, 0), hoverText);
    SetDisabledLook(Rgb(128, 128, 128), Rgb(245, 245, 245));
}

void CSkinStatic::SetIconButtonLook(Rgb hoverText)
{
    SetNormalLook(Rgb(50, 160, 0), tvc::kBlack);
    SetHoverLook(Rgb(30, 170, 0), hoverText);
    SetDisabledLook(Rgb(128, 128, 128), Rgb(245, 245, 245));
}

void CSkinStatic::SetSelected(bool selected)
{
    // Setting the selection it already has causes no repaint.
    if (m_state.Selected() == selected)
        return;
    m_state.SetSelected(selected);
    // A deferred repaint of the parent under the control and of the control itself, unlike
    // RepaintInParent.
    InvalidateInParent();
}

void CSkinStatic::SetProgress(int done, int total)
{
    m_state.SetProgress(done, total);
    Redraw();
}

void CSkinStatic::Redraw()
{
    // GTK 3 draws only inside paint events: an immediate repaint is an
    // invalidation processed before returning.
    Refresh(false);
    Update();
}

bool CSkinStatic::Enable(bool enable)
{
    // The state decides whether anything changes. When it returns false, the wx control is left as
    // it is.
    if (!m_state.Enable(enable, IsThisEnabled()))
        return false;
    return wxControl::Enable(enable);
}

void CSkinStatic::DoEnable(bool enable)
{
    // A button greyed by its own press ("Ajouter" once the step is added)
    // hands the keys on to the next control, not to nowhere.
    if (!enable && HasFocus())
        Navigate(wxNavigationKeyEvent::IsForward);
    wxControl::DoEnable(enable);
    // The state reports whether the change needs a repaint.
    if (m_state.OnEnabled())
        RepaintInParent();
}

void CSkinStatic::SetText(const std::string& text)
{
    m_state.SetText(text);
    Redraw();
}

void CSkinStatic::RepaintInParent()
{
    if (wxWindow* parent = GetParent()) {
        // The parent repaints its area first, so the control's own repaint that follows draws over
        // a fresh background.
        parent->RefreshRect(GetRect());
        parent->Update();
    }
    Refresh(false);
    Update();
}

void CSkinStatic::InvalidateInParent()
{
    if (wxWindow* parent = GetParent())
        parent->RefreshRect(GetRect());
    Refresh(false);
}

wxFont CSkinStatic::TextFont() const
{
    // A 12-pixel font, bold when the state says so.
    return wxFont(wxFontInfo(wxSize(0, 12)).FaceName("MS Sans Serif").Bold(m_state.Bold()));
}

int CSkinStatic::TextWidth()
{
    // The label is taken into the state first, so the width is that of the text the paint draws.
    m_state.TakeWindowText(tvc::FromWx(GetLabel())); // as the paint takes it
    wxClientDC dc(this);
    dc.SetFont(TextFont());
    wxCoord w = 0, h = 0;
    // For multi-line text the width is that of the widest line.
    dc.GetMultiLineTextExtent(tvc::ToWx(m_state.Text()), &w, &h);
    return w;
}

void CSkinStatic::Paint(wxDC& dc)
{
    m_state.TakeWindowText(tvc::FromWx(GetLabel()));
    const wxSize size = GetClientSize();
    const bool enabled = IsEnabled();
    // The surface starts in the parent's background colour, or the control's own when there is no
    // parent.
    tvc::Pixmap surface(size.x, size.y, tvc::FromWxColour(GetParent() ? GetParent()->GetBackgroundColour()
                                                                     : GetBackgroundColour()));
    // The bitmap of the look for the current state is loaded only for push and tab buttons with a
    // non-zero id.
    const unsigned bitmapId = m_state.Look(m_state.State(enabled)).bitmap;
    tvc::Pixmap bitmap;
    if (bitmapId != 0 && (m_state.Style() == SkinStyle::PushButton || m_state.Style() == SkinStyle::TabButton))
        bitmap = tvc::ToPixmap(tvc::ResourceBitmap(bitmapId));
    m_state.PaintBackground(surface, enabled, bitmap);
    // An empty surface is not drawn.
    if (!surface.Empty())
        dc.DrawBitmap(tvc::ToBitmap(surface), 0, 0);
    if (!m_state.Text().empty())
        PaintText(dc, size, enabled);
    // The focus rectangle is drawn 2 pixels inside the edge, only on a control that takes keys and
    // has the focus.
    if (TakesKeys() && HasFocus())
        wxRendererNative::Get().DrawFocusRect(this, dc, wxRect(size).Deflate(2));
}

void CSkinStatic::PaintText(wxDC& dc, const wxSize& size, bool enabled)
{
    dc.SetFont(TextFont());
    const wxString text = tvc::ToWx(m_state.Text());
    wxCoord tw = 0, th = 0;
    dc.GetMultiLineTextExtent(text, &tw, &th);
    const SkinTextLayout t = m_state.LayoutText(enabled, size.x, size.y, tw, th);
    if (t.icon != 0) {
        const wxBitmap icon = tvc::ResourceBitmap(t.icon);
        if (icon.IsOk()) {
            wxImage img = icon.ConvertToImage();
            // Icons are drawn at 16 x 16 pixels, so other sizes are scaled.
            if (img.GetWidth() != 16 || img.GetHeight() != 16)
                img.Rescale(16, 16);
            // The final true draws the icon with its mask.
            dc.DrawBitmap(wxBitmap(img), t.iconX, t.iconY, true);
        }
    }
    dc.SetTextForeground(tvc::ToWxColour(t.colour));
    // Opaque text is drawn on a solid background of the layout's colour.
    dc.SetBackgroundMode(t.opaque ? wxBRUSHSTYLE_SOLID : wxBRUSHSTYLE_TRANSPARENT);
    if (t.opaque)
        dc.SetTextBackground(tvc::ToWxColour(t.background));
    dc.DrawText(tvc::ToWx(t.text), t.x, t.y);
}

void CSkinStatic::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    Paint(dc);
}

void CSkinStatic::Apply(const SkinMouseResult& r, wxMouseEvent& e)
{
    // Capture and release come first, then the repaint and the skip. The command is sent last,
    // after the control has been redrawn.
    if (r.capture && !HasCapture())
        CaptureMouse();
    if (r.release && HasCapture())
        ReleaseMouse();
    if (r.repaint)
        Redraw();
    if (r.defaultProcessing)
        e.Skip();
    if (r.sendCommand)
        SendCommand();
}

void CSkinStatic::OnLeftDown(wxMouseEvent& e)
{
    const wxSize s = GetClientSize();
    // The other styles keep the default processing and send a click on every press, double clicks
    // included.
    if (m_state.Style() != SkinStyle::PushButton) {
        e.Skip();
        NotifyClicked();
        return;
    }
    Apply(m_state.OnLButtonDown(e.GetX(), e.GetY(), s.x, s.y), e);
}

void CSkinStatic::OnLeftUp(wxMouseEvent& e)
{
    const wxSize s = GetClientSize();
    Apply(m_state.OnLButtonUp(e.GetX(), e.GetY(), s.x, s.y), e);
}

void CSkinStatic::OnMotion(wxMouseEvent& e)
{
    const wxSize s = GetClientSize();
    Apply(m_state.OnMouseMove(e.GetX(), e.GetY(), s.x, s.y), e);
}

void CSkinStatic::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // Another window took the mouse: end the press and the hover as a release outside.
    const wxSize s = GetClientSize();
    // A default event takes any Skip the results ask for. Position (-1, -1) is outside the client
    // area.
    wxMouseEvent none;
    Apply(m_state.OnLButtonUp(-1, -1, s.x, s.y), none);
    Apply(m_state.OnMouseMove(-1, -1, s.x, s.y), none);
}
