/*
 * Asks the X server, through GDK, for the main window's present state: the outer frame corner,
 * GTK's own window size, and the maximised and hidden flags read from _NET_WM_STATE. A window
 * without a GDK window, or not visible, gives a state with known left false.
 */
#include "app/ui/FrameWindowSystem.h"

#include <gtk/gtk.h>

namespace {

// The window manager's state of the window (_NET_WM_STATE), read from the
// server now; GDK's own copy follows the property's change events.
void ReadWindowManagerState(GdkWindow* window, LiveFrameState& state)
{
    GdkAtom type = GDK_NONE;
    gint format = 0, length = 0;
    guchar* data = nullptr;
    // Reads up to 64 long words of type ATOM and leaves the property in place; on failure both
    // flags keep their defaults.
    if (!gdk_property_get(window, gdk_atom_intern_static_string("_NET_WM_STATE"),
                          gdk_atom_intern_static_string("ATOM"), 0, 64, FALSE, &type, &format, &length, &data)) {
        return; // no such property: a normal window
    }
    const GdkAtom vertical = gdk_atom_intern_static_string("_NET_WM_STATE_MAXIMIZED_VERT");
    const GdkAtom horizontal = gdk_atom_intern_static_string("_NET_WM_STATE_MAXIMIZED_HORZ");
    const GdkAtom hidden = gdk_atom_intern_static_string("_NET_WM_STATE_HIDDEN");
    bool vert = false, horz = false;
    const auto* atoms = reinterpret_cast<const GdkAtom*>(data);
    // length counts bytes, so dividing by sizeof(GdkAtom) gives the number of atoms; null data
    // ends the loop at once.
    for (size_t i = 0; data && i < static_cast<size_t>(length) / sizeof(GdkAtom); ++i) {
        vert = vert || atoms[i] == vertical;
        horz = horz || atoms[i] == horizontal;
        state.iconified = state.iconified || atoms[i] == hidden;
    }
    state.maximized = vert && horz; // as GDK counts it
    g_free(data);
}

} // namespace

LiveFrameState QueryLiveFrameState(const wxFrame& frame)
{
    LiveFrameState state;
    GtkWidget* widget = frame.GetHandle();
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!window || !gdk_window_is_visible(window))
        return state;
    GdkRectangle outer{};
    // The corner comes from the frame extents and the size from the geometry, so the two describe
    // different rectangles; the geometry's x and y go unused.
    gdk_window_get_frame_extents(window, &outer);
    gint x = 0, y = 0, width = 0, height = 0;
    gdk_window_get_geometry(window, &x, &y, &width, &height);
    state.corner = wxPoint(outer.x, outer.y);
    state.size = wxSize(width, height);
    ReadWindowManagerState(window, state);
    state.known = true;
    return state;
}
