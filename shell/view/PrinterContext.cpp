#include "shell/view/PrinterContext.h"

#include <cstring>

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

wxGtkPrintNativeData* NativeOf(const wxPrintData& data)
{
    return dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
}

// The file printer's name, as its print back end gives it (translated).
bool IsFilePrinter(const char* name)
{
    constexpr const char* kFilePrinter = "Print to File";
    return name && (std::strcmp(name, kFilePrinter) == 0 || std::strcmp(name, g_dgettext("gtk30", kFilePrinter)) == 0);
}

// One copy of one page a sheet at full scale: the page as drawn is the
// sheet.
bool OnePagePlainSheet(GtkPrintSettings* settings)
{
    return gtk_print_settings_get_n_copies(settings) == 1 && gtk_print_settings_get_number_up(settings) == 1 &&
           gtk_print_settings_get_scale(settings) == 100.0;
}

} // namespace

cairo_t* PrinterCairo(wxDC& dc)
{
    wxGtkPrinterDCImpl* printer = GtkPrinter(dc);
    return printer ? static_cast<cairo_t*>(printer->GetCairoContext()) : nullptr;
}

bool CancelPrinterJob(const wxPrintData& data)
{
    wxGtkPrintNativeData* native = NativeOf(data);
    GtkPrintOperation* job = native ? native->GetPrintJob() : nullptr;
    if (!job)
        return false;
    gtk_print_operation_cancel(job);
    return true;
}

std::optional<PdfPageFile> PdfFileOfPage(wxDC& dc, const wxPrintData& data)
{
    cairo_t* cr = PrinterCairo(dc);
    wxGtkPrintNativeData* native = NativeOf(data);
    GtkPrintOperation* job = native ? native->GetPrintJob() : nullptr;
    GtkPrintContext* context = native ? native->GetPrintContext() : nullptr;
    if (!cr || !job || !context || cairo_surface_get_type(cairo_get_target(cr)) != CAIRO_SURFACE_TYPE_PDF)
        return std::nullopt;
    GtkPrintSettings* settings = gtk_print_operation_get_print_settings(job);
    if (!settings || !IsFilePrinter(gtk_print_settings_get_printer(settings)) || !OnePagePlainSheet(settings))
        return std::nullopt;
    const char* uri = gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI);
    const char* format = gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT);
    GtkPageSetup* setup = gtk_print_context_get_page_setup(context);
    if (!uri || (format && std::strcmp(format, "pdf") != 0) || !setup)
        return std::nullopt;
    PdfPageFile file;
    file.uri = uri;
    // The file printer writes PDF unrotated: the sheet as the page is set
    // up, turned for landscape.
    file.widthPt = gtk_page_setup_get_paper_width(setup, GTK_UNIT_POINTS);
    file.heightPt = gtk_page_setup_get_paper_height(setup, GTK_UNIT_POINTS);
    cairo_surface_get_fallback_resolution(cairo_get_target(cr), &file.fallbackX, &file.fallbackY);
    // The choices to keep: the dialog's, with the page as it was set up
    // (the toolkit's printer adds it once its job has printed).
    file.settings.reset(gtk_print_settings_copy(settings), g_object_unref);
    gtk_print_settings_set_orientation(file.settings.get(), gtk_page_setup_get_orientation(setup));
    gtk_print_settings_set_paper_size(file.settings.get(), gtk_page_setup_get_paper_size(setup));
    return file;
}

// As the toolkit's print dialog keeps them when its job has printed.
void KeepPrintChoices(wxPrintDialogData& data, GtkPrintSettings* settings)
{
    wxPrintData print = data.GetPrintData();
    wxGtkPrintNativeData* native = NativeOf(print);
    if (!native || !settings)
        return;
    native->SetPrintConfig(settings);
    print.ConvertFromNative();
    data.SetPrintData(print);
    data.SetCollate(print.GetCollate());
    data.SetNoCopies(print.GetNoCopies());
    data.SetPrintToFile(print.GetPrinterName() == "Print to File");
    const GtkPrintPages pages = gtk_print_settings_get_print_pages(settings);
    if (pages == GTK_PRINT_PAGES_CURRENT) {
        data.SetSelection(true);
        return;
    }
    gint count = 0;
    GtkPageRange* ranges = pages == GTK_PRINT_PAGES_RANGES ? gtk_print_settings_get_page_ranges(settings, &count)
                                                           : nullptr;
    if (ranges && count >= 1) {
        data.SetFromPage(ranges[0].start);
        data.SetToPage(ranges[0].end);
    } else {
        data.SetAllPages(true);
        data.SetFromPage(0);
        data.SetToPage(9999);
    }
    g_free(ranges);
}

void AddRecentFile(const std::string& uri)
{
    gtk_recent_manager_add_item(gtk_recent_manager_get_default(), uri.c_str());
}
