#include "shell/framecore/RoundedPanel.h"

void PaintRoundedPanel(tvc::Pixmap& p, const RoundedPanelColours& c)
{
    const int w = p.Width(), h = p.Height();
    // The four 2 x 2 corners keep the colour behind the page.
    for (int x : {0, w - 2})
        for (int y : {0, h - 2})
            p.Fill(x, y, x + 2, y + 2, c.background);
    p.Fill(2, 2, w - 2, h - 2, c.panel);
    // The border along each side, between the corners.
    p.Fill(2, 0, w - 2, 2, c.border);
    p.Fill(2, h - 2, w - 2, h, c.border);
    p.Fill(0, 2, 2, h - 2, c.border);
    p.Fill(w - 2, 2, w, h - 2, c.border);
    // A square one pixel inside each corner rounds it off.
    for (int x : {1, w - 3})
        for (int y : {1, h - 3})
            p.Fill(x, y, x + 2, y + 2, c.border);
}
