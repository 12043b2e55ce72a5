#pragma once
// A style sheet of the map folder's "Format" folder: its header (title and
// overlay switches) and its drawing styles, one per (layer id, class).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "mapengine/foundation/PointerList.h"
#include "mapengine/style/LayerStyle.h"
#include "mapengine/style/StyleResources.h"

// Why a style sheet did not load.
enum class FormatLoadProblem { NoProblem, Unreadable, NotAFile, Empty, NotAStyleSheet };

class CMapFormat {
public:
    static constexpr size_t kPathMax = 255;
    static constexpr size_t kTitleMax = 255;

    CMapFormat() = default;
    CMapFormat(const CMapFormat&) = delete;
    CMapFormat& operator=(const CMapFormat&) = delete;
    ~CMapFormat() { RemoveAllStyles(); }

    // Reads a style sheet file; false when it cannot be read or is no style
    // sheet, with the reason in *problem when given. The previous styles are
    // deleted whatever the outcome.
    bool Load(const std::string& path, FormatLoadProblem* problem = nullptr);
    // The same from the text of a sheet (the path is kept as given).
    bool LoadText(const std::string& path, std::string_view text);
    // Loads the textures and label fonts, once, when the sheet lies in a
    // "Format" folder; the textures come from its "Res" sub-folder.
    void Prepare(IStyleResources& resources);
    void RemoveAllStyles();

    // The first style with the key gets the value's low byte.
    void SetStyleVisible(int layerId, int classIndex, int value);
    void SetStyleLabels(int layerId, int classIndex, int value);
    void SetStyleContour(int layerId, int classIndex, int value);
    // 1 when the first style with the key has the flag set, else 0.
    void GetStyleVisible(int layerId, int classIndex, uint8_t& value) const;
    void GetStyleLabels(int layerId, int classIndex, uint8_t& value) const;
    void GetStyleContour(int layerId, int classIndex, uint8_t& value) const;
    // Marks the classes of a layer whose point symbols show at this scale.
    void GetVisiblePointClasses(int layerId, float scale, uint8_t* classes, int length) const;

    // The styles in file order; the format owns them.
    const CPointerList& GetStyles() const { return m_styles; }
    int GetStyleCount() const { return m_styles.GetCount(); }
    const CLayerStyle* GetStyle(int i) const;
    // The first style of the list with that key, or null.
    CLayerStyle* FindStyle(int layerId, int classIndex) const;

    std::string filePath;
    std::string title;
    // Header switches.
    uint8_t showClients = 1;
    uint8_t showClientNames = 0;
    uint8_t showClientCircles = 1;
    uint8_t showContacts = 1;
    uint8_t showContactNames = 0;
    uint8_t showScaleBar = 1;
    uint8_t showGrid = 0;
    int32_t statIds[2] = {0, 0};
    uint8_t showStatTitle = 0;
    uint8_t showStatText = 0;
    uint8_t showStatLegend = 0;
    int32_t formatId = -1;
    uint8_t prepared = 0;

private:
    void ReadHeader(CStyleSheetReader& reader);

    CPointerList m_styles;
};

// Texture folder of a sheet: its path up to the last "Format" folder, then
// "Res/"; empty when the sheet lies in no "Format" folder.
std::string TextureFolderOf(const std::string& sheetPath);
