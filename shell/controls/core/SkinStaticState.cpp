/*
 * Holds the skinned static control's style, its per-state looks, its text and its mouse flags, and
 * turns them into pixels and a text placement. The Set*Style calls choose the style. The mouse
 * handlers update the pressed and hover flags and return what the control must do. PaintBackground
 * then draws the style onto the given surface, and LayoutText places the text and icon over it.
 */
#include "shell/controls/core/SkinStaticState.h"

#include <algorithm>

using tvc::Pixmap;
using tvc::Rgb;
using tvc::Shade;
using tvc::Tint;

namespace {

// Divisor of the shading ramps; controls under 6 pixels high would divide
// by zero or less, so they get a flat ramp.
float Span(int n)
{
    return static_cast<float>(std::max(1, n));
}

} // namespace

// The hover face also colours the filled part of the shaded bar; bitmap and icon ids of 0 mean
// none.
CSkinStaticState::CSkinStaticState()
{
    m_looks[static_cast<int>(SkinState::Normal)] = {Rgb(20, 20, 20), tvc::kWhite, 0, 0};
    m_looks[static_cast<int>(SkinState::Hover)] = {Rgb(20, 20, 80), tvc::kWhite, 0, 0};
    m_looks[static_cast<int>(SkinState::Disabled)] = {Rgb(100, 100, 100), Rgb(220, 220, 220), 0, 0};
}

// Replaces the previous style; the command id is only stored, for CommandId.
void CSkinStaticState::SetPushButtonStyle(unsigned commandId)
{
    m_style = SkinStyle::PushButton;
    m_commandId = commandId;
}

void CSkinStaticState::SetTabButtonStyle(unsigned commandId)
{
    m_style = SkinStyle::TabButton;
    m_commandId = commandId;
}

// The flag is read through the pointer at each paint, so it must outlive this object; a null
// pointer reads as unchecked.
void CSkinStaticState::SetCheckTitleStyle(unsigned commandId, const bool* checked)
{
    m_style = SkinStyle::CheckTitle;
    m_commandId = commandId;
    m_checked = checked;
}

void CSkinStaticState::SetNormalLook(Rgb face, Rgb text, unsigned bitmap, unsigned icon)
{
    m_looks[static_cast<int>(SkinState::Normal)] = {face, text, bitmap, icon};
}

void CSkinStaticState::SetHoverLook(Rgb face, Rgb text, unsigned bitmap, unsigned icon)
{
    m_looks[static_cast<int>(SkinState::Hover)] = {face, text, bitmap, icon};
}

void CSkinStaticState::SetDisabledLook(Rgb face, Rgb text, unsigned bitmap, unsigned icon)
{
    m_looks[static_cast<int>(SkinState::Disabled)] = {face, text, bitmap, icon};
}

bool CSkinStaticState::SwapBitmap(SkinState s, unsigned id)
{
    unsigned& slot = m_looks[static_cast<int>(s)].bitmap;
    const bool changed = slot != id;
    slot = id;
    return changed;
}

void CSkinStaticState::SetProgress(int done, int total)
{
    // A zero total gives 0; done = 3 with total = 4 gives 0.75, and done = 6 is clamped to 1.
    float p = total == 0 ? 0.0f : static_cast<float>(done) / static_cast<float>(total);
    m_progress = std::clamp(p, 0.0f, 1.0f);
}

void CSkinStaticState::SetText(const std::string& text)
{
    m_text = text;
    m_textKnown = true;
}

void CSkinStaticState::TakeWindowText(const std::string& windowText)
{
    // After any SetText, including one made by an earlier call of this method, the window's text
    // is ignored.
    if (!m_textKnown)
        SetText(windowText);
}

bool CSkinStaticState::Enable(bool enable, bool windowEnabled)
{
    // The window is already in that state: nothing to do, and the pending flag is left as it was.
    if (enable == windowEnabled)
        return false;
    m_parentRepaintPending = true;
    return true;
}

bool CSkinStaticState::OnEnabled()
{
    // Reading clears the flag, so each change gives one parent repaint; the flag starts true, so
    // the first call asks for one.
    const bool repaint = m_parentRepaintPending;
    m_parentRepaintPending = false;
    return repaint;
}

SkinMouseResult CSkinStaticState::OnLButtonDown(int x, int y, int w, int h)
{
    SkinMouseResult r;
    if (m_style != SkinStyle::PushButton)
        return r;
    // A push button keeps the press from default processing even outside its interior, and Inside
    // also excludes row and column 0.
    r.defaultProcessing = false;
    if (!Inside(x, y, w, h))
        return r;
    // Repaints only on the change to pressed, and asks for capture.
    r.repaint = !m_pressed;
    m_pressed = true;
    r.capture = true;
    return r;
}

