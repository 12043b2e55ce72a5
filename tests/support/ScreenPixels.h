#pragma once
// The pixels of a rectangle of the X screen, straight from the server, as
// 0xRRGGBB values row by row from the top. Link X11.
#include <cstdint>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tvtest {

class ScreenPixels {
public:
    ScreenPixels() : m_display(XOpenDisplay(nullptr)) {}
    ~ScreenPixels()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    ScreenPixels(const ScreenPixels&) = delete;
    ScreenPixels& operator=(const ScreenPixels&) = delete;

    // Empty when the rectangle cannot be read.
    std::vector<uint32_t> Pixels(int x, int y, int w, int h) const
    {
        std::vector<uint32_t> out;
        if (!m_display)
            return out;
        XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), x, y, static_cast<unsigned>(w),
                                  static_cast<unsigned>(h), AllPlanes, ZPixmap);
        if (!image)
            return out;
        out.reserve(static_cast<std::size_t>(w) * h);
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                out.push_back(static_cast<uint32_t>(XGetPixel(image, col, row)) & 0xFFFFFF);
        XDestroyImage(image);
        return out;
    }

private:
    Display* m_display;
};

} // namespace tvtest
