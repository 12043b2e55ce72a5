#pragma once
// The saved placements of the main window (AfficheCar) and of the "Outils"
// pane (AfficheApp), their texts and the arithmetic of restoring them.
#include <cstdint>
#include <string>

// Window style bits kept in AfficheCar, as the settings files carry them.
inline constexpr uint32_t kStyleOverlappedWindow = 0x00CF0000;
inline constexpr uint32_t kStyleVisible = 0x10000000;
inline constexpr uint32_t kStyleMaximize = 0x01000000;

struct FramePlacement {
    long x = 0, y = 0, width = 0, height = 0; // the normal (restored) rectangle
    uint32_t style = 0;
    uint32_t exStyle = 0;
    bool Maximized() const { return (style & kStyleMaximize) != 0; }
};

// "%ld,%ld,%ld,%ld,%08X,%08X".
std::string FormatFramePlacement(const FramePlacement& p);
// Each field read from its start up to the next comma; a missing or
// unreadable field reads as 0.
FramePlacement ParseFramePlacement(const std::string& text);
// First start: centred around the screen's middle, three quarters of it.
FramePlacement DefaultFramePlacement(long screenWidth, long screenHeight);
// The placement the window starts with: the saved one, or the first start's
// when none is saved. A saved rectangle without width or height (a damaged
// value) would make a window no one can see: it takes the first start's
// rectangle and keeps its saved styles.
FramePlacement StartFramePlacement(const std::string& saved, long screenWidth, long screenHeight);

// The screen's work area (without the desktop's panels), in pixels.
struct ScreenArea {
    long x = 0, y = 0, width = 0, height = 0;
};
// The first start's window on a small screen: three quarters of it leave
// the side panel's lists without rows, so the window grows to the size the
// program needs (minWidth x minHeight) as far as the work area allows, and
// is centred in it. A larger window is left as it is.
FramePlacement GrowToUsefulSize(FramePlacement p, const ScreenArea& work, long minWidth, long minHeight);
// A window larger than the work area (saved on a larger screen) shrinks to
// it; a window that would start outside it is brought inside. An empty work
// area changes nothing.
FramePlacement KeepInWorkArea(FramePlacement p, const ScreenArea& work);

enum PaneDock : long { kDockFloating = 0, kDockLeft = 1, kDockRight = 2, kDockTop = 3, kDockBottom = 4 };

struct PanePlacement {
    long visible = 0;
    long x = 0, y = 0; // screen position of the pane's client origin
    long dock = kDockLeft;
    long horzWidth = 0, horzHeight = 0;   // docked top or bottom
    long vertWidth = 0, vertHeight = 0;   // docked left or right
    long floatWidth = 0, floatHeight = 0; // floating
};

// Ten "%ld" fields separated by commas.
std::string FormatPanePlacement(const PanePlacement& p);
PanePlacement ParsePanePlacement(const std::string& text);

struct ScreenPoint {
    long x, y;
};
// Where a floating pane is put back: at most 50 pixels inside the right and
// bottom edges, less the frame's border and caption, never above the screen.
ScreenPoint FloatingPanePosition(long savedX, long savedY, long screenWidth, long screenHeight);
// The saved position of a floating pane whose frame is at (x, y): what
// FloatingPanePosition puts back there on a screen large enough. The GTK
// frame does not sit at Windows' offsets from the pane's content.
ScreenPoint FloatingPaneSavedPosition(long frameX, long frameY);
