#pragma once
// The map's context menu: its items and the rules that enable them.
#include <vector>

#include "shell/controls/core/OwnerDrawMenu.h"

namespace mapmenu {
inline constexpr unsigned kContactProperties = 32860;
inline constexpr unsigned kReperageHere = 32838;
inline constexpr unsigned kAddRouteStep = 32843;
} // namespace mapmenu

// One pop-up: "Propriétés contact et actions...", "Repérage sur ce point et
// actions", a separator and "Ajouter une étape".
std::vector<MenuTemplateItem> MapContextMenuTemplate();

struct MapContextMenuState {
    bool contactProperties = false;
    bool reperage = true;
    bool routeStep = false;
};
// The contact properties need a contact under the cursor at the last mouse
// move; a route step needs a format other than the statistics ones (ids
// above 1) and an edition that plans routes.
MapContextMenuState MapContextMenuRules(bool contactUnderCursor, int formatId, bool directoryEdition);
