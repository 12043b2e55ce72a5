/*
 * Fills the CAppServices fields from the settings store, under user or machine keys named maker,
 * product and sub-key. Each read falls back to the field's current value. Numbers are parsed
 * leniently, so a malformed setting reads 0 instead of failing. The program folder is derived from
 * the executable's path.
 */
#include "shell/appcore/AppServices.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "mapengine/foundation/RegistrySettings.h"

namespace {

const char* const kMakerKey = "Dravelin";

std::string ProductSection(const std::string& productKey, const char* subKey)
{
    // For example, product key "P" and sub-key "Settings" give the section made of the maker key,
    // then P, then Settings, below the root key each reader sets.
    return std::string(kMakerKey) + '\\' + productKey + '\\' + subKey;
}

// As atol: leading blanks, a sign, digits; text without digits reads 0.
int ReadNumber(const std::string& text)
{
    long value = std::strtol(text.c_str(), nullptr, 10);
    // strtol saturates at the long limits on overflow; clamping then keeps the value inside int,
    // so "99999999999" reads INT_MAX where long is 64 bits.
    return int(std::clamp<long>(value, INT_MIN, INT_MAX));
}

bool ReadFlag(CRegistrySettings& settings, const std::string& section, const char* name, bool current)
{
    // The current value is the default text, so a missing entry keeps it; any non-zero number,
    // such as "2", reads true.
    return ReadNumber(settings.GetString(section.c_str(), name, current ? "1" : "0")) != 0;
}

} // namespace

int MaxPixelCountForIndex(int index)
{
    // Index 0 and every index outside 1..3 share the first entry, so 7 gives 307200.
    return index >= 1 && index <= 3 ? kMaxPixelCounts[index] : kMaxPixelCounts[0];
}

std::string ProgramFolderOf(const std::string& executablePath)
{
    size_t slash = executablePath.find_last_of("/\\");
    if (slash == std::string::npos)
        return {};
    std::string folder = executablePath.substr(0, slash);
    // "/app" has its slash at 0, which would leave an empty folder, so the root is returned; a
    // bare name without a separator gives empty.
    return folder.empty() ? "/" : folder;
}

std::string CurrentExecutablePath()
{
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Any failure to read the link gives an empty path rather than an error.
    return ec ? std::string() : path.string();
}

void CAppServices::ReadRenderSettings(const std::string& productKey, std::shared_ptr<tvsettings::SettingsStore> store)
{
    CRegistrySettings settings(std::move(store));
    settings.SetKey(HKEY_CURRENT_USER, "Software");
    const std::string section = ProductSection(productKey, "Mirelune");
    trianglesOnly = ReadFlag(settings, section, "DessinTriangle", trianglesOnly);
    autoDoubleBuffer = ReadFlag(settings, section, "DblBufferAuto", autoDoubleBuffer);
    videoMemoryLimit = ReadFlag(settings, section, "MemVideoMax", videoMemoryLimit);
    maxPixelCount = MaxPixelCountForIndex(ReadNumber(settings.GetString(section.c_str(), "IndexResMax", "0")));
}

void CAppServices::ReadDebugGL(const std::string& productKey, std::shared_ptr<tvsettings::SettingsStore> store)
{
    CRegistrySettings settings(std::move(store));
    settings.SetKey(HKEY_CURRENT_USER, "Software");
    debugGL = ReadFlag(settings, ProductSection(productKey, "Settings"), "DebugGL", debugGL);
}

void CAppServices::ReadCompanyName(const std::string& productKey, std::shared_ptr<tvsettings::SettingsStore> store)
{
    CRegistrySettings settings(std::move(store));
    settings.SetKey(HKEY_LOCAL_MACHINE, "SOFTWARE");
    companyName = settings.GetString(ProductSection(productKey, "Settings").c_str(), "NomSociete", "");
}

void CAppServices::SetProgramFolderFromExecutable(const std::string& executablePath)
{
    programFolder = ProgramFolderOf(executablePath);
}
