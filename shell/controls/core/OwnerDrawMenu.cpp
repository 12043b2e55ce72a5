/*
 * Builds a menu item tree from a flat template, gives the items of matching commands images cut
 * from toolbar bitmaps, and draws single items into a pixmap in a flat or a classic look. LoadMenu
 * walks the template with a stack of open levels and pads accelerators as each level closes. Every
 * sub-menu is owned by the menu LoadMenu ran on. Lookups and state or image changes go through
 * ForEachCommand, which visits this menu's items before its sub-menus. DrawItem returns where and
 * in what colour the caller must draw the text.
 */
#include "shell/controls/core/OwnerDrawMenu.h"

#include <algorithm>

using tvc::Pixmap;
using tvc::Rgb;

// Each channel moves the fraction k of its distance to 255, truncated: 200 with k 0.35 gives 200 +
// 55 × 0.35 = 219.25, so 219. A NaN factor fails the range test and returns the colour unchanged.
tvc::Rgb LightenColour(Rgb c, double k)
{
    if (!(k > 0.0 && k <= 1.0))
        return c;
    auto one = [k](uint8_t x) { return static_cast<int>(x + (255 - x) * k); };
    return Rgb(one(c.r), one(c.g), one(c.b));
}

void DrawCheckMark(Pixmap& p, int a, int b, Rgb colour)
{
    // Column i starts at row b + starts[i]. The strokes drop to their lowest at column 2, then
    // climb to the top at column 6, forming the tick.
    static const int starts[7] = {2, 3, 4, 3, 2, 1, 0};
    for (int i = 0; i < 7; ++i)
        p.VRun(a + i, b + starts[i], b + starts[i] + 2, colour);
}

void DrawRadioDot(Pixmap& p, int a, int b, Rgb colour)
{
    // Per-row insets trim the corners. Rows 0 and 5 span columns a+2 to a+3, while rows 2 and 3
    // span the full a to a+5.
    static const int inset[6] = {2, 1, 0, 0, 1, 2};
    for (int y = 0; y < 6; ++y)
        p.HRun(a + inset[y], a + 5 - inset[y], b + y, colour);
}

namespace {

// Etched edge along a row: the shadow, then the highlight below it.
void EtchedRow(Pixmap& p, int x0, int x1, int y, const MenuColours& c)
{
    p.HRun(x0, x1 - 1, y, c.btnShadow);
    p.HRun(x0, x1 - 1, y + 1, c.btnHighlight);
}

// A 1-pixel 3-D frame: `topLeft` on the top and left edges, `bottomRight` on the others.
void Frame3d(Pixmap& p, int l, int t, int r, int b, Rgb topLeft, Rgb bottomRight)
{
    // The top and left edges stop at r - 2 and b - 2, so the bottomRight colour takes the
    // top-right and bottom-left corner pixels.
    p.HRun(l, r - 2, t, topLeft);
    p.VRun(l, t, b - 2, topLeft);
    p.HRun(l, r - 1, b - 1, bottomRight);
    p.VRun(r - 1, t, b - 1, bottomRight);
}

std::string BeforeTab(const std::string& text)
{
    // Without a tab, find returns npos and substr keeps the whole text.
    return text.substr(0, text.find('\t'));
}

} // namespace

MenuItemData* COwnerDrawMenu::Append(COwnerDrawMenu* into, unsigned flags, unsigned id, const std::string& text,
                                     COwnerDrawMenu* subMenu)
{
    // An entry with neither a sub-menu nor a command id becomes a separator and keeps only
    // MF_BYPOSITION from the given flags. Every other entry is marked owner-drawn.
    if (subMenu == nullptr && id == 0)
        flags = MF_SEPARATOR | MF_OWNERDRAW | (flags & MF_BYPOSITION);
    else
        flags |= MF_OWNERDRAW;
    auto item = std::make_unique<MenuItemData>();
    item->text = text;
    item->flags = flags;
    item->commandId = id;
    item->subMenu = subMenu;
    into->m_items.push_back(std::move(item));
    // The pointer stays valid while the item stays in the list, because each item has its own heap
    // allocation.
    return into->m_items.back().get();
}

