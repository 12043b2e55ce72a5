#include "shell/controls/core/OwnerDrawMenu.h"

#include <gtest/gtest.h>

using tvc::Pixmap;
using tvc::Rgb;

namespace {

// Six pixels per character, so widths are easy to follow.
int Width(const std::string& s)
{
    return static_cast<int>(s.size()) * 6;
}

std::vector<MenuTemplateItem> FrameMenu()
{
    return {
        {MF_POPUP, 0, "&Fichier"},
        {0, 32850, "Charger une base de contacts..."},
        {0, 0, ""},
        {0, 57607, "&Imprimer...\tCtrl+P"},
        {MF_END, 57665, "&Quitter"},
        {MF_POPUP | MF_END, 0, "&Carte"},
        {0, 32786, "Outil &Main"},
        {MF_POPUP, 0, "Zoom"},
        {0, 32774, "&Agrandir\tnum +"},
        {MF_END, 32775, "&R\xE9" "duire"},
        {MF_END, 32776, "&Vue g\xE9n\xE9rale"},
    };
}

Pixmap Strip(int images)
{
    // Image i is filled with the grey (i*20, i*20, i*20) and has a clear pixel.
    Pixmap p(16 * images, 15);
    for (int i = 0; i < images; ++i) {
        p.Fill(16 * i, 0, 16 * i + 16, 15, Rgb(i * 20, i * 20, i * 20));
        p.Set(16 * i, 0, Rgb(192, 192, 192));
    }
    return p;
}

} // namespace

TEST(OwnerDrawMenu, LoadBuildsTheTreeWithPlainTopLevel)
{
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadMenu(FrameMenu(), Width));
    ASSERT_EQ(menu.Items().size(), 2u);
    EXPECT_EQ(menu.Items()[0]->flags, unsigned(MF_POPUP));
    COwnerDrawMenu* file = menu.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->Items().size(), 4u);
    EXPECT_EQ(file->Items()[1]->flags, unsigned(MF_SEPARATOR | MF_OWNERDRAW));
    EXPECT_EQ(file->Items()[0]->flags, unsigned(MF_OWNERDRAW));
    COwnerDrawMenu* map = menu.GetSubMenu(1);
    ASSERT_EQ(map->Items().size(), 3u);
    ASSERT_NE(map->GetSubMenu(1), nullptr);
    EXPECT_EQ(map->GetSubMenu(1)->Items().size(), 2u);
    EXPECT_EQ(map->Items()[2]->commandId, 32776u);
    EXPECT_NE(menu.FindCommand(32775), nullptr);
    EXPECT_EQ(menu.FindCommand(1), nullptr);
}

TEST(OwnerDrawMenu, BrokenOrEmptyTemplatesLoadNothing)
{
    COwnerDrawMenu menu;
    EXPECT_FALSE(menu.LoadMenu({}, Width));
    EXPECT_FALSE(menu.LoadMenu({{MF_POPUP, 0, "A"}, {0, 5, "b"}}, Width)); // no end mark
    EXPECT_TRUE(menu.Items().empty());
}

TEST(OwnerDrawMenu, AcceleratorsAreAligned)
{
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadMenu(FrameMenu(), Width));
    // Widest text before a tab, plus a blank: "Charger une base de contacts..." (31) + 1.
    const std::string& print = menu.GetSubMenu(0)->Items()[2]->text;
    EXPECT_EQ(print, "&Imprimer..." + std::string(32 - 12, ' ') + "\tCtrl+P");
    EXPECT_EQ(menu.GetSubMenu(0)->Items()[3]->text, "&Quitter"); // no tab: untouched
    const std::string& zoom = menu.GetSubMenu(1)->GetSubMenu(1)->Items()[0]->text;
    EXPECT_EQ(zoom, "&Agrandir \tnum +"); // "&R\xE9" "duire" + blank is 9 wide
}

TEST(OwnerDrawMenu, ToolbarImagesGoToTheItemsOfTheirCommands)
{
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadMenu(FrameMenu(), Width));
    const std::vector<ToolbarButton> buttons = {
        {32850, 0}, {0, 0}, {57607, 3}, {99999, 4}, {32774, 0}};
    EXPECT_FALSE(menu.LoadToolbars(buttons, Pixmap()));
    ASSERT_TRUE(menu.LoadToolbars(buttons, Strip(6), Pixmap(), Strip(6)));
    const MenuItemData* load = menu.FindCommand(32850);
    ASSERT_TRUE(load->normal.has_value());
    EXPECT_EQ(load->normal->Get(5, 5), Rgb(0, 0, 0)); // index 0: the button's own position
    EXPECT_EQ(load->imageMarker, 0);
    EXPECT_FALSE(load->disabled.has_value()); // no disabled bitmap in this call
    EXPECT_TRUE(load->hot.has_value());
    EXPECT_EQ(menu.FindCommand(57607)->normal->Get(5, 5), Rgb(60, 60, 60)); // image number 3
    // Image number 0 falls back to the button's index (4).
    EXPECT_EQ(menu.FindCommand(32774)->normal->Get(5, 5), Rgb(80, 80, 80));
    EXPECT_EQ(menu.FindCommand(57665)->imageMarker, -1);
    // Removing the image.
    EXPECT_TRUE(menu.SetItemImage(nullptr, 32850, nullptr, 0, 0));
    EXPECT_EQ(menu.FindCommand(32850)->imageMarker, -1);
}

