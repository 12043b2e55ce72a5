// Apart from the models: the folder helpers' header has a MessageKind of its own.
#include "mapengine/foundation/TextHelpers.h"
#include "platform/settings/FolderPaths.h"

#include <string>

std::string DisplayFileName(const std::string& path)
{
    const char* name = FileNameOf(path.c_str());
    return tvc::Utf8ToCp1252(name ? name : path);
}
