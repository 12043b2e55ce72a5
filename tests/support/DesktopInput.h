#pragma once
// The keyboard and mouse of the test's X display, as a user's hands: real
// key presses, button presses and pointer moves sent to the X server through
// the XTest extension (reached in libXtst, which the toolkit has loaded), and
// what the window manager says of the windows (the active one, the one of a
// process). Link X11.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>
#include <sys/types.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace tvtest {

class DesktopInput {
public:
    DesktopInput()
    {
        m_display = XOpenDisplay(nullptr);
        void* xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_GLOBAL);
        if (xtst) {
            m_key = reinterpret_cast<KeyFn>(dlsym(xtst, "XTestFakeKeyEvent"));
            m_button = reinterpret_cast<ButtonFn>(dlsym(xtst, "XTestFakeButtonEvent"));
            m_motion = reinterpret_cast<MotionFn>(dlsym(xtst, "XTestFakeMotionEvent"));
        }
    }
    ~DesktopInput()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    // False with the reason when no input can be sent.
    bool Ready(std::string* why) const
    {
        if (!m_display)
            *why = "no X display (run under xvfb-run)";
        else if (!m_key || !m_button || !m_motion)
            *why = "no XTest (libXtst.so.6)";
        return m_display && m_key && m_button && m_motion;
    }

    // A key pressed and released, with the modifier keys (keysyms) held.
    // Held as a hand holds it: a window manager's key binding acts on the
    // press, while the key is still down.
    void Press(KeySym key, std::initializer_list<KeySym> held = {})
    {
        for (KeySym k : held)
            m_key(m_display, XKeysymToKeycode(m_display, k), True, 0);
        m_key(m_display, XKeysymToKeycode(m_display, key), True, 0);
        XFlush(m_display);
        usleep(kHoldMicroseconds);
        m_key(m_display, XKeysymToKeycode(m_display, key), False, 0);
        for (KeySym k : held)
            m_key(m_display, XKeysymToKeycode(m_display, k), False, 0);
        XFlush(m_display);
    }
    // Text typed key by key: lower-case letters, digits, blanks and "/.-_"
    // (what the test's file names hold); false, typing nothing, for any other.
    bool Type(const std::string& text)
    {
        std::vector<std::pair<KeySym, bool>> keys; // with Shift
        for (char c : text) {
            if (c >= 'a' && c <= 'z')
                keys.push_back({XK_a + (c - 'a'), false});
            else if (c >= '0' && c <= '9')
                keys.push_back({XK_0 + (c - '0'), false});
            else if (c == ' ')
                keys.push_back({XK_space, false});
            else if (c == '/')
                keys.push_back({XK_slash, false});
            else if (c == '.')
                keys.push_back({XK_period, false});
            else if (c == '-' || c == '_')
                keys.push_back({XK_minus, c == '_'}); // Shift and minus on the test's US keyboard
            else
                return false;
        }
        for (const auto& [key, shift] : keys) {
            if (shift)
                Press(key, {XK_Shift_L});
            else
                Press(key);
        }
        return true;
    }

    // The pointer to a point of the screen.
    void MoveTo(int x, int y)
    {
        m_motion(m_display, -1, x, y, 0);
        XFlush(m_display);
    }
    // A button pressed and released: 1 left, 3 right, 4 the wheel up (away
    // from the user), 5 the wheel down.
    void Click(unsigned button)
    {
        m_button(m_display, button, True, 0);
        m_button(m_display, button, False, 0);
        XFlush(m_display);
    }

    // A button held down, and let go: the halves of a drag.
    void ButtonDown(unsigned button)
    {
        m_button(m_display, button, True, 0);
        XFlush(m_display);
    }
    void ButtonUp(unsigned button)
    {
        m_button(m_display, button, False, 0);
        XFlush(m_display);
    }

    // The window the window manager has made active (0 when none).
    Window ActiveWindow() const
    {
        unsigned long value = 0;
        return RootProperty("_NET_ACTIVE_WINDOW", XA_WINDOW, &value) ? static_cast<Window>(value) : 0;
    }
    // The centre of a point of a window's area, given as fractions of its
    // size, in screen coordinates.
    bool ScreenPoint(Window w, double fx, double fy, int* x, int* y) const
    {
        Window root = 0, child = 0;
        int wx = 0, wy = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        if (!XGetGeometry(m_display, w, &root, &wx, &wy, &width, &height, &border, &depth))
            return false;
        return XTranslateCoordinates(m_display, w, root, static_cast<int>(width * fx), static_cast<int>(height * fy),
                                     x, y, &child);
    }
    // A point of a window given in its own pixels, in screen coordinates.
    bool ScreenPointAt(Window w, int wx, int wy, int* x, int* y) const
    {
        Window child = 0;
        return XTranslateCoordinates(m_display, w, DefaultRootWindow(m_display), wx, wy, x, y, &child);
    }
    // The managed window of a process (0 when it has none yet); with a
    // title, the one of that title (_NET_WM_NAME).
    Window WindowOfProcess(pid_t pid, const std::string& title = {}) const
    {
        const Atom clients = XInternAtom(m_display, "_NET_CLIENT_LIST", False);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        Window found = 0;
        if (XGetWindowProperty(m_display, DefaultRootWindow(m_display), clients, 0, 1024, False, XA_WINDOW, &type,
                               &format, &count, &after, &data) == Success &&
            data) {
            const auto* windows = reinterpret_cast<const Window*>(data);
            for (unsigned long i = 0; i < count && !found; ++i)
                if (PidOf(windows[i]) == pid && (title.empty() || TitleOf(windows[i]) == title))
                    found = windows[i];
        }
        if (data)
            XFree(data);
        return found;
    }

    // The top-left corner of the frame the window manager put around a
    // window (the window's own when it has none), in screen coordinates.
    bool FrameCorner(Window w, int* x, int* y) const
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        // The frame is the window's ancestor just below the root.
        for (Window up = w; XQueryTree(m_display, up, &root, &parent, &children, &count); up = parent) {
            if (children)
                XFree(children);
            if (parent == root || parent == 0) {
                unsigned width = 0, height = 0, border = 0, depth = 0;
                return XGetGeometry(m_display, up, &root, x, y, &width, &height, &border, &depth);
            }
        }
        return false;
    }
    // Whether the window manager has maximised a window both ways
    // (_NET_WM_STATE).
    bool Maximized(Window w) const
    {
        const std::vector<unsigned long> state = Values(w, "_NET_WM_STATE", XA_ATOM, 64);
        const auto has = [&](const char* name) {
            return std::find(state.begin(), state.end(), XInternAtom(m_display, name, False)) != state.end();
        };
        return has("_NET_WM_STATE_MAXIMIZED_VERT") && has("_NET_WM_STATE_MAXIMIZED_HORZ");
    }

    // Asks the window manager to close a window, as a task bar's close does
    // (_NET_CLOSE_WINDOW): it sends the window its delete request.
    void Close(Window w)
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(m_display, "_NET_CLOSE_WINDOW", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = CurrentTime;
        e.xclient.data.l[1] = 2; // a pager or task bar asks
        XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &e);
        XFlush(m_display);
    }

