#pragma once
// The map's page written to the PDF file the toolkit's file printer was
// asked for, away from the window's thread: the same page as that printer
// writes (its size, the picture painted with the same matrix, operator and
// filter), through the same kind of file replacement (the file's URI with
// GIO, its mode kept when it is replaced). The toolkit's printer wrote it on
// the window's thread: zlib over the page's millions of pixels at the page's
// end, then the file.
#include <memory>
#include <string>

#include "shell/view/PagePicture.h"

class CWorkProgress;
struct _GtkPrintSettings;

// Where the file printer would write the page, and how.
struct PdfPageFile {
    std::string uri;                   // the file chosen in the print dialog
    double widthPt = 0, heightPt = 0;  // the sheet, as the page is set up
    double fallbackX = 300, fallbackY = 300; // the printer surface's
    CPagePicture::Paint paint;         // the picture's place on the sheet
    // The dialog's choices, kept once the print is over.
    std::shared_ptr<_GtkPrintSettings> settings;
};

struct PdfPageWritten {
    enum Outcome { Written, Stopped, Failed } outcome = Failed;
    std::string path;  // the file, as the user names it (UTF-8)
    int error = 0;     // errno of the failure when it maps to one
};

// The picture's page as a PDF file, unless "Annuler" was pressed before the
// file was opened (nothing written then).
PdfPageWritten WritePdfPage(const PdfPageFile& file, const CPagePicture& picture, const CWorkProgress& progress);
