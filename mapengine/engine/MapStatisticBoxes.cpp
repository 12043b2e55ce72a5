// The three boxes of a statistic map: the colour legend with its ramp and
// numbers, the title and the totals of the areas the map does not show.
#include "mapengine/engine/MapDrawContext.h"
#include "mapengine/engine/MapEngine.h"
#include "mapengine/engine/MapOverlayText.h"
#include "mapengine/engine/OverlayFrame.h"
#include "mapengine/stats/AreaStatistics.h"
#include "mapengine/stats/ColourScale.h"
#include "mapengine/style/MapFormat.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

using overlayframe::Line;
using overlayframe::Rect;
using overlayframe::ScopedOverlayFrame;

namespace {

// The legend's ramp, in pixels from the viewport centre.
constexpr float kRampBottom = -230, kRampTop = -20, kRampHeight = 210;

// The low byte is red, then green, then blue: 0x0000FF is red and 0xFF0000 blue; alpha is always
// 255.
void Colour(uint32_t bgr)
{
    glColor4ub(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF, 255);
}

// A text field of the statistics, up to its NUL or its size.
std::string FieldText(const char (&field)[CAreaStatistics::kTextSize])
{
    // strnlen stops at the field's size, so a field without a NUL gives all kTextSize characters.
    return std::string(field, strnlen(field, sizeof field));
}

// A white box with a black frame over its shadow, 5 pixels right and down.
void ShadowedBox(float x0, float y0, float x1, float y1, float z)
{
    // Shadow first, translucent, then the white box and its black outline over it; y goes up, so y
    // - 5 is down.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4ub(0, 0, 0, 100);
    Rect(x0 + 5, y0 - 5, x1 + 5, y1 - 5, z);
    glDisable(GL_BLEND);
    glColor4ub(255, 255, 255, 255);
    Rect(x0, y0, x1, y1, z);
    glColor4ub(0, 0, 0, 255);
    Rect(x0, y0, x1, y1, z, GL_LINE_LOOP);
}

// A quad from y0 to y1 shaded from one colour at the bottom to another at the top.
void RampQuad(float x0, float x1, float y0, float y1, uint32_t bottom, uint32_t top, float z)
{
    // The bottom edge takes one colour and the top the other; the caller sets smooth shading so
    // they blend.
    glBegin(GL_QUADS);
    Colour(bottom);
    glVertex3f(x0, y0, z);
    glVertex3f(x1, y0, z);
    Colour(top);
    glVertex3f(x1, y1, z);
    glVertex3f(x0, y1, z);
    glEnd();
}

} // namespace

void CMapEngine::DrawStatisticOverlays(const MapDrawContext& ctx, CGLSurface* dc)
{
    // A statLevel of -1, or missing statistics or format, draws none of the boxes; each box then
    // has its own format flag.
    if (!m_statistics || ctx.statLevel == -1 || !ctx.format)
        return;
    if (ctx.format->showStatLegend)
        DrawColourLegend(ctx.statLevel, dc);
    if (ctx.format->showStatTitle)
        DrawStatisticTitle(dc);
    if (ctx.format->showStatText)
        DrawStatisticText(ctx.statLevel, dc);
}

void CMapEngine::DrawColourLegend(int level, CGLSurface* /*dc*/)
{
    int w, h;
    ViewportSize(w, h);
    // The level must index minimum and maximum, 0 to kLevels - 1; an empty viewport or no device
    // context draws nothing.
    if (!m_statistics || !m_colourScale || !m_context.HasDeviceContext() || w <= 0 || h <= 0 ||
        level < 0 || level >= CAreaStatistics::kLevels)
        return;
    const CColourScale& scale = *m_colourScale;
    const float left = -w / 2.0f;
    ScopedOverlayFrame frame(w, h);
    // The depth test always passes so the legend covers whatever is under it; LEQUAL is restored
    // at the end.
    glDepthFunc(GL_ALWAYS);
    // The box spans 5 to 60 pixels from the left edge and from 240 below the centre up to it; the
    // unit is written near its top.
    ShadowedBox(left + 5, -240, left + 60, 0, 60);
    glColor4ub(0, 0, 0, 255);
    m_fonts[1].DrawText(left + 10, -10, 0, 0, 60.5f, FieldText(m_statistics->unit).c_str());

    DrawLegendRamp(level, w);

    glDisable(GL_BLEND);
    glColor4ub(0, 0, 0, 255);
    const double dataMin = m_statistics->minimum[level], dataMax = m_statistics->maximum[level];
    std::string text;
    // Each label is drawn at its own y beside the ramp, formatted with the scale's class rounding
    // flag.
    for (const LegendLabel& label : BuildLegendLabels(scale, dataMin, dataMax)) {
        FormatValue(text, label.value, scale.roundToClasses != 0);
        m_fonts[1].DrawText(left + 27, label.y, 0, 0, 60.5f, text.c_str());
    }
    glDepthFunc(GL_LEQUAL);
}

