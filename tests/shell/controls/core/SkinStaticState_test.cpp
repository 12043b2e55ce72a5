/*
 * Checks CSkinStaticState, the state behind a skinned static control. It holds a style, where each
 * Set...Style call replaces the previous one, plus looks for the normal, hover and disabled
 * states, a text, a progress fraction, and the hover and press state. The mouse handlers take the
 * point and the control's size and return SkinMouseResult flags for the caller: capture, release,
 * repaint, send the command or run default processing. LayoutText places the text and icon, and
 * PaintBackground draws into a Pixmap using Tint, which moves a colour toward white, and Shade,
 * which blends two colours.
 */
#include "shell/controls/core/SkinStaticState.h"

#include <gtest/gtest.h>

using tvc::Pixmap;
using tvc::Rgb;

TEST(SkinColours, TintAndShadeTruncateAndLimit)
{
    EXPECT_EQ(tvc::Tint(Rgb(240, 130, 0), 0.0f), Rgb(240, 130, 0));
    EXPECT_EQ(tvc::Tint(Rgb(240, 130, 0), 1.0f), Rgb(255, 255, 255));
    // 130 + 125 * 0.45 = 186.25 -> 186; 0 + 255 * 0.45 = 114.75 -> 114 (truncated).
    EXPECT_EQ(tvc::Tint(Rgb(240, 130, 0), 0.45f), Rgb(246, 186, 114));
    EXPECT_EQ(tvc::Shade(Rgb(0, 100, 200), Rgb(100, 0, 200), 0.5f), Rgb(50, 50, 200));
    // A parameter slightly above 1 stays within the channel's range.
    EXPECT_EQ(tvc::Shade(Rgb(0, 250, 10), Rgb(255, 255, 0), 1.1f), Rgb(255, 255, 0));
}

// A new state has no style and set default looks; going from the push-button to the shaded style
// keeps the command id but stops mouse handling.
TEST(SkinStaticState, DefaultsAndStylesClearEachOther)
{
    CSkinStaticState s;
    EXPECT_EQ(s.Style(), SkinStyle::None);
    EXPECT_EQ(s.Look(SkinState::Normal).face, Rgb(20, 20, 20));
    EXPECT_EQ(s.Look(SkinState::Hover).face, Rgb(20, 20, 80));
    EXPECT_EQ(s.Look(SkinState::Disabled).text, Rgb(220, 220, 220));
    s.SetPushButtonStyle(32850);
    s.SetShadedStyle();
    EXPECT_EQ(s.Style(), SkinStyle::Shaded);
    EXPECT_EQ(s.CommandId(), 32850u); // the command id stays
    // and the mouse is no longer handled
    EXPECT_FALSE(s.OnLButtonDown(5, 5, 50, 20).capture);
    EXPECT_FALSE(s.Pressed());
}

TEST(SkinStaticState, ProgressIsLimited)
{
    // Progress is done / total limited to 0..1; a total of zero or below gives 0, as does a
    // negative done.
    struct Case { int done, total; float expect; } cases[] = {
        {1, 4, 0.25f}, {3, 0, 0.0f}, {9, 4, 1.0f}, {-1, 4, 0.0f}, {5, -10, 0.0f}};
    for (const auto& c : cases) {
        CSkinStaticState s;
        s.SetProgress(c.done, c.total);
        EXPECT_FLOAT_EQ(s.Progress(), c.expect) << c.done << "/" << c.total;
    }
}

TEST(SkinStaticState, BitmapSetterReportsChange)
{
    CSkinStaticState s;
    // A bitmap setter returns true only when the id differs from the current one.
    EXPECT_TRUE(s.SetNormalBitmap(300));
    EXPECT_FALSE(s.SetNormalBitmap(300));
    EXPECT_TRUE(s.SetHoverBitmap(301));
    EXPECT_EQ(s.Look(SkinState::Hover).bitmap, 301u);
}

TEST(SkinStaticState, TextSetBeforeFirstPaintWins)
{
    // Text from SetText is kept over the window's text, and only the first TakeWindowText counts.
    CSkinStaticState s;
    s.SetText("Fermer");
    s.TakeWindowText("Annuler");
    EXPECT_EQ(s.Text(), "Fermer");
    CSkinStaticState t;
    t.TakeWindowText("Annuler");
    t.TakeWindowText("Autre");
    EXPECT_EQ(t.Text(), "Annuler");
}

