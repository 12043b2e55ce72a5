/*
 * Finds, on X11, where a drag's button really came up by reading the X server's motion history.
 * PressStamp records the press time and its root place in device pixels; PlaceOfReleaseInWindow
 * later fetches the motion since that time, lets PlaceOfRelease pick the point for the release
 * time and turns it into window coordinates. Without X11 the stamp holds only the time and no
 * place is found.
 */
#include "platform/wx/input/ReleaseInWindow.h"

#include <wx/event.h>
#include <wx/window.h>

#include <gdk/gdk.h>
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/input/ReleasePlace.h"

namespace {

#ifdef GDK_WINDOWING_X11
// The window's X11 drawing window, or nothing when not on X11.
GdkWindow* X11Window(wxWindow* window)
{
    GdkWindow* gdkWindow = window ? window->GTKGetDrawingWindow() : nullptr;
    // Only a native X11 window has an XID for the server calls below.
    if (!gdkWindow || !GDK_IS_X11_DISPLAY(gdk_window_get_display(gdkWindow)) || !gdk_window_has_native(gdkWindow))
        return nullptr;
    return gdkWindow;
}
#endif

// Floor division: a place left of or above the window stays outside it.
int DevicePixelsToWindow(int pixels, int scale) { return pixels >= 0 ? pixels / scale : -((-pixels + scale - 1) / scale); }

} // namespace

PointerStamp PressStamp(wxWindow* window, const wxMouseEvent& e)
{
    PointerStamp stamp;
    stamp.time = static_cast<unsigned long>(e.GetTimestamp());
#ifdef GDK_WINDOWING_X11
    GdkWindow* gdkWindow = X11Window(window);
    GdkEvent* event = gdkWindow ? gtk_get_current_event() : nullptr;
    if (!event)
        return stamp;
    const GdkEventType type = gdk_event_get_event_type(event);
    double x = 0, y = 0;
    // The toolkit's current event is used only when it is a press with the same time as wx's
    // event, so its place belongs to this press.
    if ((type == GDK_BUTTON_PRESS || type == GDK_2BUTTON_PRESS) && gdk_event_get_time(event) == stamp.time &&
        gdk_event_get_root_coords(event, &x, &y)) {
        const int scale = std::max(1, gdk_window_get_scale_factor(gdkWindow));
        // GTK's root coordinates are in its scaled units: at scale 2 an x of 100.4 becomes device
        // pixel 201.
        stamp.onScreen = wxPoint(static_cast<int>(std::lround(x * scale)), static_cast<int>(std::lround(y * scale)));
    }
    gdk_event_free(event);
#else
    (void)window;
#endif
    return stamp;
}

std::optional<wxPoint> PlaceOfReleaseInWindow(wxWindow* window, const PointerStamp& press, unsigned long releaseTime)
{
#ifdef GDK_WINDOWING_X11
    GdkWindow* gdkWindow = X11Window(window);
    if (!gdkWindow || !press.onScreen)
        return std::nullopt;
    Display* display = GDK_WINDOW_XDISPLAY(gdkWindow);
    const Window root = DefaultRootWindow(display);
    // The window's origin on the screen in device pixels, and its scale: the
    // toolkit's places are device pixels divided by it.
    int originX = 0, originY = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display, GDK_WINDOW_XID(gdkWindow), root, 0, 0, &originX, &originY, &child))
        return std::nullopt;
    const int scale = std::max(1, gdk_window_get_scale_factor(gdkWindow));
    int count = 0;
    // Fetches the root window's motion from the press time to now, in device pixels.
    XTimeCoord* kept = XGetMotionEvents(display, root, static_cast<Time>(press.time), CurrentTime, &count);
    std::vector<MotionRecord> history;
    history.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
    for (int i = 0; i < count; ++i)
        history.push_back({static_cast<uint32_t>(kept[i].time), kept[i].x, kept[i].y});
    if (kept)
        XFree(kept);
    const std::optional<MotionRecord> up =
        PlaceOfRelease(history, static_cast<uint32_t>(press.time), press.onScreen->x, press.onScreen->y,
                       static_cast<uint32_t>(releaseTime), scale - 1);
    if (!up)
        return std::nullopt;
    // Made relative to the window's origin, then divided by the scale: 1250 with origin 1000 at
    // scale 2 gives 125.
    return wxPoint(DevicePixelsToWindow(up->x - originX, scale), DevicePixelsToWindow(up->y - originY, scale));
#else
    (void)window;
    (void)press;
    (void)releaseTime;
    return std::nullopt;
#endif
}
