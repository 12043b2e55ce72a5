/*
 * Works out whether each main-window command is enabled and checked from one rule table. Each rule
 * names the command, the subsystem it needs and, optionally, the side-panel page that checks it.
 * GetCommandState finds the command's rule and takes its defaults from the FrameState passed in. A
 * switch then overrides some commands by edition, open documents, bar visibility or current tool.
 * Nothing is kept between calls, so the caller must fill the FrameState before each query.
 */
#include "app/framecore/CommandRules.h"

#include "shell/framecore/CommandIds.h"

namespace {

// One command's defaults: it is enabled while its subsystem's bit is set in FrameState::available.
struct Rule {
    int id;
    Subsystem needs;
    // Page index whose visibility checks the command. For example, kRoutePlanning with 3 is
    // checked exactly while visiblePage is 3. With -1 the page never checks it.
    int checkedWithPage; // -1 none
};

// Every command the menus, toolbar and accelerators carry.
constexpr Rule kRules[] = {
    {cmd::kAbout, Subsystem::Frame, -1},
    {cmd::kHelp, Subsystem::Frame, -1},
    {cmd::kPrintSetup, Subsystem::Frame, -1},
    {cmd::kExit, Subsystem::Frame, -1},
    {cmd::kDrawSettings, Subsystem::Frame, -1},
    {cmd::kViewToolbar, Subsystem::Frame, -1},
    {cmd::kViewStatusBar, Subsystem::Frame, -1},
    {cmd::kFormatCombo, Subsystem::Frame, -1},
    {cmd::kScaleCombo, Subsystem::MapView, -1},
    {cmd::kAddressSearch, Subsystem::Frame, 0},
    {cmd::kReperage, Subsystem::Frame, 2},
    {cmd::kRoutePlanning, Subsystem::Frame, 3},
    {cmd::kMapOptions, Subsystem::Frame, 4},
    {cmd::kContacts, Subsystem::Frame, 5},
    {cmd::kLoadContactBase, Subsystem::ContactBases, -1},
    {cmd::kCloseContactBase, Subsystem::ContactBases, -1},
    {cmd::kOpenSalesFolder, Subsystem::SalesFolders, -1},
    {cmd::kCloseSalesFolder, Subsystem::SalesFolders, -1},
    {cmd::kImportSalesCsv, Subsystem::SalesFolders, -1},
    {cmd::kSave, Subsystem::DataSources, -1},
    {cmd::kExportBaseCsv, Subsystem::DirectoryExtras, -1},
    {cmd::kPrint, Subsystem::Printing, -1},
    {cmd::kPrintPreview, Subsystem::Printing, -1},
    {cmd::kExportImage, Subsystem::Printing, -1},
    {cmd::kMailImage, Subsystem::Printing, -1},
    {cmd::kCopy, Subsystem::Printing, -1},
    {cmd::kSendSms, Subsystem::Messaging, -1},
    {cmd::kSendFax, Subsystem::Messaging, -1},
    {cmd::kSendLetter, Subsystem::Messaging, -1},
    {cmd::kSendTracking, Subsystem::MessagingAccount, -1},
    {cmd::kSubscription, Subsystem::MessagingAccount, -1},
    {cmd::kHandTool, Subsystem::MapView, -1},
    {cmd::kZoomTool, Subsystem::MapView, -1},
    {cmd::kZoomIn, Subsystem::MapView, -1},
    {cmd::kZoomOut, Subsystem::MapView, -1},
    {cmd::kFullView, Subsystem::MapView, -1},
    {cmd::kPanRight, Subsystem::MapView, -1},
    {cmd::kPanLeft, Subsystem::MapView, -1},
    {cmd::kPanDown, Subsystem::MapView, -1},
    {cmd::kPanUp, Subsystem::MapView, -1},
    {cmd::kPanDownLeft, Subsystem::MapView, -1},
    {cmd::kPanDownRight, Subsystem::MapView, -1},
    {cmd::kPanUpLeft, Subsystem::MapView, -1},
    {cmd::kPanUpRight, Subsystem::MapView, -1},
};

} // namespace

CommandState GetCommandState(int id, const FrameState& s)
{
    // Linear scan in which the first rule with the id wins. An id with no rule falls through to
    // the empty CommandState at the end.
    for (const Rule& r : kRules) {
        if (r.id != id)
            continue;
        CommandState c;
        // For example, kPrint needs Printing, so with the default FrameState (only the Frame bit
        // set) it is disabled.
        c.enabled = s.Has(r.needs);
        c.checked = r.checkedWithPage >= 0 && s.visiblePage == r.checkedWithPage;
        // The overrides run after the defaults, so each case replaces or narrows what the table
        // gave.
        switch (id) {
        // Enabling here ignores the table's Frame subsystem entirely; the page-3 check set above
        // still applies.
        case cmd::kRoutePlanning:
            // The directory edition has no route planning.
            c.enabled = !s.directoryEdition;
            break;
        // Outside the directory edition About is always enabled. Inside it, it needs
        // DirectoryExtras, so a directory build without that bit disables it.
        case cmd::kAbout:
            // The directory edition shows an about box of its own.
            c.enabled = !s.directoryEdition || s.Has(Subsystem::DirectoryExtras);
            break;
        // Replaces the table's DirectoryExtras default with a stricter test: all four conditions
        // must hold, so without a loaded base the export stays disabled.
        case cmd::kExportBaseCsv:
            // As "Fermer la base de contacts": while a base is loaded.
            c.enabled = s.directoryEdition && s.Has(Subsystem::DirectoryExtras) && s.Has(Subsystem::ContactBases) &&
                        s.contactBaseLoaded;
            break;
        // The close commands narrow their subsystem default: there must also be something open to
        // close.
        case cmd::kCloseSalesFolder:
            c.enabled = c.enabled && s.salesFolderOpen;
            break;
        case cmd::kCloseContactBase:
            c.enabled = c.enabled && s.contactBaseLoaded;
            break;
        // These two are checked by bar visibility instead of a page, since their rules carry -1.
        case cmd::kViewToolbar:
            c.checked = s.toolbarShown;
            break;
        case cmd::kViewStatusBar:
            c.checked = s.statusBarShown;
            break;
        // currentTool 0 checks the hand and 1 checks the zoom; any other value checks neither.
        case cmd::kHandTool:
            c.checked = s.currentTool == 0;
            break;
        case cmd::kZoomTool:
            c.checked = s.currentTool == 1;
            break;
        default:
            break;
        }
        return c;
    }
    // Unknown id: value-initialised, so disabled and unchecked.
    return {};
}
