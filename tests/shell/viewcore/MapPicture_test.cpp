/*
 * Checks capturing the map as a picture and saving it. CaptureMapPicture asks a BackBufferReader
 * for pixels once and yields a CMapPicture. That picture is one pixel smaller than its bounds each
 * way, has a black one-pixel frame, and is stored as BGR, bottom row first, in 4-byte-aligned
 * rows. BuildBmpFile, BuildDibBytes and ExportMapImage write the picture out. DeviceBounds scales
 * the bounds to device pixels. KeptFrameReader lets a kept paint frame stand in for the back
 * buffer. The readers here are PatternReader's fake buffer, a kept frame and a failing lambda.
 */
#include "shell/viewcore/MapImageExport.h"
#include "shell/viewcore/MapPicture.h"
#include "tests/shell/viewcore/ViewcoreTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace viewtest;

namespace {

// Reads a little-endian unsigned value of 1 to 4 bytes at the given offset, which is how BMP
// stores its fields.
uint32_t LE(const std::string& s, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + i])) << (8 * i);
    return v;
}

} // namespace

TEST(MapPicture, RowBytesAndHeaderArithmetic)
{
    struct Case {
        int w, h;
        uint32_t stride, image;
    } cases[] = {{1, 1, 4, 4}, {4, 2, 12, 24}, {5, 3, 16, 48}, {6, 1, 20, 20}, {7, 10, 24, 240}};
    for (const Case& c : cases) {
        EXPECT_EQ(PictureRowBytes(c.w), c.stride) << c.w;
        const PictureHeader h = MakePictureHeader(c.w, c.h);
        EXPECT_EQ(h.sizeImage, c.image) << c.w << "x" << c.h;
        EXPECT_EQ(h.size, 40u);
        EXPECT_EQ(h.planes, 1);
        EXPECT_EQ(h.bitCount, 24);
    }
    EXPECT_EQ(PictureRowBytes(0), 0u);
}

TEST(MapPicture, CaptureIsOnePixelSmallerFramedAndBgr)
{
    int calls = 0;
    // Bounds are x0, y0, x1, y1, and the picture size is x1 - x0 by y1 - y0.
    const PictureBounds bounds{3, 2, 9, 7};  // 6 x 5 picture
    const CMapPicture p = CaptureMapPicture(bounds, PatternReader(&calls));
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(p.header.width, 6);
    EXPECT_EQ(p.header.height, 5);
    // Six pixels make 18 bytes, padded to a 20-byte row.
    ASSERT_EQ(p.bits.size(), 20u * 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const uint8_t* px = &p.bits[20 * y + x * 3];
            // The outermost ring of pixels is black. Inner pixels come from the source offset by
            // the bounds' origin, with red and blue swapped.
            if (y == 0 || y == 4 || x == 0 || x == 5) {
                EXPECT_EQ(px[0] | px[1] | px[2], 0) << x << "," << y;
                continue;
            }
            uint8_t rgb[3];
            PixelAt(3 + x, 2 + y, rgb);
            EXPECT_EQ(px[0], rgb[2]);
            EXPECT_EQ(px[1], rgb[1]);
            EXPECT_EQ(px[2], rgb[0]);
        }
}

