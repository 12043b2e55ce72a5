/*
 * Converts the saved placements of the main window and the pane to comma-separated text and back,
 * and works out where each one restarts. StartFramePlacement parses the saved text or falls back
 * to the default; GrowToUsefulSize and KeepInWorkArea then fit the result to the screen's work
 * area. Floating-pane positions convert between the frame and its content with fixed border and
 * caption offsets. Parsing never fails: missing or unreadable fields are 0.
 */
#include "app/framecore/Placement.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The fields of a comma-separated text, each parsed from its start as the C
// library does (leading blanks, a sign, digits); an unreadable one is 0.
std::vector<long> ParseFields(const std::string& text, size_t count, size_t hexFrom)
{
    // Pre-zeroed, so fields beyond the text's last comma stay 0.
    std::vector<long> fields(count, 0);
    size_t pos = 0;
    // pos may equal the size, so a trailing comma yields one more empty field (read as 0). Fields
    // past count are ignored.
    for (size_t i = 0; i < count && pos <= text.size(); ++i) {
        size_t comma = text.find(',', pos);
        std::string field = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        // Fields from hexFrom on are read as base 16. For example, "10,20,800,600,10CF0000,0"
        // gives the style 0x10CF0000.
        fields[i] = i >= hexFrom ? static_cast<long>(std::strtoul(field.c_str(), nullptr, 16))
                                 : std::strtol(field.c_str(), nullptr, 10);
        if (comma == std::string::npos)
            break;
        pos = comma + 1;
    }
    return fields;
}

} // namespace

std::string FormatFramePlacement(const FramePlacement& p)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, "%ld,%ld,%ld,%ld,%08X,%08X", p.x, p.y, p.width, p.height, p.style, p.exStyle);
    return buf;
}

FramePlacement ParseFramePlacement(const std::string& text)
{
    // Six fields, the last two (style and exStyle) in hex.
    std::vector<long> f = ParseFields(text, 6, 4);
    FramePlacement p;
    p.x = f[0];
    p.y = f[1];
    p.width = f[2];
    p.height = f[3];
    p.style = static_cast<uint32_t>(f[4]);
    p.exStyle = static_cast<uint32_t>(f[5]);
    return p;
}

FramePlacement DefaultFramePlacement(long w, long h)
{
    FramePlacement p;
    // For example, with w=1920 and h=1080: x = 960-640 = 320, y = 540-360 = 180, width 1440,
    // height 810.
    p.x = w / 2 - w / 3;
    p.y = h / 2 - h / 3;
    p.width = w * 3 / 4;
    p.height = h * 3 / 4;
    // exStyle keeps its zero default.
    p.style = kStyleOverlappedWindow | kStyleVisible;
    return p;
}

FramePlacement StartFramePlacement(const std::string& saved, long w, long h)
{
    if (saved.empty())
        return DefaultFramePlacement(w, h);
    FramePlacement p = ParseFramePlacement(saved);
    // Only the rectangle is replaced; the styles parsed from the saved text, such as maximize,
    // survive.
    if (p.width <= 0 || p.height <= 0) {
        const FramePlacement d = DefaultFramePlacement(w, h);
        p.x = d.x;
        p.y = d.y;
        p.width = d.width;
        p.height = d.height;
    }
    return p;
}

FramePlacement GrowToUsefulSize(FramePlacement p, const ScreenArea& work, long minWidth, long minHeight)
{
    // Unchanged when the work area is empty or both sizes already meet the minimum. Otherwise both
    // sizes are raised and the window is re-centred, even if only one size was short.
    if (work.width <= 0 || work.height <= 0 || (p.width >= minWidth && p.height >= minHeight))
        return p;
    // For example, 600x400 with a minimum of 800x600 in a 1024x740 area at (0,0) becomes 800x600
    // at (112,70).
    p.width = std::min(std::max(p.width, minWidth), work.width);
    p.height = std::min(std::max(p.height, minHeight), work.height);
    p.x = work.x + (work.width - p.width) / 2;
    p.y = work.y + (work.height - p.height) / 2;
    return p;
}

FramePlacement KeepInWorkArea(FramePlacement p, const ScreenArea& work)
{
    if (work.width <= 0 || work.height <= 0)
        return p;
    p.width = std::min(p.width, work.width);
    p.height = std::min(p.height, work.height);
    // The shrink above keeps the upper bound at or above work.x, which clamp requires. For
    // example, x=1500 and width 800 in a 1280-wide area give x=480.
    p.x = std::clamp(p.x, work.x, work.x + work.width - p.width);
    p.y = std::clamp(p.y, work.y, work.y + work.height - p.height);
    return p;
}

std::string FormatPanePlacement(const PanePlacement& p)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, "%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld", p.visible, p.x, p.y, p.dock,
                  p.horzWidth, p.horzHeight, p.vertWidth, p.vertHeight, p.floatWidth, p.floatHeight);
    return buf;
}

PanePlacement ParsePanePlacement(const std::string& text)
{
    // hexFrom equal to the count makes every pane field decimal.
    std::vector<long> f = ParseFields(text, 10, 10);
    PanePlacement p;
    p.visible = f[0];
    p.x = f[1];
    p.y = f[2];
    p.dock = f[3];
    p.horzWidth = f[4];
    p.horzHeight = f[5];
    p.vertWidth = f[6];
    p.vertHeight = f[7];
    p.floatWidth = f[8];
    p.floatHeight = f[9];
    return p;
}

namespace {
// The Windows frame's border and caption before the pane's content.
constexpr long kFloatingFrameLeft = 6;
// Offsets added when saving and subtracted when restoring, so the two conversions cancel.
constexpr long kFloatingFrameTop = 23;
} // namespace

ScreenPoint FloatingPaneSavedPosition(long frameX, long frameY)
{
    return {frameX + kFloatingFrameLeft, frameY + kFloatingFrameTop};
}

ScreenPoint FloatingPanePosition(long x, long y, long w, long h)
{
    // For example, on a screen 1024 wide a saved x of 1000 becomes 974, then 968 after the border.
    // x alone may end negative.
    if (w < x + 50)
        x = w - 50;
    x -= kFloatingFrameLeft;
    if (h < y + 50)
        y = h - 50;
    y -= kFloatingFrameTop;
    // Only the top is held on screen.
    if (y < 0)
        y = 0;
    return {x, y};
}
