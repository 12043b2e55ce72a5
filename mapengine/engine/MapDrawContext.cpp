/*
 * Builds the per-class style lookup for one layer from the current format, and converts the
 * object's extent to screen pixels.
 */
#include "mapengine/engine/MapDrawContext.h"

#include "mapengine/style/MapFormat.h"

#include <algorithm>

void MapDrawContext::BuildStyleTable(int id)
{
    // Cleared first so that no style of a previously drawn layer is left in the table.
    std::fill(std::begin(styles), std::end(styles), nullptr);
    if (!format)
        return;
    for (const CLayerStyle* s : format->StylesOfLayer(id))
        if (s->classIndex >= 0 && s->classIndex < kClassCount)
            styles[s->classIndex] = s;
}

void MapDrawContext::GetObjectExtentPixels(float& width, float& height) const
{
    if (mode != 0 && mode != 1)
        return;
    width = objectExtent.Width() * pixelsPerUnit[0];
    height = objectExtent.Height() * pixelsPerUnit[1];
}