private:
    static constexpr useconds_t kHoldMicroseconds = 80 * 1000;
    using KeyFn = int (*)(Display*, unsigned, Bool, unsigned long);
    using ButtonFn = int (*)(Display*, unsigned, Bool, unsigned long);
    using MotionFn = int (*)(Display*, int, int, int, unsigned long);

    bool RootProperty(const char* name, Atom wanted, unsigned long* value) const
    {
        return Property(DefaultRootWindow(m_display), name, wanted, value);
    }
    std::string TitleOf(Window w) const
    {
        const Atom name = XInternAtom(m_display, "_NET_WM_NAME", False);
        const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string title;
        if (XGetWindowProperty(m_display, w, name, 0, 256, False, utf8, &type, &format, &count, &after, &data) ==
                Success &&
            data && type == utf8)
            title.assign(reinterpret_cast<const char*>(data), count);
        if (data)
            XFree(data);
        return title;
    }
    pid_t PidOf(Window w) const
    {
        unsigned long value = 0;
        return Property(w, "_NET_WM_PID", XA_CARDINAL, &value) ? static_cast<pid_t>(value) : -1;
    }
    bool Property(Window w, const char* name, Atom wanted, unsigned long* value) const
    {
        const std::vector<unsigned long> values = Values(w, name, wanted, 1);
        if (values.size() == 1)
            *value = values.front();
        return values.size() == 1;
    }
    // The 32-bit values of a window's property of that type (Xlib hands them
    // as longs), at most `most` of them.
    std::vector<unsigned long> Values(Window w, const char* name, Atom wanted, long most) const
    {
        const Atom atom = XInternAtom(m_display, name, False);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> values;
        if (XGetWindowProperty(m_display, w, atom, 0, most, False, wanted, &type, &format, &count, &after, &data) ==
                Success &&
            type == wanted && data) {
            const auto* items = reinterpret_cast<const unsigned long*>(data);
            values.assign(items, items + count);
        }
        if (data)
            XFree(data);
        return values;
    }

    Display* m_display = nullptr;
    KeyFn m_key = nullptr;
    ButtonFn m_button = nullptr;
    MotionFn m_motion = nullptr;
};

} // namespace tvtest
