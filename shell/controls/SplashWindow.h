#pragma once
// The splash screen: bitmap 101 centred over the main window, closed after
// 3500 ms or at the first key or mouse-button press anywhere in the program.
#include <functional>

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/timer.h>

class wxFrame;
class wxWindow;

class CSplashWindow {
public:
    static constexpr unsigned kBitmapId = 101;
    static constexpr int kDelayMs = 3500;

    // Whether the splash may show at all (the command line can forbid it).
    static void Enable(bool enable);
    // Shows the splash over `parent` when allowed and not already shown.
    static void Show(wxWindow* parent);
    // Called first by the application's event filter: true when the event
    // was a press that closed the splash and must not be delivered.
    static bool FilterMessage(const wxEvent& event);
    static bool IsShown() { return s_instance != nullptr; }
    // Closes the splash now, if it shows: a window the user must see (and
    // click) comes up while the splash would still stand above it.
    static void Close();
    static wxFrame* Window() { return s_instance ? s_instance->m_window : nullptr; }

    // Run after the splash is gone: the active map view selects its format
    // again (set by the main frame).
    static std::function<void()> s_onHidden;

private:
    CSplashWindow() = default;
    ~CSplashWindow();
    bool Create(wxWindow* parent);
    void Hide();
    void OnDelayOver();

    wxBitmap m_bitmap;
    wxFrame* m_window = nullptr;
    wxWindow* m_owner = nullptr;
    wxTimer m_timer;

    static CSplashWindow* s_instance;
    static bool s_enabled;
};
