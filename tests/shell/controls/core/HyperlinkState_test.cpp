/*
 * Checks CHyperlinkState, which hit-tests the link's label against a size obtained from the
 * Measure callback passed to each call. The size is measured lazily, only once, and again only
 * after SetText; without SetFontReady nothing is measured or hit. The first mouse move only starts
 * tracking and leaves the cursor unchanged.
 */
#include "shell/controls/core/HyperlinkState.h"

#include <gtest/gtest.h>

namespace {

// Six pixels per character and 13 high, so "Site" covers x 0 to 23 and y 0 to 12; calls counts the
// measurements.
struct Counter {
    int calls = 0;
    CHyperlinkState::Measure fn()
    {
        return [this](const std::string& label, int& w, int& h) {
            ++calls;
            w = static_cast<int>(label.size()) * 6;
            h = 13;
        };
    }
};

} // namespace

TEST(HyperlinkState, FirstMoveOnlyStartsTracking)
{
    CHyperlinkState s;
    s.SetText("Site");
    s.SetFontReady();
    Counter c;
    EXPECT_EQ(s.OnMouseMove(2, 2, c.fn()), LinkCursor::Unchanged);
    EXPECT_EQ(c.calls, 0);
    EXPECT_EQ(s.OnMouseMove(2, 2, c.fn()), LinkCursor::Hand);
    EXPECT_EQ(s.OnMouseMove(24, 2, c.fn()), LinkCursor::Arrow); // right of the 24-pixel label
    EXPECT_EQ(s.OnMouseMove(5, 13, c.fn()), LinkCursor::Arrow); // below it
    EXPECT_EQ(c.calls, 1);                                       // measured once
    EXPECT_EQ(s.OnMouseLeave(), LinkCursor::Arrow);
    EXPECT_EQ(s.OnMouseMove(2, 2, c.fn()), LinkCursor::Unchanged);
}

TEST(HyperlinkState, ClicksOpenOnlyOnTheLabel)
{
    CHyperlinkState s;
    s.SetText("Lien");
    s.SetUrl("https://example.org/");
    s.SetFontReady();
    Counter c;
    EXPECT_TRUE(s.OnClick(0, 0, c.fn()));
    EXPECT_TRUE(s.OnClick(23, 12, c.fn()));
    EXPECT_FALSE(s.OnClick(24, 5, c.fn()));
    EXPECT_FALSE(s.OnClick(5, 13, c.fn()));
    // A new label is measured at the next click.
    s.SetText("Un lien plus long");
    // "Un lien plus long" is 102 wide once it is measured again, so x 60 now hits.
    EXPECT_TRUE(s.OnClick(60, 5, c.fn()));
    EXPECT_EQ(c.calls, 2);
}

TEST(HyperlinkState, WithoutFontTheLabelIsNeverHit)
{
    CHyperlinkState s;
    s.SetText("Lien");
    Counter c;
    EXPECT_FALSE(s.OnClick(1, 1, c.fn()));
    s.OnMouseMove(1, 1, c.fn());
    EXPECT_EQ(s.OnMouseMove(1, 1, c.fn()), LinkCursor::Arrow);
    EXPECT_EQ(c.calls, 0);
}