TEST(OwnerDrawMenu, Measure)
{
    COwnerDrawMenu menu;
    MenuItemData sep;
    sep.flags = MF_SEPARATOR;
    int w = -1, h = -1;
    menu.MeasureItem(sep, Width, 19, w, h);
    EXPECT_EQ(std::pair(w, h), std::pair(0, 9));
    MenuItemData item;
    item.text = "Abc\tCtrl+C";
    menu.MeasureItem(item, Width, 19, w, h);
    EXPECT_EQ(w, 10 * 6 + 33);
    EXPECT_EQ(h, 19);
    menu.MeasureItem(item, Width, 14, w, h);
    EXPECT_EQ(h, 19); // icon height + 4
}

TEST(OwnerDrawMenu, LightenColour)
{
    EXPECT_EQ(LightenColour(Rgb(0, 100, 255), 0.5), Rgb(127, 177, 255));
    EXPECT_EQ(LightenColour(Rgb(0, 100, 255), 0.0), Rgb(0, 100, 255));
    EXPECT_EQ(LightenColour(Rgb(0, 100, 255), 1.5), Rgb(0, 100, 255));
    EXPECT_EQ(LightenColour(Rgb(10, 10, 10), 1.0), Rgb(255, 255, 255));
}

TEST(OwnerDrawMenu, MarksShape)
{
    Pixmap p(12, 12, tvc::kWhite);
    DrawCheckMark(p, 0, 0, tvc::kBlack);
    EXPECT_EQ(p.Get(0, 2), tvc::kBlack);
    EXPECT_EQ(p.Get(0, 4), tvc::kBlack);
    EXPECT_EQ(p.Get(0, 5), tvc::kWhite);
    EXPECT_EQ(p.Get(2, 6), tvc::kBlack); // bottom of the V
    EXPECT_EQ(p.Get(6, 0), tvc::kBlack); // top of the long right arm
    EXPECT_EQ(p.Get(7, 0), tvc::kWhite);
    Pixmap d(8, 8, tvc::kWhite);
    DrawRadioDot(d, 1, 1, tvc::kBlack);
    EXPECT_EQ(d.Get(1, 3), tvc::kBlack);
    EXPECT_EQ(d.Get(1, 1), tvc::kWhite); // round corner
    EXPECT_EQ(d.Get(3, 1), tvc::kBlack);
}

namespace {

struct DrawCase {
    COwnerDrawMenu menu;
    MenuColours colours;
    MenuItemData item;
    DrawCase()
    {
        colours.menu = colours.face3d; // a classic desktop: menu and face alike
        item.text = "&Copier\tCtrl+C";
    }
    Pixmap Draw(MenuItemState s, MenuLook look, MenuItemText* text = nullptr)
    {
        Pixmap p(120, 19, Rgb(1, 2, 3));
        MenuItemText t = menu.DrawItem(p, item, s, look, colours);
        if (text)
            *text = t;
        return p;
    }
};

} // namespace

