/*
 * Turns navigation keys and typed letters into a new selection over ContactsTreeModel's shown
 * rows. ApplyTreeKey finds the selected item's row, moves by clamping a target row into the shown
 * range, and opens or closes fixed nodes through SetExpanded, after which the model's rows follow.
 * TreeTypeAhead keeps the typed text and the time of the last key between calls, and matches
 * labels through a case- and accent-folding compare.
 */
#include "panels/contacts/TreeKeys.h"

#include <algorithm>

#include "mapengine/foundation/TextHelpers.h"

namespace contacts {

namespace {

// Letters and digits fold to their upper-case, unaccented letter; other
// characters stay as they are.
char Folded(char c)
{
    // Only the first character that FoldCharToAscii writes is used. Anything that does not fold to
    // an upper-case letter or digit keeps its own byte, so punctuation compares exactly.
    char first = 0;
    FoldCharToAscii(c, &first, nullptr);
    const bool plain = (first >= 'A' && first <= 'Z') || (first >= '0' && first <= '9');
    return plain ? first : c;
}

// Only fixed nodes open. If the node is not on a shown row afterwards, RowOf gives -1 and the
// nodes under it are left as they are.
void ExpandAll(ContactsTreeModel& model, const TreeItem& node)
{
    if (!IsFixedNode(node.kind))
        return;
    model.SetExpanded(node.kind, true);
    const int first = model.RowOf(node);
    if (first < 0)
        return;
    // The nodes under it follow its row while it stands deeper than them.
    const int depth = model.Depth(node);
    // RowCount is read on each pass because opening a node inserts its children's rows right after
    // it, and they are then visited in turn. With everything closed, * on Root opens Root, then
    // the address book, then each group that has entries as it appears, then the base.
    for (int row = first + 1; row < model.RowCount(); ++row) {
        const TreeItem below = model.ItemAt(row);
        if (model.Depth(below) <= depth)
            break;
        if (IsFixedNode(below.kind))
            model.SetExpanded(below.kind, true);
    }
}

} // namespace

TreeItem ApplyTreeKey(ContactsTreeModel& model, const TreeItem& selected, TreeKey key, int pageRows)
{
    const int count = model.RowCount();
    if (count == 0)
        return selected;
    const int row = model.RowOf(selected);
    // A hidden or vanished selection restarts at the first row.
    if (row < 0)
        return model.ItemAt(0);
    // Targets are clamped into the shown rows: Up on row 0 stays on row 0, and PageDown by 20 from
    // row 15 of 25 lands on row 24.
    const auto moveTo = [&](int target) { return model.ItemAt(std::clamp(target, 0, count - 1)); };
    const bool node = model.HasChildren(selected);
    const bool open = node && model.IsExpanded(selected.kind);
    switch (key) {
    case TreeKey::Up: return moveTo(row - 1);
    case TreeKey::Down: return moveTo(row + 1);
    // A page of 0 or fewer rows still moves one row.
    case TreeKey::PageUp: return moveTo(row - std::max(1, pageRows));
    case TreeKey::PageDown: return moveTo(row + std::max(1, pageRows));
    case TreeKey::Home: return moveTo(0);
    case TreeKey::End: return moveTo(count - 1);
    case TreeKey::Left:
        if (open) {
            model.SetExpanded(selected.kind, false);
            return selected;
        }
        // Left on a closed node or an entry goes to the parent's row; Root has no parent and stays
        // selected.
        return model.Parent(selected).IsOk() ? model.Parent(selected) : selected;
    case TreeKey::Right:
        if (node && !open) {
            model.SetExpanded(selected.kind, true);
            return selected;
        }
        // On an open node the next row is its first child, since children follow their parent
        // directly.
        return open ? moveTo(row + 1) : selected;
    case TreeKey::Expand:
        if (node)
            model.SetExpanded(selected.kind, true);
        return selected;
    case TreeKey::Collapse:
        if (open)
            model.SetExpanded(selected.kind, false);
        return selected;
    case TreeKey::ExpandAll: ExpandAll(model, selected); return selected;
    }
    return selected;
}

bool LabelBeginsWith(const std::string& label, const std::string& typed)
{
    // An empty text matches nothing, and a label shorter than the text cannot match.
    if (typed.empty() || label.size() < typed.size())
        return false;
    for (std::size_t i = 0; i < typed.size(); ++i)
        if (Folded(label[i]) != Folded(typed[i]))
            return false;
    return true;
}

int TreeTypeAhead::Type(const ContactsTreeModel& model, int selectedRow, char c, int64_t ms)
{
    // A pause longer than kPauseMs starts a new text.
    if (ms - m_last > kPauseMs)
        m_typed.clear();
    m_last = ms;
    m_typed += c;
    // The same letter again goes on to the next row that begins with it.
    const bool repeated = std::all_of(m_typed.begin(), m_typed.end(), [&](char t) { return Folded(t) == Folded(c); });
    const std::string wanted = repeated ? std::string(1, c) : m_typed;
    const int count = model.RowCount();
    if (count == 0)
        return -1;
    // Without a selection the search starts at row 0. A first or repeated letter starts after the
    // selected row so the selection moves on; a longer text starts on it so it stays while it
    // still matches. With 5 rows, row 4 selected and one letter typed, rows 0 to 4 are tried in
    // that order.
    const int from = selectedRow < 0 ? 0 : (m_typed.size() == 1 || repeated ? selectedRow + 1 : selectedRow);
    for (int k = 0; k < count; ++k) {
        const int row = (from + k) % count;
        if (LabelBeginsWith(model.Label(model.ItemAt(row)), wanted))
            return row;
    }
    return -1;
}

} // namespace contacts
