#include "shell/viewcore/JpegWriter.h"

#include "platform/messages/MessageSink.h"
#include "platform/settings/AtomicFile.h"
#include "shell/viewcore/MapPicture.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <vector>

namespace {

// libjpeg's standard error manager with a way back to the writer: its fatal
// exit must not return to the library nor end the process.
struct JpegErrorManager {
    jpeg_error_mgr base;
    jmp_buf recovery;
    CMessageSink* sink;
};

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    char text[JMSG_LENGTH_MAX] = {};
    (*cinfo->err->format_message)(cinfo, text);
    if (err->sink) {
        // The message is shown before the jump: no object of this frame
        // needs destroying after it.
        err->sink->ShowError(kJpegErrorCaption, text);
    }
    std::longjmp(err->recovery, 1);
}

// The libjpeg part alone, so that the jump crosses no C++ object with a
// destructor. Returns false on a fatal error. The output buffer belongs to
// the caller (freed with free), whose variables the jump cannot spoil.
bool Compress(unsigned char** buffer, unsigned long* size, const uint8_t* rows, int width, int height, int bits,
              int quality, CMessageSink* sink)
{
    jpeg_compress_struct cinfo;
    JpegErrorManager err;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = JpegErrorExit;
    err.sink = sink;
    if (setjmp(err.recovery)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, buffer, size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = bits == 24 ? 3 : 1;
    cinfo.in_color_space = bits == 24 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const size_t rowBytes = static_cast<size_t>(width) * (bits == 24 ? 3 : 1);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rows + rowBytes * cinfo.next_scanline);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

bool EncodeJpeg(const uint8_t* rows, int width, int height, int bits, int quality, CMessageSink* sink,
                std::string& out)
{
    out.clear();
    if (!rows || width <= 0 || height < 0 || (bits != 8 && bits != 24))
        return false;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = Compress(&buffer, &size, rows, width, height, bits, quality, sink);
    if (ok && buffer)
        out.assign(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return ok;
}

bool WriteJpegFile(const char* path, const uint8_t* rows, int width, int height, int bits,
                   int quality, CMessageSink* sink)
{
    std::string bytes;
    return path && EncodeJpeg(rows, width, height, bits, quality, sink, bytes)
           && tvsettings::WriteUserFile(path, bytes);
}

std::unique_ptr<uint8_t[]> DibToRgbRows(const uint8_t* rows, int width, int height)
{
    if (!rows || width <= 0 || height <= 0)
        return nullptr;
    const size_t packed = static_cast<size_t>(width) * 3;
    const size_t stride = PictureRowBytes(width);
    std::unique_ptr<uint8_t[]> out(new uint8_t[packed * height]);
    if (packed == stride) {
        std::memcpy(out.get(), rows, packed * height);
    } else {
        for (int y = 0; y < height; ++y)
            std::memcpy(out.get() + packed * y, rows + stride * y, packed);
    }
    return out;
}

bool FlipRowsVertically(uint8_t* buffer, uint32_t bytesPerRow, uint32_t rowCount)
{
    if (!buffer)
        return false;
    if (bytesPerRow == 0)
        return true;
    std::vector<uint8_t> work(bytesPerRow);
    for (uint32_t i = 0; i < rowCount / 2; ++i) {
        uint8_t* a = buffer + static_cast<size_t>(bytesPerRow) * i;
        uint8_t* b = buffer + static_cast<size_t>(bytesPerRow) * (rowCount - 1 - i);
        std::memcpy(work.data(), a, bytesPerRow);
        std::memcpy(a, b, bytesPerRow);
        std::memcpy(b, work.data(), bytesPerRow);
    }
    return true;
}
