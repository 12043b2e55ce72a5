#pragma once
// The main window's menu template (menu 181) and the buttons of its two
// image toolbars: 181, the main toolbar, and 453, which only lends its
// images to the menu commands that have no button; the map view's context
// menu (184) and its image toolbar.
#include <vector>

#include "shell/controls/core/OwnerDrawMenu.h"

struct EditionSettings;

// The menu of an edition, in the form of a menu template (Windows-1252 texts,
// MF_END on the last item of each level).
std::vector<MenuTemplateItem> FrameMenuTemplate(const EditionSettings& edition);

// Buttons of the main toolbar, left to right; command 0 is a separator.
// Image numbers count the buttons only.
const std::vector<ToolbarButton>& MainToolbarButtons();
// The image toolbar of the other menu commands.
const std::vector<ToolbarButton>& MenuImageToolbarButtons();

// The map view's context menu (menu 184: one pop-up) and the buttons of the
// image toolbar 184 that gives its items their images.
std::vector<MenuTemplateItem> ViewContextMenuTemplate();
const std::vector<ToolbarButton>& ViewContextToolbarButtons();

// The commands whose menu items carry a check mark (GTK makes them check items).
bool IsCheckedMenuCommand(unsigned command);
