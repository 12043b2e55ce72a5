/*
 * Appends state and input lines to the file named by the probe variable, and parses such lines
 * back for tests. The descriptor is opened once, lazily, and shared by every writer.
 */
#include "shell/viewcore/MapFrameProbe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace mapframeprobe {

namespace {

// The probe's file, opened once; -1 without the variable.
int ProbeFile()
{
    // The static lambda runs once; an unset or empty variable, or a failed open, leaves -1, and
    // every later call then writes nothing.
    static const int fd = [] {
        const char* path = std::getenv(kVariable);
        return path && *path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600) : -1;
    }();
    return fd;
}

void WriteLine(const std::string& line)
{
    const int fd = ProbeFile();
    if (fd < 0)
        return;
    const std::string text = line + "\n";
    // One write: the reader sees whole lines.
    [[maybe_unused]] const ssize_t written = write(fd, text.data(), text.size());
}

} // namespace

void FramesUnderWay(bool underWay)
{
    // This starts as idle, so a first call with false writes nothing.
    static bool last = false;
    if (ProbeFile() < 0 || underWay == last)
        return;
    last = underWay;
    WriteLine(underWay ? "busy" : "idle");
}

void Handled(const char* what)
{
    if (ProbeFile() >= 0)
        WriteLine(what);
}

void Read(const std::string& lines, Reading& reading)
{
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        if (line == "busy" || line == "idle")
            reading.busy = line == "busy";
        else if (line == "release")
            ++reading.releases;
        else if (line == "wheel")
            ++reading.wheels;
    }
}

} // namespace mapframeprobe
