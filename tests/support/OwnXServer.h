#pragma once
// An X server (Xvfb) of the test's own, of the screen size the test needs
// (a 2880 x 1800 laptop screen), made the display of the test and of the
// programs it starts while it lives; the display the test had comes back
// when it goes.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace tvtest {

class OwnXServer {
public:
    OwnXServer(int width, int height)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char number[32] = {};
        std::size_t got = 0;
        for (ssize_t n = 1; n > 0 && got < sizeof number - 1 && (got == 0 || number[got - 1] != '\n');)
            got += (n = read(fds[0], number + got, sizeof number - 1 - got)) > 0 ? static_cast<std::size_t>(n) : 0;
        close(fds[0]);
        if (got == 0 || number[0] < '0' || number[0] > '9')
            return;
        if (const char* before = std::getenv("DISPLAY"))
            m_before = before;
        m_display = ":" + std::string(number, number[got - 1] == '\n' ? got - 1 : got);
        setenv("DISPLAY", m_display.c_str(), 1);
    }
    ~OwnXServer()
    {
        if (!m_before.empty())
            setenv("DISPLAY", m_before.c_str(), 1);
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    // Empty when the server did not start (Xvfb missing).
    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
    std::string m_before;
};

} // namespace tvtest
