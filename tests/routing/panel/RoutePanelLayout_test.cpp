// The route panel's rows: a short pane keeps a usable sub-page by taking
// height from the point list, never below the list's two rows.
#include "routing/panel/RoutePanelLayout.h"

#include <gtest/gtest.h>

TEST(RoutePanelLayout, ShortPanesBorrowFromThePointList)
{
    struct Case {
        const char* name;
        int height;
        RoutePanelRows rows;
    };
    const Case cases[] = {
        {"tall pane: as designed", 800, {517, 568, 596, 160}},
        {"exactly the minimum page", 483, {200, 251, 279, 160}},
        {"design height", 395, {200, 251, 279, 72}},
        {"list at its two rows", 387, {200, 251, 279, 64}},
        {"shorter: the page gives way", 340, {153, 204, 232, 64}},
        {"below the margin", 200, {96, 64, 92, 64}},
    };
    for (const Case& c : cases) {
        const RoutePanelRows r = RoutePanelRowsFor(c.height);
        EXPECT_EQ(r.pageHeight, c.rows.pageHeight) << c.name;
        EXPECT_EQ(r.buttonRowY, c.rows.buttonRowY) << c.name;
        EXPECT_EQ(r.listY, c.rows.listY) << c.name;
        EXPECT_EQ(r.listHeight, c.rows.listHeight) << c.name;
        if (c.height >= kRoutePageMarginY) {
            // The list still ends above "Calculer", and the page above the buttons.
            EXPECT_EQ(r.listY + r.listHeight, c.height - 44) << c.name;
            EXPECT_EQ(kRoutePageY + r.pageHeight + 4, r.buttonRowY) << c.name;
        }
    }
}
