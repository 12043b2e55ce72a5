#pragma once
// What this process has read so far, from /proc/self/io.
#include <fstream>
#include <string>

namespace tvtest {

// The bytes read from files and sockets (read, pread and their kin); -1
// when the kernel does not say.
inline long long BytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

} // namespace tvtest
