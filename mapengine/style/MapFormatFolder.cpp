/*
 * Loads a list of sheet files into formats whose format id is the file's index in that list; files
 * that fail to load are dropped.
 */
#include "mapengine/style/MapFormatFolder.h"

#include "mapengine/settings/MapSettings.h"

std::vector<std::unique_ptr<CMapFormat>> LoadFormats(const std::vector<std::string>& files)
{
    std::vector<std::unique_ptr<CMapFormat>> formats;
    for (size_t i = 0; i < files.size(); ++i) {
        auto format = std::make_unique<CMapFormat>();
        // A refused file still uses up its index: for A, a refused B and C the ids are 0 and 2, so
        // ids can have gaps.
        if (!format->Load(files[i]))
            continue;
        format->formatId = int32_t(i);
        formats.push_back(std::move(format));
    }
    return formats;
}

std::vector<std::unique_ptr<CMapFormat>> LoadFormats(const CMapSettings& settings)
{
    std::vector<std::string> files;
    for (int i = 0; i < settings.GetFormatCount(); ++i)
        files.push_back(settings.GetFormatFile(i));
    return LoadFormats(files);
}
