#pragma once
// A helper server run as a child process for the tests: started with its
// standard output on a pipe, it prints the port it listens on as its first
// line; the destructor stops it and waits for it.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace tvtest {

class PortServerProcess {
public:
    static constexpr const char* kPython = "/usr/bin/python3";

    PortServerProcess() = default;
    ~PortServerProcess() { Stop(); }
    PortServerProcess(const PortServerProcess&) = delete;
    PortServerProcess& operator=(const PortServerProcess&) = delete;

    // The path of a helper script kept in tests/support.
    static std::string SupportScript(const char* name)
    {
        const char* root = std::getenv("TV_SOURCE_DIR");
        return std::string(root ? root : ".") + "/tests/support/" + name;
    }

    // Runs args[0] with args and reads the port it prints; port 0 on failure.
    void Start(std::vector<std::string> args)
    {
        if (args.empty() || ::access(args[0].c_str(), X_OK) != 0)
            return;
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&m_pid, args[0].c_str(), &actions, nullptr, argv.data(), environ) != 0)
            m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        FILE* out = ::fdopen(pipeFds[0], "r");
        if (!out) {
            ::close(pipeFds[0]);
            return;
        }
        if (std::fscanf(out, "%d", &m_port) != 1)
            m_port = 0;
        std::fclose(out);
    }

    void Stop()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
            m_pid = 0;
        }
        m_port = 0;
    }

    int Port() const { return m_port; }

private:
    pid_t m_pid = 0;
    int m_port = 0;
};

} // namespace tvtest
