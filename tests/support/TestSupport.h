#pragma once
// Small helpers shared by the test programs.
#include <filesystem>
#include <string>
#include <vector>

namespace tvtest {

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::string str() const { return m_path.string(); }
    // Path of a name inside the folder, as text.
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

void WriteFileBytes(const std::string& path, const std::string& bytes);
std::string ReadFileBytes(const std::string& path);

// The shared open-data folder (../shared/data beside the checkout), or empty
// when this machine has none: callers skip with a visible message.
std::filesystem::path SharedDataDir();

} // namespace tvtest
