#include "shell/controls/SplashWindow.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "shell/controls/ControlSupport.h"

CSplashWindow* CSplashWindow::s_instance = nullptr;
bool CSplashWindow::s_enabled = false;
std::function<void()> CSplashWindow::s_onHidden;

void CSplashWindow::Enable(bool enable)
{
    s_enabled = enable;
}

void CSplashWindow::Show(wxWindow* parent)
{
    if (!s_enabled || s_instance)
        return;
    auto* splash = new CSplashWindow;
    s_instance = splash;
    if (!splash->Create(parent)) {
        delete splash;
        return;
    }
    splash->m_window->Update();
}

bool CSplashWindow::Create(wxWindow* parent)
{
    m_bitmap = tvc::ResourceBitmap(kBitmapId);
    if (!m_bitmap.IsOk())
        return false;
    m_owner = parent;
    m_window = new wxFrame(parent, wxID_ANY, wxString(), wxDefaultPosition, m_bitmap.GetSize(),
                           wxBORDER_NONE | wxFRAME_NO_TASKBAR | (parent ? wxFRAME_FLOAT_ON_PARENT : 0) | wxSTAY_ON_TOP);
    m_window->SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Hide() forgets the window before it is gone: a paint can still come
    // in between, so the handler paints the window it was bound to.
    m_window->Bind(wxEVT_PAINT, [this, w = m_window](wxPaintEvent&) {
        wxPaintDC dc(w);
        dc.DrawBitmap(m_bitmap, 0, 0);
    });
    m_window->CentreOnParent();
    m_timer.SetOwner(m_window);
    m_window->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnDelayOver(); });
    m_timer.StartOnce(kDelayMs);
    // The object lives as long as its window.
    m_window->Bind(wxEVT_DESTROY, [this, w = m_window](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == w)
            delete this;
    });
    m_window->Show();
    return true;
}

CSplashWindow::~CSplashWindow()
{
    if (s_instance == this)
        s_instance = nullptr;
}

void CSplashWindow::OnDelayOver()
{
    // The program is busy at start-up while the splash shows: a key or a
    // button pressed then waits in the queue, maybe behind this timer. It was
    // pressed while the splash showed, so it must close the splash (and go
    // no further) rather than reach the window under it: the splash goes
    // once the queue is empty, after every press waiting in it.
    if (m_window)
        m_window->Bind(wxEVT_IDLE, [this](wxIdleEvent&) { Hide(); });
}

void CSplashWindow::Hide()
{
    wxWindow* owner = m_owner;
    wxFrame* window = m_window;
    if (!window)
        return;
    m_timer.Stop();
    m_window = nullptr;
    if (s_instance == this)
        s_instance = nullptr; // no second hide while the window goes
    window->Destroy();
    if (owner)
        owner->Update();
    if (s_onHidden)
        s_onHidden();
}

void CSplashWindow::Close()
{
    if (s_instance)
        s_instance->Hide();
}

bool CSplashWindow::FilterMessage(const wxEvent& event)
{
    if (!s_instance)
        return false;
    const wxEventType t = event.GetEventType();
    const bool press = t == wxEVT_KEY_DOWN || t == wxEVT_CHAR_HOOK || t == wxEVT_LEFT_DOWN ||
                       t == wxEVT_RIGHT_DOWN || t == wxEVT_MIDDLE_DOWN || t == wxEVT_LEFT_DCLICK ||
                       t == wxEVT_RIGHT_DCLICK || t == wxEVT_MIDDLE_DCLICK || t == wxEVT_AUX1_DOWN ||
                       t == wxEVT_AUX2_DOWN;
    if (!press)
        return false;
    s_instance->Hide();
    return true;
}
