#pragma once
// Where a drag's button came up in a window, asked of the X server's motion
// history when the toolkit's release may say where the pointer went after
// (see platform/input/ReleasePlace.h). On X11 through GTK; elsewhere
// (Wayland) nothing is asked and nothing found.
#include <optional>

#include <wx/gdicmn.h>

class wxWindow;

class wxMouseEvent;

// A drag's press as the window was given it: the server's time of the event
// (wxMouseEvent::GetTimestamp) and its place on the screen in device pixels,
// taken from the toolkit's event (the window may move before the release:
// a window manager raising it).
struct PointerStamp {
    unsigned long time = 0;
    std::optional<wxPoint> onScreen;
};

// The stamp of the press `e` that `window` is handling; no place when the
// toolkit's event is not at hand (not on X11, an event made by the program).
PointerStamp PressStamp(wxWindow* window, const wxMouseEvent& e);

// The place in `window`'s coordinates where the pointer was at `release`,
// when the server's history shows it for the drag begun at `press`; nothing
// otherwise, and the release's own place stands.
std::optional<wxPoint> PlaceOfReleaseInWindow(wxWindow* window, const PointerStamp& press, unsigned long releaseTime);
