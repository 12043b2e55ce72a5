// The credit line of the map's data, drawn by every full paint before the
// frame is presented, so that it reaches the window, prints and exports.
#include "mapengine/engine/MapEngine.h"
#include "mapengine/engine/OverlayFrame.h"

#include <GL/gl.h>

using overlayframe::Rect;
using overlayframe::ScopedOverlayFrame;

namespace {

// Above the other overlays; the text sits in the bottom-right corner over
// the scale bar's row, on a light plate so that it reads over any map.
constexpr float kCreditDepth = 63.0f;
constexpr float kRightMargin = 4.0f;
constexpr float kBottomRow = 17.0f;
constexpr int kCreditFont = 0; // Arial 12

} // namespace

bool CMapEngine::CreditLineArea(float box[4]) const
{
    const CGLBitmapFont& font = m_fonts[kCreditFont];
    if (m_creditLine.empty() || !font.IsCreated())
        return false;
    int textWidth, textHeight;
    font.GetTextExtent(m_creditLine.c_str(), textWidth, textHeight);
    int w, h;
    ViewportSize(w, h);
    // The plate of DrawCreditLine, from the window's bottom-left corner.
    box[0] = w - kRightMargin - textWidth - 3;
    box[1] = kBottomRow - 2;
    box[2] = w - kRightMargin + 2;
    box[3] = kBottomRow + textHeight;
    return true;
}

void CMapEngine::DrawCreditLine()
{
    const CGLBitmapFont& font = m_fonts[kCreditFont];
    if (m_creditLine.empty() || !font.IsCreated())
        return;
    int textWidth, textHeight;
    font.GetTextExtent(m_creditLine.c_str(), textWidth, textHeight);
    int w, h;
    ViewportSize(w, h);
    ScopedOverlayFrame frame(w, h);
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_STENCIL_TEST);
    const float right = w / 2.0f - kRightMargin;
    const float bottom = -h / 2.0f + kBottomRow;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4ub(255, 255, 255, 170);
    Rect(right - textWidth - 3, bottom - 2, right + 2, bottom + textHeight, kCreditDepth);
    glDisable(GL_BLEND);
    glColor4ub(40, 40, 40, 255);
    m_fonts[kCreditFont].DrawText(right - textWidth, bottom + 1, 0, 0, kCreditDepth + 0.1f, m_creditLine.c_str());
    glPopAttrib();
}