bool COwnerDrawMenu::LoadMenu(const std::vector<MenuTemplateItem>& tmpl, const TextWidth& width)
{
    DestroyMenu();
    if (tmpl.empty())
        return false;
    struct Level {
        COwnerDrawMenu* menu;
        bool end;
    };
    // Each Level is a menu still taking items. `end` is set once that menu's last entry has been
    // seen. The level is popped once everything nested under that entry has finished too.
    std::vector<Level> stack{{this, false}};
    size_t i = 0;
    // Entries after the top level closes are ignored, because the loop stops once the stack is
    // empty.
    for (; i < tmpl.size() && !stack.empty(); ++i) {
        const MenuTemplateItem& t = tmpl[i];
        const unsigned flags = t.flags & ~MF_END;
        COwnerDrawMenu* current = stack.back().menu;
        if (flags & MF_POPUP) {
            // The pop-up's menu is owned by the menu that loads the tree.
            m_subMenus.push_back(std::make_unique<COwnerDrawMenu>());
            COwnerDrawMenu* sub = m_subMenus.back().get();
            sub->m_iconWidth = m_iconWidth;
            sub->m_iconHeight = m_iconHeight;
            Append(current, flags, 0, t.text, sub);
            // MF_END on a pop-up marks the parent's level as ending. That level is popped only
            // after the pop-up's own level, pushed above it, has closed.
            if (t.flags & MF_END)
                stack.back().end = true;
            stack.push_back({sub, false});
            continue;
        }
        Append(current, flags, t.id, t.text, nullptr);
        if (t.flags & MF_END)
            stack.back().end = true;
        // Closing cascades. Take "File" (MF_POPUP | MF_END), "Open" (id 1), "Exit" (id 2, MF_END).
        // Exit ends the File level, which is aligned and popped. Then the top level, already
        // marked by File, is aligned and popped, and the loop stops.
        while (!stack.empty() && stack.back().end) {
            stack.back().menu->AlignAccelerators(width);
            stack.pop_back();
        }
    }
    if (!stack.empty()) {
        // The template stopped inside a level: a broken resource.
        DestroyMenu();
        return false;
    }
    // The menu bar itself is the system's: its items are plain items.
    for (auto& item : m_items)
        item->flags = item->subMenu ? MF_POPUP : MF_STRING;
    return true;
}

void COwnerDrawMenu::AlignAccelerators(const TextWidth& width)
{
    // Items without a tab still count towards the widest label, so every accelerator in one menu
    // starts at the same offset. With labels 40 and 55 pixels wide and a 4-pixel space, widest is
    // 59. The 40-pixel label is then padded with spaces until it measures at least 59.
    int widest = 0;
    for (const auto& item : m_items)
        widest = std::max(widest, width(BeforeTab(item->text) + " "));
    for (auto& item : m_items) {
        const size_t tab = item->text.find('\t');
        if (tab == std::string::npos)
            continue;
        std::string label = item->text.substr(0, tab);
        while (width(label) < widest)
            label += ' ';
        item->text = label + item->text.substr(tab);
    }
}

MenuImageList COwnerDrawMenu::CutImages(const Pixmap& strip) const
{
    MenuImageList list;
    // A strip shorter than an icon yields no images. Leftover columns narrower than an icon are
    // dropped, so a 100-pixel strip with 16-pixel icons yields six.
    if (strip.Empty() || strip.Height() < m_iconHeight)
        return list;
    for (int x = 0; x + m_iconWidth <= strip.Width(); x += m_iconWidth) {
        Pixmap image(m_iconWidth, m_iconHeight);
        image.Blit(strip, x, 0, m_iconWidth, m_iconHeight, 0, 0);
        list.push_back(std::move(image));
    }
    return list;
}

bool COwnerDrawMenu::LoadToolbars(const std::vector<ToolbarButton>& buttons, const Pixmap& normal,
                                  const Pixmap& disabled, const Pixmap& hot)
{
    const MenuImageList normalList = CutImages(normal);
    if (normalList.empty())
        return false;
    const MenuImageList disabledList = CutImages(disabled);
    const MenuImageList hotList = CutImages(hot);
    for (size_t i = 0; i < buttons.size(); ++i) {
        const ToolbarButton& b = buttons[i];
        // Separators, and commands that no item in the tree carries, are skipped before any image
        // is assigned.
        if (b.commandId == 0 || !FindCommand(b.commandId))
            continue;
        // An image number of 0 or less falls back to the button's position in the list. Separators
        // count towards that position.
        const int image = b.image > 0 ? b.image : static_cast<int>(i);
        // A null text keeps each item's label. The disabled and hot slots are filled only when
        // their bitmaps cut into at least one image.
        SetItemImage(nullptr, b.commandId, &normalList, image, 0);
        if (!disabledList.empty())
            SetItemImage(nullptr, b.commandId, &disabledList, image, 1);
        if (!hotList.empty())
            SetItemImage(nullptr, b.commandId, &hotList, image, 2);
    }
    return true;
}

