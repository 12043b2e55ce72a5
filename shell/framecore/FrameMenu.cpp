/*
 * Builds the main window's and the map view's menus as flat template lists, along with the
 * command-to-image tables of their toolbars and the set of commands drawn with check marks. Each
 * pop-up entry is followed by its items, and MF_END on the last item closes that level, so the
 * order of the push_back calls is the menu's order. The edition decides two items: the directory
 * edition gains the base's CSV conversion and loses route planning. The toolbar tables are
 * function-local statics, built once on the first call, and callers hold references to them.
 */
#include "shell/framecore/FrameMenu.h"

#include <string>

#include "editions/EditionSettings.h"
#include "shell/framecore/CommandIds.h"

namespace {

// A pop-up entry carries id 0; its items follow it in the list up to the one flagged MF_END.
MenuTemplateItem Popup(const char* text)
{
    return {MF_POPUP, 0, text};
}
MenuTemplateItem Item(int id, std::string text)
{
    return {MF_STRING, static_cast<unsigned>(id), std::move(text)};
}
MenuTemplateItem Separator()
{
    return {MF_SEPARATOR, 0, ""};
}

// Marks the last item of the level just written.
void EndLevel(std::vector<MenuTemplateItem>& items)
{
    // The list must not be empty; after the Fichier pop-up, for example, this flags the Quitter
    // item.
    items.back().flags |= MF_END;
}

} // namespace

std::vector<MenuTemplateItem> FrameMenuTemplate(const EditionSettings& edition)
{
    // The product name in double quotes, used in the texts of the help and about items.
    const std::string name = std::string("\"") + edition.productName + "\"";
    // Both image commands appear in the Fichier and the Edition pop-ups, so their texts are
    // shared.
    const char* exportImage = "&Exporter l'image carte dans un fichier... ";
    const char* mailImage = "Envoyer l'image carte en &pi\xE8" "ce jointe...";
    std::vector<MenuTemplateItem> m;

    // Each item has a mnemonic of its own within its pop-up, in both editions.
    m.push_back(Popup("&Fichier"));
    m.push_back(Item(cmd::kLoadContactBase, "Char&ger une base de contacts..."));
    // Only the directory edition gets the CSV conversion, placed right after the item that loads a
    // base.
    if (edition.isDirectoryEdition)
        m.push_back(Item(cmd::kExportBaseCsv, "&Convertir la base en (.csv) pour Excel..."));
    m.push_back(Item(cmd::kCloseContactBase, "Fermer la &base de contacts"));
    m.push_back(Separator());
    m.push_back(Item(cmd::kOpenSalesFolder, "&Ouvrir une gestion commerciale..."));
    m.push_back(Item(cmd::kImportSalesCsv, "Impor&ter des fichiers CSV..."));
    m.push_back(Item(cmd::kCloseSalesFolder, "&Fermer"));
    m.push_back(Separator());
    m.push_back(Item(cmd::kPrint, "&Imprimer...\tCtrl+P"));
    m.push_back(Item(cmd::kPrintPreview, "Aper\xE7u a&vant impression"));
    m.push_back(Item(cmd::kPrintSetup, "Co&nfiguration de l'impression..."));
    m.push_back(Separator());
    m.push_back(Item(cmd::kExportImage, exportImage));
    m.push_back(Item(cmd::kMailImage, mailImage));
    m.push_back(Separator());
    m.push_back(Item(cmd::kExit, "&Quitter"));
    EndLevel(m);

    m.push_back(Popup("&Edition"));
    m.push_back(Item(cmd::kCopy, "&Copier l'image carte\tCtrl+C"));
    m.push_back(Separator());
    m.push_back(Item(cmd::kExportImage, exportImage));
    m.push_back(Item(cmd::kMailImage, mailImage));
    EndLevel(m);

    m.push_back(Popup("&Outils"));
    m.push_back(Item(cmd::kAddressSearch, "&Recherche d'adresse..."));
    m.push_back(Item(cmd::kContacts, "Affichage des &contacts"));
    m.push_back(Item(cmd::kReperage, "R&ep\xE9rage..."));
    // Route planning is left out of the directory edition, so Outils has one item fewer there.
    if (!edition.isDirectoryEdition)
        m.push_back(Item(cmd::kRoutePlanning, "Calcul d'&itin\xE9raires..."));
    m.push_back(Separator());
    m.push_back(Item(cmd::kSendSms, "Envoyer un &sms..."));
    m.push_back(Item(cmd::kSendFax, "Envoyer un &fax..."));
    m.push_back(Item(cmd::kSendLetter, "Envoyer un co&urrier..."));
    EndLevel(m);

    m.push_back(Popup("&Carte"));
    m.push_back(Item(cmd::kHandTool, "Outil &Main"));
    m.push_back(Item(cmd::kZoomTool, "Outil &Zoom"));
    m.push_back(Separator());
    m.push_back(Item(cmd::kZoomIn, "&Agrandir"));
    m.push_back(Item(cmd::kZoomOut, "&R\xE9" "duire"));
    m.push_back(Item(cmd::kFullView, "&Vue g\xE9n\xE9rale"));
    m.push_back(Item(cmd::kMapOptions, "&Options Carte..."));
    EndLevel(m);

    m.push_back(Popup("&Affichage"));
    m.push_back(Item(cmd::kViewToolbar, "&Barre d'outils"));
    m.push_back(Item(cmd::kViewStatusBar, "Barre d'\xE9&tat"));
    EndLevel(m);

    // The size before the push is the index that the "&?" pop-up entry will have.
    const size_t last = m.size(); // "&?" is the last pop-up of the bar
    m.push_back(Popup("&?"));
    m.push_back(Item(cmd::kHelp, "Ai&de de " + name + " \tF1"));
    m.push_back(Separator());
    m.push_back(Item(cmd::kSubscription, "&Inscription au service sms, fax et courriers..."));
    m.push_back(Item(cmd::kSendTracking, "&Suivi des fax et des courriers..."));
    m.push_back(Separator());
    m.push_back(Item(cmd::kAbout, "&A propos de " + name));
    EndLevel(m);
    // Besides ending its own items, the last pop-up gets MF_END so that the top-level bar ends
    // with it; the earlier pop-ups carry none.
    m[last].flags |= MF_END;
    return m;
}

