// The main window's menu as the owner-drawn menu loads it, per edition, and
// the images its items take from the two image toolbars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "editions/EditionSettings.h"
#include "shell/framecore/CommandIds.h"
#include "shell/framecore/FrameMenu.h"

namespace {

// Every character is 6 pixels wide.
int Width(const std::string& s)
{
    // A fixed width per character makes the accelerator padding predictable: a label's pixel width
    // is its length times 6.
    return static_cast<int>(s.size()) * 6;
}

// The labels of the menu bar itself, in their order, without their pop-ups.
std::vector<std::string> TopLevel(const COwnerDrawMenu& menu)
{
    std::vector<std::string> texts;
    for (const auto& item : menu.Items())
        texts.push_back(item->text);
    return texts;
}

// The editions differ in which commands they carry: route planning only in the first, the CSV
// export only in the directory edition, and one more item in the directory edition's first pop-up
// (16 against 15).
TEST(FrameMenu, LoadsWithTheItemsOfEachEdition)
{
    COwnerDrawMenu first;
    ASSERT_TRUE(first.LoadMenu(FrameMenuTemplate(kFirstEdition), Width));
    EXPECT_EQ(TopLevel(first),
              (std::vector<std::string>{"&Fichier", "&Edition", "&Outils", "&Carte", "&Affichage", "&?"}));
    ASSERT_NE(first.FindCommand(cmd::kRoutePlanning), nullptr);
    EXPECT_EQ(first.FindCommand(cmd::kExportBaseCsv), nullptr);
    // The contact base, the sales folder, printing, images and about.
    EXPECT_EQ(first.GetSubMenu(0)->Items().size(), 15u);
    ASSERT_NE(first.FindCommand(cmd::kOpenSalesFolder), nullptr);
    EXPECT_EQ(first.FindCommand(cmd::kOpenSalesFolder)->text, "&Ouvrir une gestion commerciale...");
    ASSERT_NE(first.FindCommand(cmd::kCloseSalesFolder), nullptr);
    ASSERT_NE(first.FindCommand(cmd::kImportSalesCsv), nullptr);
    // Accelerators are aligned on the widest label of their menu.
    const std::string help = first.FindCommand(cmd::kHelp)->text;
    // The test checks only the first two padding blanks after the 21-character label; the
    // accelerator itself must come right after the tab.
    EXPECT_EQ(help.substr(0, 23), "Ai&de de \"Venturalis\"  ");
    EXPECT_EQ(help.substr(help.find('\t')), "\tF1");
    EXPECT_EQ(first.FindCommand(cmd::kAbout)->text, "&A propos de \"Venturalis\"");

    COwnerDrawMenu qoz;
    ASSERT_TRUE(qoz.LoadMenu(FrameMenuTemplate(kDirectoryEdition), Width));
    EXPECT_EQ(qoz.FindCommand(cmd::kRoutePlanning), nullptr);
    ASSERT_NE(qoz.FindCommand(cmd::kExportBaseCsv), nullptr);
    EXPECT_EQ(qoz.GetSubMenu(0)->Items().size(), 16u);
    EXPECT_EQ(qoz.GetSubMenu(2)->Items().size(), 7u);
}

// The mnemonic of a label: the letter after its one "&" (0 for none, -1 for
// more than one).
int Mnemonic(const std::string& text)
{
    // The accelerator after the tab is cut off, so an '&' in it does not count.
    const std::string label = text.substr(0, text.find('\t'));
    int found = 0;
    // The loop stops one short of the end, so a trailing '&' is not counted; a letter is
    // lowercased, so "&F" and "&f" count as the same mnemonic.
    for (size_t i = 0; i + 1 < label.size(); ++i)
        if (label[i] == '&' && label[i + 1] != '&') {
            if (found)
                return -1;
            found = std::tolower(static_cast<unsigned char>(label[i + 1]));
        }
    return found;
}

// Every item of a pop-up needs exactly one mnemonic, not shared inside that pop-up; the menu bar's
// own labels must differ from each other too, but may repeat a letter used in a pop-up.
TEST(FrameMenu, EveryItemHasAMnemonicOfItsOwnInItsPopup)
{
    const struct {
        const char* name;
        const EditionSettings& edition;
    } editions[] = {{"Trevolunde", kFirstEdition}, {"Qoz-Plorandis", kDirectoryEdition}};
    for (const auto& e : editions) {
        COwnerDrawMenu menu;
        ASSERT_TRUE(menu.LoadMenu(FrameMenuTemplate(e.edition), Width));
        std::vector<int> bar;
        for (size_t sub = 0; sub < menu.Items().size(); ++sub) {
            bar.push_back(Mnemonic(menu.Items()[sub]->text));
            std::vector<int> seen;
            for (const auto& item : menu.GetSubMenu(static_cast<int>(sub))->Items()) {
                // Separators have no label, so they are not checked.
                if (item->flags & MF_SEPARATOR)
                    continue;
                const int m = Mnemonic(item->text);
                // Mnemonic gives 0 for no '&' and -1 for two, so both faults fail EXPECT_GT.
                EXPECT_GT(m, 0) << e.name << ": " << item->text << (m < 0 ? " has two" : " has none");
                EXPECT_EQ(std::count(seen.begin(), seen.end(), m), 0)
                    << e.name << ": " << item->text << " shares its mnemonic";
                seen.push_back(m);
            }
        }
        // Sorting puts equal mnemonics next to each other, so adjacent_find finds any duplicate on
        // the bar.
        std::sort(bar.begin(), bar.end());
        EXPECT_EQ(std::adjacent_find(bar.begin(), bar.end()), bar.end()) << e.name;
    }
}

TEST(FrameMenu, ItemsTakeTheImagesOfTheirButtons)
{
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadMenu(FrameMenuTemplate(kFirstEdition), Width));
    // A strip whose image n is filled with the grey level n.
    auto strip = [](int count) {
        tvc::Pixmap p(16 * count, 15);
        for (int n = 0; n < count; ++n)
            p.Fill(16 * n, 0, 16 * n + 16, 15, tvc::Rgb(n, n, n));
        return p;
    };
    // The main toolbar and the menu image toolbar are loaded one after the other into the same
    // menu; an item's image comes from whichever strip holds its button.
    ASSERT_TRUE(menu.LoadToolbars(MainToolbarButtons(), strip(14)));
    ASSERT_TRUE(menu.LoadToolbars(MenuImageToolbarButtons(), strip(10)));
    const struct {
        int command;
        int image;
    } cases[] = {{cmd::kLoadContactBase, 0}, {cmd::kPrint, 4}, {cmd::kZoomOut, 10},
                 {cmd::kAbout, 13},          {cmd::kExit, 5}, {cmd::kSendTracking, 8}};
    for (const auto& c : cases) {
        const MenuItemData* item = menu.FindCommand(c.command);
        ASSERT_NE(item, nullptr) << c.command;
        ASSERT_TRUE(item->normal.has_value()) << c.command;
        EXPECT_EQ(item->normal->Get(3, 3), tvc::Rgb(c.image, c.image, c.image)) << c.command;
    }
    // Every item of a pop-up has an image but the page switches, which GTK
    // draws with a check mark, and the two bars.
    for (int sub = 0; sub < 6; ++sub) {
        for (const auto& item : menu.GetSubMenu(sub)->Items()) {
            if (item->flags & MF_SEPARATOR)
                continue;
            const bool checked = IsCheckedMenuCommand(item->commandId);
            // Checked commands get no image, except the hand and zoom tools, which are checked and
            // still have one.
            const bool pageOrBar = checked && item->commandId != cmd::kHandTool && item->commandId != cmd::kZoomTool;
            EXPECT_EQ(item->normal.has_value(), !pageOrBar) << item->text;
        }
    }
}

