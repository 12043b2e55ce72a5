#include "shell/viewcore/MapImageExport.h"

#include "mapengine/foundation/FileList.h"
#include "platform/messages/MessageSink.h"
#include "shell/viewcore/JpegWriter.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>
#include <strings.h>

namespace {

constexpr int kSmallMapPixels = 400;
constexpr int kJpegQuality = 100;

} // namespace

bool IsSmallMapRect(const PictureBounds& bounds)
{
    return bounds.Width() < kSmallMapPixels || bounds.Height() < kSmallMapPixels;
}

ImageFileKind ImageFileKindOf(const std::string& path)
{
    if (path.size() < 4)
        return ImageFileKind::None;
    const char* end = path.c_str() + path.size() - 4;
    if (strcasecmp(end, ".bmp") == 0)
        return ImageFileKind::Bmp;
    if (strcasecmp(end, ".jpg") == 0)
        return ImageFileKind::Jpeg;
    return ImageFileKind::None;
}

std::string ExportPathWithExtension(const std::string& chosen, int filterIndex)
{
    // An entry the filter does not have is taken as its first, the jpeg one.
    return WithFilterExtension(chosen, kExportFilter, filterIndex == 1 ? 1 : 0);
}

bool MayWriteCompletedName(const std::string& chosen, const std::string& path, const std::string& shown,
                           CMessageSink& sink)
{
    std::error_code ec;
    if (path == chosen || !std::filesystem::exists(path, ec))
        return true;
    std::vector<char> text(shown.size() + std::strlen(kReplaceFileQuestion) + 1);
    std::snprintf(text.data(), text.size(), kReplaceFileQuestion, shown.c_str());
    return sink.AskYesNo(text.data());
}

ExportResult WriteBmpFile(const std::string& path, const CMapPicture& picture)
{
    if (picture.IsEmpty())
        return ExportResult::Empty;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return ExportResult::OpenFailed;
    const std::string bytes = BuildBmpFile(picture);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    return written && closed ? ExportResult::Written : ExportResult::WriteFailed;
}

ExportResult WriteMapJpeg(const std::string& path, const PictureBounds& bounds,
                          const BackBufferReader& read, CMessageSink* sink)
{
    const std::vector<uint8_t> rows = ReadPictureRows(bounds, read);
    if (rows.empty())
        return ExportResult::Empty;
    const int w = bounds.Width(), h = bounds.Height();
    std::unique_ptr<uint8_t[]> packed = DibToRgbRows(rows.data(), w, h);
    if (!packed || !FlipRowsVertically(packed.get(), static_cast<uint32_t>(w) * 3, h))
        return ExportResult::Empty;
    return WriteJpegFile(path.c_str(), packed.get(), w, h, 24, kJpegQuality, sink)
               ? ExportResult::Written
               : ExportResult::WriteFailed;
}

ExportResult ExportMapImage(const std::string& path, const PictureBounds& bounds,
                            const BackBufferReader& read, CMessageSink* sink)
{
    if (bounds.IsEmpty()) {
        if (sink)
            sink->ShowMessage(kEmptyImageMessage);
        return ExportResult::Empty;
    }
    switch (ImageFileKindOf(path)) {
    case ImageFileKind::Bmp: {
        const ExportResult r = WriteBmpFile(path, CaptureMapPicture(bounds, read));
        if (sink && r == ExportResult::OpenFailed)
            sink->ShowMessage(kOpenFailedMessage);
        else if (sink && r == ExportResult::WriteFailed)
            sink->ShowMessage(kWriteFailedMessage);
        return r;
    }
    case ImageFileKind::Jpeg:
        return WriteMapJpeg(path, bounds, read, sink);
    case ImageFileKind::None:
        break;
    }
    if (sink)
        sink->ShowMessage(kNotAnImageNameMessage);
    return ExportResult::NotAnImageName;
}
