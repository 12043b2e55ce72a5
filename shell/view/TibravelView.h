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

private:
    IViewHost* Host() const;

    CMapCanvas* m_canvas = nullptr;
    std::vector<std::unique_ptr<CMapFormat>> m_formats;
    int m_formatId = 0;

    wxDECLARE_DYNAMIC_CLASS(CTibravelView);
};
