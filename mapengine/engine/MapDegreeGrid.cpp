// The degree grid: meridians and parallels with their finer lines in the
// map frame, and their labels along the top and left edges.
#include "mapengine/engine/MapEngine.h"
#include "mapengine/engine/MapOverlayText.h"
#include "mapengine/engine/OverlayFrame.h"

#include <GL/gl.h>

namespace {

constexpr float kGridDepth = 53.6f;
// Longitude labels of finer lines need this many pixels between them.
constexpr double kMinLabelSpacing = 70;

} // namespace

// Picks a line step from the pixels per unit and the scale, draws every meridian and parallel in
// the map frame, then labels them in a pixel frame centred on the window.
void CMapEngine::DrawDegreeGrid()
{
    const float scale = GetScale();
    const float ppx = m_view.PixelsPerUnitX(), ppy = m_view.PixelsPerUnitY();
    const float cx = m_view.CenterX(), cy = m_view.CenterY();
    const float* box = m_view.VisibleBox();
    const float step = DegreeGridStep(ppx, scale);
    const auto meridians = DegreeGridLines(box[0], box[2], step, scale, true);
    const auto parallels = DegreeGridLines(box[1], box[3], step, scale, false);

    LoadMapFrame();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Lets faint, low-alpha lines pass the alpha test.
    glAlphaFunc(GL_ALWAYS, 0.0f);
    glBegin(GL_LINES);
    for (const DegreeGridLine& m : meridians) {
        glColor4ub(0, 0, 0, static_cast<GLubyte>(m.alpha));
        // Each meridian spans the full latitude range, -90 to 90, with the view centre subtracted
        // as for every vertex here.
        glVertex3f(static_cast<float>(m.value - cx), -90 - cy, kGridDepth);
        glVertex3f(static_cast<float>(m.value - cx), 90 - cy, kGridDepth);
    }
    for (const DegreeGridLine& p : parallels) {
        glColor4ub(0, 0, 0, static_cast<GLubyte>(p.alpha));
        glVertex3f(-180 - cx, static_cast<float>(p.value - cy), kGridDepth);
        glVertex3f(180 - cx, static_cast<float>(p.value - cy), kGridDepth);
    }
    glEnd();
    glDisable(GL_BLEND);

    int w, h;
    ViewportSize(w, h);
    // With the origin at the window centre, a line lands at (value - cx) * ppx pixels: for value
    // 10, cx 9.5 and ppx 100, that is 50 pixels right of centre.
    overlayframe::PushOrtho(-w / 2.0, w / 2.0, -h / 2.0, h / 2.0, 0.1, 10000);
    glDepthFunc(GL_LESS);
    static constexpr uint8_t kText[4] = {0, 0, 0, 180};
    static constexpr uint8_t kPlate[4] = {255, 255, 255, 150};
    const int font = m_textures.GetCurrentFont();
    for (const DegreeGridLine& m : meridians) {
        // Whole-degree meridians are always labelled; a finer one is labelled only when its
        // spacing is wider than 70 pixels: 0.5 degrees at 100 pixels per unit is 50, so it is
        // skipped. Parallels are always labelled.
        if (m.mark != DegreeMark::Whole && m.spacing * ppx <= kMinLabelSpacing)
            continue;
        const std::string text = DegreeLabel(m.wholeDegree, m.minutes, m.mark, true);
        // Meridian labels sit 12 pixels below the top edge.
        m_textures.DrawTextBackground(static_cast<float>((m.value - cx) * ppx), h / 2.0f - 12,
                                      kGridDepth, text.c_str(), 1, 0, 12, font, false, 2, 0,
                                      kText, kPlate);
    }
    for (const DegreeGridLine& p : parallels) {
        const std::string text = DegreeLabel(p.wholeDegree, p.minutes, p.mark, false);
        m_textures.DrawTextBackground(-w / 2.0f, static_cast<float>((p.value - cy) * ppy), 53.5f,
                                      text.c_str(), 1, 0, 12, font, false, 2, 0, kText, kPlate);
    }
    // Restores the depth test the map drawing uses.
    glDepthFunc(GL_LEQUAL);
    overlayframe::Pop();
}
