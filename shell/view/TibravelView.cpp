#include "shell/view/TibravelView.h"

#include <GL/gl.h>

#include <wx/app.h>
#include <wx/dcclient.h>

#include "mapengine/settings/MapSettings.h"
#include "mapengine/style/MapFormatFolder.h"
#include "shell/framecore/ProfileBits.h"
#include "shell/view/ViewHost.h"

wxIMPLEMENT_DYNAMIC_CLASS(CTibravelView, wxView);

namespace {
const int kCanvasAttributes[] = {WX_GL_RGBA, WX_GL_DOUBLEBUFFER, WX_GL_DEPTH_SIZE, 24, WX_GL_STENCIL_SIZE, 8, 0};
} // namespace

CMapCanvas::CMapCanvas(wxWindow* parent, CTibravelView* view)
    : wxGLCanvas(parent, wxID_ANY, kCanvasAttributes, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE),
      m_view(view)
{
    m_context = new wxGLContext(this);
    Bind(wxEVT_PAINT, &CMapCanvas::OnPaint, this);
    Bind(wxEVT_SIZE, &CMapCanvas::OnSize, this);
    Bind(wxEVT_SET_FOCUS, &CMapCanvas::OnSetFocus, this);
}

CMapCanvas::~CMapCanvas()
{
    delete m_context;
}

void CMapCanvas::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (!m_context || !m_context->IsOK() || !IsShownOnScreen() || !SetCurrent(*m_context))
        return;
    const wxSize size = GetClientSize() * GetContentScaleFactor();
    glViewport(0, 0, size.x, size.y);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glFlush();
    SwapBuffers();
    ++m_paints;
}

void CMapCanvas::OnSize(wxSizeEvent& e)
{
    Refresh(false);
    e.Skip();
}

void CMapCanvas::OnSetFocus(wxFocusEvent& e)
{
    m_view->Activate(true);
    e.Skip();
}

IViewHost* CTibravelView::Host() const
{
    return dynamic_cast<IViewHost*>(wxTheApp->GetTopWindow());
}

bool CTibravelView::OnCreate(wxDocument* doc, long flags)
{
    if (!wxView::OnCreate(doc, flags))
        return false;
    IViewHost* host = Host();
    if (!host)
        return false;
    CMapSettings& settings = host->EngineSettings();
    m_formats = LoadFormats(settings);
    m_formatId = settings.m_currentFormat;
    for (int id = 0; id < GetFormatCount(); ++id)
        WriteLayerBits(settings, FindFormat(id), id);
    SetFrame(host->MapParent());
    m_canvas = new CMapCanvas(host->MapParent(), this);
    host->AttachMapWindow(m_canvas);
    BindPrintCommands();
    Activate(true);
    return true;
}

bool CTibravelView::OnClose(bool deleteWindow)
{
    if (!wxView::OnClose(deleteWindow))
        return false;
    if (IViewHost* host = Host()) {
        host->EngineSettings().m_currentFormat = m_formatId;
        host->SetActiveView(nullptr);
    }
    Activate(false);
    return true;
}

void CTibravelView::OnActivateView(bool activate, wxView*, wxView*)
{
    if (activate)
        if (IViewHost* host = Host())
            host->SetActiveView(this);
}

CMapFormat* CTibravelView::FindFormat(int id) const
{
    return id >= 0 && id < GetFormatCount() ? m_formats[static_cast<size_t>(id)].get() : nullptr;
}

void CTibravelView::SetFormat(int id)
{
    m_formatId = id;
    if (m_canvas)
        m_canvas->Refresh(false);
}

void CTibravelView::InitRenderer()
{
    if (m_canvas)
        m_canvas->Refresh(false);
}

float CTibravelView::MapWidthMetres() const
{
    IViewHost* host = Host();
    if (!host || !m_canvas)
        return 100000.0f;
    return host->EngineSettings().m_scale * static_cast<float>(m_canvas->GetClientSize().x);
}
