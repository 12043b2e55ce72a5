// TEMPORARY local bridge to the stand-in view (not for delivery).
#include "shell/view/TibravelView.h"
#include <GL/glx.h>
PictureBounds CTibravelView::MapPictureBounds() const
{
    if (!m_canvas) return {};
    const wxSize s = m_canvas->GetClientSize();
    return {0, 0, s.x - 1, s.y - 1};
}
bool CTibravelView::MakeMapContextCurrent() { return glXGetCurrentContext() != nullptr; }
void CTibravelView::ClearRestoreOnly() {}
void CTibravelView::RepaintMap() { if (m_canvas) { m_canvas->Refresh(false); m_canvas->Update(); } }