TEST(SkinStaticState, EnableRepaintsParentOnFirstEnableAndOnChanges)
{
    CSkinStaticState s;
    // The enable pending from construction is reported once; after that OnEnabled is true only
    // after an Enable call that changed the state, and enabling an already enabled control returns
    // false.
    EXPECT_TRUE(s.OnEnabled());  // pending from construction
    EXPECT_FALSE(s.OnEnabled()); // an enable not made through Enable()
    EXPECT_FALSE(s.Enable(true, true));
    EXPECT_TRUE(s.Enable(false, true));
    EXPECT_TRUE(s.OnEnabled());
}

TEST(SkinStaticState, PushButtonMouseRules)
{
    const int W = 60, H = 20;
    CSkinStaticState s;
    s.SetPushButtonStyle(1);

    // Column 0 and row 0 are outside: no press, no default processing.
    for (auto [x, y] : {std::pair{0, 5}, {5, 0}, {60, 5}, {5, 20}}) {
        // x = W and y = H are outside as well, while (59, 19) further down is inside.
        SkinMouseResult r = s.OnLButtonDown(x, y, W, H);
        EXPECT_FALSE(r.capture);
        EXPECT_FALSE(r.defaultProcessing);
        EXPECT_FALSE(s.Pressed());
    }
    // Hover then click inside sends the command.
    SkinMouseResult m = s.OnMouseMove(10, 10, W, H);
    // The first move inside captures and repaints, and later moves inside change nothing.
    EXPECT_TRUE(m.capture && m.repaint && s.Hover());
    EXPECT_FALSE(s.OnMouseMove(11, 10, W, H).repaint); // already hovering
    SkinMouseResult d = s.OnLButtonDown(59, 19, W, H);
    EXPECT_TRUE(d.capture && d.repaint && s.Pressed() && s.IsDown());
    // A release inside sends the command, frees the capture, repaints, lets default processing run
    // and clears both press and hover.
    SkinMouseResult u = s.OnLButtonUp(30, 10, W, H);
    EXPECT_TRUE(u.sendCommand && u.release && u.repaint && u.defaultProcessing);
    EXPECT_FALSE(s.Pressed() || s.Hover());

    // Press inside, release outside: nothing sent, not pressed, not hovered.
    s.OnMouseMove(10, 10, W, H);
    s.OnLButtonDown(10, 10, W, H);
    SkinMouseResult leave = s.OnMouseMove(80, 10, W, H);
    EXPECT_FALSE(leave.release); // the button is still down: capture kept
    SkinMouseResult out = s.OnLButtonUp(80, 10, W, H);
    EXPECT_FALSE(out.sendCommand);
    EXPECT_TRUE(out.release);
    EXPECT_FALSE(s.Pressed() || s.Hover());
    // A release without a press sends nothing.
    EXPECT_FALSE(s.OnLButtonUp(10, 10, W, H).sendCommand);
}

TEST(SkinStaticState, OtherLooksLeaveTheMouseAlone)
{
    // The tab, check-title and filled styles pass presses to default processing and never track
    // hover or press.
    for (auto set : {+[](CSkinStaticState& s) { s.SetTabButtonStyle(5); },
                     +[](CSkinStaticState& s) { s.SetCheckTitleStyle(5, nullptr); },
                     +[](CSkinStaticState& s) { s.SetFilledStyle(); }}) {
        CSkinStaticState s;
        set(s);
        EXPECT_TRUE(s.OnLButtonDown(5, 5, 50, 20).defaultProcessing);
        EXPECT_FALSE(s.OnMouseMove(5, 5, 50, 20).repaint);
        EXPECT_FALSE(s.OnLButtonUp(5, 5, 50, 20).sendCommand);
        EXPECT_FALSE(s.Hover() || s.Pressed());
    }
}

