/*
 * Turns an owner-drawn menu into menus on GTK in two ways. The first builds native wx menus and
 * menu bars from the menu's tree. Their items get wx ids mapped from command ids, and their events
 * get the command id back. The second is COwnerDrawPopup, a transient window for one menu level.
 * Its constructor measures every item into row boundaries, and ItemRect and ItemAt depend on
 * those. Each row is painted through the menu's DrawItem onto a pixmap, with the text drawn on
 * top. The pointer's row is tracked as the selection, and a chosen item's command is sent
 * synchronously as wxEVT_MENU to the target window.
 */
#include "shell/controls/OwnerDrawPopup.h"

#include <gtk/gtk.h>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "shell/controls/ControlSupport.h"

namespace {

wxFont MenuFont()
{
    return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
}

int MenuBarHeight()
{
    const int h = wxSystemSettings::GetMetric(wxSYS_MENU_Y);
    // A system metric of zero or less means it is unknown, so a height of 19 pixels is used.
    return h > 0 ? h : 19;
}

// The label as GTK shows it: its own accelerator column needs no blanks.
wxString MenuItemLabel(const std::string& text)
{
    // For example, "Open   \tCtrl+O" becomes "Open\tCtrl+O". Text with no tab only loses its
    // trailing blanks, because substr(0, npos) takes the whole text.
    const size_t tab = text.find('\t');
    std::string label = text.substr(0, tab);
    while (!label.empty() && label.back() == ' ')
        label.pop_back();
    if (tab != std::string::npos)
        label += text.substr(tab);
    return tvc::ToWx(label);
}

wxBitmap MaskedBitmap(const tvc::Pixmap& image, tvc::Rgb clear)
{
    wxBitmap bmp = tvc::ToBitmap(image);
    // The bitmap owns the mask, and pixels of the colour `clear` become transparent.
    bmp.SetMask(new wxMask(bmp, tvc::ToWxColour(clear)));
    return bmp;
}

// GTK 3 hides the images of menu items unless an item asks to show its own.
void ShowImageAlways(wxMenuItem* item)
{
    // Called after Append. An item that has no GTK widget is left alone.
    if (GtkWidget* widget = item->GetMenuItem())
        g_object_set(G_OBJECT(widget), "always-show-image", TRUE, nullptr);
}

// While the menu is shown GTK hands it every key of the program (the menu
// holds the program's grab), but a popup window of GTK passes keys to no
// window of wx: Esc is taken here, and closes the menu as it closes a menu.
gboolean OnPopupKey(GtkWidget*, GdkEventKey* key, gpointer popup)
{
    // Returning FALSE lets GTK handle every other key as usual; TRUE stops the Escape key here.
    if (key->keyval != GDK_KEY_Escape)
        return FALSE;
    static_cast<COwnerDrawPopup*>(popup)->Close();
    return TRUE;
}

} // namespace

namespace {

void Fill(const COwnerDrawMenu& menu, const GtkMenuOptions& options, wxMenu* out)
{
    for (const auto& item : menu.Items()) {
        // A sub-menu is built recursively with the same options, so each nested wxMenu binds its
        // own id handler.
        if (item->subMenu) {
            out->AppendSubMenu(BuildMenu(*item->subMenu, options), MenuItemLabel(item->text));
        } else if (item->flags & MF_SEPARATOR) {
            out->AppendSeparator();
        } else {
            // The radio flag wins. The checkable callback is asked only about normal items.
            wxItemKind kind = (item->flags & MF_RADIOCHECK) ? wxITEM_RADIO : wxITEM_NORMAL;
            if (kind == wxITEM_NORMAL && options.checkable && options.checkable(item->commandId))
                kind = wxITEM_CHECK;
            const int id = options.wxIdOf ? options.wxIdOf(item->commandId) : WxMenuId(item->commandId);
            auto* mi = new wxMenuItem(out, id, MenuItemLabel(item->text), wxString(), kind);
            // A normal item with an image gets the bitmap, masked with the menu's bitmap
            // background colour.
            const bool image = item->normal && kind == wxITEM_NORMAL; // GTK check items show no image
            if (image)
                mi->SetBitmap(MaskedBitmap(*item->normal, menu.BitmapBackground()));
            out->Append(mi);
            if (image)
                ShowImageAlways(mi);
            // The item is disabled after it is appended, so that it keeps its image and kind.
            if (item->flags & (MF_GRAYED | MF_DISABLED))
                mi->Enable(false);
        }
    }
}

} // namespace

// Command 0x8000 becomes wx id 6000.
constexpr int kFirstMenuId = 6000; // above the ids wx keeps for itself

int WxMenuId(unsigned command)
{
    // For example, 0x8005 gives 6005, and 100 stays 100. The round trip through
    // CommandFromWxMenuId gives the same command back for commands from 0x8000 up and for commands
    // below 6000.
    return command >= 0x8000 ? static_cast<int>(command - 0x8000) + kFirstMenuId : static_cast<int>(command);
}

