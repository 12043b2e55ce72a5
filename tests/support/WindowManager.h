#pragma once
// A real window manager (Debian's openbox) on the test's X display, started
// by the fixture and ended with it, so that the windows get decorations, the
// focus and placement rules of a desktop. Link X11.
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tvtest {

class WindowManager {
public:
    WindowManager() = default;
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    ~WindowManager() { Stop(); }

    // Starts openbox unless a window manager already runs on the display;
    // false with the reason when none can run.
    bool Start(std::string* why)
    {
        Display* display = XOpenDisplay(nullptr);
        if (!display) {
            *why = "no X display (run under xvfb-run)";
            return false;
        }
        if (!Running(display)) {
            m_pid = fork();
            if (m_pid == 0) {
                execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
                _exit(127);
            }
            for (int i = 0; i < 100 && m_pid > 0 && !Running(display); ++i)
                usleep(50 * 1000);
        }
        const bool running = Running(display);
        XCloseDisplay(display);
        if (!running)
            *why = "openbox did not start (Debian package openbox, scripts/install-deps.sh)";
        return running;
    }

    void Stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

private:
    // A window manager names its check window on the root window.
    static bool Running(Display* display)
    {
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const int rc = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data);
        const bool found = rc == Success && type == XA_WINDOW && count == 1;
        if (data)
            XFree(data);
        return found;
    }

    pid_t m_pid = -1;
};

} // namespace tvtest
