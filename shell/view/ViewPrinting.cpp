// The map view's printing, preview, clipboard copy and image export.
#include "shell/view/TibravelView.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dc.h>
#include <wx/filedlg.h>
#include <wx/dataobj.h>
#include <wx/imagpng.h>
#include <wx/mstream.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include "platform/settings/FileMessages.h"
#include "platform/wx/gl/WxGLSurface.h"
#include "shell/app/AppUiServices.h"
#include "shell/controls/ControlSupport.h"
#include "shell/framecore/CommandIds.h"
#include "shell/view/MapPrintout.h"
#include "shell/view/PagePicture.h"
#include "shell/view/PrinterContext.h"
#include "shell/view/PrintCanvas.h"
#include "shell/view/ViewHost.h"
#include "shell/viewcore/MapImageExport.h"
#include "shell/viewcore/PrivateTempFolder.h"
#include "shell/viewcore/gl/GLBackBufferReader.h"
#include "sources/geocache/WorkWhilePumping.h"

namespace {

// The sheet is laid out in twentieths of a point, 1440 to the inch.
constexpr int kSheetLeft = 800;
constexpr int kSheetColumns[4] = {800, 5000, 7000, 9000};
constexpr int kTitleTops[2] = {1200, 1500};
constexpr int kTitleHeight = 260;
constexpr int kTextHeight = 160;

wxWindow* TopWindow()
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

wxString AppTitle()
{
    return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
}

// The picture (BGR rows, bottom row first, padded to 4 bytes) as an image.
wxImage PictureImage(const CMapPicture& picture)
{
    const int w = picture.header.width, h = picture.header.height;
    const size_t stride = PictureRowBytes(w);
    if (picture.IsEmpty() || w <= 0 || h <= 0 || picture.bits.size() < stride * static_cast<size_t>(h))
        return wxImage();
    wxImage image(w, h, false);
    unsigned char* out = image.GetData();
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = picture.bits.data() + stride * static_cast<size_t>(h - 1 - y);
        for (int x = 0; x < w; ++x, out += 3) {
            out[0] = row[3 * x + 2];
            out[1] = row[3 * x + 1];
            out[2] = row[3 * x];
        }
    }
    return image;
}

// The picture as the clipboard offers it: the bytes of a PNG file, as the
// toolkit's bitmap data holds them. Encoded once, away from the window's
// thread; the bitmap data would encode it twice on it.
std::vector<unsigned char> PngOf(const wxImage& image)
{
    wxMemoryOutputStream out;
    if (!image.IsOk() || !image.SaveFile(out, wxBITMAP_TYPE_PNG))
        return {};
    std::vector<unsigned char> png(out.GetSize());
    out.CopyTo(png.data(), png.size());
    return png;
}

// A bitmap on the clipboard given as its PNG bytes (GTK offers a bitmap as
// PNG).
class CPngBitmapData : public wxDataObjectSimple {
public:
    explicit CPngBitmapData(std::vector<unsigned char> png)
        : wxDataObjectSimple(wxDataFormat(wxDF_BITMAP)), m_png(std::move(png))
    {
    }
    size_t GetDataSize() const override { return m_png.size(); }
    bool GetDataHere(void* buf) const override
    {
        std::copy(m_png.begin(), m_png.end(), static_cast<unsigned char*>(buf));
        return true;
    }
    bool SetData(size_t, const void*) override { return false; }

private:
    std::vector<unsigned char> m_png;
};

} // namespace

void CWxViewMessages::ShowMessage(const std::string& text)
{
    wxMessageBox(tvc::ToWx(text), AppTitle(), wxOK, TopWindow());
}

void CWxViewMessages::ShowError(const std::string& caption, const std::string& text)
{
    wxMessageBox(tvc::ToWx(text), tvc::ToWx(caption), wxOK | wxICON_ERROR, nullptr);
}

bool CWxViewMessages::AskYesNo(const std::string& text)
{
    return wxMessageBox(tvc::ToWx(text), AppTitle(), wxYES_NO | wxICON_QUESTION, TopWindow()) == wxYES;
}

