#pragma once
// The rules that enable the items of the map's context menu.

namespace mapmenu {
inline constexpr unsigned kContactProperties = 32860;
inline constexpr unsigned kReperageHere = 32838;
inline constexpr unsigned kAddRouteStep = 32843;
inline constexpr unsigned kStatisticsAroundPoint = 32844;
inline constexpr unsigned kExportStatistics = 32840;
inline constexpr unsigned kMessageToClient = 32830;
inline constexpr unsigned kMessageToNearbyClients = 32832;
inline constexpr unsigned kReperageAroundClient = 32839;
} // namespace mapmenu

struct MapContextMenuState {
    bool contactProperties = false;
    bool reperage = true;
    bool routeStep = false;
    // Why "Ajouter une étape" is greyed on a statistics map ("" otherwise).
    const char* routeStepTip = "";
};
inline constexpr const char* kRouteStepOnStatisticsTip =
    "Pas d'\xE9tape sur une carte de statistiques : choisissez une carte routi\xE8re dans la liste des formats "
    "de la barre d'outils.";
// The contact properties need a contact under the cursor at the last mouse
// move; a route step needs a format other than the statistics ones (ids
// above 1) and an edition that plans routes.
MapContextMenuState MapContextMenuRules(bool contactUnderCursor, int formatId, bool directoryEdition);

// "Statistiques autour de ce point" measures the statistic that the map
// shows: greyed, with the reason as its tip, on a format that draws no
// statistic, or while none is computed (no sales folder open).
struct StatisticsAroundPointState {
    bool enabled = false;
    const char* tip = "";
};
inline constexpr const char* kStatisticsAroundOnRoadMapTip =
    "Pas de statistiques sur cette carte : choisissez une carte de statistiques dans la liste des formats de la "
    "barre d'outils.";
inline constexpr const char* kStatisticsAroundWithoutStatisticTip =
    "Aucune statistique n'est calcul\xE9" "e : ouvrez d'abord un dossier commercial.";
StatisticsAroundPointState StatisticsAroundPointRule(bool formatShowsStatistics, bool statisticComputed);