SkinMouseResult CSkinStaticState::OnLButtonUp(int x, int y, int w, int h)
{
    SkinMouseResult r;
    if (m_style != SkinStyle::PushButton)
        return r;
    const bool wasPressed = m_pressed;
    m_pressed = false;
    // Without an earlier press the button-up does nothing; after a press, the command goes out
    // only if the button is released inside.
    if (wasPressed) {
        m_hover = false;
        r.repaint = true;
        r.release = true;
        r.sendCommand = Inside(x, y, w, h);
    }
    return r;
}

SkinMouseResult CSkinStaticState::OnMouseMove(int x, int y, int w, int h)
{
    SkinMouseResult r;
    if (m_style != SkinStyle::PushButton)
        return r;
    const bool inside = Inside(x, y, w, h);
    // Entering captures the mouse so that the leaving move is seen; leaving releases it only when
    // no press holds the capture.
    if (inside && !m_hover) {
        r.capture = true;
        m_hover = true;
        r.repaint = true;
    } else if (!inside && m_hover) {
        r.release = !m_pressed;
        m_hover = false;
        r.repaint = true;
    }
    return r;
}

SkinState CSkinStaticState::State(bool enabled) const
{
    // Disabled wins over hover; pressed is not a state of its own and shows only through IsDown.
    if (!enabled)
        return SkinState::Disabled;
    return m_hover ? SkinState::Hover : SkinState::Normal;
}

void CSkinStaticState::PaintBackground(Pixmap& p, bool enabled, const Pixmap& bitmap) const
{
    const SkinLook& normal = Look(SkinState::Normal);
    const SkinLook& disabled = Look(SkinState::Disabled);
    const Rgb plainText = enabled ? normal.text : disabled.text;
    switch (m_style) {
    case SkinStyle::PushButton:
    case SkinStyle::TabButton:
        PaintButtonFace(p, enabled, bitmap);
        break;
    case SkinStyle::Shaded:
        PaintShadedBar(p, enabled);
        break;
    case SkinStyle::Filled:
        p.Fill(0, 0, p.Width(), p.Height(), enabled ? normal.face : disabled.face);
        break;
    case SkinStyle::GroupFrame:
        PaintGroupFrame(p, plainText);
        break;
    case SkinStyle::RoundedFrame:
        PaintRoundedFrame(p);
        break;
    case SkinStyle::Separator:
        PaintSeparator(p);
        break;
    case SkinStyle::CheckTitle:
        PaintCheckBox(p, plainText);
        break;
    case SkinStyle::None:
        break;
    }
}

void CSkinStaticState::PaintButtonFace(Pixmap& p, bool enabled, const Pixmap& bitmap) const
{
    const int W = p.Width(), H = p.Height(), h = H / 2;
    const bool down = IsDown();
    const Rgb base = Look(State(enabled)).face;
    const bool tab = m_style == SkinStyle::TabButton;
    auto t = [&](float up, float dn) { return Tint(base, down ? dn : up); };
    const Rgb A = t(0.45f, 0.25f), B = t(0.25f, 0.08f), C = t(0.95f, 0.10f), D = t(0.45f, 0.0f),
              E = t(0.55f, 0.12f), F = t(0.85f, 0.60f), G = t(0.30f, 0.15f), Hc = t(0.10f, 0.10f),
              I = t(0.25f, 0.25f);
    const bool hasBitmap = !bitmap.Empty();

    if (hasBitmap) {
        // Down copies the inside of the bitmap, from (2, 2), one pixel lower and to the right, at
        // (3, 3).
        if (!down)
            p.Blit(bitmap, 0, 0, bitmap.Width(), bitmap.Height(), 0, 0);
        else
            p.Blit(bitmap, 2, 2, bitmap.Width() - 4, bitmap.Height() - 4, 3, 3);
    }
    // The top row stops two pixels short of each side, and row 1 sets its end pixels one column
    // in, which cuts the corners.
    p.HRun(2, W - 3, 0, A);
    for (int i = 1; i <= h - 1; ++i) {
        const Rgb c = Shade(A, B, i / Span(h - 2));
        if (i == 1) {
            p.Set(1, 1, c);
            p.Set(W - 2, 1, c);
        } else {
            p.Set(0, i, c);
            p.Set(W - 1, i, c);
        }
    }
    p.HRun(2, W - 3, 1, C);
    for (int j = 2; j <= h - 1; ++j) {
        // With H = 20, h = 10 and j = 2 ... 9, t runs from 1/8 to 1, from C to D.
        const Rgb c = Shade(C, D, (j - 1) / Span(h - 2));
        p.Set(1, j, c);
        p.Set(W - 2, j, c);
    }
    p.VRun(0, h, H - 3, B);
    // A push button cuts its bottom corners; a tab sets (0, H - 2) and runs its right column and
    // bottom row out to the corners.
    if (!tab) {
        p.VRun(W - 1, h, H - 3, B);
        p.HRun(2, W - 3, H - 1, B);
    } else {
        p.Set(0, H - 2, B);
        p.VRun(W - 1, h, H - 1, B);
        p.HRun(0, W - 1, H - 1, B);
    }
    // With H = 20, a push button ramps from D to E over rows 10 ... 18 (n = 9); a tab covers one
    // row fewer, because its inner bottom row reaches the columns.
    const int n = tab ? H - h - 2 : H - h - 1;
    for (int k = 0; k < n; ++k) {
        const Rgb c = Shade(D, E, k / Span(n));
        p.Set(1, h + k, c);
        p.Set(W - 2, h + k, c);
    }
    if (tab)
        p.HRun(1, W - 2, H - 2, E);
    else
        p.HRun(2, W - 3, H - 2, E);

    auto faceRow = [&](int y) {
        if (y < h)
            return Shade(F, G, (y - 2) / Span(h - 2));
        return Shade(Hc, I, (y - h) / Span(H - h - 2));
    };
    // An up bitmap is the face. Down, the shifted copy leaves row 2 and column 2 bare, so they are
    // filled, the column with the shading of the row above each pixel.
    if (!hasBitmap) {
        for (int y = 2; y <= H - 3; ++y)
            p.HRun(2, W - 3, y, faceRow(y));
    } else if (down) {
        p.HRun(2, W - 3, 2, F);
        for (int y = 2; y <= H - 3; ++y)
            p.Set(2, y + 1, faceRow(y));
    }
}

