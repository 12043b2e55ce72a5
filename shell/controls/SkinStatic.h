#pragma once
// The skinned static control of the dialogs: a push button, tab button,
// panel, progress bar, frame, check title or separator painted entirely by
// the program. The state and the pixels come from CSkinStaticState; this
// class paints them, draws the text and routes the mouse.
#include <string>

#include <wx/control.h>

#include "shell/controls/core/SkinStaticState.h"

class wxDC;

class CSkinStatic : public wxControl {
public:
    CSkinStatic() = default;
    CSkinStatic(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos, const wxSize& size);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos, const wxSize& size);

    void SetPushButtonStyle(unsigned commandId);
    void SetTabButtonStyle(unsigned commandId);
    void SetFilledStyle() { m_state.SetFilledStyle(); }
    void SetShadedStyle() { m_state.SetShadedStyle(); }
    void SetGroupFrameStyle() { m_state.SetGroupFrameStyle(); }
    void SetRoundedFrameStyle() { m_state.SetRoundedFrameStyle(); }
    void SetCheckTitleStyle(unsigned commandId, const bool* checked);
    void SetSeparatorStyle() { m_state.SetSeparatorStyle(); }

    // The push buttons, tabs and check titles take the keyboard as GTK's
    // buttons do: Tab reaches them, they draw the focus, Space and Return
    // press them. The other styles are pictures and labels.
    bool AcceptsFocus() const override;
    bool AcceptsFocusFromKeyboard() const override { return AcceptsFocus(); }
    // What a click does: a push button's command to the parent, the others'
    // click notification.
    void Press();

    void SetNormalLook(tvc::Rgb face, tvc::Rgb text, unsigned bitmap = 0, unsigned icon = 0)
    {
        m_state.SetNormalLook(face, text, bitmap, icon);
    }
    void SetHoverLook(tvc::Rgb face, tvc::Rgb text, unsigned bitmap = 0, unsigned icon = 0)
    {
        m_state.SetHoverLook(face, text, bitmap, icon);
    }
    void SetDisabledLook(tvc::Rgb face, tvc::Rgb text, unsigned bitmap = 0, unsigned icon = 0)
    {
        m_state.SetDisabledLook(face, text, bitmap, icon);
    }
    bool SetNormalBitmap(unsigned id) { return m_state.SetNormalBitmap(id); }
    bool SetHoverBitmap(unsigned id) { return m_state.SetHoverBitmap(id); }
    bool SetDisabledBitmap(unsigned id) { return m_state.SetDisabledBitmap(id); }
    void SetBold(bool bold) { m_state.SetBold(bold); }
    // The tab's look, painted with the window's next paint: a page switched
    // with it paints once, in the same turn (an immediate repaint painted
    // every part of the window waiting for a paint, the new page's first).
    void SetSelected(bool selected);
    void SetProgress(int done, int total);

    // Paints the whole control at once.
    virtual void Redraw();
    // Enables or disables the window; the parent repaints the control's place.
    bool Enable(bool enable = true) override;
    // Text shown in place of the window's own (Windows-1252), painted at once.
    virtual void SetText(const std::string& text);
    // The width of the control's text as it is painted.
    int TextWidth();

    // The control's paint on any device context (the window's, or a memory
    // bitmap of the control's size).
    void Paint(wxDC& dc);

    const CSkinStaticState& State() const { return m_state; }

    // The looks that the dialogs give their push buttons.
    void SetMainActionLook();
    void SetSecondaryActionLook(tvc::Rgb hoverText = tvc::Rgb(100, 0, 0));
    void SetIconButtonLook(tvc::Rgb hoverText = tvc::Rgb(0, 50, 0));

protected:
    void DoEnable(bool enable) override;
    wxSize DoGetBestSize() const override { return wxSize(80, 20); }

private:
    // The painted text's font: 12 pixels high, as the template's.
    wxFont TextFont() const;
    void OnPaint(wxPaintEvent& e);
    void PaintText(wxDC& dc, const wxSize& size, bool enabled);
    void OnLeftDown(wxMouseEvent& e);
    void OnLeftUp(wxMouseEvent& e);
    void OnMotion(wxMouseEvent& e);
    void OnCaptureLost(wxMouseCaptureLostEvent& e);
    void OnKeyDown(wxKeyEvent& e);
    void OnFocusChange(wxFocusEvent& e);
    void SendCommand();
    void NotifyClicked();
    bool TakesKeys() const;
    void TakeKeysNow();
    void Apply(const SkinMouseResult& r, wxMouseEvent& e);
    void RepaintInParent();
    void InvalidateInParent();

    CSkinStaticState m_state;
    bool m_creating = false;
};
