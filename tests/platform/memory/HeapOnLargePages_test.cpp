/*
 * Tests the heap's use of huge pages. HugePageSizeOnRequest reads the transparent huge page mode
 * and page size as strings and returns the size only when the mode marks madvise and the size is a
 * power of two no smaller than a page; any other input gives 0. The second test grows the heap on
 * large pages, then reads /proc/self/smaps to check that a 4 MB block lies below the break and
 * inside a mapping flagged for huge pages. It is skipped unless the kernel's mode is madvise.
 */
#include "platform/memory/HeapOnLargePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

TEST(HeapOnLargePages, PageSizeOnlyWhenGivenOnRequest)
{
    struct Case {
        const char* name;
        const char* enabled;
        const char* size;
        std::size_t expected;
    };
    const Case cases[] = {
        {"on request", "always [madvise] never", "2097152\n", 2097152},
        {"always (the heap has them already)", "[always] madvise never", "2097152", 0},
        {"off", "always madvise [never]", "2097152", 0},
        {"no choice marked", "always madvise never", "2097152", 0},
        {"unreadable setting", "", "2097152", 0},
        {"no size", "[madvise]", "", 0},
        {"size not a number", "[madvise]", "huge", 0},
        {"size not a power of two", "[madvise]", "3000000", 0},
        {"size below a page", "[madvise]", "1024", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tvplatform::HugePageSizeOnRequest(c.enabled, c.size), c.expected) << c.name;
    // A null mode string gives 0, like an empty one.
    EXPECT_EQ(tvplatform::HugePageSizeOnRequest(nullptr, "2097152"), 0u);
}

// The VmFlags of the mapping that holds `address` in /proc/self/smaps.
std::string FlagsOfMappingHolding(const void* address)
{
    std::ifstream smaps("/proc/self/smaps");
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        unsigned long long from = 0, to = 0;
        char dash = 0;
        std::istringstream range(line);
        // A range header starts with hex from-to and has its first space before any colon, while
        // field lines such as "VmFlags:" have the colon first; each header decides whether the
        // lines after it belong to the mapping holding the address.
        if (range >> std::hex >> from >> dash >> to && dash == '-' && line.find(' ') != std::string::npos &&
            line.find(':') > line.find(' ')) {
            inside = at >= from && at < to;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0)
            return line;
    }
    // Empty when no mapping holds the address or its block has no VmFlags line.
    return {};
}

TEST(HeapOnLargePages, BlocksOfTheGrownHeapLieInAdvisedMemory)
{
    std::ifstream enabled("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string setting;
    std::getline(enabled, setting);
    if (setting.find("[madvise]") == std::string::npos)
        GTEST_SKIP() << "the kernel gives huge pages on request only when set to \"madvise\" (it is: " << setting
                     << ")";
    ASSERT_TRUE(tvplatform::GrowHeapOnLargePages());
    // A block of some megabytes comes from the grown heap, not from a
    // mapping of its own as glibc's first threshold would have it...
    const auto* top = static_cast<const char*>(sbrk(0));
    auto* block = static_cast<char*>(std::malloc(std::size_t(4) << 20));
    ASSERT_NE(block, nullptr);
    EXPECT_LT(block, top);
    // ...whose pages are asked for huge ones ("hg") past the first huge
    // page boundary.
    const std::string flags = FlagsOfMappingHolding(block + (std::size_t(3) << 20));
    // The flags were copied into a string, so the block can be freed before the expectation runs.
    std::free(block);
    EXPECT_NE(flags.find(" hg"), std::string::npos) << flags;
}

} // namespace
