#pragma once
// The map options page's background: a panel with cut corners and a
// 2-pixel border, on the side panel's colour.
#include "shell/controls/core/SkinPixmap.h"

struct RoundedPanelColours {
    tvc::Rgb background{255, 230, 180}; // the side panel's colour, in the corners
    tvc::Rgb panel{255, 220, 150};
    tvc::Rgb border{255, 150, 0};
};

// Fills the whole surface: corner squares, panel, border, inner corner squares.
void PaintRoundedPanel(tvc::Pixmap& surface, const RoundedPanelColours& colours = {});
