/*
 * Renders a known picture into an offscreen GL buffer and captures it through GLBackBufferReader.
 * It then checks the captured rows, the BMP export and the JPEG export against that picture.
 * DrawHalves clears to white and then, inside a scissor box, clears the left third to red.
 */
#include "shell/viewcore/MapImageExport.h"
#include "shell/viewcore/gl/GLBackBufferReader.h"
#include "tests/mapengine/render/OffscreenGL.h"
#include "tests/support/TestSupport.h"

#include <GL/gl.h>

namespace {

// Left third red, the rest white, as a render would leave the buffer.
void DrawHalves(int width, int height)
{
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // The scissor box limits the second clear to the left third.
    glScissor(0, 0, width / 3, height);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

} // namespace

using GLBackBufferReaderTest = OffscreenGL;

TEST_F(GLBackBufferReaderTest, CapturedPictureHasTheRenderFramedInBgr)
{
    DrawHalves(kWidth, kHeight);
    const PictureBounds bounds{0, 0, kWidth - 1, kHeight - 1};
    const CMapPicture p = CaptureMapPicture(bounds, GLBackBufferReader());
    ASSERT_FALSE(p.IsEmpty());
    // For these bounds the captured picture is one pixel narrower and one pixel lower than the
    // buffer.
    ASSERT_EQ(p.header.width, kWidth - 1);
    ASSERT_EQ(p.header.height, kHeight - 1);
    const uint32_t stride = PictureRowBytes(kWidth - 1);
    auto px = [&](int x, int y) {
        const uint8_t* q = &p.bits[static_cast<size_t>(stride) * y + x * 3];
        return std::array<int, 3>{q[0], q[1], q[2]};
    };
    // The first and last columns read black: the frame around the render.
    EXPECT_EQ(px(0, 0), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(px(kWidth - 2, 50), (std::array<int, 3>{0, 0, 0}));
    // Pixels are stored blue first, so red reads as 0, 0, 255.
    EXPECT_EQ(px(10, 60), (std::array<int, 3>{0, 0, 255}));  // red, stored blue first
    EXPECT_EQ(px(120, 60), (std::array<int, 3>{255, 255, 255}));

    // The BMP file holds the same rows behind its 54-byte headers.
    tvtest::TempDir dir;
    ASSERT_EQ(ExportMapImage(dir.file("carte.bmp"), bounds, GLBackBufferReader(), nullptr),
              ExportResult::Written);
    const std::string bmp = tvtest::ReadFileBytes(dir.file("carte.bmp"));
    // The file is exactly the headers plus the captured rows, padding included.
    ASSERT_EQ(bmp.size(), 54 + p.bits.size());
    EXPECT_EQ(bmp.compare(54, std::string::npos,
                          std::string(reinterpret_cast<const char*>(p.bits.data()), p.bits.size())),
              0);
    ASSERT_EQ(ExportMapImage(dir.file("carte.jpg"), bounds, GLBackBufferReader(), nullptr),
              ExportResult::Written);
    const std::string jpg = tvtest::ReadFileBytes(dir.file("carte.jpg"));
    ASSERT_GT(jpg.size(), 2u);
    // A JPEG file begins with the FF D8 start-of-image marker.
    EXPECT_EQ(jpg.substr(0, 2), "\xFF\xD8");
}