template <class Fn> void COwnerDrawMenu::ForEachCommand(unsigned commandId, Fn fn)
{
    for (auto& item : m_items) {
        // Pop-up entries and separators never match. This menu's items are visited before any
        // sub-menu, so FindCommand prefers a match here over one deeper down.
        if (!item->subMenu && item->commandId == commandId && !(item->flags & MF_SEPARATOR))
            fn(*item);
    }
    for (auto& item : m_items) {
        if (item->subMenu)
            item->subMenu->ForEachCommand(commandId, fn);
    }
}

bool COwnerDrawMenu::SetItemImage(const std::string* text, unsigned commandId, const MenuImageList* list, int index,
                                  int kind)
{
    bool any = false;
    ForEachCommand(commandId, [&](MenuItemData& item) {
        any = true;
        if (text)
            item.text = *text;
        // A null list or an index outside it sets both markers to -1, which DrawItem reads as an
        // item without an image. Pixmaps already in the slots are left as they are.
        if (list && index >= 0 && index < static_cast<int>(list->size())) {
            item.imageIndex = item.imageMarker = 0;
            std::optional<Pixmap>& slot = kind == 1 ? item.disabled : kind == 2 ? item.hot : item.normal;
            slot = (*list)[index];
        } else {
            item.imageIndex = item.imageMarker = -1;
        }
        // Each matched item becomes owner-drawn and loses MF_BYPOSITION, whichever branch ran.
        item.flags = (item.flags | MF_OWNERDRAW) & ~MF_BYPOSITION;
        item.commandId = commandId;
    });
    // True when at least one item carried the command, even if no image was set.
    return any;
}

MenuItemData* COwnerDrawMenu::FindCommand(unsigned commandId)
{
    MenuItemData* found = nullptr;
    ForEachCommand(commandId, [&](MenuItemData& item) {
        if (!found)
            found = &item;
    });
    return found;
}

void COwnerDrawMenu::EnableMenuItem(unsigned commandId, bool enable)
{
    ForEachCommand(commandId, [&](MenuItemData& item) {
        // Enabling clears both MF_GRAYED and MF_DISABLED, while disabling sets only MF_GRAYED.
        item.flags = enable ? item.flags & ~(MF_GRAYED | MF_DISABLED) : item.flags | MF_GRAYED;
    });
}

void COwnerDrawMenu::CheckMenuItem(unsigned commandId, bool check)
{
    ForEachCommand(commandId, [&](MenuItemData& item) {
        item.flags = check ? item.flags | MF_CHECKED : item.flags & ~MF_CHECKED;
    });
}

COwnerDrawMenu* COwnerDrawMenu::GetSubMenu(int position) const
{
    if (position < 0 || position >= static_cast<int>(m_items.size()))
        return nullptr;
    // Null also comes back for a position holding a plain command item.
    return m_items[position]->subMenu;
}

void COwnerDrawMenu::DestroyMenu()
{
    // Items go first: their subMenu pointers point into m_subMenus and do not own those menus.
    m_items.clear();
    m_subMenus.clear();
}

void COwnerDrawMenu::MeasureItem(const MenuItemData& item, const TextWidth& width, int menuHeight, int& w,
                                 int& h) const
{
    // Separators ask for no width and half the bar height. For text 80 pixels wide and a 16 × 15
    // icon, w is 80 + 32 + 1 = 113 and h is max(menuHeight, 19).
    if (item.flags & MF_SEPARATOR) {
        w = 0;
        h = menuHeight / 2;
        return;
    }
    w = width(item.text) + 2 * m_iconWidth + 1;
    h = std::max(menuHeight, m_iconHeight + 4);
}

void COwnerDrawMenu::DrawImage(Pixmap& p, const Pixmap& image, int x, int y) const
{
    // Pixels of the toolbar's background colour are transparent.
    const Rgb clear = m_bitmapBackground;
    for (int iy = 0; iy < image.Height(); ++iy)
        for (int ix = 0; ix < image.Width(); ++ix) {
            const Rgb c = image.Get(ix, iy);
            // While the background colour is switched on, pixels exactly equal to it are skipped
            // and the destination shows through.
            if (!m_bitmapBackgroundOn || !(c == clear))
                p.Set(x + ix, y + iy, c);
        }
}

