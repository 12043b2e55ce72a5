#pragma once
// A stand-in for a desktop helper (xdg-open, xdg-email) put first on PATH
// for the life of the object: it records its argument vector and exits with
// the status asked for.
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/support/TestSupport.h"

namespace tvtest {

class FakeProgram {
public:
    explicit FakeProgram(const std::string& name, int exitStatus = 0)
    {
        m_log = m_dir.file(name + ".args");
        const std::string script = m_dir.file(name);
        // Each argument ends with a NUL byte, so texts holding line breaks
        // come back whole; every run appends its arguments after a "--run"
        // marker.
        WriteFileBytes(script, "#!/bin/sh\nprintf '%s\\0' --run \"$@\" >> '" + m_log + "'\nexit " +
                                   std::to_string(exitStatus) + "\n");
        ::chmod(script.c_str(), 0755);
        const char* path = std::getenv("PATH");
        m_oldPath = path ? path : "";
        ::setenv("PATH", (m_dir.str() + ":" + m_oldPath).c_str(), 1);
    }
    ~FakeProgram() { ::setenv("PATH", m_oldPath.c_str(), 1); }
    FakeProgram(const FakeProgram&) = delete;
    FakeProgram& operator=(const FakeProgram&) = delete;

    // The argument vectors of every run, argv[0] left out.
    std::vector<std::vector<std::string>> Runs() const
    {
        std::vector<std::vector<std::string>> runs;
        const std::string bytes = ReadFileBytes(m_log);
        std::size_t start = 0;
        for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1) {
            const std::string arg = bytes.substr(start, end - start);
            if (arg == "--run")
                runs.emplace_back();
            else if (!runs.empty())
                runs.back().push_back(arg);
        }
        return runs;
    }

private:
    TempDir m_dir;
    std::string m_log;
    std::string m_oldPath;
};

} // namespace tvtest
