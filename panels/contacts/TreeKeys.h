#pragma once
// What the keyboard does in the contacts tree, as in the desktop's own
// trees: the arrows, the page keys, Home and End move the selection over the
// rows shown; Left closes a node or goes to the parent, Right opens a node or
// goes to its first child; the keypad's + and - open and close, its * opens
// the node and every node under it; typed letters go to the next row whose
// label begins with them.
#include <cstdint>
#include <string>

#include "panels/contacts/ContactsTreeModel.h"

namespace contacts {

enum class TreeKey { Up, Down, PageUp, PageDown, Home, End, Left, Right, Expand, Collapse, ExpandAll };

// Opens or closes the nodes of model that key opens or closes and returns
// the item selected after it: the same item when the key does not move the
// selection; the first row when nothing shown was selected. pageRows is the
// number of rows that a page key passes.
TreeItem ApplyTreeKey(ContactsTreeModel& model, const TreeItem& selected, TreeKey key, int pageRows);

// Whether label begins with typed, ignoring case and accents
// (Windows-1252).
bool LabelBeginsWith(const std::string& label, const std::string& typed);

// The letters typed in the tree: those typed without a pause of more than
// kPauseMs make one text, searched from the selected row; a new text, or the
// same letter again, searches from the row after it. The search goes round
// the rows shown.
class TreeTypeAhead {
public:
    static constexpr int64_t kPauseMs = 1000;

    // The row to select after c was typed at ms (a clock in milliseconds),
    // or -1 when no row shown begins with the text typed.
    int Type(const ContactsTreeModel& model, int selectedRow, char c, int64_t ms);
    const std::string& Typed() const { return m_typed; }

private:
    std::string m_typed;
    int64_t m_last = 0;
};

} // namespace contacts
