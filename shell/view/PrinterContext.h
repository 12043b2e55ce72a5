#pragma once
// What the toolkit's printer context holds beyond a device context: its
// cairo drawing and its print job. Null and false on a preview's context
// or a PostScript file's.
#include <cairo.h>

class wxDC;
class wxPrintData;

// The printer context's cairo drawing.
cairo_t* PrinterCairo(wxDC& dc);
// Cancels the job printing with data (the toolkit's printer shares the
// printer choices it was given, and its job with them): nothing of the job
// is written out, and the print ends once the page being drawn returns.
bool CancelPrinterJob(const wxPrintData& data);
