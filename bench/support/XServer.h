#pragma once
// An Xvfb server of 1280 x 1024 for a benchmark's whole run, started and
// ended by it (the display number comes back on -displayfd), for the
// benchmarks that run the program's windows.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace benchx {

// The argument vector of strings, ended by a null.
inline std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (std::string& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// One Xvfb for the whole run; the display number comes back on -displayfd.
class XServer {
public:
    XServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        std::vector<std::string> args = {"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                         "1280x1024x24", "-nolisten", "tcp"};
        std::vector<char*> argv = Pointers(args);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        char text[32] = {};
        const ssize_t n = m_pid ? read(fds[0], text, sizeof text - 1) : 0;
        close(fds[0]);
        if (n > 0)
            m_display = ":" + std::string(text, std::size_t(n));
        while (!m_display.empty() && (m_display.back() == '\n' || m_display.back() == '\r'))
            m_display.pop_back();
    }
    ~XServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = 0;
    std::string m_display;
};

// An Xvfb of the run's own when no display is given (DISPLAY then names
// it); false with why when none could start.
inline bool DisplayOrOwnServer(std::unique_ptr<XServer>& server, std::string& why)
{
    const char* display = std::getenv("DISPLAY");
    if (display && *display)
        return true;
    server = std::make_unique<XServer>();
    if (server->Display().empty()) {
        why = "Xvfb did not start";
        return false;
    }
    setenv("DISPLAY", server->Display().c_str(), 1);
    return true;
}

} // namespace benchx