ViewPrintState::ViewPrintState() = default;
ViewPrintState::~ViewPrintState() = default;

// The commands go to the view through the document manager, before the
// frame's own handlers.
void CTibravelView::BindPrintCommands()
{
    const std::pair<int, void (CTibravelView::*)()> commands[] = {
        {cmd::kPrintSetup, &CTibravelView::OnFilePrintSetup},
        {cmd::kPrint, &CTibravelView::OnFilePrint},
        {cmd::kPrintPreview, &CTibravelView::OnFilePrintPreview},
        {cmd::kCopy, &CTibravelView::OnCopyMapImage},
        {cmd::kExportImage, &CTibravelView::OnExportMapImage},
        {cmd::kMailImage, &CTibravelView::OnSendMapImage},
    };
    for (const auto& [command, handler] : commands) {
        Bind(wxEVT_MENU, [this, handler = handler](wxCommandEvent&) { (this->*handler)(); }, WxIdOf(command));
        Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, WxIdOf(command));
    }
}

void CTibravelView::SetPrintedStatistic(IPrintedStatistic* statistic, bool salesFolderOpen)
{
    m_print.statistic = statistic;
    m_print.salesFolderOpen = salesFolderOpen;
}

int CTibravelView::StatisticsIndex() const
{
    return StatisticsMapIndex(GetFormatId(), m_print.salesFolderOpen, m_print.statistic != nullptr);
}

bool CTibravelView::StartPrintCommand()
{
    if (m_print.roadBook) {
        m_print.roadBook->ResetPagination();
        return true;
    }
    if (m_print.resultList) {
        m_print.resultList->ResetPagination();
        return true;
    }
    m_print.sheet = SheetPagination();
    m_print.printStopped = false;
    if (IsSmallMapRect(MapPictureBounds()) && !m_print.messages->AskYesNo(kSmallMapPrintQuestion))
        return false;
    CaptureMapImage();
    return true;
}

// A job that never began (its dialog cancelled) leaves nothing behind: no
// picture, and no page left set to print through the view.
void CTibravelView::AbandonPrintJob()
{
    if (m_print.printBegun)
        return;
    m_print.roadBook = nullptr;
    m_print.resultList = nullptr;
    if (!m_print.previewOpen)
        FreeMapImage();
}

// The page set-up of the prints: the view keeps the printer and page
// choices that its prints and previews use.
void CTibravelView::OnFilePrintSetup()
{
    wxPageSetupDialogData data(m_print.printData.GetPrintData());
    wxPageSetupDialog dialog(GetFrame(), &data);
    if (dialog.ShowModal() == wxID_OK)
        m_print.printData.SetPrintData(dialog.GetPageSetupDialogData().GetPrintData());
}

void CTibravelView::OnFilePrint()
{
    if (!StartPrintCommand())
        return;
    wxPrinter printer(&m_print.printData);
    CMapPrintout printout(this);
    m_print.printBegun = false;
    m_print.pdfFile.reset();
    if (printer.Print(GetFrame(), &printout, true))
        m_print.printData = printer.GetPrintDialogData();
    else if (m_print.pdfFile)
        EndPdfFilePrint(printer.GetPrintDialogData());
    AbandonPrintJob();
}

// The view wrote the file printer's PDF file and cancelled the toolkit's
// job: the dialog's choices are kept as for a job that printed, the file
// is listed among the recent ones as that printer lists it, or its failure
// told.
void CTibravelView::EndPdfFilePrint(wxPrintDialogData choices)
{
    KeepPrintChoices(choices, m_print.pdfFile->settings.get());
    m_print.printData = choices;
    if (m_print.pdfWritten.outcome == PdfPageWritten::Written)
        AddRecentFile(m_print.pdfFile->uri);
    else
        m_print.messages->ShowMessage(FileWriteFailedText(m_print.pdfWritten.path, m_print.pdfWritten.error));
    m_print.pdfFile.reset();
}

