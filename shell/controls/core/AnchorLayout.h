#pragma once
// Anchored child controls and size limits of the resizable dialog base,
// kept apart from any window system so that the arithmetic is tested alone.
#include <vector>

namespace tvc {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

} // namespace tvc

enum AnchorMode { ANCHOR_FIXED = 0, ANCHOR_STRETCH = 1, ANCHOR_MOVE = 2, ANCHOR_PROPORTIONAL = 3 };

struct ControlAnchor {
    int controlId = 0;
    int horizontalMode = ANCHOR_FIXED;
    int verticalMode = ANCHOR_FIXED;
    tvc::Rect rect;               // client coordinates, as last placed
    bool excludeFromErase = false;
    double horizontalRatio = 0.0; // mode 3: left / (W0 - left)
    double verticalRatio = 0.0;   // mode 3: top / (H0 - top)
};

// One control to move in the batch of a size change.
struct AnchorMove {
    int controlId;
    tvc::Rect rect;
};

// Size limits given to the window manager; -1 for none.
struct SizeLimits {
    int minWidth = -1, minHeight = -1, maxWidth = -1, maxHeight = -1;
};

class CAnchorLayout {
public:
    static constexpr int kGripId = 17733;

    // The whole window rectangle when the dialog is initialised: the minimum size.
    void Initialise(const tvc::Rect& windowRect);
    // `controlRect` in the dialog's client coordinates.
    void AddAnchor(int controlId, int horizontalMode, int verticalMode, bool excludeFromErase,
                   const tvc::Rect& controlRect);
    // The controls whose rectangle changes, in anchor order; the new window
    // rectangle becomes the last one also when nothing moves.
    std::vector<AnchorMove> OnSize(const tvc::Rect& newWindowRect);
    SizeLimits GetMinMaxInfo() const;
    // Rectangles left out of the background erase.
    std::vector<tvc::Rect> EraseExclusions(bool gripVisible) const;

    void SetResizable(bool width, bool height)
    {
        m_widthResizable = width;
        m_heightResizable = height;
    }
    bool Ready() const { return m_ready; }
    int MinWidth() const { return m_minWidth; }
    int MinHeight() const { return m_minHeight; }
    const tvc::Rect& LastWindowRect() const { return m_last; }
    const std::vector<ControlAnchor>& Anchors() const { return m_anchors; }

private:
    std::vector<ControlAnchor> m_anchors;
    tvc::Rect m_last;
    int m_minWidth = 0, m_minHeight = 0;
    bool m_widthResizable = true, m_heightResizable = true;
    bool m_ready = false;
};
