/*
 * Lists the six side-panel pages with their button ids, Windows-1252 tooltips and the format
 * applied after a click. It also converts the stored AppPage text. CSidePanelState remembers the
 * current page and returns which page to hide and which to show; Start is called once, then
 * SelectPage on each click.
 */
#include "app/framecore/SidePanelPages.h"

#include <cstdio>
#include <cstdlib>

// Array order is the page index that the kAddressSearchPage to kContactsPanelPage constants name.
const SidePanelPageInfo kSidePanelPages[kSidePanelPageCount] = {
    {1199, "Recherche d'adresses", PageFormat::Normal},
    {1201, "Statistiques", PageFormat::Statistics},
    {1202, "Rep\xE9rage", PageFormat::Normal},
    {1204, "Calcul d'itin\xE9raires", PageFormat::Normal},
    {1207, "Options carte", PageFormat::None},
    {1206, "Affichage des contacts", PageFormat::None},
};

int PageOfButton(int buttonId)
{
    for (int i = 0; i < kSidePanelPageCount; ++i)
        if (kSidePanelPages[i].buttonId == buttonId)
            return i;
    return -1;
}

int ParseAppPage(const std::string& text)
{
    long page = std::strtol(text.c_str(), nullptr, 10);
    // For example, "3" gives 3, while "7", "-1" and "abc" (read as 0 by strtol) all give 0.
    return page < 0 || page > 5 ? 0 : static_cast<int>(page);
}

std::string FormatAppPage(int page)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "%ld", static_cast<long>(page));
    return buf;
}

CSidePanelState::Change CSidePanelState::Start(int page)
{
    Change c;
    // A page out of range, or the route page in the directory edition, starts on page 0.
    if (page < 0 || page >= kSidePanelPageCount || (m_directoryEdition && page == kRoutePage))
        page = 0;
    m_current = page;
    c.applied = true;
    // hide stays -1, since no page was shown before.
    c.show = page;
    return c;
}

CSidePanelState::Change CSidePanelState::SelectPage(int page)
{
    Change c;
    // Refused silently: applied false and the current page unchanged.
    if (m_directoryEdition && page == kRoutePage)
        return c;
    // Clicking the shown page only redraws the buttons. Before Start, -1 equals m_current and
    // yields applied false.
    if (page == m_current) {
        c.applied = page >= 0 && page < kSidePanelPageCount;
        return c;
    }
    if (page < 0 || page >= kSidePanelPageCount)
        return c;
    // For example, going from page 0 to page 2 hides 0 and shows 2.
    c.hide = m_current;
    c.show = page;
    m_current = page;
    c.applied = true;
    return c;
}
