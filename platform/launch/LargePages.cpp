#include "platform/launch/LargePages.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace tvplatform {

namespace {

constexpr const char* kTunables = "GLIBC_TUNABLES";
constexpr const char* kHugeTlb = "glibc.malloc.hugetlb";

// "[madvise]": huge pages only for memory that asks for them. With
// "[always]" the heap has them already, with "[never]" asking changes
// nothing.
bool HugePagesOnRequest()
{
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(in, modes);
    return modes.find("[madvise]") != std::string::npos;
}

} // namespace

void RestartWithLargePages(char** argv)
{
    const char* current = std::getenv(kTunables);
    const std::string tunables = current ? current : "";
    // Set already (by the restart itself, or by the user): never a loop.
    if (tunables.find(kHugeTlb) != std::string::npos || !argv || !argv[0] || !HugePagesOnRequest())
        return;
    const std::string value = (tunables.empty() ? "" : tunables + ":") + kHugeTlb + "=1";
    if (setenv(kTunables, value.c_str(), 1) != 0)
        return;
    execv("/proc/self/exe", argv);
    // Not restarted: run as is, with the environment as it was.
    if (current)
        setenv(kTunables, current, 1);
    else
        unsetenv(kTunables);
}

} // namespace tvplatform
