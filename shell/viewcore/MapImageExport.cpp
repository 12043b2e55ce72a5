/*
 * Picks the image format from the file name and writes the captured map picture as BMP or JPEG,
 * sending failure texts to an optional message sink. ExportMapImage dispatches to WriteBmpFile or
 * WriteMapJpeg, and both end in SaveImageFile. The save-dialog helpers complete the name and ask
 * before replacing a file the dialog never asked about.
 */
#include "shell/viewcore/MapImageExport.h"

#include "mapengine/foundation/FileList.h"
#include "platform/messages/MessageSink.h"
#include "platform/settings/AtomicFile.h"
#include "platform/settings/FileMessages.h"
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
    // A path of fewer than four characters cannot end in an extension; the check also keeps the
    // pointer below inside the string.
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
    // An unchanged name was already confirmed by the dialog; an error from exists counts as no
    // file, so the write goes ahead.
    if (path == chosen || !std::filesystem::exists(path, ec))
        return true;
    // The buffer holds the question with the whole path in place of its %s, plus the terminator,
    // so snprintf does not cut the name.
    std::vector<char> text(shown.size() + std::strlen(kReplaceFileQuestion) + 1);
    std::snprintf(text.data(), text.size(), kReplaceFileQuestion, shown.c_str());
    return sink.AskYesNo(text.data());
}

ExportResult SaveImageFile(const std::string& path, const std::string& bytes, CMessageSink* sink)
{
    tvsettings::WriteFailure failure;
    if (tvsettings::WriteUserFile(path, bytes, &failure))
        return ExportResult::Written;
    if (sink)
        sink->ShowMessage(ExportFailedText(path, failure, kOpenFailedMessage));
    // Only an open failure gets its own result; every other stage counts as a write failure.
    return failure.stage == tvsettings::WriteFailure::Open ? ExportResult::OpenFailed : ExportResult::WriteFailed;
}

ExportResult WriteBmpFile(const std::string& path, const CMapPicture& picture, CMessageSink* sink)
{
    if (picture.IsEmpty())
        return ExportResult::Empty;
    return SaveImageFile(path, BuildBmpFile(picture), sink);
}

ExportResult WriteMapJpeg(const std::string& path, const PictureBounds& bounds,
                          const BackBufferReader& read, CMessageSink* sink)
{
    const std::vector<uint8_t> rows = ReadPictureRows(bounds, read);
    if (rows.empty())
        return ExportResult::Empty;
    const int w = bounds.Width(), h = bounds.Height();
    std::unique_ptr<uint8_t[]> packed = DibToRgbRows(rows.data(), w, h);
    // The back buffer's rows are padded and bottom row first, while EncodeJpeg takes packed rows
    // top first, hence the pack and then the flip.
    if (!packed || !FlipRowsVertically(packed.get(), static_cast<uint32_t>(w) * 3, h))
        return ExportResult::Empty;
    std::string bytes;
    if (!EncodeJpeg(packed.get(), w, h, 24, kJpegQuality, sink, bytes))
        return ExportResult::WriteFailed; // libjpeg has said why
    return SaveImageFile(path, bytes, sink);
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
    case ImageFileKind::Bmp:
        // BMP goes through the framed capture with red and blue swapped, whereas JPEG reads the
        // plain rows.
        return WriteBmpFile(path, CaptureMapPicture(bounds, read), sink);
    case ImageFileKind::Jpeg:
        return WriteMapJpeg(path, bounds, read, sink);
    case ImageFileKind::None:
        break;
    }
    if (sink)
        sink->ShowMessage(kNotAnImageNameMessage);
    return ExportResult::NotAnImageName;
}
