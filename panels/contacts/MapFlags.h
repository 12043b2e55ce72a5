#pragma once
// The contacts tree's check boxes copied into the display flags that the
// map reads: the address book's options and each address's shown flag, the
// contact base's master and shown flags and each company's shown flag.
#include <optional>
#include <vector>

class CAddressBook;
class CContactBase;

namespace contacts {

// The check boxes as the tree holds them; an entry a contact or company does
// not have is nullopt. Entries are found by index into the book and base as
// they are now: the tree is rebuilt whenever either is reloaded.
struct TreeChecks {
    std::optional<bool> root;
    std::optional<bool> outlook, home, office; // present together
    std::vector<std::optional<bool>> homeEntries, officeEntries;
    std::optional<bool> baseNode;
    std::vector<std::optional<bool>> points;
};

// The contact base's two switches (the master switch is the root's box).
struct BaseSwitches {
    bool master = true;
    bool shown = true;
};

// Copies every box into its flag; true when a flag the map shows changed.
// A home entry's box is read only while "Domicile" is ticked.
bool UpdateMapFlags(const TreeChecks& checks, CAddressBook* book, CContactBase* base, BaseSwitches& switches);

} // namespace contacts
