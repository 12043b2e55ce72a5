#pragma once
// A program as built, started as a desktop starts it on the test's own
// settings and data folders; ended by the test only when it outlives its
// time.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/TestSupport.h"

namespace tvtest {

class StartedProgram {
public:
    using Clock = std::chrono::steady_clock;

    StartedProgram(const std::string& exe, const TempDir& dir, std::vector<std::string> args)
    {
        m_pid = fork();
        if (m_pid == 0) {
            setenv("TV_SETTINGS_DIR", dir.str().c_str(), 1);
            setenv("TV_DATA_DIR", dir.file("donnees").c_str(), 1);
            std::vector<char*> argv{const_cast<char*>(exe.c_str())};
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(exe.c_str(), argv.data());
            _exit(127);
        }
    }
    ~StartedProgram()
    {
        if (m_pid > 0 && !m_ended) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    pid_t Pid() const { return m_pid; }
    // Waits for the end; false when the program still runs after `limit`.
    bool WaitEnd(std::chrono::seconds limit)
    {
        const auto end = Clock::now() + limit;
        while (!m_ended && Clock::now() < end) {
            m_ended = waitpid(m_pid, &m_status, WNOHANG) == m_pid;
            if (!m_ended)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return m_ended;
    }
    int WaitStatus() const { return m_status; }

private:
    pid_t m_pid = -1;
    bool m_ended = false;
    int m_status = 0;
};

} // namespace tvtest