void CTibravelView::OnFilePrintPreview()
{
    if (m_print.previewOpen || !StartPrintCommand())
        return;
    auto* preview = new wxPrintPreview(new CMapPrintout(this), new CMapPrintout(this), &m_print.printData);
    m_print.printBegun = false;
    if (!preview->IsOk()) {
        delete preview;
        AbandonPrintJob();
        return;
    }
    m_print.previewOpen = true;
    // The preview takes the main window's place, as large as it.
    wxWindow* main = GetFrame();
    auto* frame = new CMapPreviewFrame(preview, this, main, wxString::FromUTF8("Aperçu avant impression"));
    if (main)
        frame->SetSize(main->GetRect());
    frame->Initialize();
    frame->Show();
    // The preview takes the keys (Esc closes it): shown while the menu still
    // held the keyboard, it was left behind the main window.
    frame->CallAfter([frame] { frame->Raise(); });
}

void CTibravelView::OnBeginPrinting(wxDC& dc, ViewPrintInfo& info)
{
    m_print.printBegun = true;
    if (m_print.roadBook) {
        m_print.roadBook->BeginPrinting(dc, info);
        return;
    }
    if (m_print.resultList) {
        m_print.resultList->BeginPrinting(dc, info);
        return;
    }
    const int level = StatisticsIndex();
    if (level != -1)
        m_print.statistic->BuildDisplayLines(level);
    if (m_print.sheet.linesPerPage == 0)
        ComputePrintPages(dc, info);
}

void CTibravelView::OnPrepareDC(wxDC& dc, ViewPrintInfo& info)
{
    if (m_print.roadBook)
        m_print.roadBook->PrepareDC(dc, info);
    else if (m_print.resultList)
        m_print.resultList->PrepareDC(dc, info);
    else
        ComputePrintPages(dc, info);
}

void CTibravelView::ComputePrintPages(wxDC& dc, ViewPrintInfo& info)
{
    if (m_print.roadBook) {
        m_print.roadBook->Paginate(dc, info);
        return;
    }
    if (m_print.resultList) {
        m_print.resultList->Paginate(dc, info);
        return;
    }
    const int level = StatisticsIndex();
    const int lines = level != -1 ? m_print.statistic->CountDisplayLines(level) : 0;
    m_print.sheet = PaginateSheet(info.pageHeightMm, lines);
    info.minPage = m_print.sheet.minPage;
    info.maxPage = m_print.sheet.maxPage;
    m_print.page = SheetPageOf(info.currentPage, m_print.sheet);
}

void CTibravelView::PrintPage(wxDC& dc, ViewPrintInfo& info)
{
    if (m_print.roadBook)
        m_print.roadBook->PrintPage(dc, info);
    else if (m_print.resultList)
        m_print.resultList->PrintPage(dc, info);
    else if (info.currentPage == 1)
        DrawMapPage(dc, info);
    else if (m_print.page.isSheet && m_print.statistic)
        DrawSheetPage(dc, info);
}

void CTibravelView::OnEndPrinting(ViewPrintInfo& info)
{
    if (m_print.roadBook) {
        m_print.roadBook->EndPrinting(info);
        ClearRestoreOnly();
        return;
    }
    if (m_print.resultList) {
        m_print.resultList->EndPrinting(info);
        return;
    }
    // Printed from the preview window: the preview still shows the picture.
    if (!m_print.previewOpen || info.preview) {
        FreeMapImage();
        if (m_print.statistic)
            m_print.statistic->FreeDisplayLines();
    }
    // The frame the window shows is still the map's: its picture was taken
    // from it, or drawn again into it. A full paint here drew 100,000
    // markers again on the window's thread, and every paint after it did.
}

void CTibravelView::OnEndPrintPreview()
{
    // The end-of-printing hooks clear the flags: the preview's hooks go to
    // the pages that were printing before.
    IViewPrintClient* roadBook = m_print.roadBook;
    IViewPrintClient* resultList = m_print.resultList;
    ViewPrintInfo info;
    info.preview = true;
    OnEndPrinting(info);
    m_print.previewOpen = false;
    if (roadBook)
        roadBook->EndPrintPreview();
    else if (resultList)
        resultList->EndPrintPreview();
    FreeMapImage();
    RepaintMap();
}

