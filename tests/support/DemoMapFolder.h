#pragma once
// Where the real demo map lies (scripts/build-demo-map.sh), for the tests
// that read it without drawing it.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace tvtest {

// $TV_DEMO_MAP, else build/demo-map of the source tree ($TV_SOURCE_DIR), else
// the given default; empty when it holds no France.
inline std::string DemoMapFolder(const std::string& fallback = {})
{
    std::string dir = fallback;
    if (const char* env = std::getenv("TV_DEMO_MAP"))
        dir = env;
    else if (const char* src = std::getenv("TV_SOURCE_DIR"))
        dir = std::string(src) + "/build/demo-map";
    std::error_code ec;
    return std::filesystem::is_directory(dir + "/Pays/France", ec) ? dir : std::string();
}

} // namespace tvtest
