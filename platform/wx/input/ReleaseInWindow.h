#pragma once
// Where a drag's button came up in a window, asked of the X server's motion
// history when the toolkit's release may say where the pointer went after
// (see platform/input/ReleasePlace.h). On X11 through GTK; elsewhere
// (Wayland) nothing is asked and nothing found.
#include <optional>

#include <wx/gdicmn.h>

class wxWindow;

// A press or a release as the window was given it: its place in the
// window's coordinates and the server's time of the event
// (wxMouseEvent::GetTimestamp).
struct PointerStamp {
    wxPoint place;
    unsigned long time = 0;
};

// The place in `window`'s coordinates where the pointer was at `release`,
// when the server's history shows it for the drag begun at `press`; nothing
// otherwise, and the release's own place stands.
std::optional<wxPoint> PlaceOfReleaseInWindow(wxWindow* window, const PointerStamp& press, unsigned long releaseTime);
