#pragma once
// The route panel's rows for a panel height: the sub-pages fill the top
// (panel height - 283), then the icon buttons, the point list and
// "Calculer" at the bottom. In a short pane the sub-page would leave no
// room for the street search's results, so it borrows height from the
// point list, which only ever holds two steps.
struct RoutePanelRows {
    int pageHeight;
    int buttonRowY; // the icon buttons and "Ajouter"
    int listY;
    int listHeight;
};

inline constexpr int kRoutePageY = 47;
inline constexpr int kRoutePageMarginY = 283;
inline constexpr int kRouteListHeight = 160;
// A header and two rows.
inline constexpr int kRouteMinListHeight = 64;
// The street search's fields and a few result rows.
inline constexpr int kRouteMinPageHeight = 200;

RoutePanelRows RoutePanelRowsFor(int panelHeight);
