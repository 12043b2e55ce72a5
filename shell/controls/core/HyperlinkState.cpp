/*
 * Keeps a link label's measured size and mouse-tracking flag. The label is measured lazily at the
 * first move or click once the font is ready. Only points inside that box turn the cursor to a
 * hand or count as clicks. After a leave, the next move again only restarts tracking.
 */
#include "shell/controls/core/HyperlinkState.h"

void CHyperlinkState::EnsureExtent(const Measure& measure)
{
    // Without the underlined font nothing is measured: the label is then hit nowhere.
    if (m_extentKnown || !m_fontReady)
        return;
    measure(m_label, m_textWidth, m_textHeight);
    m_extentKnown = true;
}

bool CHyperlinkState::HitTest(int x, int y) const
{
    return m_extentKnown && x >= 0 && x < m_textWidth && y >= 0 && y < m_textHeight;
}

LinkCursor CHyperlinkState::OnMouseMove(int x, int y, const Measure& measure)
{
    if (!m_tracking) {
        m_tracking = true;
        return LinkCursor::Unchanged;
    }
    EnsureExtent(measure);
    return HitTest(x, y) ? LinkCursor::Hand : LinkCursor::Arrow;
}

LinkCursor CHyperlinkState::OnMouseLeave()
{
    m_tracking = false;
    return LinkCursor::Arrow;
}

bool CHyperlinkState::OnClick(int x, int y, const Measure& measure)
{
    EnsureExtent(measure);
    return HitTest(x, y);
}