void COwnerDrawMenu::DrawEmbossed(Pixmap& p, const Pixmap& image, int x, int y, const MenuColours& c) const
{
    // The image is first laid on a menu-coloured square, so its transparent pixels take the menu
    // colour. Any pixel that is then neither face3d nor btnHighlight counts as ink.
    Pixmap onMenu(m_iconWidth, m_iconHeight, c.menu);
    DrawImage(onMenu, image, 0, 0);
    auto marked = [&](int ix, int iy) {
        const Rgb v = onMenu.Get(ix, iy);
        return !(v == c.face3d) && !(v == c.btnHighlight);
    };
    // The highlight copy is drawn one pixel right and down first. The shadow copy is drawn at the
    // origin over it, leaving a light edge below and to the right.
    for (int iy = 0; iy < m_iconHeight; ++iy)
        for (int ix = 0; ix < m_iconWidth; ++ix)
            if (marked(ix, iy))
                p.Set(x + ix + 1, y + iy + 1, c.btnHighlight);
    for (int iy = 0; iy < m_iconHeight; ++iy)
        for (int ix = 0; ix < m_iconWidth; ++ix)
            if (marked(ix, iy))
                p.Set(x + ix, y + iy, c.btnShadow);
}

std::string ShownMenuLabel(const std::string& label)
{
    std::string shown;
    shown.reserve(label.size());
    for (std::size_t i = 0; i < label.size(); ++i) {
        // A trailing single "&" has no next character, so it is kept. "&File" shows as "File",
        // "A&&B" as "A&B" and "Save&" as "Save&".
        if (label[i] == '&' && i + 1 < label.size())
            ++i; // the mark goes; "&&" keeps its second "&"
        shown += label[i];
    }
    return shown;
}