void CSkinStaticState::PaintShadedBar(Pixmap& p, bool enabled) const
{
    const int W = p.Width(), H = p.Height(), h = H / 2;
    auto tints = [&](Rgb base, float k5) {
        struct Set { Rgb t3, t4, t5; };
        return Set{Tint(base, m_pressed ? 0.40f : 0.74f), Tint(base, m_pressed ? 0.19f : 0.28f), Tint(base, k5)};
    };
    const Rgb base = Look(State(enabled)).face;
    const Rgb T1 = Tint(base, m_pressed ? 0.15f : 0.25f), T2 = Tint(base, m_pressed ? 0.05f : 0.80f),
              T6 = Tint(base, m_pressed ? 0.12f : 0.35f), T7 = Tint(base, m_pressed ? 0.04f : 0.15f);

    p.HRun(2, W - 3, 0, T1);
    p.Set(1, 1, T1);
    p.Set(W - 2, 1, T1);
    p.VRun(0, 2, h - 1, T1);
    p.VRun(W - 1, 2, h - 1, T1);
    p.VRun(0, h, H - 3, T7);
    p.VRun(W - 1, h, H - 3, T7);
    p.Set(1, H - 2, T7);
    p.Set(W - 2, H - 2, T7);
    p.HRun(2, W - 3, H - 1, T7);

    p.HRun(2, W - 3, 1, T2);
    p.VRun(1, 2, h - 1, T2);
    p.VRun(W - 2, 2, h - 1, T2);
    p.VRun(1, h, H - 3, T6);
    p.VRun(W - 2, h, H - 3, T6);
    p.HRun(2, W - 3, H - 2, T6);

    // W = 104 with progress 0.5 gives P = 50: columns 2 ... 51 take the hover face and 52 ... 101
    // the state's face; P = 0 leaves the first part empty.
    const int P = static_cast<int>((W - 4) * m_progress);
    // Each part has a t3-to-t4 gradient over the upper half and a flat t5 below; only t5 takes the
    // caller's amount.
    auto body = [&](int x0, int x1, Rgb b, float k5) {
        const auto s = tints(b, k5);
        for (int y = 2; y <= h - 1; ++y)
            p.HRun(x0, x1, y, Shade(s.t3, s.t4, (y - 2) / Span(h - 2)));
        for (int y = h; y <= H - 3; ++y)
            p.HRun(x0, x1, y, s.t5);
    };
    body(P + 2, W - 3, base, m_pressed ? 0.12f : 0.18f);
    body(2, P + 1, Look(SkinState::Hover).face, (m_pressed || m_selected) ? 0.12f : 0.18f);
}

