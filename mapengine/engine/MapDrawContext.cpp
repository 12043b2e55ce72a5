#include "mapengine/engine/MapDrawContext.h"

#include "mapengine/style/MapFormat.h"

#include <algorithm>

void MapDrawContext::BuildStyleTable(int id)
{
    std::fill(std::begin(styles), std::end(styles), nullptr);
    if (!format)
        return;
    for (int i = 0; i < format->GetStyleCount(); ++i) {
        const CLayerStyle* s = format->GetStyle(i);
        if (s && s->layerId == id && s->classIndex >= 0 && s->classIndex < kClassCount)
            styles[s->classIndex] = s;
    }
}

void MapDrawContext::GetObjectExtentPixels(float& width, float& height) const
{
    if (mode != 0 && mode != 1)
        return;
    width = objectExtent.Width() * pixelsPerUnit[0];
    height = objectExtent.Height() * pixelsPerUnit[1];
}
