#pragma once
// The main window as the window system has it at this moment (the X server,
// asked through GDK), beside the copy wx keeps from the events it has
// handled so far. While the window manager is maximising or moving the
// window the two differ: its events are still on their way.
#include <wx/frame.h>
#include <wx/gdicmn.h>

struct LiveFrameState {
    bool known = false; // the window is shown and the window system answered
    bool maximized = false;
    bool iconified = false;
    wxPoint corner; // outer top-left corner of the window manager's frame
    wxSize size;    // GTK's own window, without the frame
};

LiveFrameState QueryLiveFrameState(const wxFrame& frame);
