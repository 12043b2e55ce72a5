#include "shell/view/PrinterContext.h"

#include <wx/dc.h>
#include <wx/cmndata.h>
#include <wx/dcprint.h>
#include <wx/gtk/print.h>

namespace {

wxGtkPrinterDCImpl* GtkPrinter(wxDC& dc)
{
    if (!dynamic_cast<wxPrinterDC*>(&dc))
        return nullptr;
    return dynamic_cast<wxGtkPrinterDCImpl*>(dc.GetImpl());
}

} // namespace

cairo_t* PrinterCairo(wxDC& dc)
{
    wxGtkPrinterDCImpl* printer = GtkPrinter(dc);
    return printer ? static_cast<cairo_t*>(printer->GetCairoContext()) : nullptr;
}

bool CancelPrinterJob(const wxPrintData& data)
{
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
    GtkPrintOperation* job = native ? native->GetPrintJob() : nullptr;
    if (!job)
        return false;
    gtk_print_operation_cancel(job);
    return true;
}