bool CTibravelView::CaptureMapImage()
{
    FreeMapImage();
    const PictureBounds bounds = MapPictureBounds();
    if (bounds.IsEmpty())
        return false;
    m_print.picture = CaptureMapPicture(bounds, PictureReader());
    return !m_print.picture.IsEmpty();
}

void CTibravelView::FreeMapImage()
{
    m_print.picture = CMapPicture();
    m_print.pagePicture = CPagePicture();
}

StoppableWorkRunner CTibravelView::WorkRunner()
{
    if (m_print.workRunner)
        return m_print.workRunner;
    return [this](const std::string& caption, const std::function<void(CWorkProgress&)>& work) {
        IViewHost* host = Host();
        ILocatingUi* ui = host ? host->WorkUi() : nullptr;
        if (!ui) {
            CWorkProgress progress;
            work(progress);
            return true;
        }
        return RunStoppableWork(*ui, caption, work);
    };
}

bool CTibravelView::RunWork(const char* caption, const std::function<void(CWorkProgress& progress)>& work)
{
    return WorkRunner()(caption, work);
}

// Page 1: the picture stretched to fit the page, centred.
void CTibravelView::DrawMapPage(wxDC& dc, const ViewPrintInfo& info)
{
    const CMapPicture& picture = m_print.picture;
    const PagePlacement place = FitPictureOnPage(info.pageWidthPixels, info.pageHeightPixels,
                                                 picture.header.width, picture.header.height);
    if (place.width <= 0 || place.height <= 0)
        return;
    const wxRealPoint scale = PrintDeviceScale(dc, info);
    const int x = static_cast<int>(std::lround(place.x * scale.x));
    const int y = static_cast<int>(std::lround(place.y * scale.y));
    const int w = std::max(1, static_cast<int>(std::lround(place.width * scale.x)));
    const int h = std::max(1, static_cast<int>(std::lround(place.height * scale.y)));
    // A printer's page is millions of pixels: the picture is made to its
    // size off the window's thread, and to the surface the printer's context
    // paints. A preview's page is small, and drawn within its window's
    // paint: there at once. A page alone in a PDF file of the file printer
    // is written there too, by the view.
    cairo_t* printer = PrinterCairo(dc);
    std::optional<PdfPageFile> file;
    if (printer && !info.preview && !m_print.toolkitPdfFiles && info.minPage == info.maxPage)
        file = PdfFileOfPage(dc, m_print.printData.GetPrintData());
    if (file)
        file->paint = CPagePicture::PaintFor(dc, printer, x, y, w, h);
    wxImage image;
    CPagePicture page;
    PdfPageWritten written;
    bool toFile = false; // the page made and handed to the PDF file
    const auto make = [&](CWorkProgress& progress) {
        image = PictureImage(picture);
        if (image.IsOk())
            image.Rescale(w, h, wxIMAGE_QUALITY_HIGH);
        if (printer) {
            page = CPagePicture(image);
            image = wxImage();
        }
        if (file && page.IsOk()) {
            written = WritePdfPage(*file, page, progress);
            // Its pixels given back here too (35 MB for an A4 sheet at 300
            // dpi): freeing them took 0.1-0.4 s of the window's thread.
            page = CPagePicture();
            toFile = true;
        }
    };
    bool made = true;
    if (info.preview) {
        CWorkProgress progress;
        make(progress);
    } else {
        made = RunWork(kPrintWorkCaption, make);
    }
    if (toFile && written.outcome != PdfPageWritten::Stopped) {
        // The file is the view's (written, or its failure to tell): the
        // toolkit's job writes nothing.
        m_print.pdfFile = std::move(file);
        m_print.pdfWritten = written;
        CancelPrinterJob(m_print.printData.GetPrintData());
        return;
    }
    if (!made || toFile) {
        // Nothing of the job is written out.
        m_print.printStopped = true;
        CancelPrinterJob(m_print.printData.GetPrintData());
        return;
    }
    if (page.IsOk()) {
        page.PaintOn(dc, printer, x, y);
        // Painted, the page holds the picture until it is written out.
        m_print.pagePicture = std::move(page);
    } else if (image.IsOk()) {
        dc.DrawBitmap(wxBitmap(image), x, y);
    }
}

