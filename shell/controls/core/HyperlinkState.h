#pragma once
// Label, address and mouse rules of the hyperlink static, without a window.
#include <functional>
#include <string>

enum class LinkCursor { Unchanged, Hand, Arrow };

class CHyperlinkState {
public:
    // Measures the label in the underlined font: width and height in pixels.
    using Measure = std::function<void(const std::string& label, int& width, int& height)>;

    void SetUrl(const std::string& url) { m_url = url; }
    // A new label is measured again at the next mouse move or click.
    void SetText(const std::string& label)
    {
        m_label = label;
        m_extentKnown = false;
    }
    void SetFontReady() { m_fontReady = true; }

    // The first move only starts the tracking and leaves the cursor alone.
    LinkCursor OnMouseMove(int x, int y, const Measure& measure);
    LinkCursor OnMouseLeave();
    // True when the click lands on the label: the address is then opened.
    bool OnClick(int x, int y, const Measure& measure);
    bool HitTest(int x, int y) const;

    const std::string& Label() const { return m_label; }
    const std::string& Url() const { return m_url; }
    bool Tracking() const { return m_tracking; }
    bool ExtentKnown() const { return m_extentKnown; }

private:
    void EnsureExtent(const Measure& measure);

    std::string m_label, m_url;
    int m_textWidth = 0, m_textHeight = 0;
    bool m_fontReady = false;
    bool m_tracking = false;
    bool m_extentKnown = false;
};