MenuItemText COwnerDrawMenu::DrawItem(Pixmap& p, const MenuItemData& item, MenuItemState s, MenuLook look,
                                      const MenuColours& c) const
{
    const int L = 0, T = 0, R = p.Width(), B = p.Height(), X = m_iconWidth, Y = m_iconHeight;
    // v centres the icon box of height Y + 4 and is never negative. An item 23 pixels high with a
    // 15-pixel icon gives v = 2.
    const int v = std::max(0, (B - T - Y - 4) / 2);
    const bool hasImage = item.imageMarker != -1;
    const bool newShell = IsNewShell();
    const bool radio = (item.flags & MF_RADIOCHECK) != 0;
    const Pixmap* normal = item.normal ? &*item.normal : nullptr;
    const Pixmap* hotOrNormal = item.hot ? &*item.hot : normal;
    const int boxL = L + 1, boxT = T + v + 1, boxR = L + X + 3, boxB = T + v + Y + 3;

    MenuItemText text;
    // The label is the part before the first tab and the accelerator the part after the last tab.
    // Text without a tab gets an empty accelerator.
    const size_t firstTab = item.text.find('\t'), lastTab = item.text.rfind('\t');
    text.label = item.text.substr(0, firstTab);
    if (firstTab != std::string::npos)
        text.accelerator = item.text.substr(lastTab + 1);
    text.textLeft = L + X + 9;
    text.right = R;
    text.accelRight = R - X;
    text.top = T - 1;
    text.bottom = B - 1;

    // F is the colour of the gutter down the icon column.
    Rgb F = newShell ? c.face3d : c.menu;
    if (look == MenuLook::Flat) {
        Rgb M = c.menu;
        const bool distinct = !(F == M);
        // When the gutter and menu colours coincide, the gutter is lightened and the body made
        // white so the two differ. `distinct` also changes the selection tint, the grey text and
        // the check-box heights below.
        if (!distinct) {
            F = LightenColour(F, 0.35);
            M = tvc::kWhite;
        }
        const Rgb H = c.highlight, S = LightenColour(H, distinct ? 0.70 : 0.85), C = LightenColour(H, 0.85);
        // In the flat look a grayed item is never drawn as selected.
        if (s.grayed)
            s.selected = false;
        if (item.flags & MF_SEPARATOR) {
            p.Fill(L, T, R, B, M);
            p.Fill(L, T, L + X + 5, B, F);
            EtchedRow(p, L + X + 5 + 4, R, (T + B) / 2, c);
            // Separators return an empty MenuItemText, so the caller has no text to place.
            return MenuItemText{};
        }
        if (s.selected) {
            p.Fill(L, T, R, B, S);
            p.Frame(L, T, R, B, H);
        } else {
            p.Fill(L, T, R, B, M);
            p.Fill(L, T, L + X + 5, B, F);
        }
        if (hasImage) {
            p.Frame(boxL, boxT, boxR, boxB, F);
            const Pixmap* image = nullptr;
            auto plainBox = [&] {
                p.Fill(boxL, boxT, boxR, boxB, F);
                p.Frame(L, T + v, L + X + 4, T + v + Y + 4, F);
            };
            // Selected and checked items show the hot image when there is one and fall back to the
            // normal image otherwise.
            if (s.selected) {
                p.Fill(boxL, boxT, boxR, boxB, S);
                if (newShell && s.checked)
                    p.Frame(L, T, L + X + 4, B, H);
                image = hotOrNormal;
            } else if (s.grayed) {
                // Without a disabled image, a grayed item shows an embossed copy of its normal
                // image. With no normal image either, it shows only the empty frame.
                if (item.disabled) {
                    plainBox();
                    image = &*item.disabled;
                } else {
                    p.Frame(L, T + v, L + X + 4, T + v + Y + 4, F);
                    if (normal)
                        DrawEmbossed(p, *normal, L + 2, T + v + 2, c);
                }
            } else if (s.checked) {
                p.Fill(L + 1, T, L + X + 4, distinct ? B - 1 : B, C);
                p.Frame(L + 1, T, L + X + 4, distinct ? B - 1 : B, H);
                image = hotOrNormal;
            } else {
                plainBox();
                image = normal;
            }
            if (image)
                DrawImage(p, *image, L + 3, T + v + 2);
        } else if (s.checked) {
            const int l = L + 2, t = T + v + 2;
            const int b = T + v + Y + 2 + (distinct ? 1 : 0);
            p.Fill(l, t, L + X + 2, b, C);
            p.Frame(l, t, L + X + 2, b, H);
            if (radio)
                DrawRadioDot(p, l + 5, t + 4, c.menuText);
            else
                DrawCheckMark(p, l + 5, t + 4, c.menuText);
        }
        // Grey text is lightened 55% towards white when the gutter had to be tinted.
        text.colour = !s.grayed ? c.menuText : distinct ? c.grayText : LightenColour(c.grayText, 0.55);
        return text;
    }

    // Classic look.
    if (item.flags & MF_SEPARATOR) {
        p.Fill(L, T, R, B, F);
        EtchedRow(p, L, R, (T + B) / 2, c);
        return MenuItemText{};
    }
    if (!s.selected) {
        p.Fill(L, T, R, B, F);
    } else {
        // A selected item with an image or a check keeps its gutter in the face colour, and the
        // highlight starts after it.
        p.Fill((hasImage || s.checked) ? L + X + 5 : L, T, R, B, c.highlight);
    }
    if (hasImage) {
        p.Frame(boxL, boxT, boxR, boxB, F);
        const Pixmap* image = nullptr;
        if (s.grayed) {
            if (item.disabled) {
                p.Fill(boxL, boxT, boxR, boxB, F);
                image = &*item.disabled;
            } else if (normal) {
                DrawEmbossed(p, *normal, L + 2, T + v + 2, c);
            }
        } else if (s.selected) {
            p.Fill(boxL, boxT, boxR, boxB, F);
            // Swapping the two frame colours draws the box sunken when checked and raised when
            // not.
            if (newShell) {
                if (s.checked)
                    Frame3d(p, boxL, boxT, boxR, boxB, c.btnShadow, c.btnHighlight);
                else
                    Frame3d(p, boxL, boxT, boxR, boxB, c.btnHighlight, c.btnShadow);
            }
            image = hotOrNormal;
        } else if (s.checked) {
            p.Fill(boxL, boxT, boxR, boxB, c.light3d);
            if (newShell)
                Frame3d(p, boxL, boxT, boxR, boxB, c.btnShadow, c.btnHighlight);
            image = hotOrNormal;
        } else {
            p.Fill(boxL, boxT, boxR, boxB, F);
            image = normal;
        }
        if (image)
            DrawImage(p, *image, L + 2, T + v + 2);
    } else if (s.checked) {
        const int l = L + 1, t = T + v + 2, r = L + X + 1, b = T + v + Y + 2;
        // The check box takes the menu colour when selected or outside the new shell, and the 3-D
        // light colour otherwise.
        p.Fill(l, t, r, b, (s.selected || !newShell) ? c.menu : c.light3d);
        if (newShell)
            Frame3d(p, l, t, r, b, c.btnShadow, c.btnHighlight);
        if (radio)
            DrawRadioDot(p, l + 5, t + 4, c.menuText);
        else
            DrawCheckMark(p, l + 4, t + 4, c.menuText);
    }
    // A grayed, selected item gets its text in the face colour. A grayed, unselected one is grey,
    // with a highlight-coloured copy drawn below-right first.
    if (s.grayed && s.selected) {
        text.colour = F;
    } else if (s.grayed) {
        text.colour = c.grayText;
        text.embossed = true;
        text.embossColour = c.btnHighlight;
    } else {
        text.colour = s.selected ? c.highlightText : c.menuText;
    }
    return text;
}
