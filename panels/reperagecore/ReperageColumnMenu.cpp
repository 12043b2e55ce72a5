/*
 * Builds the column popup of the Repérage lists as a menu template, and decides which of its
 * commands are greyed for a clicked column. CheckCommandLevel turns a chosen check command into
 * the precision level that the check code compares against.
 */
#include "panels/reperagecore/ReperageColumnMenu.h"

using namespace reperagemenu;

std::vector<MenuTemplateItem> ReperageColumnMenuTemplate()
{
    // The first item opens the popup. MF_END marks the last item of each level, so the popup and
    // its last command both carry it.
    return {
        {MF_POPUP | MF_END, 0, "Colonnes"},
        {MF_STRING, kMoveRight, "D\xE9placer la colonne vers la &droite"},
        {MF_STRING, kMoveLeft, "D\xE9placer la colonne vers la &gauche"},
        {MF_SEPARATOR, 0, ""},
        {MF_STRING, kCheckNumber, "Cocher les contacts localis\xE9s au n\xB0 de rue"},
        {MF_STRING, kCheckStreet, "Cocher les contacts localis\xE9s \xE0 la rue"},
        {MF_STRING, kCheckTown, "Cocher les contacts localis\xE9s \xE0 la ville"},
        {MF_STRING | MF_END, kUncheckAll, "D\xE9" "cocher tout"},
    };
}

ColumnMenuState ColumnMenuFor(int column, int lastFixed, bool checkCommands)
{
    ColumnMenuState s;
    // Clicks outside the fixed columns, or at a negative position, open no menu.
    if (column < 0 || column > lastFixed)
        return s;
    s.shown = true;
    // The first column cannot move left and the last fixed one cannot move right.
    if (column == 0)
        s.grayed.push_back(kMoveLeft);
    if (column == lastFixed)
        s.grayed.push_back(kMoveRight);
    if (!checkCommands)
        s.grayed.insert(s.grayed.end(), {kCheckNumber, kCheckStreet, kCheckTown, kUncheckAll});
    return s;
}

// These levels follow the menu texts: street number 6, street 5, town 4. 0 for "Décocher tout"
// lets one handler serve all four commands.
int CheckCommandLevel(unsigned command)
{
    switch (command) {
    case kCheckNumber: return 6;
    case kCheckStreet: return 5;
    case kCheckTown: return 4;
    case kUncheckAll: return 0;
    default: return -1;
    }
}