// The view's context menu is one top-level entry whose pop-up holds 10 items, with separators at 2
// and 4.
TEST(FrameMenu, ViewContextMenuHasItsCommandsAndTheFirstThreeImages)
{
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadMenu(ViewContextMenuTemplate(), Width));
    ASSERT_EQ(menu.Items().size(), 1u);
    const COwnerDrawMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->Items().size(), 10u);
    EXPECT_EQ(popup->Items()[1]->text, "Rep\xE9rage sur ce point et actions");
    EXPECT_TRUE(popup->Items()[2]->flags & MF_SEPARATOR);
    EXPECT_TRUE(popup->Items()[4]->flags & MF_SEPARATOR);
    // The last five items carry these command ids, in this order.
    const unsigned ids[] = {32839, 32830, 32832, 32844, 32840};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(popup->Items()[static_cast<std::size_t>(5 + i)]->commandId, ids[i]) << i;
    EXPECT_EQ(popup->Items()[5]->text, "Rep\xE9rage autour de ce client");
    EXPECT_EQ(popup->Items()[8]->text, "Statistiques autour de ce point");
    // A 48-pixel strip holds three 16-pixel images; they go to items 0, 1 and 3, the first three
    // that are not separators.
    ASSERT_TRUE(menu.LoadToolbars(ViewContextToolbarButtons(), tvc::Pixmap(48, 15)));
    for (int i : {0, 1, 3})
        EXPECT_TRUE(popup->Items()[i]->normal.has_value()) << i;
}

} // namespace