TEST(SkinStaticState, StateAndTextColours)
{
    CSkinStaticState s;
    s.SetPushButtonStyle(1);
    s.SetNormalLook(Rgb(240, 130, 0), tvc::kBlack, 0, 0);
    s.SetHoverLook(Rgb(255, 150, 0), Rgb(100, 0, 0), 0, 0);
    s.SetDisabledLook(Rgb(128, 128, 128), Rgb(245, 245, 245), 0, 0);
    s.SetText("OK");
    // The text colour follows the state: black when normal, dark red once the mouse has moved in,
    // and the disabled colour, which State(false) picks over hover.
    EXPECT_EQ(s.LayoutText(true, 60, 20, 10, 8).colour, tvc::kBlack);
    s.OnMouseMove(5, 5, 60, 20);
    EXPECT_EQ(s.State(true), SkinState::Hover);
    EXPECT_EQ(s.LayoutText(true, 60, 20, 10, 8).colour, Rgb(100, 0, 0));
    EXPECT_EQ(s.State(false), SkinState::Disabled); // disabled wins over hover
    EXPECT_EQ(s.LayoutText(false, 60, 20, 10, 8).colour, Rgb(245, 245, 245));
}

TEST(SkinStaticState, TextPlacementPerLook)
{
    CSkinStaticState s;
    s.SetText("Ab");
    s.SetPushButtonStyle(1);
    // With no icon the text is centred: x = (61 - 20) / 2 = 20 and y = (21 - 10) / 2 = 5.
    SkinTextLayout t = s.LayoutText(true, 61, 21, 20, 10);
    EXPECT_TRUE(t.centred);
    EXPECT_EQ(t.x, 20); // (61 - 20) / 2, rounded toward zero
    EXPECT_EQ(t.y, 5);
    s.SetSelected(true);
    t = s.LayoutText(true, 61, 21, 20, 10);
    EXPECT_EQ(t.x, 21); // down: one pixel right and down
    EXPECT_EQ(t.y, 6);
    // An icon in the normal look sits at (5, 4) and pushes the text to x 25, and the selected
    // offset still applies to y.
    s.SetNormalLook(Rgb(1, 2, 3), tvc::kBlack, 0, 147);
    t = s.LayoutText(true, 61, 21, 20, 10);
    EXPECT_EQ(t.icon, 147u);
    EXPECT_EQ(t.iconX, 5);
    EXPECT_EQ(t.iconY, 4);
    EXPECT_EQ(t.x, 25);
    EXPECT_EQ(t.y, 6);

    // The group frame pads the text with a blank on each side and paints it over an opaque (100,
    // 100, 100) from x 7; the check title puts it at (20, 2) with no background.
    s.SetGroupFrameStyle();
    t = s.LayoutText(false, 100, 40, 20, 10);
    EXPECT_EQ(t.text, " Ab ");
    EXPECT_TRUE(t.opaque);
    EXPECT_EQ(t.background, Rgb(100, 100, 100));
    EXPECT_EQ(t.x, 7);
    s.SetCheckTitleStyle(2, nullptr);
    t = s.LayoutText(true, 100, 16, 20, 10);
    EXPECT_EQ(std::pair(t.x, t.y), std::pair(20, 2));
    EXPECT_FALSE(t.opaque);

    s.SetText("");
    s.SetPushButtonStyle(1);
    EXPECT_FALSE(s.LayoutText(true, 60, 20, 0, 0).draw); // no icon either
}

namespace {

// The pixmap is prefilled with (1, 2, 3), so pixels that PaintBackground leaves alone can be told
// apart.
Pixmap Paint(CSkinStaticState& s, int w, int h, bool enabled = true, const Pixmap& bmp = Pixmap())
{
    Pixmap p(w, h, Rgb(1, 2, 3));
    s.PaintBackground(p, enabled, bmp);
    return p;
}

} // namespace