const std::vector<ToolbarButton>& MainToolbarButtons()
{
    // Separators are {0, 0} and take no image, so the 14 buttons use images 0 to 13 while the list
    // holds 19 entries.
    static const std::vector<ToolbarButton> buttons = {
        {cmd::kLoadContactBase, 0}, {0, 0},
        {cmd::kSendSms, 1}, {cmd::kSendFax, 2}, {cmd::kSendLetter, 3}, {0, 0},
        {cmd::kPrint, 4}, {cmd::kCopy, 5}, {0, 0},
        {cmd::kHandTool, 6}, {cmd::kZoomTool, 7}, {0, 0},
        {cmd::kScaleCombo, 8}, {cmd::kZoomIn, 9}, {cmd::kZoomOut, 10}, {cmd::kFullView, 11}, {0, 0},
        {cmd::kFormatCombo, 12}, {0, 0},
        {cmd::kAbout, 13},
    };
    return buttons;
}

const std::vector<ToolbarButton>& MenuImageToolbarButtons()
{
    // Unlike the main toolbar, images here are reused: image 9 serves three commands and image 5
    // two, so image numbers are not positions.
    static const std::vector<ToolbarButton> buttons = {
        {cmd::kCloseContactBase, 0}, {cmd::kPrintPreview, 1}, {cmd::kPrintSetup, 2},
        {cmd::kExportImage, 3},      {cmd::kMailImage, 4},    {cmd::kExit, 5},
        {cmd::kHelp, 6},             {cmd::kSubscription, 7}, {cmd::kSendTracking, 8},
        {cmd::kExportBaseCsv, 9},
        // The sales folders share the CSV file's and the closing images (an
        // image 0 past the first entry would stand for the entry's place).
        {cmd::kOpenSalesFolder, 9},  {cmd::kCloseSalesFolder, 5}, {cmd::kImportSalesCsv, 9},
    };
    return buttons;
}

namespace {
// The context menu's commands, handled by the map view.
constexpr unsigned kContactProperties = 32860;
constexpr unsigned kReperageHere = 32838;
constexpr unsigned kAddRouteStep = 32843;
constexpr unsigned kMessageToClient = 32830;
constexpr unsigned kMessageToNearbyClients = 32832;
constexpr unsigned kReperageAroundClient = 32839;
constexpr unsigned kExportStatistics = 32840;
constexpr unsigned kStatisticsAroundPoint = 32844;
} // namespace

std::vector<MenuTemplateItem> ViewContextMenuTemplate()
{
    std::vector<MenuTemplateItem> m;
    // It is the single top-level entry, so it carries MF_END at once; its own items end at the
    // last push.
    m.push_back({MF_POPUP | MF_END, 0, "Carte"});
    m.push_back({MF_STRING, kContactProperties, "Propri\xE9t\xE9s contact et actions..."});
    m.push_back({MF_STRING, kReperageHere, "Rep\xE9rage sur ce point et actions"});
    m.push_back(Separator());
    m.push_back({MF_STRING, kAddRouteStep, "Ajouter une \xE9tape"});
    // The client under the cursor and the statistics shown.
    m.push_back(Separator());
    m.push_back({MF_STRING, kReperageAroundClient, "Rep\xE9rage autour de ce client"});
    m.push_back({MF_STRING, kMessageToClient, "Ecrire un message \xE0 ce client"});
    m.push_back({MF_STRING, kMessageToNearbyClients, "Ecrire un message aux clients proches"});
    m.push_back({MF_STRING, kStatisticsAroundPoint, "Statistiques autour de ce point"});
    // MF_END here closes the pop-up's ten entries, separators included.
    m.push_back({MF_STRING | MF_END, kExportStatistics, "Exporter les statistiques..."});
    return m;
}

const std::vector<ToolbarButton>& ViewContextToolbarButtons()
{
    // Three buttons, for the three items above the second separator, with images 0 to 2 in order.
    static const std::vector<ToolbarButton> buttons = {
        {kContactProperties, 0}, {kReperageHere, 1}, {kAddRouteStep, 2}};
    return buttons;
}

bool IsCheckedMenuCommand(unsigned command)
{
    // Nine commands qualify: the five side-panel pages, the two tool modes and the two bar
    // toggles. Every other command, the context menu's included, gets no check mark.
    switch (static_cast<int>(command)) {
    case cmd::kAddressSearch:
    case cmd::kContacts:
    case cmd::kReperage:
    case cmd::kRoutePlanning:
    case cmd::kMapOptions:
    case cmd::kHandTool:
    case cmd::kZoomTool:
    case cmd::kViewToolbar:
    case cmd::kViewStatusBar:
        return true;
    default:
        return false;
    }
}
