// Feeds arbitrary bytes to the style sheet reader, then uses what was read
// the way the map options page and the paint do.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "mapengine/style/MapFormat.h"

namespace {

// Loads nothing: a font lookup gives 0, and a file lookup gives -1 for an empty name and 1
// otherwise, so Prepare meets both results without any files.
class NullResources : public IStyleResources {
public:
    void CreateTextures() override {}
    void SetTextureFolder(const std::string&) override {}
    int FindOrLoadFont(const std::string&) override { return 0; }
    int FindOrLoad(const std::string& file) override { return file.empty() ? -1 : 1; }
    std::unique_ptr<CStyleFont> CreateFont(const FontRequest&) override { return std::make_unique<CStyleFont>(); }
};

} // namespace

// The path only names the sheet while its text comes from the input, and a sheet that fails to
// load ends the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMapFormat format;
    if (!format.LoadText("/carte/Format/fuzz.txt", std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    uint8_t classes[256] = {};
    // For each style, its visibility flag is read and fed back as its labels setting, and the
    // visible point classes are queried at scale 100 into the 256-entry buffer.
    for (int i = 0; i < format.GetStyleCount(); ++i) {
        const CLayerStyle* style = format.GetStyle(i);
        uint8_t flag = 0;
        format.GetStyleVisible(style->layerId, style->classIndex, flag);
        format.SetStyleLabels(style->layerId, style->classIndex, flag);
        format.GetVisiblePointClasses(style->layerId, 100.0f, classes, 256);
    }
    // Prepare runs after all the queries, with the resources above.
    NullResources resources;
    format.Prepare(resources);
    return 0;
}
