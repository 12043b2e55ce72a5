/*
 * Tests the owner-drawn popup and the menu bar, both built from one menu template. The Fixture
 * loads a small context menu whose text widths come from a fixed 7 pixels per character. It
 * attaches a strip of three green 16 × 15 images to two commands and records every wxEVT_MENU id
 * the frame receives. The popup test checks item geometry, where an image is painted and which
 * items can be chosen. The menu-bar test checks which items carry images and how command ids cross
 * into wxWidgets.
 */
#include "shell/controls/OwnerDrawPopup.h"

#include <gtk/gtk.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "shell/controls/ControlSupport.h"
#include "tests/shell/controls/GuiTestApp.h"

namespace {

// The map view's context menu.
std::vector<MenuTemplateItem> ContextMenu()
{
    // The first entry opens the sub-menu and the last, marked MF_END, closes it. The entry with id
    // 0 and no text is a separator, which gives the four items checked later.
    return {
        {MF_POPUP | MF_END, 0, "Carte"},
        {0, 32860, "Propri\xE9t\xE9s contact et actions..."},
        {0, 32838, "Rep\xE9rage sur ce point et actions"},
        {0, 0, ""},
        {MF_END, 32843, "Ajouter une \xE9tape"},
    };
}

int Width(const std::string& s)
{
    return static_cast<int>(s.size()) * 7;
}

struct Fixture {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "carte", wxDefaultPosition, wxSize(400, 300));
    COwnerDrawMenu menu;
    std::vector<int> commands;
    Fixture()
    {
        EXPECT_TRUE(menu.LoadMenu(ContextMenu(), Width));
        tvc::Pixmap strip(16 * 3, 15, tvc::Rgb(0, 120, 0));
        EXPECT_TRUE(menu.LoadToolbars({{32838, 2}, {32843, 1}}, strip));
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent& e) { commands.push_back(e.GetId()); });
        frame->Show();
    }
    ~Fixture()
    {
        frame->Destroy();
        tvtest::Pump(2);
    }
};

} // namespace

TEST(OwnerDrawPopup, DrawsItsItemsAndSendsTheChosenCommand)
{
    Fixture f;
    // Item 0 becomes grayed, so Choose(0) must refuse it.
    f.menu.EnableMenuItem(32860, false);
    auto* popup = new COwnerDrawPopup(f.frame, *f.menu.GetSubMenu(0), f.frame);
    ASSERT_EQ(f.menu.GetSubMenu(0)->Items().size(), 4u);
    const wxRect second = popup->ItemRect(1);
    // At 7 pixels per character the second item's text alone exceeds 210 pixels, so the item must
    // be wider than that.
    EXPECT_GT(second.width, 7 * 30);
    EXPECT_EQ(popup->ItemAt(second.y + 1), 1);
    EXPECT_LT(popup->ItemRect(2).height, second.height); // the separator is half a menu high

    const wxSize size = popup->GetClientSize();
    wxBitmap bmp(size.x, size.y, 24);
    {
        wxMemoryDC dc(bmp);
        popup->Paint(dc);
    }
    const wxImage img = bmp.ConvertToImage();
    // The toolbar image of 32838 sits in its item's image box.
    const int y = second.y + std::max(0, (second.height - 15 - 4) / 2) + 2 + 5;
    const int x = COwnerDrawPopup::Look() == MenuLook::Flat ? 3 + 5 : 2 + 5;
    EXPECT_EQ(tvc::Rgb(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)), tvc::Rgb(0, 120, 0));

    EXPECT_FALSE(popup->Choose(0)); // grayed
    EXPECT_FALSE(popup->Choose(2)); // separator
    popup->PopupAt(f.frame->ClientToScreen(wxPoint(10, 10)));
    tvtest::Pump();
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(wxPoint(20, second.y + 2));
    popup->GetEventHandler()->ProcessEvent(up);
    ASSERT_EQ(f.commands.size(), 1u);
    EXPECT_EQ(f.commands[0], 32838);
    popup->Destroy();
}

TEST(OwnerDrawPopup, MenuBarItemsCarryTheToolbarImages)
{
    Fixture f;
    wxMenuBar* bar = BuildMenuBar(f.menu);
    f.frame->SetMenuBar(bar);
    ASSERT_EQ(bar->GetMenuCount(), 1u);
    wxMenuItem* withImage = bar->FindItem(WxMenuId(32838));
    ASSERT_NE(withImage, nullptr);
    EXPECT_TRUE(withImage->GetBitmap().IsOk());
    // GTK 3 shows the image only when the item asks to show it always.
    gboolean shown = FALSE;
    g_object_get(G_OBJECT(withImage->GetMenuItem()), "always-show-image", &shown, nullptr);
    EXPECT_TRUE(shown);
    wxMenuItem* plain = bar->FindItem(WxMenuId(32860));
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->GetBitmap().IsOk());
    EXPECT_EQ(bar->GetMenu(0)->GetMenuItemCount(), 4u);
    // A menu command reaches the frame with the program's command id.
    EXPECT_EQ(WxMenuId(59393), 59393 - 0x8000 + 6000);
    EXPECT_LT(WxMenuId(59393), 0x7fff);
    bar->GetMenu(0)->SendEvent(WxMenuId(32843));
    ASSERT_EQ(f.commands.size(), 1u);
    EXPECT_EQ(f.commands[0], 32843);
}
