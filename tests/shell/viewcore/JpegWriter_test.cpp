/*
 * Checks JPEG output. An exported map decodes back at its size, top row first and in RGB order. A
 * grey buffer gives a one-component file. Bad arguments fail without creating a file, and a
 * libjpeg fatal error comes back as false with one message to the sink, after which the writer
 * still works. DibToRgbRows and FlipRowsVertically are also checked: they drop the row padding and
 * reverse the row order.
 */
#include "shell/viewcore/JpegWriter.h"
#include "shell/viewcore/MapImageExport.h"
#include "tests/shell/viewcore/ViewcoreTestSupport.h"
#include "tests/support/JpegDecode.h"
#include "tests/support/TestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace viewtest;
using tvtest::Decoded;
using tvtest::DecodeJpeg;

namespace {

// JPEG is lossy, so each channel is allowed 6 levels of drift.
void ExpectNear(const uint8_t* px, int r, int g, int b, const char* where)
{
    EXPECT_NEAR(px[0], r, 6) << where;
    EXPECT_NEAR(px[1], g, 6) << where;
    EXPECT_NEAR(px[2], b, 6) << where;
}

} // namespace

TEST(JpegWriter, MapExportDecodesBackTopRowFirstInRgb)
{
    tvtest::TempDir dir;
    const std::string path = dir.file("carte.jpg");
    RecordingSink sink;
    // 41 x 30: rows of 123 bytes padded to 124, so the packing is exercised.
    ASSERT_EQ(ExportMapImage(path, {0, 0, 41, 30}, HalvesReader(), &sink), ExportResult::Written);
    EXPECT_TRUE(sink.entries.empty());
    Decoded d;
    ASSERT_TRUE(DecodeJpeg(path, d));
    ASSERT_EQ(d.width, 41);
    ASSERT_EQ(d.height, 30);
    ASSERT_EQ(d.components, 3);
    // The decoded pixels are tightly packed RGB, row-major, top row first.
    auto at = [&](int x, int y) { return &d.pixels[(static_cast<size_t>(y) * 41 + x) * 3]; };
    // No frame, no swap: the buffer's upper half (y upwards) is the file's first rows.
    ExpectNear(at(0, 0), 220, 200, 20, "top left corner");
    ExpectNear(at(5, 5), 220, 200, 20, "top left");
    ExpectNear(at(35, 5), 20, 200, 230, "top right");
    ExpectNear(at(5, 25), 220, 30, 20, "bottom left");
    ExpectNear(at(35, 25), 20, 30, 230, "bottom right");
}

TEST(JpegWriter, GreyScaleAndRejectedArguments)
{
    tvtest::TempDir dir;
    std::vector<uint8_t> grey(16 * 8, 128);
    // The arguments after the pixels are width, height, bits per pixel (8 for grey, 24 for RGB),
    // quality and an optional message sink.
    ASSERT_TRUE(WriteJpegFile(dir.file("g.jpg").c_str(), grey.data(), 16, 8, 8, 100, nullptr));
    Decoded d;
    ASSERT_TRUE(DecodeJpeg(dir.file("g.jpg"), d));
    EXPECT_EQ(d.components, 1);
    // Byte 40 is a pixel well inside the grey image.
    EXPECT_NEAR(d.pixels[40], 128, 2);

    // A null path, null pixels, zero width and a 16-bit depth are each refused before any file is
    // opened.
    EXPECT_FALSE(WriteJpegFile(nullptr, grey.data(), 16, 8, 8, 100, nullptr));
    EXPECT_FALSE(WriteJpegFile(dir.file("n.jpg").c_str(), nullptr, 16, 8, 8, 100, nullptr));
    EXPECT_FALSE(WriteJpegFile(dir.file("n.jpg").c_str(), grey.data(), 0, 8, 8, 100, nullptr));
    EXPECT_FALSE(WriteJpegFile(dir.file("n.jpg").c_str(), grey.data(), 16, 8, 16, 100, nullptr));
    EXPECT_FALSE(std::filesystem::exists(dir.file("n.jpg")));
    RecordingSink sink;
    // A missing folder fails without posting a message.
    EXPECT_FALSE(WriteJpegFile(dir.file("no/such/x.jpg").c_str(), grey.data(), 16, 8, 8, 100,
                               &sink));
    EXPECT_TRUE(sink.entries.empty());
}

TEST(JpegWriter, LibraryErrorIsReportedAndReturnsFalse)
{
    tvtest::TempDir dir;
    RecordingSink sink;
    std::vector<uint8_t> rows(3 * 4, 0);
    // libjpeg refuses an image without rows: its fatal exit must come back here.
    EXPECT_FALSE(WriteJpegFile(dir.file("e.jpg").c_str(), rows.data(), 4, 0, 24, 100, &sink));
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].caption, kJpegErrorCaption);
    // The sink text carries libjpeg's own error wording, so the reason reaches the user.
    EXPECT_NE(sink.entries[0].text.find("Empty JPEG image"), std::string::npos)
        << sink.entries[0].text;
    // The writer still works afterwards.
    EXPECT_TRUE(WriteJpegFile(dir.file("ok.jpg").c_str(), rows.data(), 4, 1, 24, 100, &sink));
}

TEST(JpegWriter, PackingAndFlippingRows)
{
    // 2 x 3 pixels: rows of 6 bytes padded to 8.
    const uint8_t padded[] = {1, 2, 3, 4, 5, 6, 99, 99, 7, 8, 9, 10, 11, 12, 99, 99,
                              13, 14, 15, 16, 17, 18, 99, 99};
    // Two pixels make 6 bytes a row, stored in rows of 8. The 99s mark the padding that packing
    // drops, so the packed rows read 1..18.
    auto packed = DibToRgbRows(padded, 2, 3);
    ASSERT_TRUE(packed);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(packed[i], i + 1);
    // The second argument is bytes a row. The flip reverses row order in place and keeps the bytes
    // within each row.
    ASSERT_TRUE(FlipRowsVertically(packed.get(), 6, 3));
    const uint8_t flipped[] = {13, 14, 15, 16, 17, 18, 7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(packed[i], flipped[i]);
    // 4 pixels a row need no padding: copied at once.
    std::vector<uint8_t> exact(12 * 2);
    for (size_t i = 0; i < exact.size(); ++i)
        exact[i] = static_cast<uint8_t>(i);
    auto same = DibToRgbRows(exact.data(), 4, 2);
    ASSERT_TRUE(same);
    EXPECT_EQ(std::vector<uint8_t>(same.get(), same.get() + 24), exact);

    EXPECT_FALSE(DibToRgbRows(nullptr, 2, 3));
    EXPECT_FALSE(DibToRgbRows(padded, 0, 3));
    EXPECT_FALSE(FlipRowsVertically(nullptr, 6, 3));
    uint8_t one = 5;
    // Zero bytes a row leaves nothing to move, and the call still succeeds.
    EXPECT_TRUE(FlipRowsVertically(&one, 0, 3));
}
