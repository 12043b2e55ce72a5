/*
 * Moves a format's display state to and from a bit profile that has one bit per layer-table row,
 * and keeps these profiles in the engine settings by format id. ComputeLayerBits reads the header
 * switches and style flags. ReadLayerBits stores that result. WriteLayerBits applies a stored
 * profile back to the format. ProfileForChecks prefers a stored profile over reading a new one.
 */
#include "shell/framecore/ProfileBits.h"

#include <cstring>

#include "mapengine/style/MapFormat.h"
#include "shell/framecore/LayerTable.h"

LayerProfile ComputeLayerBits(const CMapFormat& format)
{
    LayerProfile bits{};
    for (int i = 0; i < kLayerRowCount; ++i) {
        const LayerTableRow& r = kLayerTable[i];
        // Rows with neither a header switch nor a style flag to read (kind 0 or a negative layer
        // id) count as on.
        bool on = true;
        if (const uint8_t* sw = HeaderSwitchOfRow(format, i)) {
            on = *sw != 0;
        } else if (r.layerId >= 0 && r.kind != 0) {
            uint8_t v = 0;
            if (r.kind == 1)
                format.GetStyleVisible(r.layerId, r.classIndex, v);
            else if (r.kind == 2)
                format.GetStyleLabels(r.layerId, r.classIndex, v);
            else
                format.GetStyleContour(r.layerId, r.classIndex, v);
            on = v != 0;
        }
        SetProfileBit(bits.data(), i, on);
    }
    return bits;
}

LayerProfile ReadLayerBits(CMapSettings& settings, const CMapFormat* format, int formatId)
{
    if (!format)
        return {};
    LayerProfile bits = ComputeLayerBits(*format);
    settings.SetFormatProfile(formatId, bits.data(), static_cast<int>(bits.size()));
    return bits;
}

void WriteLayerBits(CMapSettings& settings, CMapFormat* format, int formatId)
{
    if (!format)
        return;
    const uint8_t* stored = settings.GetFormatProfile(formatId);
    if (!stored) {
        ReadLayerBits(settings, format, formatId);
        return;
    }
    LayerProfile bits;
    std::memcpy(bits.data(), stored, bits.size()); // the store may change below
    // These hold the latest group and item bits; starting at true lets rows that come before any
    // group show by their own bit.
    bool group = true;
    bool item = true;
    for (int i = 0; i < kLayerRowCount; ++i) {
        const LayerTableRow& r = kLayerTable[i];
        const bool bit = ProfileBit(bits.data(), i);
        bool shown;
        if (r.level == 0) {
            shown = bit;
            group = bit;
        } else if (r.level == 1) {
            shown = bit && group;
            item = bit;
        } else {
            // A sub-item shows only when its own bit, its item's bit and its group's bit are all
            // set. With a group bit of 0, every row below it is hidden, yet the profile keeps
            // their bits.
            shown = bit && group && item;
        }
        if (uint8_t* sw = HeaderSwitchOfRow(*format, i)) {
            *sw = shown ? 1 : 0;
        } else if (r.kind == 1) {
            format->SetStyleVisible(r.layerId, r.classIndex, shown);
        } else if (r.kind == 2) {
            format->SetStyleLabels(r.layerId, r.classIndex, shown);
        } else if (r.kind == 3) {
            format->SetStyleContour(r.layerId, r.classIndex, shown);
            // The class is set visible whatever shown is, so a contour row only toggles the
            // outline.
            format->SetStyleVisible(r.layerId, r.classIndex, 1);
        }
    }
}

LayerProfile ProfileForChecks(CMapSettings& settings, const CMapFormat* format, int formatId)
{
    if (const uint8_t* stored = settings.GetFormatProfile(formatId)) {
        LayerProfile bits;
        std::memcpy(bits.data(), stored, bits.size());
        return bits;
    }
    // A null format with nothing stored yields the empty profile and leaves the settings
    // unchanged.
    return ReadLayerBits(settings, format, formatId);
}
