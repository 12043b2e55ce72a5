#pragma once
// The owner-drawn menu: the item tree built from a menu template, the images
// that toolbar buttons give the items of their commands, the aligned
// accelerators, and the measuring and drawing of an item in the flat and
// the classic look. The window system builds its menus or its own popup
// from it; nothing here needs a display.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/controls/core/SkinPixmap.h"

// Menu item flags, with the values of the menu templates.
enum : unsigned {
    MF_STRING = 0x0,
    MF_GRAYED = 0x1,
    MF_DISABLED = 0x2,
    MF_CHECKED = 0x8,
    MF_POPUP = 0x10,
    MF_END = 0x80,
    MF_OWNERDRAW = 0x100,
    MF_RADIOCHECK = 0x200,
    MF_BYPOSITION = 0x400,
    MF_SEPARATOR = 0x800,
};

// One entry of a menu template: flags, command id (none for a pop-up) and
// text in Windows-1252; MF_END marks the last item of a level.
struct MenuTemplateItem {
    unsigned flags = 0;
    unsigned id = 0;
    std::string text;
};

// One button of a toolbar resource: its command (0 for a separator) and its image number.
struct ToolbarButton {
    unsigned commandId = 0;
    int image = 0;
};

// Images of one kind cut from a toolbar bitmap at the menu's icon size.
using MenuImageList = std::vector<tvc::Pixmap>;

class COwnerDrawMenu;

struct MenuItemData {
    std::string text;
    int imageIndex = -1;
    int imageMarker = -1; // -1 without an image, 0 with its own images
    unsigned flags = 0;
    unsigned commandId = 0;
    COwnerDrawMenu* subMenu = nullptr; // the pop-up's menu, owned by the parent menu
    std::optional<tvc::Pixmap> normal, hot, disabled;
};

// The colours of the system that the two looks use.
struct MenuColours {
    tvc::Rgb face3d{212, 208, 200};      // COLOR_3DFACE / COLOR_BTNFACE
    tvc::Rgb menu{255, 255, 255};        // COLOR_MENU
    tvc::Rgb highlight{49, 106, 197};    // COLOR_HIGHLIGHT
    tvc::Rgb highlightText{255, 255, 255};
    tvc::Rgb menuText{0, 0, 0};
    tvc::Rgb grayText{128, 128, 128};
    tvc::Rgb btnHighlight{255, 255, 255};
    tvc::Rgb btnShadow{128, 128, 128};
    tvc::Rgb light3d{241, 239, 226};     // COLOR_3DLIGHT
};

enum class MenuLook { Flat, Classic };

struct MenuItemState {
    bool selected = false;
    bool grayed = false;
    bool checked = false;
};

// A label as the menu shows it: "&" marks the next character as the item's
// key and is not drawn, "&&" draws one "&".
std::string ShownMenuLabel(const std::string& label);

// The text of a drawn item: the part before the first tab left-aligned in
// [textLeft, right), the part after the last tab right-aligned ending at
// accelRight; both vertically centred in [top, bottom).
struct MenuItemText {
    std::string label, accelerator;
    int textLeft = 0, right = 0, accelRight = 0, top = 0, bottom = 0;
    tvc::Rgb colour;
    bool embossed = false; // drawn first in `embossColour` one pixel right and down
    tvc::Rgb embossColour;
};

class COwnerDrawMenu {
public:
    using TextWidth = std::function<int(const std::string&)>;

    COwnerDrawMenu() = default;
    COwnerDrawMenu(const COwnerDrawMenu&) = delete;
    COwnerDrawMenu& operator=(const COwnerDrawMenu&) = delete;

    void SetBitmapBackground(tvc::Rgb colour)
    {
        m_bitmapBackground = colour;
        m_bitmapBackgroundOn = true;
    }
    // Builds the item tree; `width` measures texts in the menu font for the
    // aligned accelerators. False for an empty or broken template.
    bool LoadMenu(const std::vector<MenuTemplateItem>& menuTemplate, const TextWidth& width);
    // Gives the items of each button's command that button's image; the
    // disabled and hot bitmaps are used when they exist. False without the
    // normal bitmap.
    bool LoadToolbars(const std::vector<ToolbarButton>& buttons, const tvc::Pixmap& normal,
                      const tvc::Pixmap& disabled = tvc::Pixmap(), const tvc::Pixmap& hot = tvc::Pixmap());
    // kind: 0 normal, 1 disabled, 2 hot. `list` null removes the images.
    bool SetItemImage(const std::string* text, unsigned commandId, const MenuImageList* list, int index, int kind);
    void DestroyMenu();

    // State changes of an item by command, in this menu and its sub-menus.
    void EnableMenuItem(unsigned commandId, bool enable);
    void CheckMenuItem(unsigned commandId, bool check);

    COwnerDrawMenu* GetSubMenu(int position) const;
    const std::vector<std::unique_ptr<MenuItemData>>& Items() const { return m_items; }
    // The item of a command in this menu or its sub-menus; null when none.
    MenuItemData* FindCommand(unsigned commandId);

    // Width and height of an item; `menuHeight` is the system's menu bar height.
    void MeasureItem(const MenuItemData& item, const TextWidth& width, int menuHeight, int& w, int& h) const;
    // Draws the item on `surface` (the item's rectangle) and tells where its text goes.
    MenuItemText DrawItem(tvc::Pixmap& surface, const MenuItemData& item, MenuItemState state, MenuLook look,
                          const MenuColours& colours) const;

    int IconWidth() const { return m_iconWidth; }
    int IconHeight() const { return m_iconHeight; }
    tvc::Rgb BitmapBackground() const { return m_bitmapBackground; }
    // Cuts a toolbar bitmap into images of the menu's icon size.
    MenuImageList CutImages(const tvc::Pixmap& strip) const;

    // Every shell this program runs on draws menus in the new-shell way.
    static bool IsNewShell() { return true; }

private:
    MenuItemData* Append(COwnerDrawMenu* into, unsigned flags, unsigned id, const std::string& text,
                         COwnerDrawMenu* subMenu);
    void AlignAccelerators(const TextWidth& width);
    template <class Fn> void ForEachCommand(unsigned commandId, Fn fn);
    void DrawImage(tvc::Pixmap& p, const tvc::Pixmap& image, int x, int y) const;
    void DrawEmbossed(tvc::Pixmap& p, const tvc::Pixmap& image, int x, int y, const MenuColours& c) const;

    std::vector<std::unique_ptr<MenuItemData>> m_items;
    std::vector<std::unique_ptr<COwnerDrawMenu>> m_subMenus;
    int m_iconWidth = 16;
    int m_iconHeight = 15;
    tvc::Rgb m_bitmapBackground{192, 192, 192};
    bool m_bitmapBackgroundOn = true;
};

// Lightens each channel towards white by a factor in (0, 1]; other factors
// leave the colour unchanged.
tvc::Rgb LightenColour(tvc::Rgb colour, double factor);
// The check mark (seven 3-pixel strokes) and the radio dot (6 x 6) at (a, b).
void DrawCheckMark(tvc::Pixmap& p, int a, int b, tvc::Rgb colour);
void DrawRadioDot(tvc::Pixmap& p, int a, int b, tvc::Rgb colour);
