#pragma once
// The map database is read from files: each fuzz input is put in an
// anonymous in-memory file, opened through its /proc path.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

class FuzzFile {
public:
    FuzzFile(const void* data, size_t size)
    {
        m_fd = memfd_create("mapdb-fuzz", MFD_CLOEXEC);
        if (m_fd < 0)
            return;
        const char* p = static_cast<const char*>(data);
        size_t done = 0;
        while (done < size) {
            ssize_t n = ::write(m_fd, p + done, size - done);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        m_path = "/proc/self/fd/" + std::to_string(m_fd);
    }
    ~FuzzFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FuzzFile(const FuzzFile&) = delete;
    FuzzFile& operator=(const FuzzFile&) = delete;
    const char* Path() const { return m_path.c_str(); }

private:
    int m_fd = -1;
    std::string m_path;
};
