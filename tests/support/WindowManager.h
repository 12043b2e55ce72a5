#pragma once
// A real window manager (Debian's openbox) on the test's X display, started
// by the fixture and ended with it, so that the windows get decorations, the
// focus and placement rules of a desktop. Link X11.
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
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

    // How a press in a window reaches it. Openbox's own settings focus and
    // raise the window on a press through a synchronous grab: the X server
    // holds the pointer's events until openbox lets the press go on, then
    // hands over all it held at the position the pointer has by then. A
    // gesture sent faster than openbox answers (a busy machine) would come
    // to the window with its release where the pointer went after.
    enum class Clicks { Held, Straight };

    // Starts openbox unless a window manager already runs on the display;
    // false with the reason when none can run. Straight: openbox's settings
    // without its press bindings in the windows, written beside configFile.
    bool Start(std::string* why, Clicks clicks = Clicks::Held, const std::string& configFile = {})
    {
        Display* display = XOpenDisplay(nullptr);
        if (!display) {
            *why = "no X display (run under xvfb-run)";
            return false;
        }
        if (clicks == Clicks::Straight && !WriteStraightConfig(configFile, why)) {
            XCloseDisplay(display);
            return false;
        }
        if (!Running(display)) {
            m_pid = fork();
            if (m_pid == 0) {
                if (clicks == Clicks::Straight)
                    execlp("openbox", "openbox", "--sm-disable", "--config-file", configFile.c_str(),
                           static_cast<char*>(nullptr));
                else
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

    // Stops the window manager where it stands until Resume, as a loaded
    // machine leaves it slow to answer; false when it is not ours.
    bool Pause() { return m_pid > 0 && kill(m_pid, SIGSTOP) == 0; }
    bool Resume() { return m_pid > 0 && kill(m_pid, SIGCONT) == 0; }

    void Stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGCONT);
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

private:
    // Debian's settings of openbox with the bindings of presses in a window
    // (its "Client" context) taken out.
    static bool WriteStraightConfig(const std::string& file, std::string* why)
    {
        std::ifstream in("/etc/xdg/openbox/rc.xml");
        std::stringstream text;
        text << in.rdbuf();
        std::string rc = text.str();
        const std::string open = "<context name=\"Client\">", close = "</context>";
        const std::size_t from = rc.find(open);
        const std::size_t to = from == std::string::npos ? from : rc.find(close, from);
        if (to == std::string::npos || file.empty()) {
            *why = "openbox settings without the client's press bindings could not be made from "
                   "/etc/xdg/openbox/rc.xml";
            return false;
        }
        rc.replace(from, to + close.size() - from, open + close);
        std::ofstream out(file);
        out << rc;
        return static_cast<bool>(out);
    }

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
