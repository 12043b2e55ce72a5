/*
 * Keeps each anchored control's last rectangle and, on each size change, moves it by its
 * horizontal and vertical modes against the window rectangle last seen. Initialise must come
 * before AddAnchor, because it sets that rectangle, from which the proportional ratios are taken.
 * It also sets the minimum size that GetMinMaxInfo reports.
 */
#include "shell/controls/core/AnchorLayout.h"

#include <cmath>
#include <limits>

namespace {

// Moves one edge pair of a control by its mode; `size` is the new window
// width (height) and `delta` its change.
void Step(int mode, int& lo, int& hi, int delta, int size, double ratio)
{
    switch (mode) {
    case ANCHOR_STRETCH:
        hi += delta;
        break;
    case ANCHOR_MOVE:
        lo += delta;
        hi += delta;
        break;
    case ANCHOR_PROPORTIONAL: {
        const int extent = hi - lo;
        // This keeps lo / (size - lo) equal to the ratio. A left of 100 in a width of 400 gives
        // 1/3, and at width 800 lo = 800 * (1/3) / (4/3) = 200; the extent is kept.
        lo = std::isinf(ratio) ? size : static_cast<int>(size * ratio / (ratio + 1.0));
        hi = lo + extent;
        break;
    }
    // ANCHOR_FIXED and unknown modes leave the edges as they are.
    default:
        break;
    }
}

double Ratio(int offset, int size)
{
    // A control placed at or beyond the window's far edge would divide by
    // zero or flip the sign: it is marked (infinite ratio) and kept at the far edge.
    const int rest = size - offset;
    return rest > 0 ? static_cast<double>(offset) / rest : std::numeric_limits<double>::infinity();
}

} // namespace

void CAnchorLayout::Initialise(const tvc::Rect& windowRect)
{
    m_last = windowRect;
    m_minWidth = windowRect.Width();
    m_minHeight = windowRect.Height();
    m_ready = true;
}

void CAnchorLayout::AddAnchor(int controlId, int horizontalMode, int verticalMode, bool excludeFromErase,
                              const tvc::Rect& controlRect)
{
    ControlAnchor a;
    a.controlId = controlId;
    a.horizontalMode = horizontalMode;
    a.verticalMode = verticalMode;
    a.rect = controlRect;
    a.excludeFromErase = excludeFromErase;
    if (horizontalMode == ANCHOR_PROPORTIONAL)
        a.horizontalRatio = Ratio(controlRect.left, m_last.Width());
    if (verticalMode == ANCHOR_PROPORTIONAL)
        a.verticalRatio = Ratio(controlRect.top, m_last.Height());
    m_anchors.push_back(a);
}

std::vector<AnchorMove> CAnchorLayout::OnSize(const tvc::Rect& n)
{
    std::vector<AnchorMove> moves;
    // The deltas come from the last rectangle, not the first: a.rect is rewritten below, so each
    // call moves the controls by the change since the previous call.
    const int dW = n.Width() - m_last.Width();
    const int dH = n.Height() - m_last.Height();
    for (ControlAnchor& a : m_anchors) {
        tvc::Rect r = a.rect;
        Step(a.horizontalMode, r.left, r.right, dW, n.Width(), a.horizontalRatio);
        Step(a.verticalMode, r.top, r.bottom, dH, n.Height(), a.verticalRatio);
        // Controls that did not change are left out of the batch.
        if (r == a.rect)
            continue;
        a.rect = r;
        moves.push_back({a.controlId, r});
    }
    m_last = n;
    return moves;
}

SizeLimits CAnchorLayout::GetMinMaxInfo() const
{
    SizeLimits s;
    if (!m_ready)
        return s;
    s.minWidth = m_minWidth;
    s.minHeight = m_minHeight;
    // An axis that may not resize gets its minimum as its maximum; before Initialise, every limit
    // stays -1.
    if (!m_widthResizable)
        s.maxWidth = m_minWidth;
    if (!m_heightResizable)
        s.maxHeight = m_minHeight;
    return s;
}

std::vector<tvc::Rect> CAnchorLayout::EraseExclusions(bool gripVisible) const
{
    std::vector<tvc::Rect> out;
    for (const ControlAnchor& a : m_anchors) {
        if (!a.excludeFromErase)
            continue;
        // The grip's rectangle is kept out of the erase only while the grip shows.
        if (a.controlId == kGripId && !gripVisible)
            continue;
        out.push_back(a.rect);
    }
    return out;
}
