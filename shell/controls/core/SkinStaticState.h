#pragma once
// State, colours, mouse rules and pixel looks of the skinned static control,
// free of any window system: the wx control holds one and only paints the
// surface it produces, draws the text where it says and routes the events.
#include <string>

#include "shell/controls/core/SkinPixmap.h"

enum class SkinStyle { None, Filled, Shaded, TabButton, PushButton, GroupFrame, RoundedFrame, CheckTitle, Separator };
enum class SkinState { Normal, Hover, Disabled };

struct SkinLook {
    tvc::Rgb face;
    tvc::Rgb text;
    unsigned bitmap = 0; // resource id, 0 for none
    unsigned icon = 0;   // resource id, 0 for none
};

// What the control must do after a mouse message.
struct SkinMouseResult {
    bool repaint = false;
    bool capture = false;
    bool release = false;
    bool sendCommand = false;
    bool defaultProcessing = true;
};

// Where and how the paint draws the text (and the icon) over the surface.
struct SkinTextLayout {
    bool draw = false;        // false when the text is empty
    std::string text;         // with the blanks of the frame looks
    tvc::Rgb colour;
    bool opaque = false;      // opaque background (group frame title)
    tvc::Rgb background;
    bool bold = false;
    int fontHeight = 12;
    bool centred = false;     // rectangle of exactly the text's size
    int x = 0, y = 0;         // top-left corner of the text
    unsigned icon = 0;        // resource icon drawn at 16 x 16, 0 for none
    int iconX = 0, iconY = 0;
};

class CSkinStaticState {
public:
    CSkinStaticState();

    // Styles: each sets its own look and clears the others.
    void SetPushButtonStyle(unsigned commandId);
    void SetTabButtonStyle(unsigned commandId);
    void SetFilledStyle() { m_style = SkinStyle::Filled; }
    void SetShadedStyle() { m_style = SkinStyle::Shaded; }
    void SetGroupFrameStyle() { m_style = SkinStyle::GroupFrame; }
    void SetRoundedFrameStyle() { m_style = SkinStyle::RoundedFrame; }
    void SetCheckTitleStyle(unsigned commandId, const bool* checked);
    void SetSeparatorStyle() { m_style = SkinStyle::Separator; }

    void SetNormalLook(tvc::Rgb face, tvc::Rgb text, unsigned bitmap, unsigned icon);
    void SetHoverLook(tvc::Rgb face, tvc::Rgb text, unsigned bitmap, unsigned icon);
    void SetDisabledLook(tvc::Rgb face, tvc::Rgb text, unsigned bitmap, unsigned icon);
    // True when the id differs from the one set before.
    bool SetNormalBitmap(unsigned id) { return SwapBitmap(SkinState::Normal, id); }
    bool SetHoverBitmap(unsigned id) { return SwapBitmap(SkinState::Hover, id); }
    bool SetDisabledBitmap(unsigned id) { return SwapBitmap(SkinState::Disabled, id); }

    void SetBold(bool bold) { m_bold = bold; }
    void SetSelected(bool selected) { m_selected = selected; }
    void SetProgress(int done, int total);
    void SetText(const std::string& text);
    // Takes the window's text at the first paint unless a text was set.
    void TakeWindowText(const std::string& windowText);

    // Enable(): true when the window's state must change (and marks the
    // parent repaint); OnEnabled(): whether the parent must repaint now.
    bool Enable(bool enable, bool windowEnabled);
    bool OnEnabled();

    SkinMouseResult OnLButtonDown(int x, int y, int w, int h);
    SkinMouseResult OnLButtonUp(int x, int y, int w, int h);
    SkinMouseResult OnMouseMove(int x, int y, int w, int h);

    SkinState State(bool enabled) const;
    bool IsDown() const { return m_pressed || m_selected; }
    const SkinLook& Look(SkinState s) const { return m_looks[static_cast<int>(s)]; }

    // The surface of the look: `surface` holds the parent's background and
    // `bitmap` the state's bitmap (empty for none).
    void PaintBackground(tvc::Pixmap& surface, bool enabled, const tvc::Pixmap& bitmap) const;
    // textW / textH: extent of the text in the paint's font.
    SkinTextLayout LayoutText(bool enabled, int w, int h, int textW, int textH) const;

    SkinStyle Style() const { return m_style; }
    unsigned CommandId() const { return m_commandId; }
    const std::string& Text() const { return m_text; }
    bool TextKnown() const { return m_textKnown; }
    float Progress() const { return m_progress; }
    bool Selected() const { return m_selected; }
    bool Pressed() const { return m_pressed; }
    bool Hover() const { return m_hover; }
    bool Bold() const { return m_bold; }
    bool Checked() const { return m_checked && *m_checked; }

private:
    bool SwapBitmap(SkinState s, unsigned id);
    void PaintButtonFace(tvc::Pixmap& p, bool enabled, const tvc::Pixmap& bitmap) const;
    void PaintShadedBar(tvc::Pixmap& p, bool enabled) const;
    void PaintGroupFrame(tvc::Pixmap& p, tvc::Rgb c) const;
    void PaintRoundedFrame(tvc::Pixmap& p) const;
    void PaintSeparator(tvc::Pixmap& p) const;
    void PaintCheckBox(tvc::Pixmap& p, tvc::Rgb c) const;
    static bool Inside(int x, int y, int w, int h) { return x > 0 && y > 0 && x < w && y < h; }

    std::string m_text;
    bool m_textKnown = false;
    float m_progress = 0.0f;
    SkinStyle m_style = SkinStyle::None;
    SkinLook m_looks[3];
    unsigned m_commandId = 0;
    const bool* m_checked = nullptr;
    bool m_selected = false;
    bool m_pressed = false;
    bool m_hover = false;
    bool m_parentRepaintPending = true;
    bool m_bold = false;
    int m_fontHeight = 12;
};