// A page of the statistics sheet: two title lines, the unit, then the lines
// of this page in three columns.
void CTibravelView::DrawSheetPage(wxDC& dc, const ViewPrintInfo& info)
{
    IPrintedStatistic& statistic = *m_print.statistic;
    CTwipsCanvas paint(dc, info);

    paint.SelectFont(kTitleHeight, true, true);
    paint.SetColours(*wxWHITE, wxColour(0, 128, 0));
    const std::vector<std::string> titles =
        SheetTitleLines(statistic.Name(), statistic.SecondTitle(), m_print.page.index + 1);
    int width = 0, titleHeight = 0;
    for (size_t i = 0; i < titles.size() && i < 2; ++i) {
        // The band runs 15 % past the text, as wide as the title's box.
        paint.MeasureText(titles[i], width, titleHeight);
        paint.DrawText(kSheetLeft, kTitleTops[i], kSheetLeft + static_cast<int>(1.15 * width) - 1,
                       kTitleTops[i] + titleHeight - 1, titles[i]);
    }
    const int y = kTitleTops[1] + static_cast<int>(1.1 * titleHeight);

    paint.SelectFont(kTextHeight, true, true);
    paint.SetColours(*wxBLACK, wxColour(240, 240, 240));
    std::string unit = SheetUnitLine(statistic.Unit());
    while (!unit.empty() && unit.back() == '\n')
        unit.pop_back();
    int unitHeight = 0;
    paint.MeasureText(unit, width, unitHeight);
    paint.DrawText(kSheetLeft, y + 500, kSheetLeft + static_cast<int>(1.15 * width) - 1, y + 500 + unitHeight - 1,
                   unit);

    paint.SetColours(*wxBLACK, *wxWHITE);
    paint.SelectFont(kTextHeight, false, false);
    int blank = 0, a = 0;
    paint.MeasureText(" ", blank, a);
    int top = y + 500 + 500 + static_cast<int>(1.1 * a);
    const int count = statistic.CountDisplayLines(StatisticsIndex());
    const int first = m_print.page.firstLine;
    for (int i = first; i < count && i < first + m_print.sheet.linesPerPage; ++i) {
        const SheetLineCells cells = SplitSheetLine(statistic.DisplayLine(i));
        if (cells.draws) {
            paint.SelectFont(kTextHeight, cells.emphasis, cells.emphasis);
            for (int c = 0; c < 3; ++c)
                paint.DrawText(kSheetColumns[c], top, kSheetColumns[c + 1] - 1, top + a - 1, cells.columns[c]);
        }
        top += static_cast<int>(1.4 * a);
    }
}

void CTibravelView::OnCopyMapImage()
{
    const PictureBounds bounds = MapPictureBounds();
    if (IsSmallMapRect(bounds) && !m_print.messages->AskYesNo(kSmallMapCopyQuestion))
        return;
    if (bounds.IsEmpty())
        return;
    const CMapPicture picture = CaptureMapPicture(bounds, PictureReader());
    // GTK offers a bitmap on the clipboard as PNG: encoded off the window's
    // thread.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    std::vector<unsigned char> png;
    if (!RunWork(kCopyWorkCaption, [&](CWorkProgress&) { png = PngOf(PictureImage(picture)); }))
        return;
    if (png.empty() || !wxTheClipboard->Open())
        return;
    wxTheClipboard->SetData(new CPngBitmapData(std::move(png)));
    wxTheClipboard->Close();
}

