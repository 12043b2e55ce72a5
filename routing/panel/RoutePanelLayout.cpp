/*
 * Places the route panel's rows, lending the sub-page height from the point list down to
 * kRouteMinListHeight so it reaches kRouteMinPageHeight.
 */
#include "routing/panel/RoutePanelLayout.h"

#include <algorithm>

RoutePanelRows RoutePanelRowsFor(int panelHeight)
{
    const int natural = std::max(0, panelHeight - kRoutePageMarginY);
    // A 400-high panel gives 117 natural, borrows 83 (the limit is 160 - 64 = 96), and leaves the
    // list 77 high.
    const int borrowed = std::min(std::max(0, kRouteMinPageHeight - natural), kRouteListHeight - kRouteMinListHeight);
    RoutePanelRows rows;
    rows.pageHeight = natural + borrowed;
    rows.buttonRowY = panelHeight - 232 + borrowed;
    rows.listY = panelHeight - 204 + borrowed;
    rows.listHeight = kRouteListHeight - borrowed;
    return rows;
}
