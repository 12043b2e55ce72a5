#pragma once
// One pixel of a running map view's back buffer, at a point of its window
// (y down), as the GUI tests probe what the engine drew.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>

#include <wx/glcanvas.h>

#include "shell/view/TibravelView.h"
#include "tests/support/WxPump.h"
#include "tools/mapres/RasterImage.h"

namespace tvtest {

// Waits until the frame under way is shown: the window's full frame is drawn
// in parts, the loop running between them, and only the last part presents
// it. Whether it was shown within the limit (a busy machine takes a while).
inline bool UntilFrameShown(const CTibravelView& view, int milliseconds = 20000)
{
    for (int waited = 0; view.IsFrameUnderWay(); waited += 10) {
        if (waited >= milliseconds)
            return false;
        Pump(10);
    }
    return true;
}

inline mapres::Rgb BackBufferPixel(CTibravelView& view, wxPoint p)
{
    EXPECT_TRUE(UntilFrameShown(view)) << "the map's frame was not shown";
    EXPECT_TRUE(view.Engine().GetContext().MakeCurrent());
    uint8_t px[3] = {};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(p.x, view.GLCanvas()->GetClientSize().y - 1 - p.y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, px);
    return {px[0], px[1], px[2]};
}

} // namespace tvtest