void CTibravelView::OnExportMapImage()
{
    wxFileDialog dialog(GetFrame(), tvc::ToWx(kExportTitle), wxString(), wxString(), tvc::ToWx(kExportFilter),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return;
    ExportChosenFile(std::string(dialog.GetPath().fn_str()), dialog.GetFilterIndex());
}

bool CTibravelView::ExportChosenFile(const std::string& chosen, int filterIndex)
{
    const std::string path = ExportPathWithExtension(chosen, filterIndex);
    const std::string shown = tvc::FromWx(wxString(path.c_str(), *wxConvFileName));
    if (!MayWriteCompletedName(chosen, path, shown, *m_print.messages))
        return false;
    return ExportMapImageTo(path);
}

bool CTibravelView::ExportMapImageTo(const std::string& path)
{
    const PictureBounds bounds = MapPictureBounds();
    BackBufferReader read;
    if (!bounds.IsEmpty() && !(read = PictureReader()))
        return false;
    return ExportMapImage(path, bounds, read, m_print.messages) == ExportResult::Written;
}

// The map as a JPEG in the private temporary folder, for an e-mail
// attachment; a fixed name there, since nobody else can reach it.
std::string CTibravelView::WriteMapImageAttachment()
{
    const PictureBounds bounds = MapPictureBounds();
    if (bounds.IsEmpty()) {
        m_print.messages->ShowMessage(kEmptyImageMessage);
        return std::string();
    }
    const std::string folder = PrivateTempFolder(std::string(wxTheApp->GetAppName().utf8_str()));
    const BackBufferReader read = folder.empty() ? BackBufferReader() : PictureReader();
    if (!read)
        return std::string();
    const std::string path = folder + "/Image.jpg";
    if (WriteMapJpeg(path, bounds, read, m_print.messages) != ExportResult::Written)
        return std::string();
    return path;
}

// The picture's bounds: the engine's viewport as the last paint left it.
PictureBounds CTibravelView::MapPictureBounds() const
{
    PictureBounds b;
    if (GLCanvas())
        m_engine.GetViewportRect(b.x0, b.y0, b.x1, b.y1);
    return DeviceBounds(b, m_surface ? m_surface->PixelRatio() : 1);
}

// The picture is read from the back buffer, which a swap may leave
// undefined: where frames are presented by swapping, the map is rendered
// once more without a swap (copied to the front instead) before the read;
// where they are copied, once more when a frame drawn in parts holds it.
bool CTibravelView::ReadyBackBuffer()
{
    IViewHost* host = Host();
    if (!m_surface || !host)
        return false;
    const CAppUiServices& s = host->UiServices();
    if (s.autoDoubleBuffer) {
        m_engine.SetDrawingOptions(s.trianglesOnly, false, s.videoMemoryLimit, s.maxPixelCount);
        RenderAtOnce();
        m_engine.SetDrawingOptions(s.trianglesOnly, true, s.videoMemoryLimit, s.maxPixelCount);
    } else if (m_engine.GetContext().IsDoubleBuffered() && !m_engine.BackHoldsShownFrame()) {
        // A frame under way, or dropped, left the back buffer half made.
        RenderAtOnce();
    }
    return m_engine.GetContext().MakeCurrent(m_surface.get());
}

// The picture's pixels: the frame the window shows, as its last full paint
// kept it, else the back buffer once the map is drawn there again (drawing
// 100,000 markers again took a good part of a second on the window's thread).
BackBufferReader CTibravelView::PictureReader()
{
    if (!m_surface || !m_engine.GetContext().MakeCurrent(m_surface.get()))
        return {};
    int viewport[4];
    if (const uint8_t* frame = m_engine.ShownFrame(viewport))
        return KeptFrameReader(frame, viewport);
    if (!ReadyBackBuffer())
        return {};
    return GLBackBufferReader();
}

void CTibravelView::ClearRestoreOnly()
{
    m_engine.SetRestoreOnly(false);
}

void CTibravelView::RepaintMap()
{
    PaintNow();
}