// On a screen scaled by a whole factor the picture is taken over the device
// pixels of the whole viewport: r times as many each way.
TEST(MapPicture, DeviceBoundsCoverTheViewportAtTheScreensResolution)
{
    const struct {
        const char* name;
        PictureBounds logical;
        int ratio;
        PictureBounds device;
    } cases[] = {
        {"100 %", {0, 0, 799, 599}, 1, {0, 0, 799, 599}},
        {"200 %", {0, 0, 799, 599}, 2, {0, 0, 1599, 1199}},
        {"300 %, shrunk viewport", {10, 20, 409, 319}, 3, {30, 60, 1229, 959}},
        {"no ratio", {0, 0, 99, 99}, 0, {0, 0, 99, 99}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each coordinate maps to the last device pixel of its logical pixel, so x1 = (409 + 1) *
        // 3 - 1 = 1229. A ratio of 0 or 1 leaves the bounds as they are.
        const PictureBounds b = DeviceBounds(c.logical, c.ratio);
        EXPECT_EQ(b.x0, c.device.x0);
        EXPECT_EQ(b.y0, c.device.y0);
        EXPECT_EQ(b.x1, c.device.x1);
        EXPECT_EQ(b.y1, c.device.y1);
        // The picture, one pixel smaller than the viewport each way.
        EXPECT_EQ(b.Width() + 1, (c.logical.Width() + 1) * (c.ratio > 1 ? c.ratio : 1));
    }
}

TEST(MapPicture, EmptyOrFailedReadGivesNoPicture)
{
    // Zero width, inverted bounds and a reader that fails each give an empty picture.
    EXPECT_TRUE(CaptureMapPicture({0, 0, 0, 10}, PatternReader()).IsEmpty());
    EXPECT_TRUE(CaptureMapPicture({5, 5, 4, 9}, PatternReader()).IsEmpty());
    const BackBufferReader failing = [](int, int, int, int, uint8_t*) { return false; };
    EXPECT_TRUE(CaptureMapPicture({0, 0, 10, 10}, failing).IsEmpty());
}

TEST(MapPicture, BmpFileLayoutAndProbeColours)
{
    tvtest::TempDir dir;
    const std::string path = dir.file("carte.BMP");
    viewtest::RecordingSink sink;
    const PictureBounds bounds{0, 0, 11, 8};  // 11 x 8: rows of 33 bytes padded to 36
    ASSERT_EQ(ExportMapImage(path, bounds, PatternReader(), &sink), ExportResult::Written);
    EXPECT_TRUE(sink.entries.empty());
    const std::string f = tvtest::ReadFileBytes(path);
    // The file is a 54-byte header followed by 36 * 8 bytes of rows.
    ASSERT_EQ(f.size(), 54u + 36 * 8);
    EXPECT_EQ(f.substr(0, 2), "BM");
    // Offset 2 holds the file size, 6 is reserved as zero, and 10 is where the pixels start. From
    // 14 come the 40-byte info header size, the width, and the height of 8, which is positive so
    // the rows run bottom-up.
    EXPECT_EQ(LE(f, 2, 4), 54u + 36 * 8);
    EXPECT_EQ(LE(f, 6, 4), 0u);
    EXPECT_EQ(LE(f, 10, 4), 54u);
    const uint32_t header[] = {40, 11, 8};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(LE(f, 14 + 4 * i, 4), header[i]);
    EXPECT_EQ(LE(f, 26, 2), 1u);
    EXPECT_EQ(LE(f, 28, 2), 24u);
    // There is no compression, the image size is stride times rows, and the remaining header
    // fields are all zero.
    EXPECT_EQ(LE(f, 30, 4), 0u);
    EXPECT_EQ(LE(f, 34, 4), 36u * 8);
    for (int at = 38; at < 54; at += 4)
        EXPECT_EQ(LE(f, at, 4), 0u) << at;
    // Probes: the frame's corner and an inner pixel, bottom row first, BGR.
    EXPECT_EQ(LE(f, 54, 3), 0u);
    // The inner pixel (4,3) lies after the header, three 36-byte rows, and four 3-byte pixels.
    const size_t inner = 54 + 36 * 3 + 4 * 3;
    uint8_t rgb[3];
    PixelAt(4, 3, rgb);
    EXPECT_EQ(static_cast<uint8_t>(f[inner]), rgb[2]);
    EXPECT_EQ(static_cast<uint8_t>(f[inner + 1]), rgb[1]);
    EXPECT_EQ(static_cast<uint8_t>(f[inner + 2]), rgb[0]);
    // The DIB handed to the clipboard is the same file without its first 14 bytes.
    EXPECT_EQ(BuildDibBytes(CaptureMapPicture(bounds, PatternReader())), f.substr(14));
}

TEST(MapImageExport, FileNamesMessagesAndSmallMaps)
{
    // Only .bmp and .jpg count, in any case. ".jpeg" and a name that is only "bmp" give None.
    EXPECT_EQ(ImageFileKindOf("carte.BMP"), ImageFileKind::Bmp);
    EXPECT_EQ(ImageFileKindOf("/x/carte.Jpg"), ImageFileKind::Jpeg);
    EXPECT_EQ(ImageFileKindOf("carte.jpeg"), ImageFileKind::None);
    EXPECT_EQ(ImageFileKindOf("bmp"), ImageFileKind::None);

    tvtest::TempDir dir;
    viewtest::RecordingSink sink;
    // Each failed export posts exactly one message and writes no file. A wrong extension, a
    // zero-width map and a missing folder (for either kind) make four entries in all.
    EXPECT_EQ(ExportMapImage(dir.file("carte.jpeg"), {0, 0, 50, 50}, PatternReader(), &sink),
              ExportResult::NotAnImageName);
    EXPECT_FALSE(std::filesystem::exists(dir.file("carte.jpeg")));
    EXPECT_EQ(ExportMapImage(dir.file("a.bmp"), {0, 0, 0, 50}, PatternReader(), &sink),
              ExportResult::Empty);
    EXPECT_EQ(ExportMapImage(dir.file("no/such/a.bmp"), {0, 0, 50, 50}, PatternReader(), &sink),
              ExportResult::OpenFailed);
    EXPECT_EQ(ExportMapImage(dir.file("no/such/a.jpg"), {0, 0, 50, 50}, PatternReader(), &sink),
              ExportResult::OpenFailed);
    ASSERT_EQ(sink.entries.size(), 4u);
    EXPECT_EQ(sink.entries[0].text, kNotAnImageNameMessage) << "a name that writes nothing says so";
    EXPECT_EQ(sink.entries[1].text, kEmptyImageMessage);
    EXPECT_EQ(sink.entries[2].text, kOpenFailedMessage);
    EXPECT_EQ(sink.entries[3].text, kOpenFailedMessage);

    // A 399-wide rect counts as small even at height 600, and a 400 by 400 rect does not.
    EXPECT_TRUE(IsSmallMapRect({0, 0, 399, 600}));
    EXPECT_FALSE(IsSmallMapRect({0, 0, 400, 400}));
}

// The name typed in the save dialog, completed by the filter chosen there.
TEST(MapImageExport, ANameWithoutExtensionTakesTheChosenFilters)
{
    struct Case {
        const char* name;
        const char* chosen;
        int filter;
        const char* written;
    };
    // Filter 0 adds .jpg and filter 1 adds .bmp, but only when the last path part has no
    // extension. A dot in a folder name or a leading dot does not count as one. An existing
    // extension is kept even when it differs from the filter, and a bare folder is left alone.
    const Case cases[] = {
        {"bare name, jpeg filter", "/d/carte", 0, "/d/carte.jpg"},
        {"bare name, bitmap filter", "/d/carte", 1, "/d/carte.bmp"},
        {"dot in a folder only", "/d/mes.cartes/carte", 1, "/d/mes.cartes/carte.bmp"},
        {"hidden file name", "/d/.carte", 0, "/d/.carte.jpg"},
        {"own extension kept", "/d/carte.BMP", 0, "/d/carte.BMP"},
        {"other extension kept", "/d/carte.jpeg", 1, "/d/carte.jpeg"},
        {"folder alone", "/d/", 0, "/d/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExportPathWithExtension(c.chosen, c.filter), c.written) << c.name;
}

// The frame a paint kept (BGRA, bottom row first, over its viewport) read as
// the back buffer is: the same picture, byte for byte, as the back buffer's.
TEST(MapPicture, KeptFrameReadsAsTheBackBuffer)
{
    // The viewport is x, y, width, height. Frame row y holds source row viewport[1] + y, stored as
    // BGRA the way a paint keeps it.
    const int viewport[4] = {2, 1, 12, 9};
    std::vector<uint8_t> frame(static_cast<size_t>(viewport[2]) * viewport[3] * 4);
    for (int y = 0; y < viewport[3]; ++y)
        for (int x = 0; x < viewport[2]; ++x) {
            uint8_t rgb[3];
            PixelAt(viewport[0] + x, viewport[1] + y, rgb);
            uint8_t* p = &frame[(static_cast<size_t>(y) * viewport[2] + x) * 4];
            p[0] = rgb[2];
            p[1] = rgb[1];
            p[2] = rgb[0];
            p[3] = 0xFF;
        }
    const BackBufferReader kept = KeptFrameReader(frame.data(), viewport);
    struct Case {
        const char* name;
        PictureBounds bounds;
        bool read;
    } cases[] = {
        // The picture is one pixel smaller than its bounds each way.
        {"the whole viewport", {2, 1, 14, 10}, true},
        {"a part with odd rows", {4, 3, 9, 8}, true},
        {"one row", {2, 1, 7, 2}, true},
        {"past the right edge", {3, 1, 15, 10}, false},
        {"past the top", {2, 2, 14, 11}, false},
        {"left of the viewport", {1, 1, 13, 10}, false},
        {"below the viewport", {2, 0, 14, 9}, false},
    };
    for (const Case& c : cases) {
        const CMapPicture fromKept = CaptureMapPicture(c.bounds, kept);
        if (!c.read) {
            EXPECT_TRUE(fromKept.IsEmpty()) << c.name;
            continue;
        }
        CMapPicture fromBuffer = CaptureMapPicture(c.bounds, PatternReader());
        // The fake back buffer marks the rows' padding; glReadPixels leaves
        // it as it was, zero.
        const int w = c.bounds.Width();
        // Bytes at or past w*3 within each row are padding and are cleared in the back-buffer
        // picture.
        for (size_t at = 0; at < fromBuffer.bits.size(); ++at)
            if (at % PictureRowBytes(w) >= static_cast<size_t>(w) * 3)
                fromBuffer.bits[at] = 0;
        ASSERT_FALSE(fromKept.IsEmpty()) << c.name;
        EXPECT_EQ(BuildBmpFile(fromKept), BuildBmpFile(fromBuffer)) << c.name;
    }
    // With no kept frame the reader fails and the picture is empty.
    EXPECT_TRUE(CaptureMapPicture({2, 1, 14, 10}, KeptFrameReader(nullptr, viewport)).IsEmpty());
}
