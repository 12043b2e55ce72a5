#pragma once
// A full frame of the map engine while it is drawn: what its steps share
// from the first to the present.
#include <cstdint>
#include <memory>
#include <vector>

#include "mapengine/engine/MapDrawContext.h"
#include "mapengine/engine/MapEngine.h"
#include "mapengine/foundation/PointerList.h"
#include "mapengine/labels/LabelPlacer.h"
#include "mapengine/mapdb/MapLayer.h"
#include "mapengine/view/MapView.h"

class CGLSurface;
class CMapFormat;

struct CMapEngine::FramePaint {
    explicit FramePaint(CGLSurface* surface) : dc(surface) {}

    enum class Step { Layers, Labels, Markers, Present };

    CGLSurface* dc;
    // The view the frame began with: the engine's own may move meanwhile.
    mapview::CMapView view;
    bool viewTaken = false;
    // The engine's frame stamp when the frame began.
    uint64_t stamp = 0;
    CMapFormat* format = nullptr;
    CLabelPlacer placer;
    std::unique_ptr<MapDrawContext> ctx;
    Step step = Step::Layers;
    // The layer drawn last (null before the first), and where its drawing
    // stands while it is under way.
    PointerListNode* layer = nullptr;
    bool layersBegun = false;
    CMapLayer* layerUnderWay = nullptr;
    LayerDrawCursor cells;
    // The labels drawn, handed to the engine with the frame.
    std::vector<DrawnLabel> drawnLabels;
};