unsigned CommandFromWxMenuId(int id)
{
    // For example, 6005 gives 0x8005. An id below 6000 is returned as it is.
    return id >= kFirstMenuId ? static_cast<unsigned>(id - kFirstMenuId) + 0x8000 : static_cast<unsigned>(id);
}

wxMenu* BuildMenu(const COwnerDrawMenu& menu, const GtkMenuOptions& options)
{
    auto* out = new wxMenu;
    Fill(menu, options, out);
    // An owner with its own id scheme keeps its wx ids. Otherwise the event's id is replaced by
    // the command id, and Skip lets the event travel on to the handlers bound to command ids.
    if (!options.wxIdOf) {
        out->Bind(wxEVT_MENU, [](wxCommandEvent& e) {
            e.SetId(static_cast<int>(CommandFromWxMenuId(e.GetId())));
            e.Skip();
        });
    }
    return out;
}

wxMenuBar* BuildMenuBar(const COwnerDrawMenu& menu, const GtkMenuOptions& options)
{
    auto* bar = new wxMenuBar;
    // Only top-level items that have a sub-menu become menus of the bar. Plain items and
    // separators at the top level are left out.
    for (const auto& item : menu.Items()) {
        if (item->subMenu)
            bar->Append(BuildMenu(*item->subMenu, options), MenuItemLabel(item->text));
    }
    return bar;
}

MenuColours COwnerDrawPopup::SystemColours()
{
    // Read again on every paint, so a change of the system theme shows on the next repaint.
    auto sys = [](wxSystemColour c) { return tvc::FromWxColour(wxSystemSettings::GetColour(c)); };
    MenuColours c;
    c.face3d = sys(wxSYS_COLOUR_BTNFACE);
    c.menu = sys(wxSYS_COLOUR_MENU);
    c.highlight = sys(wxSYS_COLOUR_HIGHLIGHT);
    c.highlightText = sys(wxSYS_COLOUR_HIGHLIGHTTEXT);
    c.menuText = sys(wxSYS_COLOUR_MENUTEXT);
    c.grayText = sys(wxSYS_COLOUR_GRAYTEXT);
    c.btnHighlight = sys(wxSYS_COLOUR_BTNHIGHLIGHT);
    c.btnShadow = sys(wxSYS_COLOUR_BTNSHADOW);
    c.light3d = sys(wxSYS_COLOUR_3DLIGHT);
    return c;
}

MenuLook COwnerDrawPopup::Look()
{
    // The classic look belongs to palette displays (256 colours or fewer).
    return wxDisplayDepth() <= 8 ? MenuLook::Classic : MenuLook::Flat;
}

COwnerDrawPopup::COwnerDrawPopup(wxWindow* parent, const COwnerDrawMenu& menu, wxWindow* target)
    : wxPopupTransientWindow(parent, wxBORDER_SIMPLE), m_menu(menu), m_target(target)
{
    // The paint handler covers the whole client area, so no background erase is needed.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Measure sets m_width and m_height, which the client size that follows uses.
    Measure();
    SetClientSize(m_width, m_height);
    Bind(wxEVT_PAINT, &COwnerDrawPopup::OnPaint, this);
    Bind(wxEVT_MOTION, &COwnerDrawPopup::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &COwnerDrawPopup::OnLeftUp, this);
    // Connected on the native widget, because the popup's keys do not reach the wx key events.
    g_signal_connect(GetHandle(), "key-press-event", G_CALLBACK(OnPopupKey), this);
}

void COwnerDrawPopup::Measure()
{
    // This DC is used only to measure text in the menu font.
    wxClientDC dc(this);
    dc.SetFont(MenuFont());
    auto width = [&dc](const std::string& s) { return dc.GetTextExtent(tvc::ToWx(s)).x; };
    m_tops.clear();
    m_width = m_height = 0;
    for (const auto& item : m_menu.Items()) {
        int w = 0, h = 0;
        // The menu sizes the item from a text-width callback and the menu bar height.
        m_menu.MeasureItem(*item, width, MenuBarHeight(), w, h);
        // m_tops ends up with one more entry than there are items: the top of each row, then the
        // total height. For example, heights 20, 8 and 20 give {0, 20, 28, 48}.
        m_tops.push_back(m_height);
        m_height += h;
        m_width = std::max(m_width, w);
    }
    m_tops.push_back(m_height);
}

wxRect COwnerDrawPopup::ItemRect(int index) const
{
    // An index needs a following boundary. An index out of range gives an empty rectangle.
    if (index < 0 || index + 1 >= static_cast<int>(m_tops.size()))
        return wxRect();
    return wxRect(0, m_tops[index], m_width, m_tops[index + 1] - m_tops[index]);
}

int COwnerDrawPopup::ItemAt(int y) const
{
    // Each row runs from its top up to, but not including, the next row's top. A y above or below
    // every row gives -1.
    for (size_t i = 0; i + 1 < m_tops.size(); ++i)
        if (y >= m_tops[i] && y < m_tops[i + 1])
            return static_cast<int>(i);
    return -1;
}

