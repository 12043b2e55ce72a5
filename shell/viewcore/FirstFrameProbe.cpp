/*
 * Writes and reads the start-up probe line. FramePresented, only with TV_FIRST_FRAME_PROBE set,
 * stamps the monotonic clock in nanoseconds through ProbeLine, then ends the process;
 * ParseProbeLine reads such a line back.
 */
#include "shell/viewcore/FirstFrameProbe.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace firstframe {

namespace {
constexpr const char* kPrefix = "first-frame ";
}

std::string ProbeLine(std::int64_t nanoseconds)
{
    return kPrefix + std::to_string(nanoseconds);
}

std::int64_t ParseProbeLine(const std::string& line)
{
    const std::string prefix = kPrefix;
    // A line starting otherwise, or holding only the prefix, is no probe line.
    if (line.compare(0, prefix.size(), prefix) != 0 || line.size() == prefix.size())
        return -1;
    std::int64_t value = 0;
    for (std::size_t i = prefix.size(); i < line.size(); ++i) {
        const char c = line[i];
        // The trailing newline FramePresented writes ends the number, so its own line parses.
        if (c == '\n' || c == '\r')
            break;
        // Rejects a digit that would push value * 10 + digit past INT64_MAX.
        if (c < '0' || c > '9' || value > (INT64_MAX - (c - '0')) / 10)
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

void FramePresented()
{
    if (!std::getenv(kVariable))
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::string line = ProbeLine(std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    // std::_Exit flushes no stdio buffer, so the line is flushed first.
    std::fflush(stdout);
    // The measurement ends here: the shutdown is no part of a start-up.
    std::_Exit(0);
}

} // namespace firstframe
