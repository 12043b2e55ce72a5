#pragma once
// One step of a planned route as the map engine draws it. The route planning
// owns the steps and will add its own fields (the road segment, house number,
// fraction along the segment, side); the engine reads only these.
struct RoutePoint {
    float x = 0; // the chosen position along the road, in map units
    float y = 0;
    // Where the step's marker is drawn from that position: three times this
    // offset, in map units, so that steps on one spot stay apart.
    float offsetX = 0;
    float offsetY = 0;
};
