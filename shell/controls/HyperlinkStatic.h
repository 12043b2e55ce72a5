#pragma once
// A static text that is a web link: blue, underlined in the parent's font,
// a hand cursor over its text, and the address opened by the desktop's
// default handler when the text is clicked.
#include <functional>
#include <string>

#include <wx/control.h>

#include "shell/controls/core/HyperlinkState.h"

class CHyperlinkStatic : public wxControl {
public:
    CHyperlinkStatic() = default;
    CHyperlinkStatic(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    void SetUrl(const std::string& url) { m_state.SetUrl(url); }
    // Sets the label shown (Windows-1252); the owner calls it before the first show.
    void SetText(const std::string& label) { m_state.SetText(label); }
    void Paint(wxDC& dc);

    const CHyperlinkState& State() const { return m_state; }
    // Tab reaches a link; Space or Return opens it.
    bool AcceptsFocus() const override { return true; }
    bool AcceptsFocusFromKeyboard() const override { return true; }
    void Open();

    // Opens an address; the default runs xdg-open with an argument vector
    // (no shell). Tests replace it.
    static std::function<void(const std::string& url)> s_openUrl;

protected:
    // The size of its text, so that a sizer gives the link room.
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& e);
    void OnMotion(wxMouseEvent& e);
    void OnLeave(wxMouseEvent& e);
    void OnLeftDown(wxMouseEvent& e);
    void OnKeyDown(wxKeyEvent& e);
    void SetLinkCursor(LinkCursor c);
    void Measure(const std::string& label, int& width, int& height);

    CHyperlinkState m_state;
    wxFont m_underlined;
};
