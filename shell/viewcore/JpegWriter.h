#pragma once
// JPEG files of the map picture through libjpeg.
#include <cstdint>
#include <memory>
#include <string>

class CMessageSink;

// Caption of the message that reports a libjpeg fatal error.
inline constexpr const char* kJpegErrorCaption = "JPEG Fatal Error";

// Encodes height rows of width pixels (24 bits: packed RGB; 8 bits: grey),
// top row first, at the given quality, into out. False when the arguments are
// unusable or libjpeg fails; a libjpeg failure is reported to the sink (when
// there is one) with the library's text.
bool EncodeJpeg(const uint8_t* rows, int width, int height, int bits, int quality, CMessageSink* sink,
                std::string& out);
// The same written in path's place; a file that cannot be written gives false
// without a message and leaves an old file there whole.
bool WriteJpegFile(const char* path, const uint8_t* rows, int width, int height, int bits,
                   int quality, CMessageSink* sink);

// Packs rows padded to 4 bytes into rows of width * 3 bytes; null when the
// rows are null or a size is not positive.
std::unique_ptr<uint8_t[]> DibToRgbRows(const uint8_t* rows, int width, int height);

// Reverses the order of the rows in place; false for a null buffer.
bool FlipRowsVertically(uint8_t* buffer, uint32_t bytesPerRow, uint32_t rowCount);
