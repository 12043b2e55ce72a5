/*
 * Empty bodies for the label placer: offered labels are neither kept nor drawn.
 */
#include "mapengine/engine/LabelPlacer.h"

void CLabelPlacer::OfferPlaceLabel(const CLayerStyle&, MapDrawContext&, bool) {}

void CLabelPlacer::OfferRoadLabels(const CLayerStyle&, MapDrawContext&, const RoadSegment&) {}

void CLabelPlacer::DrawLabels(MapDrawContext&) {}