// The Repérage list's header menu showed "Déplacer la colonne vers la &droite".
TEST(OwnerDrawMenu, ShownLabelsDropTheirKeyMarks)
{
    struct Case {
        const char* name;
        const char* label;
        const char* shown;
    };
    const Case cases[] = {
        {"mark before a letter", "D\xE9placer la colonne vers la &droite", "D\xE9placer la colonne vers la droite"},
        {"mark first", "&Copier", "Copier"},
        {"doubled mark", "Pertes && profits", "Pertes & profits"},
        {"mark last", "Fin&", "Fin&"},
        {"no mark", "Quitter", "Quitter"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownMenuLabel(c.label), c.shown) << c.name;
}

TEST(OwnerDrawMenu, FlatLookColoursAndText)
{
    DrawCase d;
    const Rgb F = LightenColour(d.colours.face3d, 0.35);
    MenuItemText t;
    Pixmap p = d.Draw({}, MenuLook::Flat, &t);
    EXPECT_EQ(p.Get(3, 9), F);            // the image column
    EXPECT_EQ(p.Get(60, 9), tvc::kWhite); // the menu colour became white
    EXPECT_EQ(t.label, "&Copier");
    EXPECT_EQ(t.accelerator, "Ctrl+C");
    EXPECT_EQ(t.textLeft, 25);
    EXPECT_EQ(t.accelRight, 104);
    EXPECT_EQ(t.colour, d.colours.menuText);

    p = d.Draw({true, false, false}, MenuLook::Flat);
    EXPECT_EQ(p.Get(0, 0), d.colours.highlight);                          // framed with H
    EXPECT_EQ(p.Get(60, 9), LightenColour(d.colours.highlight, 0.85));    // filled with S

    // A grayed item is never highlighted in the flat look, even under the cursor.
    p = d.Draw({true, true, false}, MenuLook::Flat, &t);
    EXPECT_EQ(p.Get(60, 9), tvc::kWhite);
    EXPECT_EQ(t.colour, LightenColour(d.colours.grayText, 0.55));

    // Checked without an image: the check mark in its box.
    p = d.Draw({false, false, true}, MenuLook::Flat);
    const int v = (19 - 15 - 4) / 2;
    EXPECT_EQ(p.Get(2, v + 2), d.colours.highlight); // the box's frame
    EXPECT_EQ(p.Get(2 + 5, v + 2 + 4 + 2), d.colours.menuText);
    d.item.flags |= MF_RADIOCHECK;
    p = d.Draw({false, false, true}, MenuLook::Flat);
    EXPECT_EQ(p.Get(2 + 5 + 2, v + 2 + 4), d.colours.menuText); // the dot's top row
}

TEST(OwnerDrawMenu, ImagesInBothLooks)
{
    DrawCase d;
    Pixmap image(16, 15, Rgb(200, 0, 0));
    image.Set(0, 0, Rgb(192, 192, 192)); // transparent
    d.item.normal = image;
    d.item.imageIndex = d.item.imageMarker = 0;
    const int v = 0;
    Pixmap p = d.Draw({}, MenuLook::Flat);
    EXPECT_EQ(p.Get(3 + 5, v + 2 + 5), Rgb(200, 0, 0)); // drawn at (L + 3, T + v + 2)
    EXPECT_EQ(p.Get(3, v + 2), LightenColour(d.colours.face3d, 0.35)); // its clear pixel
    p = d.Draw({}, MenuLook::Classic);
    EXPECT_EQ(p.Get(2, v + 2 + 1), Rgb(200, 0, 0)); // drawn at (L + 2, T + v + 2)
    // A checked item with an image shows the image in a highlighted box, no mark.
    p = d.Draw({false, false, true}, MenuLook::Flat);
    EXPECT_EQ(p.Get(1, 0), d.colours.highlight);
    EXPECT_EQ(p.Get(8, 9), Rgb(200, 0, 0));
    // Grayed without a disabled image: embossed in the shadow colour.
    p = d.Draw({false, true, false}, MenuLook::Flat);
    EXPECT_EQ(p.Get(2 + 5, v + 2 + 5), d.colours.btnShadow);
    EXPECT_EQ(p.Get(2 + 16, v + 2 + 15), d.colours.btnHighlight); // the highlight one pixel off
}

TEST(OwnerDrawMenu, ClassicLookSelectionAndGrayedText)
{
    DrawCase d;
    MenuItemText t;
    Pixmap p = d.Draw({true, false, false}, MenuLook::Classic, &t);
    EXPECT_EQ(p.Get(0, 5), d.colours.highlight); // no image nor mark: from L
    EXPECT_EQ(t.colour, d.colours.highlightText);
    // The classic look keeps a grayed item's selection.
    p = d.Draw({true, true, false}, MenuLook::Classic, &t);
    EXPECT_EQ(p.Get(60, 5), d.colours.highlight);
    EXPECT_EQ(t.colour, d.colours.face3d);
    d.Draw({false, true, false}, MenuLook::Classic, &t);
    EXPECT_TRUE(t.embossed);
    EXPECT_EQ(t.colour, d.colours.grayText);
    // Separator: etched across the whole width.
    d.item.flags = MF_SEPARATOR;
    p = d.Draw({}, MenuLook::Classic);
    EXPECT_EQ(p.Get(0, 9), d.colours.btnShadow);
    EXPECT_EQ(p.Get(0, 10), d.colours.btnHighlight);
    p = d.Draw({}, MenuLook::Flat);
    EXPECT_EQ(p.Get(10, 9), LightenColour(d.colours.face3d, 0.35)); // the column, not etched
    EXPECT_EQ(p.Get(25, 9), d.colours.btnShadow);
}
