#include "shell/controls/WaitWindow.h"

#include <gtk/gtk.h>

#include <wx/evtloop.h>
#include <wx/time.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

namespace tvc {

namespace {
// The wait ends with the paint; the bound only covers a window system that
// never paints it. A first window of a busy desktop can take over a second.
constexpr int kPaintWaitMs = 3000;
} // namespace

void ShowWaitWindow(wxTopLevelWindow& window, wxWindow& paintedLast)
{
    bool painted = false;
    auto onPaint = [&painted](wxPaintEvent& e) {
        painted = true;
        e.Skip();
    };
    paintedLast.Bind(wxEVT_PAINT, onPaint);
    if (GtkWidget* widget = window.GetHandle())
        gtk_window_set_modal(GTK_WINDOW(widget), TRUE);
    window.Show();
    // At start-up the program's event loop has not run yet: one stands in.
    wxEventLoopGuarantor loop;
    const wxLongLong end = wxGetLocalTimeMillis() + kPaintWaitMs;
    while (!painted && wxGetLocalTimeMillis() < end) {
        wxEventLoopBase::GetActive()->YieldFor(wxEVT_CATEGORY_UI);
        if (!painted)
            wxMilliSleep(5);
    }
    paintedLast.Unbind(wxEVT_PAINT, onPaint);
    window.Update();
}

} // namespace tvc
