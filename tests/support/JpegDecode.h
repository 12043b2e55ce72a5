/*
 * Reads a whole JPEG into one buffer of packed rows, turning any libjpeg error into a false return
 * through setjmp and longjmp.
 */
#pragma once
// Decodes a JPEG file with libjpeg, for the tests of the image export (link
// JPEG::JPEG).
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace tvtest {

struct Decoded {
    int width = 0, height = 0, components = 0;
    std::vector<uint8_t> pixels;  // top row first
};

// base must stay first: cinfo->err points at it and DecodeErrorExit casts it back to DecodeError.
struct DecodeError {
    jpeg_error_mgr base;
    jmp_buf back;
};

// Replaces libjpeg's default exit with a jump back into DecodeJpeg.
inline void DecodeErrorExit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<DecodeError*>(cinfo->err)->back, 1);
}

inline bool DecodeJpeg(const std::string& path, Decoded& out)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    jpeg_decompress_struct cinfo;
    DecodeError err;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = DecodeErrorExit;
    // setjmp gives 0 on the first pass; after an error it gives 1, and the decoder and file are
    // released.
    if (setjmp(err.back)) {
        jpeg_destroy_decompress(&cinfo);
        std::fclose(f);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    out.width = cinfo.output_width;
    out.height = cinfo.output_height;
    out.components = cinfo.output_components;
    // Rows are packed without padding: width × components bytes each.
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * out.components);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.pixels.data() +
                       static_cast<size_t>(cinfo.output_scanline) * out.width * out.components;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return true;
}

} // namespace tvtest
