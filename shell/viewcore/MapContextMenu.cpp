#include "shell/viewcore/MapContextMenu.h"

std::vector<MenuTemplateItem> MapContextMenuTemplate()
{
    return {
        {MF_POPUP | MF_END, 0, "Carte"},
        {0, mapmenu::kContactProperties, "Propri\xE9t\xE9s contact et actions..."},
        {0, mapmenu::kReperageHere, "Rep\xE9rage sur ce point et actions"},
        {MF_SEPARATOR, 0, ""},
        {MF_END, mapmenu::kAddRouteStep, "Ajouter une \xE9tape"},
    };
}

MapContextMenuState MapContextMenuRules(bool contactUnderCursor, int formatId, bool directoryEdition)
{
    MapContextMenuState s;
    s.contactProperties = contactUnderCursor;
    s.routeStep = formatId <= 1 && !directoryEdition;
    return s;
}
