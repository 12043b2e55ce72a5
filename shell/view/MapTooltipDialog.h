#pragma once
// The hover bubble: a borderless popup beside the cursor over the map that
// shows up to 30 lines, centred, on a tinted background with a black frame.
// It is a wxPopupWindow: under GTK/X11 a popup is never managed, never takes
// the focus (keys, Enter and Esc included, stay with the map) and has no
// border or caption.
#include <cstdint>

#include <wx/font.h>
#include <wx/popupwin.h>

#include "shell/viewcore/HoverLines.h"

class CMapTooltipDialog : public wxPopupWindow {
public:
    static constexpr uint32_t kDefaultBackground = 0xFFFFDC;

    CMapTooltipDialog(wxWindow* parent, const wxFont& font);

    // Lays the lines out beside (x, y) of the parent's client area (parent is
    // its client rectangle in screen coordinates) and shows the bubble
    // without activating it. An unchanged bubble stays put until the cursor
    // is further than the offsets from where it was laid out.
    void Show(const wxRect& parent, int x, int y, int offsetX, int offsetY,
              const CHoverLines& lines, bool keepInside);
    using wxPopupWindow::Show;

    void SetBackground(uint32_t rgb) { m_background = rgb; }
    uint32_t GetBackground() const { return m_background; }
    const CHoverLines& GetLines() const { return m_lines; }
    int AnchorX() const { return m_anchorX; }
    int AnchorY() const { return m_anchorY; }

    // Draws the bubble: background, centred lines, black frame.
    void Draw(wxDC& dc) const;

private:
    void OnPaint(wxPaintEvent& e);
    // The widest line and the sum of the line heights in the bubble's font.
    wxSize MeasureLines(wxDC& dc) const;

    wxFont m_font;
    CHoverLines m_lines;
    int m_anchorX = 0;
    int m_anchorY = 0;
    uint32_t m_background = kDefaultBackground;
};
