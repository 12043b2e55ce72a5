#pragma once
// A style sheet of the map folder's "Format" folder: its header (title and
// overlay switches) and its drawing styles, one per (layer id, class).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "mapengine/foundation/PointerList.h"
#include "mapengine/style/LayerStyle.h"
#include "mapengine/style/StyleResources.h"

// Why a style sheet did not load. NoStyles: a sheet that describes no layer
// (it would draw an empty map); Cut: its last layer has no "[FIN]" (the
// file stops inside it, and the layers after it are missing).
enum class FormatLoadProblem { NoProblem, Unreadable, NotAFile, Empty, NotAStyleSheet, NoStyles, Cut };

class CMapFormat {
public:
    static constexpr size_t kPathMax = 255;
    static constexpr size_t kTitleMax = 255;

    CMapFormat() = default;
    CMapFormat(const CMapFormat&) = delete;
    CMapFormat& operator=(const CMapFormat&) = delete;
    ~CMapFormat() { RemoveAllStyles(); }

    // Reads a style sheet file; false when it cannot be read, is no style
    // sheet, describes no layer or stops inside one, with the reason in
    // *problem when given. The previous styles are deleted whatever the
    // outcome, and a refused sheet keeps none.
    bool Load(const std::string& path, FormatLoadProblem* problem = nullptr);
    // The same from the text of a sheet (the path is kept as given).
    bool LoadText(const std::string& path, std::string_view text, FormatLoadProblem* problem = nullptr);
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
    // The styles of a layer, in file order (empty for a layer without one).
    const std::vector<const CLayerStyle*>& StylesOfLayer(int layerId) const;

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
    FormatLoadProblem ReadStyles(CStyleSheetReader& reader);
    void AddStyle(std::unique_ptr<CLayerStyle> style);

    CPointerList m_styles;
    // Indexes of the list: a sheet of many thousand layers is looked up per
    // layer at every paint and per key by the display profiles.
    std::vector<CLayerStyle*> m_order;
    std::unordered_map<int, std::vector<const CLayerStyle*>> m_byLayer;
    std::unordered_map<uint64_t, CLayerStyle*> m_firstOfKey;
};

// Texture folder of a sheet: its path up to the last "Format" folder, then
// "Res/"; empty when the sheet lies in no "Format" folder.
std::string TextureFolderOf(const std::string& sheetPath);