void COwnerDrawPopup::Paint(wxDC& dc)
{
    const MenuColours colours = SystemColours();
    const MenuLook look = Look();
    dc.SetFont(MenuFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (size_t i = 0; i < m_menu.Items().size(); ++i) {
        const MenuItemData& item = *m_menu.Items()[i];
        const wxRect r = ItemRect(static_cast<int>(i));
        // Each row is drawn into its own pixmap that starts in the menu colour, then drawn onto
        // the DC. The text goes directly onto the DC afterwards.
        tvc::Pixmap surface(r.width, r.height, colours.menu);
        MenuItemState state;
        state.selected = static_cast<int>(i) == m_selected;
        state.grayed = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
        state.checked = (item.flags & MF_CHECKED) != 0;
        const MenuItemText t = m_menu.DrawItem(surface, item, state, look, colours);
        dc.DrawBitmap(tvc::ToBitmap(surface), r.x, r.y);
        // A row with neither a label nor an accelerator, such as a separator, draws no text.
        if (t.label.empty() && t.accelerator.empty())
            continue;
        // Both rectangles start at textLeft. The label ends at right, and the accelerator is
        // right-aligned up to accelRight.
        const wxRect textRect(r.x + t.textLeft, r.y + t.top, t.right - t.textLeft, t.bottom - t.top);
        const wxRect accelRect(r.x + t.textLeft, r.y + t.top, t.accelRight - t.textLeft, t.bottom - t.top);
        auto draw = [&](wxColour colour, int dx) {
            dc.SetTextForeground(colour);
            dc.DrawLabel(tvc::ToWx(ShownMenuLabel(t.label)),
                         wxRect(textRect.x + dx, textRect.y + dx, textRect.width, textRect.height),
                         wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
            if (!t.accelerator.empty())
                dc.DrawLabel(tvc::ToWx(t.accelerator), wxRect(accelRect.x + dx, accelRect.y + dx, accelRect.width, accelRect.height),
                             wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
        };
        // An embossed text is first drawn one pixel down and to the right in the emboss colour,
        // and then drawn in its own colour on top.
        if (t.embossed)
            draw(tvc::ToWxColour(t.embossColour), 1);
        draw(tvc::ToWxColour(t.colour), 0);
    }
}

void COwnerDrawPopup::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    Paint(dc);
}

void COwnerDrawPopup::OnMotion(wxMouseEvent& e)
{
    HoverAt(e.GetY());
}

void COwnerDrawPopup::SetGreyedTip(unsigned command, const std::string& tip)
{
    if (tip.empty())
        m_greyedTips.erase(command);
    else
        m_greyedTips[command] = tip;
}

void COwnerDrawPopup::HoverAt(int y)
{
    const int index = ItemAt(y);
    // Staying on the same row, or off every row (-1), changes neither the paint nor the tip.
    if (index == m_selected)
        return;
    m_selected = index;
    Refresh(false);
    std::string tip;
    if (index >= 0 && index < static_cast<int>(m_menu.Items().size())) {
        const MenuItemData& item = *m_menu.Items()[index];
        const auto found = m_greyedTips.find(item.commandId);
        // A tip shows only on a greyed item that has a stored tip. Any other row removes the tip.
        if ((item.flags & (MF_GRAYED | MF_DISABLED)) && found != m_greyedTips.end())
            tip = found->second;
    }
    if (tip.empty())
        UnsetToolTip();
    else
        SetToolTip(tvc::ToWx(tip));
}

void COwnerDrawPopup::OnLeftUp(wxMouseEvent& e)
{
    Choose(ItemAt(e.GetY()));
}

bool COwnerDrawPopup::Choose(int index)
{
    // Chosen only for an index within the item list.
    if (index < 0 || index >= static_cast<int>(m_menu.Items().size()))
        return false;
    const MenuItemData& item = *m_menu.Items()[index];
    if (item.subMenu || (item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)))
        return false;
    // The raw command id is sent, not its wx id.
    const int command = static_cast<int>(item.commandId);
    wxWindow* target = m_target;
    // The popup closes before the target handles the command.
    Dismiss();
    if (target) {
        wxCommandEvent cmd(wxEVT_MENU, command);
        cmd.SetEventObject(target);
        // ProcessEvent runs the target's handlers before Choose returns.
        target->GetEventHandler()->ProcessEvent(cmd);
    }
    return true;
}

void COwnerDrawPopup::PopupAt(const wxPoint& screen)
{
    // A menu opens with nothing selected; the pointer's first move selects
    // its item and sets that item's tip.
    m_selected = -1;
    UnsetToolTip();
    // A right click elsewhere while the menu is open (after a click on a
    // greyed item, say) opens it again at the new place: the toolkit's
    // popup must be closed first, or its event handlers are pushed twice.
    if (IsShown())
        Dismiss();
    // A zero size places the window's top-left corner at the screen point.
    Position(screen, wxSize(0, 0));
    Popup();
}