void CMapEngine::DrawLegendRamp(int level, int w)
{
    const CColourScale& scale = *m_colourScale;
    const double dataMin = m_statistics->minimum[level], dataMax = m_statistics->maximum[level];
    double min = dataMin, max = dataMax;
    scale.OrderRange(min, max);
    if (!std::isfinite(min) || !std::isfinite(max))
        return;
    // The ramp is 15 pixels wide, 10 to 25 from the left edge, and 210 high from -230 to -20.
    const float x0 = 10 - w / 2.0f, x1 = 25 - w / 2.0f, z = 60;
    auto zeroLine = [&](double lo, double hi) {
        // Zero's height: with -50 to 150, y0 is 50 * 210 / 200 = 52.5 above the bottom, at -177.5.
        const float y0 = static_cast<float>(-lo * kRampHeight / (hi - lo)) + kRampBottom;
        Colour(scale.ColourOf(0, dataMin, dataMax));
        Line(x0, y0, x1, y0, z);
    };
    // A single value fills the ramp with one colour: the minimum colour if positive, neutral if
    // zero, near-negative if below.
    if (min == max) {
        Colour(min > 0 ? scale.minimumColour : min == 0 ? scale.neutralColour
                                                        : scale.negativeNearColour);
        Rect(x0, kRampBottom, x1, kRampTop, z);
    } else if (!scale.roundToClasses) {
        // The same ramps the areas are coloured with.
        glShadeModel(GL_SMOOTH);
        if (min >= 0) {
            RampQuad(x0, x1, kRampBottom, kRampTop, scale.minimumColour, scale.maximumColour, z);
        } else if (max >= 0) {
            const float y0 = static_cast<float>(-min * kRampHeight / (max - min)) + kRampBottom;
            RampQuad(x0, x1, kRampBottom, y0, scale.negativeExtremeColour,
                     scale.negativeNearColour, z);
            RampQuad(x0, x1, y0, kRampTop, scale.minimumColour, scale.maximumColour, z);
        } else {
            RampQuad(x0, x1, kRampBottom, kRampTop, scale.negativeExtremeColour,
                     scale.negativeNearColour, z);
        }
        glShadeModel(GL_FLAT);
        if (min < 0 && max >= 0)
            zeroLine(min, max);
    } else {
        scale.NiceStep(min, max);
        // Classes: 211 one-pixel lines, line i coloured as the value min + i * (max - min) / 211,
        // so the top line at -20 is one step short of max.
        for (int i = 0; i <= 210; ++i) {
            Colour(scale.ColourOf(min + i * (max - min) / 211, dataMin, dataMax));
            Line(x0, i + kRampBottom, x1, i + kRampBottom, z);
        }
        if (min <= 0 && 0 <= max)
            zeroLine(min, max);
    }
}

void CMapEngine::DrawStatisticTitle(CGLSurface* /*dc*/)
{
    if (!m_statistics || !m_colourScale || !m_context.HasDeviceContext())
        return;
    const std::string title = FieldText(m_statistics->title);
    const std::string subtitle = FieldText(m_statistics->subtitle);
    // An empty title draws no box, even with a subtitle.
    if (title.empty())
        return;
    int tw = 0, th = 0, sw = 0, sh = 0;
    m_fonts[2].GetTextExtent(title.c_str(), tw, th);
    m_fonts[3].GetTextExtent(subtitle.c_str(), sw, sh);
    int w, h;
    ViewportSize(w, h);
    // The box is centred, 10 pixels wider each side than the wider line, and spans 45 to 5 pixels
    // under the top edge.
    const float half = std::max(tw, sw) / 2.0f + 10;
    const float bottom = h / 2.0f - 45, top = h / 2.0f - 5;
    ScopedOverlayFrame frame(w, h);
    glDepthFunc(GL_LEQUAL);
    ShadowedBox(-half, bottom, half, top, 62);
    glColor4ub(0, 0, 0, 255);
    // With a subtitle the title goes 22 above the box bottom and the subtitle 6; alone it sits at
    // 14.
    if (!subtitle.empty()) {
        m_fonts[2].DrawText(17 - tw / 2.0f, bottom + 22, 0, 0, 62, title.c_str());
        m_fonts[3].DrawText(21 - sw / 2.0f, bottom + 6, 0, 0, 62, subtitle.c_str());
    } else {
        m_fonts[2].DrawText(17 - tw / 2.0f, bottom + 14, 0, 0, 62, title.c_str());
    }
}

void CMapEngine::DrawStatisticText(int level, CGLSurface* /*dc*/)
{
    if (!m_statistics || !m_colourScale || !m_context.HasDeviceContext() || level < 0 ||
        level >= CAreaStatistics::kLevels)
        return;
    const CAreaStatistics& stats = *m_statistics;
    const double international = stats.GetInternationalTotal(), domTom = stats.GetDomTomTotal();
    // No box when both out-of-map totals are zero.
    if (international == 0 && domTom == 0)
        return;
    const double dataMin = stats.minimum[level], dataMax = stats.maximum[level];
    const std::string lines[2] = {
        StatisticTotalText("International", international, stats.grandTotal),
        StatisticTotalText("DOM-TOM", domTom, stats.grandTotal)};
    const double totals[2] = {international, domTom};
    int widest = 0;
    for (const std::string& line : lines) {
        int tw = 0, th = 0;
        m_fonts[3].GetTextExtent(line.c_str(), tw, th);
        widest = std::max(widest, tw);
    }
    int w, h;
    ViewportSize(w, h);
    // The box is centred, the widest line plus 10 wide, from 5 to 45 above the bottom edge.
    const float left = -(widest + 10) / 2.0f, bottom = 5 - h / 2.0f;
    ScopedOverlayFrame frame(w, h);
    glDepthFunc(GL_LEQUAL);
    ShadowedBox(left, bottom, -left, 45 - h / 2.0f, 62);
    for (int i = 0; i < 2; ++i) {
        // Rows 5 and 25 above the box bottom, each led by a 10-pixel square coloured as the map
        // would colour that total.
        const float y = bottom + 5 + 20 * i;
        Colour(m_colourScale->ColourOf(totals[i], dataMin, dataMax));
        Rect(left + 5, y, left + 15, y + 10, 62);
        glColor4ub(0, 0, 0, 255);
        m_fonts[3].DrawText(left + 20, y, 0, 0, 62, lines[i].c_str());
    }
}
