#pragma once
// An offscreen GL context for the renderer tests: an EGL pbuffer on llvmpipe,
// current for the test, with the full-paint state reset and a white frame.
#include "mapengine/render/GLContext.h"
#include "platform/gl/EglOffscreenSurface.h"
#include "platform/messages/MessageSink.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

struct RecordingSink : CMessageSink {
    std::vector<std::string> messages;
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
};

using Rgba = std::array<int, 4>;

class OffscreenGL : public ::testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    void SetUp() override
    {
        ASSERT_TRUE(CEglOffscreenSurface::IsAvailable())
            << "no EGL surfaceless platform (libegl-mesa0, libgl1-mesa-dri)";
        m_surface = std::make_unique<CEglOffscreenSurface>(kWidth, kHeight);
        m_context.SetMessageSink(&m_sink);
        ASSERT_TRUE(m_context.Create(m_surface.get(), 32, 32, 8, true, false, true));
        ASSERT_TRUE(m_context.MakeCurrent());
        m_context.SetViewportRect(0, 0, kWidth - 1, kHeight - 1);
        m_context.ResetState();
        m_context.ClearToWhite();
    }

    void TearDown() override { m_context.Release(); }

    // The pixel at an offset from the viewport centre (the paint's units:
    // the orthographic box is centred and one unit a pixel).
    Rgba At(int x, int y)
    {
        glFinish();
        uint8_t p[4] = {};
        glReadPixels(kWidth / 2 + x, kHeight / 2 + y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2], p[3]};
    }

    RecordingSink m_sink;
    std::unique_ptr<CEglOffscreenSurface> m_surface;
    CGLContext m_context;
};

inline const Rgba kWhite = {255, 255, 255, 255};
