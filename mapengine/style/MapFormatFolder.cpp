#include "mapengine/style/MapFormatFolder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

std::vector<std::string> ListFormatFiles(const std::string& mapFolder)
{
    std::string folder = mapFolder;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    folder += "Format/";
    std::vector<std::string> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            files.push_back(folder + it->path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::unique_ptr<CMapFormat>> LoadFormats(const std::vector<std::string>& files)
{
    std::vector<std::unique_ptr<CMapFormat>> formats;
    for (size_t i = 0; i < files.size(); ++i) {
        auto format = std::make_unique<CMapFormat>();
        if (!format->Load(files[i]))
            continue;
        format->formatId = int32_t(i);
        formats.push_back(std::move(format));
    }
    return formats;
}
