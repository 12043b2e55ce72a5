#pragma once
// One pixel of a running map view's back buffer, at a point of its window
// (y down), as the GUI tests probe what the engine drew.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>

#include <wx/glcanvas.h>

#include "shell/view/TibravelView.h"
#include "tools/mapres/RasterImage.h"

namespace tvtest {

inline mapres::Rgb BackBufferPixel(CTibravelView& view, wxPoint p)
{
    EXPECT_TRUE(view.Engine().GetContext().MakeCurrent());
    uint8_t px[3] = {};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(p.x, view.GLCanvas()->GetClientSize().y - 1 - p.y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, px);
    return {px[0], px[1], px[2]};
}

} // namespace tvtest
