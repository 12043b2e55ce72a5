/*
 * Pure functions that turn the view's state into the enabled flag and the greyed-item tip of
 * context-menu entries; reperage keeps its default of enabled.
 */
#include "shell/viewcore/MapContextMenu.h"

MapContextMenuState MapContextMenuRules(bool contactUnderCursor, int formatId, bool directoryEdition)
{
    MapContextMenuState s;
    s.contactProperties = contactUnderCursor;
    s.routeStep = formatId <= 1 && !directoryEdition;
    // The tip is set only when the format alone blocks the step; with a directory edition the item
    // is greyed with no tip.
    if (formatId > 1 && !directoryEdition)
        s.routeStepTip = kRouteStepOnStatisticsTip;
    return s;
}

StatisticsAroundPointState StatisticsAroundPointRule(bool formatShowsStatistics, bool statisticComputed)
{
    StatisticsAroundPointState s;
    s.enabled = formatShowsStatistics && statisticComputed;
    if (!formatShowsStatistics)
        s.tip = kStatisticsAroundOnRoadMapTip;
    else if (!statisticComputed)
        s.tip = kStatisticsAroundWithoutStatisticTip;
    return s;
}
