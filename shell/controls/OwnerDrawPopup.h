#pragma once
// Menus on GTK: the menu bar and its pop-ups are drawn by GTK, which takes
// no owner-drawn items, so they are built from the owner-drawn menu's tree
// with the toolbar images on their items. The popups the program shows
// itself (context menus) are windows of our own, measured and drawn by the
// owner-drawn menu in the flat look (classic on palette displays).
#include <functional>
#include <map>
#include <string>

#include <wx/menu.h>
#include <wx/popupwin.h>

#include "shell/controls/core/OwnerDrawMenu.h"

// wx menu item ids stop below 32767 while the program's commands run from
// 0x8000 up: GTK menu items get these ids, and their wxEVT_MENU events are
// given back the command id before they leave the menu.
int WxMenuId(unsigned command);
unsigned CommandFromWxMenuId(int id);

// How a GTK menu is built from the tree. By default items get WxMenuId and
// their events are given back the command id; an owner with its own id
// scheme names the wx id of each command, and its events keep that id.
// GTK shows a check mark only on check items (which show no image): the
// owner names the commands whose update handlers check them.
struct GtkMenuOptions {
    std::function<int(unsigned command)> wxIdOf;
    std::function<bool(unsigned command)> checkable;
};

// The menu bar of a loaded menu, with the items' images.
wxMenuBar* BuildMenuBar(const COwnerDrawMenu& menu, const GtkMenuOptions& options = {});
// One pop-up menu of a loaded menu as a GTK menu.
wxMenu* BuildMenu(const COwnerDrawMenu& menu, const GtkMenuOptions& options = {});

class COwnerDrawPopup : public wxPopupTransientWindow {
public:
    // `menu` (one pop-up level) must outlive the window; commands go to `target`.
    COwnerDrawPopup(wxWindow* parent, const COwnerDrawMenu& menu, wxWindow* target);

    // Shows the popup with its top-left corner at a screen point.
    void PopupAt(const wxPoint& screen);
    // Paints the whole menu (also used on memory bitmaps).
    void Paint(wxDC& dc);
    int ItemAt(int y) const;
    wxRect ItemRect(int index) const;
    int Selected() const { return m_selected; }
    // Runs the item's command like a click on it; false for a separator,
    // a grayed item or a sub-menu.
    bool Choose(int index);
    // The tool tip of a command's item while it is greyed (why it is); an
    // empty text removes it.
    void SetGreyedTip(unsigned command, const std::string& tip);
    // Moves the selection to the item under y, with its tool tip.
    void HoverAt(int y);
    // Closes the menu as a click beside it does.
    void Close() { DismissAndNotify(); }

    static MenuColours SystemColours();
    static MenuLook Look();

private:
    void OnPaint(wxPaintEvent& e);
    void OnMotion(wxMouseEvent& e);
    void OnLeftUp(wxMouseEvent& e);
    void Measure();

    const COwnerDrawMenu& m_menu;
    wxWindow* m_target;
    std::vector<int> m_tops;
    std::map<unsigned, std::string> m_greyedTips;
    int m_width = 0, m_height = 0;
    int m_selected = -1;
};