TEST(SkinStaticState, PushButtonFacePixels)
{
    CSkinStaticState s;
    s.SetPushButtonStyle(1);
    const Rgb base(240, 130, 0);
    s.SetNormalLook(base, tvc::kBlack, 0, 0);
    const int W = 40, H = 20, h = 10;
    // From the top: row 0 at tint 0.45, row 1 at 0.95, the face from row 2 (0.85) down to row h =
    // 10 (0.10), row H - 2 at 0.55 and the last row at 0.25, which also colours the right column;
    // the corners keep the background.
    Pixmap p = Paint(s, W, H);
    EXPECT_EQ(p.Get(0, 0), Rgb(1, 2, 3)); // rounded corner keeps the background
    EXPECT_EQ(p.Get(5, 0), tvc::Tint(base, 0.45f));                    // A
    EXPECT_EQ(p.Get(5, 1), tvc::Tint(base, 0.95f));                    // C
    EXPECT_EQ(p.Get(5, 2), tvc::Tint(base, 0.85f));                    // face top F
    EXPECT_EQ(p.Get(5, h), tvc::Tint(base, 0.10f));                    // face H
    EXPECT_EQ(p.Get(5, H - 2), tvc::Tint(base, 0.55f));                // E
    EXPECT_EQ(p.Get(5, H - 1), tvc::Tint(base, 0.25f));                // B
    EXPECT_EQ(p.Get(0, H - 2), Rgb(1, 2, 3));                          // push: round bottom corner
    EXPECT_EQ(p.Get(W - 1, h), tvc::Tint(base, 0.25f));
    // Row 5 is 3 of the 8 rows below row 2, so it blends the 0.85 tint toward the 0.30 tint by
    // 3/8.
    const Rgb mid = tvc::Shade(tvc::Tint(base, 0.85f), tvc::Tint(base, 0.30f), 3 / 8.0f);
    EXPECT_EQ(p.Get(20, 5), mid);

    // Pressed: the down tints.
    s.OnLButtonDown(5, 5, W, H);
    // A press without an earlier hover still counts as down, and the top row and the face then
    // start at 0.25 and 0.60.
    p = Paint(s, W, H);
    EXPECT_EQ(p.Get(5, 0), tvc::Tint(base, 0.25f));
    EXPECT_EQ(p.Get(5, 2), tvc::Tint(base, 0.60f));
}

TEST(SkinStaticState, TabButtonHasSquareBottomCorners)
{
    CSkinStaticState s;
    s.SetTabButtonStyle(7);
    const Rgb base(50, 160, 0);
    s.SetNormalLook(base, tvc::kBlack, 0, 0);
    // The tab leaves no background at its bottom corners, unlike the push button: the last row and
    // column 0 of row 14 are both at tint 0.25.
    Pixmap p = Paint(s, 30, 16);
    const Rgb B = tvc::Tint(base, 0.25f);
    EXPECT_EQ(p.Get(0, 15), B);
    EXPECT_EQ(p.Get(29, 15), B);
    EXPECT_EQ(p.Get(0, 14), B);
    EXPECT_EQ(p.Get(1, 14), tvc::Tint(base, 0.55f)); // E from x = 1
}

TEST(SkinStaticState, BitmapButtonShowsBitmapUpAndShiftedDown)
{
    CSkinStaticState s;
    s.SetPushButtonStyle(1);
    Pixmap bmp(40, 20, Rgb(9, 9, 9));
    bmp.Set(2, 2, Rgb(200, 0, 0));
    // Up, the bitmap replaces the face pixel for pixel; selected, it moves one pixel right and
    // down, and (10, 2) shows the pressed 0.60 face tint instead.
    Pixmap up = Paint(s, 40, 20, true, bmp);
    EXPECT_EQ(up.Get(10, 10), Rgb(9, 9, 9)); // the face is the bitmap
    EXPECT_EQ(up.Get(2, 2), Rgb(200, 0, 0));
    s.SetSelected(true);
    Pixmap down = Paint(s, 40, 20, true, bmp);
    EXPECT_EQ(down.Get(3, 3), Rgb(200, 0, 0)); // (2, 2) of the bitmap lands at (3, 3)
    EXPECT_EQ(down.Get(10, 2), tvc::Tint(s.Look(SkinState::Normal).face, 0.60f));
}

