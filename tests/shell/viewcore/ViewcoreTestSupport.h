#pragma once
// A fake back buffer for the picture tests and a sink that records messages.
#include "platform/messages/MessageSink.h"
#include "shell/viewcore/MapPicture.h"

#include <cstring>
#include <string>
#include <vector>

namespace viewtest {

// Colour of back-buffer pixel (x, y), y upwards: distinct in every channel.
inline void PixelAt(int x, int y, uint8_t rgb[3])
{
    rgb[0] = static_cast<uint8_t>(10 + x);
    rgb[1] = static_cast<uint8_t>(100 + y);
    rgb[2] = static_cast<uint8_t>(200 - x);
}

// Reads as glReadPixels does: RGB, rows padded to 4 bytes, bottom row first.
inline BackBufferReader PatternReader(int* calls = nullptr)
{
    return [calls](int x0, int y0, int w, int h, uint8_t* dest) {
        if (calls)
            ++*calls;
        const uint32_t stride = PictureRowBytes(w);
        std::memset(dest, 0xEE, static_cast<size_t>(stride) * h);  // padding shows if copied
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                PixelAt(x0 + x, y0 + y, dest + static_cast<size_t>(stride) * y + x * 3);
        return true;
    };
}

// Uniform areas, so that JPEG's losses stay small: left half red, right blue.
inline BackBufferReader HalvesReader()
{
    return [](int, int, int w, int h, uint8_t* dest) {
        const uint32_t stride = PictureRowBytes(w);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = dest + static_cast<size_t>(stride) * y + x * 3;
                const bool left = x < w / 2;
                const bool top = y >= h / 2;
                p[0] = left ? 220 : 20;
                p[1] = top ? 200 : 30;
                p[2] = left ? 20 : 230;
            }
        return true;
    };
}

struct RecordingSink : CMessageSink {
    struct Entry {
        std::string caption, text;
    };
    std::vector<Entry> entries;
    void ShowMessage(const std::string& text) override { entries.push_back({"", text}); }
    void ShowError(const std::string& caption, const std::string& text) override
    {
        entries.push_back({caption, text});
    }
};

} // namespace viewtest