void CSkinStaticState::PaintGroupFrame(Pixmap& p, Rgb c) const
{
    const int W = p.Width(), H = p.Height();
    const Rgb t = Tint(c, 0.3f);
    // The outline, in the text colour tinted toward white, starts at y = 6 so that the title can
    // sit across it; ending on the first point closes it, since that point is drawn.
    p.Polyline({{0, 6}, {W - 2, 6}, {W - 2, H - 2}, {0, H - 2}, {0, 6}}, t);
    p.Polyline({{1, H - 3}, {1, 7}, {W - 3, 7}}, tvc::kWhite);
    p.Polyline({{0, H - 1}, {W - 1, H - 1}, {W - 1, 6}}, tvc::kWhite);
}

void CSkinStaticState::PaintRoundedFrame(Pixmap& p) const
{
    const int W = p.Width(), H = p.Height();
    const Rgb c = Look(SkinState::Normal).text;
    // The two-pixel sides stop two pixels short of each corner; 2 x 2 squares at (1, 1) and the
    // other three corners join them, leaving the outer corner pixels to the parent's background.
    p.Fill(2, 0, W - 2, 2, c);
    p.Fill(2, H - 2, W - 2, H, c);
    p.Fill(0, 2, 2, H - 2, c);
    p.Fill(W - 2, 2, W, H - 2, c);
    for (auto [x, y] : {std::pair{1, 1}, {W - 3, 1}, {1, H - 3}, {W - 3, H - 3}})
        p.Fill(x, y, x + 2, y + 2, c);
}

void CSkinStaticState::PaintSeparator(Pixmap& p) const
{
    p.HRun(0, p.Width() - 1, 4, Look(SkinState::Normal).text);
    p.HRun(0, p.Width() - 1, 5, tvc::kWhite);
}

void CSkinStaticState::PaintCheckBox(Pixmap& p, Rgb c) const
{
    const Rgb t3 = Tint(c, 0.3f), t8 = Tint(c, 0.8f);
    // A 13 x 13 box at x 0 ... 12 and y 2 ... 14, whatever the surface size; the two polylines of
    // each pair share their end points, and each of those points is drawn by one of them.
    p.Polyline({{0, 14}, {0, 2}, {12, 2}}, t3);
    p.Polyline({{12, 2}, {12, 14}, {0, 14}}, tvc::kWhite);
    p.Polyline({{1, 13}, {1, 3}, {11, 3}}, c);
    p.Polyline({{11, 3}, {11, 13}, {1, 13}}, t8);
    p.Fill(2, 4, 11, 13, tvc::kWhite);
    if (Checked()) {
        p.Polyline({{3, 9}, {5, 11}, {10, 6}}, tvc::kBlack);
        p.Polyline({{3, 8}, {5, 10}, {10, 5}}, tvc::kBlack);
        p.Polyline({{3, 7}, {5, 9}, {10, 4}}, tvc::kBlack);
    }
}

SkinTextLayout CSkinStaticState::LayoutText(bool enabled, int w, int h, int textW, int textH) const
{
    SkinTextLayout t;
    if (m_text.empty())
        return t;
    t.draw = true;
    t.text = m_text;
    t.bold = m_bold;
    t.fontHeight = m_fontHeight;
    const SkinState state = State(enabled);
    const Rgb plain = enabled ? Look(SkinState::Normal).text : Look(SkinState::Disabled).text;
    // The one-pixel shift while down matches the shift of the bitmap on the button face.
    const int d = IsDown() ? 1 : 0;
    switch (m_style) {
    case SkinStyle::PushButton:
    case SkinStyle::TabButton:
    case SkinStyle::Shaded:
        t.colour = Look(state).text;
        t.centred = true;
        t.x = (w - textW) / 2 + d;
        t.y = (h - textH) / 2 + d;
        t.icon = Look(state).icon;
        // With an icon at (4, 3), the text starts at x = 24 and stays centred vertically.
        if (t.icon != 0) {
            t.iconX = 4 + d;
            t.iconY = 3 + d;
            t.x = 24 + d;
        }
        break;
    case SkinStyle::GroupFrame:
        // The title is drawn opaque over the frame line, then takes the colour, the padding blanks
        // and x = 7 of the rounded frame; y stays 0.
        t.opaque = true;
        t.background = enabled ? Look(SkinState::Normal).face : Look(SkinState::Disabled).face;
        [[fallthrough]];
    case SkinStyle::RoundedFrame:
        t.colour = plain;
        t.text = " " + m_text + " ";
        t.x = 7;
        break;
    case SkinStyle::CheckTitle:
        t.colour = plain;
        t.x = 20;
        t.y = 2;
        break;
    case SkinStyle::Filled:
        t.colour = plain;
        break;
    case SkinStyle::Separator:
    case SkinStyle::None:
        t.colour = tvc::kBlack;
        break;
    }
    return t;
}
