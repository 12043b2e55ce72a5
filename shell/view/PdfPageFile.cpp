#include "shell/view/PdfPageFile.h"

#include <cerrno>

#include <cairo-pdf.h>
#include <gio/gio.h>

#include "platform/work/WorkProgress.h"

namespace {

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The whole file in memory: nothing reaches the chosen file until the page
// is complete and "Annuler" was not pressed.
bool PdfBytes(const PdfPageFile& file, const CPagePicture& picture, std::string& bytes)
{
    cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, file.widthPt, file.heightPt);
    cairo_surface_set_fallback_resolution(pdf, file.fallbackX, file.fallbackY);
    cairo_t* cr = cairo_create(pdf);
    picture.PaintWith(cr, file.paint);
    cairo_show_page(cr);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_finish(pdf);
    const bool finished = cairo_surface_status(pdf) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pdf);
    return drawn && finished;
}

// The errno behind a GIO error, for the reasons the user can act on.
int ErrnoOf(const GError* error)
{
    if (!error || error->domain != G_IO_ERROR)
        return 0;
    switch (error->code) {
    case G_IO_ERROR_PERMISSION_DENIED: return EACCES;
    case G_IO_ERROR_READ_ONLY: return EROFS;
    case G_IO_ERROR_NO_SPACE: return ENOSPC;
    case G_IO_ERROR_NOT_FOUND: return ENOENT;
    case G_IO_ERROR_IS_DIRECTORY: return EISDIR;
    case G_IO_ERROR_NOT_DIRECTORY: return ENOTDIR;
    case G_IO_ERROR_FILENAME_TOO_LONG: return ENAMETOOLONG;
    case G_IO_ERROR_TOO_MANY_LINKS: return ELOOP;
    case G_IO_ERROR_NOT_REGULAR_FILE: return EINVAL;
    default: return 0;
    }
}

// As the file printer writes its file: the URI replaced through GIO (a new
// file with the default mode, a replaced one keeps its own). A failed write
// leaves a file that was there as it was, and no new one.
bool WriteUri(GFile* target, const std::string& bytes, int& error)
{
    const bool existed = g_file_query_exists(target, nullptr);
    GError* failure = nullptr;
    GFileOutputStream* out = g_file_replace(target, nullptr, FALSE, G_FILE_CREATE_NONE, nullptr, &failure);
    bool written = out != nullptr;
    if (out) {
        gsize done = 0;
        written = g_output_stream_write_all(G_OUTPUT_STREAM(out), bytes.data(), bytes.size(), &done, nullptr,
                                            &failure) != FALSE;
        GCancellable* abandon = g_cancellable_new();
        if (!written)
            g_cancellable_cancel(abandon);
        written = g_output_stream_close(G_OUTPUT_STREAM(out), abandon, written ? &failure : nullptr) && written;
        g_object_unref(abandon);
        g_object_unref(out);
        if (!written && !existed)
            g_file_delete(target, nullptr, nullptr);
    }
    error = written ? 0 : ErrnoOf(failure);
    if (failure)
        g_error_free(failure);
    return written;
}

} // namespace

PdfPageWritten WritePdfPage(const PdfPageFile& file, const CPagePicture& picture, const CWorkProgress& progress)
{
    PdfPageWritten result;
    GFile* target = g_file_new_for_uri(file.uri.c_str());
    char* shown = g_file_get_parse_name(target);
    result.path = shown ? shown : file.uri;
    g_free(shown);
    std::string bytes;
    if (!PdfBytes(file, picture, bytes)) {
        result.error = ENOMEM;
    } else if (progress.IsStopped()) {
        result.outcome = PdfPageWritten::Stopped;
    } else if (WriteUri(target, bytes, result.error)) {
        result.outcome = PdfPageWritten::Written;
    }
    g_object_unref(target);
    return result;
}
