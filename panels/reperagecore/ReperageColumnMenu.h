#pragma once
// Popup menu 180 of the Repérage lists: move the clicked column one place
// right or left, and the check commands of the results list.
#include <vector>

#include "shell/controls/core/OwnerDrawMenu.h"

namespace reperagemenu {
inline constexpr unsigned kMoveRight = 32806;
inline constexpr unsigned kMoveLeft = 32807;
inline constexpr unsigned kCheckNumber = 32853;
inline constexpr unsigned kCheckStreet = 32854;
inline constexpr unsigned kCheckTown = 32855;
inline constexpr unsigned kUncheckAll = 32856;
} // namespace reperagemenu

std::vector<MenuTemplateItem> ReperageColumnMenuTemplate();

// The commands greyed for a click on column position `column` of a list
// whose fixed columns end at `lastFixed`; the check commands only where the
// list offers them. Empty with `shown` false when no menu opens there.
struct ColumnMenuState {
    bool shown = false;
    std::vector<unsigned> grayed;
};
ColumnMenuState ColumnMenuFor(int column, int lastFixed, bool checkCommands);
// The precision level of a check command (0 for "Décocher tout"), -1 for another.
int CheckCommandLevel(unsigned command);