TEST(SkinStaticState, ShadedBarShowsProgressInHoverColour)
{
    CSkinStaticState s;
    s.SetShadedStyle();
    const Rgb normal(0, 0, 200), hover(200, 0, 0);
    s.SetNormalLook(normal, tvc::kBlack, 0, 0);
    s.SetHoverLook(hover, tvc::kBlack, 0, 0);
    s.SetProgress(1, 2);
    const int W = 104, H = 20;
    // The progress columns take the hover colour's tints and the rest take the normal one's;
    // column 0 is at tint 0.25 at row 5 and 0.15 at row 12.
    Pixmap p = Paint(s, W, H);
    // P = (104 - 4) * 0.5 = 50: columns 2 ... 51 show the progress.
    EXPECT_EQ(p.Get(51, 15), tvc::Tint(hover, 0.18f));
    EXPECT_EQ(p.Get(52, 15), tvc::Tint(normal, 0.18f));
    EXPECT_EQ(p.Get(52, 2), tvc::Tint(normal, 0.74f));
    EXPECT_EQ(p.Get(0, 5), tvc::Tint(normal, 0.25f));
    EXPECT_EQ(p.Get(0, 12), tvc::Tint(normal, 0.15f));
    s.SetProgress(0, 0);
    p = Paint(s, W, H);
    EXPECT_EQ(p.Get(2, 15), tvc::Tint(normal, 0.18f)); // empty bar
}

TEST(SkinStaticState, FrameSeparatorAndCheckColours)
{
    CSkinStaticState s;
    s.SetNormalLook(Rgb(10, 10, 10), Rgb(0, 0, 120), 0, 0);
    s.SetDisabledLook(Rgb(90, 90, 90), Rgb(200, 0, 0), 0, 0);

    s.SetSeparatorStyle();
    // The separator draws a row 4 in the normal text colour over a white row 5, whether enabled or
    // not.
    for (bool enabled : {true, false}) {
        Pixmap p = Paint(s, 20, 8, enabled);
        EXPECT_EQ(p.Get(7, 4), Rgb(0, 0, 120)); // normal text colour even when disabled
        EXPECT_EQ(p.Get(7, 5), tvc::kWhite);
    }
    s.SetRoundedFrameStyle();
    // A disabled rounded frame is still outlined in the normal text colour, with the corner pixel
    // cut off and the inside left unpainted.
    Pixmap r = Paint(s, 30, 20, false);
    EXPECT_EQ(r.Get(10, 1), Rgb(0, 0, 120));
    EXPECT_EQ(r.Get(1, 1), Rgb(0, 0, 120));  // cut corner square
    EXPECT_EQ(r.Get(0, 0), Rgb(1, 2, 3));
    EXPECT_EQ(r.Get(10, 10), Rgb(1, 2, 3));  // not filled

    s.SetFilledStyle();
    EXPECT_EQ(Paint(s, 10, 10, true).Get(5, 5), Rgb(10, 10, 10));
    EXPECT_EQ(Paint(s, 10, 10, false).Get(5, 5), Rgb(90, 90, 90));

    s.SetGroupFrameStyle();
    // A disabled group frame draws row 6 and the right column at tint 0.3 of the disabled text
    // colour, with white on row 7 and along the bottom row.
    Pixmap g = Paint(s, 40, 30, false);
    EXPECT_EQ(g.Get(10, 6), tvc::Tint(Rgb(200, 0, 0), 0.3f));
    EXPECT_EQ(g.Get(10, 7), tvc::kWhite);
    EXPECT_EQ(g.Get(10, 29), tvc::kWhite);
    EXPECT_EQ(g.Get(38, 15), tvc::Tint(Rgb(200, 0, 0), 0.3f));

    bool checked = false;
    s.SetCheckTitleStyle(3, &checked);
    // The box's outer column is at tint 0.3 of the text colour and its frame is in the text
    // colour; the inside stays white until the bound flag turns true and black strokes appear, and
    // a disabled box uses the disabled text colour.
    Pixmap c = Paint(s, 100, 16, true);
    EXPECT_EQ(c.Get(0, 8), tvc::Tint(Rgb(0, 0, 120), 0.3f));
    EXPECT_EQ(c.Get(1, 8), Rgb(0, 0, 120));
    EXPECT_EQ(c.Get(5, 9), tvc::kWhite);
    checked = true;
    c = Paint(s, 100, 16, true);
    EXPECT_EQ(c.Get(5, 9), tvc::kBlack); // on the mark's strokes
    EXPECT_EQ(c.Get(5, 11), tvc::kBlack);
    EXPECT_EQ(c.Get(10, 6), tvc::kWhite); // a polyline's last point is not drawn
    Pixmap cd = Paint(s, 100, 16, false);
    EXPECT_EQ(cd.Get(1, 8), Rgb(200, 0, 0));
}
