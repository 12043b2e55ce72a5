#include "mapengine/style/MapFormatFolder.h"

#include <algorithm>

#include "mapengine/foundation/FileList.h"

std::vector<std::string> ListFormatFiles(const std::string& mapFolder)
{
    std::string folder = mapFolder;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    CFileList list;
    list.ListFiles((folder + "Format/").c_str(), nullptr);
    std::vector<std::string> files;
    for (int i = 0; i < list.GetCount(); ++i)
        files.push_back(list.GetAt(i));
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
