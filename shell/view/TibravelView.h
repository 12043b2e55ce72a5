#pragma once
// The map view: a GL window in the main frame. Until the map engine is part
// of the program it loads the map folder's style sheets itself (the options
// page lists them) and paints a white map.
#include <memory>
#include <vector>

#include <wx/docview.h>
#include <wx/glcanvas.h>

#include "mapengine/style/MapFormat.h"
#include "shell/framecore/MapFormatSource.h"
#include "shell/view/ViewPrinting.h"

class IViewHost;
class CTibravelView;

class CMapCanvas : public wxGLCanvas {
public:
    CMapCanvas(wxWindow* parent, CTibravelView* view);
    ~CMapCanvas() override;
    int PaintCount() const { return m_paints; }

private:
    void OnPaint(wxPaintEvent& e);
    void OnSize(wxSizeEvent& e);
    void OnSetFocus(wxFocusEvent& e);

    CTibravelView* m_view;
    wxGLContext* m_context = nullptr;
    int m_paints = 0;
};

class CTibravelView : public wxView, public IMapFormatSource {
public:
    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC*) override {}
    bool OnClose(bool deleteWindow) override;
    void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;

    // Selects a format and renders the whole map.
    void SetFormat(int id);
    // Re-reads the drawing settings: the map is rendered again.
    void InitRenderer();
    // The width of the visible map in metres, for the scale list.
    float MapWidthMetres() const;

    int GetFormatCount() const override { return static_cast<int>(m_formats.size()); }
    CMapFormat* FindFormat(int id) const override;
    int GetFormatId() const override { return m_formatId; }

    CMapCanvas* Canvas() const { return m_canvas; }

    // Printing and export (ViewPrinting.cpp)
    void OnFilePrint();        // 57607
    void OnFilePrintPreview(); // 57609
    void OnCopyMapImage();     // 57634
    void OnExportMapImage();   // 32835
    // 32837 waits for the mail gateway; this writes the attachment's file
    // and returns its path (empty when nothing was written).
    std::string WriteMapImageAttachment();
    // The export once the file is chosen; false when nothing was written.
    bool ExportMapImageTo(const std::string& path);
    // The print steps, from the printout.
    void OnBeginPrinting(wxDC& dc, ViewPrintInfo& info);
    void OnPrepareDC(wxDC& dc, ViewPrintInfo& info);
    void ComputePrintPages(wxDC& dc, ViewPrintInfo& info);
    void PrintPage(wxDC& dc, ViewPrintInfo& info);
    void OnEndPrinting(ViewPrintInfo& info);
    void OnEndPrintPreview();
    bool CaptureMapImage();
    void FreeMapImage();
    const CMapPicture& MapImage() const { return m_print.picture; }
    // A page that prints through the view sets itself before it prints and
    // clears itself (null) in its end hooks.
    void SetRoadBookPrinting(IViewPrintClient* client) { m_print.roadBook = client; }
    void SetResultListPrinting(IViewPrintClient* client) { m_print.resultList = client; }
    void SetPrintedStatistic(IPrintedStatistic* statistic, bool salesFolderOpen);
    // Tests answer the questions; null gives the message boxes back.
    void SetMessageSink(CMessageSink* sink) { m_print.messages = sink ? sink : &m_print.wxMessages; }
    bool IsPreviewOpen() const { return m_print.previewOpen; }

private:
    void BindPrintCommands();
    bool StartPrintCommand();
    void AbandonPrintJob();
    PictureBounds MapPictureBounds() const;
    bool MakeMapContextCurrent();
    void ClearRestoreOnly();
    void RepaintMap();
    int StatisticsIndex() const;
    void DrawMapPage(wxDC& dc, const ViewPrintInfo& info);
    void DrawSheetPage(wxDC& dc, const ViewPrintInfo& info);
    ViewPrintState m_print;

private:
    IViewHost* Host() const;

    CMapCanvas* m_canvas = nullptr;
    std::vector<std::unique_ptr<CMapFormat>> m_formats;
    int m_formatId = 0;

    wxDECLARE_DYNAMIC_CLASS(CTibravelView);
};
