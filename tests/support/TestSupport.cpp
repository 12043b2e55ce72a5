/*
 * Gives tests a unique temporary folder that is deleted with its contents when the object goes,
 * whole-file binary reads and writes, and the location of the shared data folder.
 */
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace tvtest {

TempDir::TempDir()
{
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    // create_directory fails when the name is taken, so a clash just tries another random name;
    // 100 failures throw.
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("tvtest-" + std::to_string(rd()));
        std::error_code ec;
        if (std::filesystem::create_directory(candidate, ec)) {
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing, and a failed removal is ignored.
    std::filesystem::remove_all(m_path, ec);
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state, caught here.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing file gives an empty string, not an error.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::filesystem::path SharedDataDir()
{
    // TV_SHARED_DATA names it outright; otherwise it lies beside the checkout.
    std::filesystem::path dir = "../shared/data";
    // TV_SHARED_DATA wins over TV_SOURCE_DIR, and the relative default applies only when neither
    // is set.
    if (const char* env = std::getenv("TV_SHARED_DATA"))
        dir = env;
    else if (const char* src = std::getenv("TV_SOURCE_DIR"))
        dir = std::filesystem::path(src) / ".." / "shared" / "data";
    std::error_code ec;
    return std::filesystem::is_directory(dir, ec) ? dir : std::filesystem::path();
}

} // namespace tvtest
