#pragma once
// The test process's own memory: its anonymous resident memory (RssAnon of
// /proc/self/status, in kB; -1 when it cannot be read), what the heap holds
// and the files mapped leave aside.
#include <cstdlib>
#include <fstream>
#include <string>

namespace tvtest {

inline long AnonymousKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("RssAnon:", 0) == 0)
            return std::atol(line.c_str() + 8);
    return -1;
}

} // namespace tvtest
