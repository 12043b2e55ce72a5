#pragma once
// Display profiles of the map formats: one bit per row of the layer table,
// bit i = bit (i mod 8) of byte (i div 8). The engine settings store them per
// format id; these functions read them from a format's flags and apply them.
#include "mapengine/settings/MapSettings.h"

class CMapFormat;

using LayerProfile = CMapSettings::Profile;

inline bool ProfileBit(const uint8_t* profile, int i) { return (profile[i / 8] >> (i % 8)) & 1; }
inline void SetProfileBit(uint8_t* profile, int i, bool on)
{
    if (on)
        profile[i / 8] = static_cast<uint8_t>(profile[i / 8] | (1u << (i % 8)));
    else
        profile[i / 8] = static_cast<uint8_t>(profile[i / 8] & ~(1u << (i % 8)));
}

// The profile of a format's current switches and style flags.
LayerProfile ComputeLayerBits(const CMapFormat& format);
// Computes the profile of the format, stores it for formatId and returns it;
// null format: nothing stored, an empty profile.
LayerProfile ReadLayerBits(CMapSettings& settings, const CMapFormat* format, int formatId);
// Applies the stored profile of formatId to the format, groups and items
// hiding their sub-rows; without a stored profile it reads one instead.
void WriteLayerBits(CMapSettings& settings, CMapFormat* format, int formatId);
// The check mark of each row for a format: its stored profile, else the one
// read from its flags (and stored).
LayerProfile ProfileForChecks(CMapSettings& settings, const CMapFormat* format, int formatId);
