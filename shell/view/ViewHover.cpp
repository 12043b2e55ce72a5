// The hover bubble of the map view. Until the bubble window and the hover
// pass are part of the program, hovering shows nothing.
#include "shell/view/TibravelView.h"

void CTibravelView::UpdateHover(int, int) {}

void CTibravelView::HideBubble() {}

void CTibravelView::OnHoverTimer() {}
