#pragma once
// What the toolkit's printer context holds beyond a device context: its
// cairo drawing and its print job. Null and false on a preview's context
// or a PostScript file's.
#include <optional>

#include <cairo.h>

#include "shell/view/PdfPageFile.h"

class wxDC;
class wxPrintData;
class wxPrintDialogData;

// The printer context's cairo drawing.
cairo_t* PrinterCairo(wxDC& dc);
// Cancels the job printing with data (the toolkit's printer shares the
// printer choices it was given, and its job with them): nothing of the job
// is written out, and the print ends once the page being drawn returns.
bool CancelPrinterJob(const wxPrintData& data);

// The file that the toolkit's file printer ("Print to File") would write
// for the page being printed on dc, when it writes a PDF file of one copy
// at full scale, one page a sheet (the paint is left for the caller); none
// for any other printer, format or layout, and for a preview.
std::optional<PdfPageFile> PdfFileOfPage(wxDC& dc, const wxPrintData& data);
// The choices made in the print dialog kept in data, as the toolkit's
// printer keeps them once its job has printed.
void KeepPrintChoices(wxPrintDialogData& data, _GtkPrintSettings* settings);
// The written file listed among the recent ones, as the file printer does.
void AddRecentFile(const std::string& uri);
