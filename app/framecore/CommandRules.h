#pragma once
// Which commands of the main window are enabled and checked. A command whose
// subsystem is not part of the program yet stays disabled.
#include <cstdint>

enum class Subsystem : uint8_t {
    Frame,       // always there
    DataSources, // contact bases, sales folders, the document's commands
    MapView,     // map tools, zoom, pan
    Printing,    // printing, image export, clipboard
    Messaging,   // SMS, fax, letters and the account
    RoutePanel,  // route planning page
    DirectoryExtras, // the directory edition's own dialogs (about box, CSV export)
    MessagingAccount, // the messaging account and the send log
    ContactBases,    // loading and closing a contact base (the document's commands)
    SalesFolders,    // opening, closing and importing a sales folder
};

struct FrameState {
    bool directoryEdition = false;
    int visiblePage = -1; // the side panel page whose window is shown, -1 when the pane is hidden
    bool toolbarShown = true;
    bool statusBarShown = true;
    int currentTool = 0; // 0 hand, 1 zoom
    bool salesFolderOpen = false;
    bool contactBaseLoaded = false;
    // Which subsystems this build carries, one bit per Subsystem value.
    uint32_t available = 1u << static_cast<unsigned>(Subsystem::Frame);

    bool Has(Subsystem s) const { return (available >> static_cast<unsigned>(s)) & 1u; }
    void Provide(Subsystem s) { available |= 1u << static_cast<unsigned>(s); }
};

struct CommandState {
    bool enabled = false;
    bool checked = false;
};

// The state of a command id; unknown ids are disabled.
CommandState GetCommandState(int commandId, const FrameState& state);
