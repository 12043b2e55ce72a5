/*
 * Draws a label from a CHyperlinkState in blue, in the parent's font underlined. Mouse moves,
 * leaves and clicks are handed to that state, which answers with the cursor to show and whether a
 * click hit the text. Measure gives the state text sizes in the font that is painted. Opening goes
 * through s_openUrl, either from a click the state accepts or from Space or Return while focused.
 */
#include "shell/controls/HyperlinkStatic.h"

#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/utils.h>

#include "shell/controls/ControlSupport.h"

std::function<void(const std::string&)> CHyperlinkStatic::s_openUrl = [](const std::string& url) {
    // Nothing to open for an empty address (the shell would only fail).
    if (url.empty())
        return;
    const wxString target = tvc::ToWx(url);
    const wchar_t* argv[] = {L"xdg-open", target.wc_str(), nullptr};
    // The argument-vector form runs xdg-open directly, so the address is never read by a shell. It
    // runs asynchronously, so the interface does not wait.
    wxExecute(argv, wxEXEC_ASYNC);
};

CHyperlinkStatic::CHyperlinkStatic(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                                   const wxSize& size)
{
    Create(parent, id, label, pos, size);
}

bool CHyperlinkStatic::Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                              const wxSize& size)
{
    // wxTRANSPARENT_WINDOW lets the parent's background show around the text.
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE | wxTRANSPARENT_WINDOW))
        return false;
    // Bound to its template text: the label is the window's text.
    SetLabel(label);
    m_state.SetText(tvc::FromWx(label));
    Bind(wxEVT_PAINT, &CHyperlinkStatic::OnPaint, this);
    Bind(wxEVT_MOTION, &CHyperlinkStatic::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &CHyperlinkStatic::OnLeave, this);
    Bind(wxEVT_LEFT_DOWN, &CHyperlinkStatic::OnLeftDown, this);
    Bind(wxEVT_KEY_DOWN, &CHyperlinkStatic::OnKeyDown, this);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        Refresh();
        e.Skip();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        Refresh();
        e.Skip();
    });
    // Focusable, so Tab can stop on the link and the focus rectangle is drawn.
    SetCanFocus(true);
    return true;
}

void CHyperlinkStatic::Open()
{
    // Nothing is opened without an opener or an address.
    if (s_openUrl && !m_state.Url().empty())
        s_openUrl(m_state.Url());
}

void CHyperlinkStatic::OnKeyDown(wxKeyEvent& e)
{
    const int key = e.GetKeyCode();
    // Any other key, or these keys with modifiers, go on to normal handling such as Tab
    // navigation.
    if (!e.HasAnyModifiers() && (key == WXK_SPACE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER))
        Open();
    else
        e.Skip();
}

void CHyperlinkStatic::Paint(wxDC& dc)
{
    // The underlined font is made at the first paint; SetFontReady then tells the state that
    // measuring may use it.
    if (!m_underlined.IsOk()) {
        // The parent's font, underlined; every wx window has a font.
        wxFont base = GetParent() ? GetParent()->GetFont() : GetFont();
        m_underlined = base.Underlined();
        m_state.SetFontReady();
    }
    dc.SetFont(m_underlined);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(wxColour(0, 0, 255));
    dc.DrawText(tvc::ToWx(m_state.Label()), 0, 0);
    if (HasFocus())
        wxRendererNative::Get().DrawFocusRect(this, dc, wxRect(GetClientSize()));
}

wxSize CHyperlinkStatic::DoGetBestSize() const
{
    wxClientDC dc(const_cast<CHyperlinkStatic*>(this));
    // Built from the parent's font here, because m_underlined may not exist yet and this method is
    // const.
    dc.SetFont((GetParent() ? GetParent()->GetFont() : GetFont()).Underlined());
    return dc.GetTextExtent(tvc::ToWx(m_state.Label()));
}

void CHyperlinkStatic::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    Paint(dc);
}

void CHyperlinkStatic::Measure(const std::string& label, int& width, int& height)
{
    wxClientDC dc(this);
    dc.SetFont(m_underlined);
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(tvc::ToWx(label), &w, &h);
    width = w;
    height = h;
}

void CHyperlinkStatic::SetLinkCursor(LinkCursor c)
{
    // Any other cursor value leaves the cursor as it is.
    if (c == LinkCursor::Hand)
        SetCursor(wxCursor(wxCURSOR_HAND));
    else if (c == LinkCursor::Arrow)
        SetCursor(wxCursor(wxCURSOR_ARROW));
}

void CHyperlinkStatic::OnMotion(wxMouseEvent& e)
{
    auto measure = [this](const std::string& l, int& w, int& h) { Measure(l, w, h); };
    // The state measures the label through Measure to decide whether the pointer is over the text.
    SetLinkCursor(m_state.OnMouseMove(e.GetX(), e.GetY(), measure));
    e.Skip();
}

void CHyperlinkStatic::OnLeave(wxMouseEvent& e)
{
    SetLinkCursor(m_state.OnMouseLeave());
    e.Skip();
}

void CHyperlinkStatic::OnLeftDown(wxMouseEvent& e)
{
    auto measure = [this](const std::string& l, int& w, int& h) { Measure(l, w, h); };
    // Only a click that the state places on the text opens the address.
    if (m_state.OnClick(e.GetX(), e.GetY(), measure) && s_openUrl)
        s_openUrl(m_state.Url());
    e.Skip();
}
