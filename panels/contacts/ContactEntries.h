#pragma once
// What the contacts tree shows of the address book and the contact base:
// the entries of a contact (home, office, other) with their images and
// label forms, the labels of each group mode, the order of a group's
// children and the message of an imprecise position.
#include <cstdint>
#include <string>
#include <vector>

class CContactBase;
struct ContactBaseRecord;
struct ContactRecord;
struct ContactAddress;

namespace contacts {

enum class Group { Home, Office, Other };

// Label and sort modes: 0 first name, 1 last name, 2 company (groups);
// 2 name, 3 post code, 4 NAF code (base points).
enum LabelMode : int { kByFirstName = 0, kByLastName = 1, kByCompany = 2, kByName = 2, kByPostCode = 3, kByNafCode = 4 };

// Tree images.
constexpr int kGroupImage = 0;
constexpr int kOutlookImage = 9;
constexpr int kFirstEntryImage = 1;  // address-book entry of level 0
constexpr int kFirstPointImage = 13; // base point of level 0

struct ContactEntry {
    Group group;
    int image;
    bool longForm; // office entries
    bool checked;  // from the address's shown flag; other entries never
};

// A contact's entries in the order they are appended: at most one office
// entry, and an "Autres" entry only when it has no other.
std::vector<ContactEntry> EntriesOf(const ContactRecord& contact);
// The image of an address-book entry or base point of a level, the level
// held to 0-6 so that a corrupt level never picks another picture.
int EntryImage(int level);
int PointImage(int level);
// The base node's image by base kind (3, 2, CSV 5; any other and no base 9).
int BaseNodeImage(bool hasBase, int kind);

// The name labels of modes 0 and 1 (short: home and other entries).
std::string FormatByFirstName(const ContactRecord& contact, bool shortForm);
std::string FormatByLastName(const ContactRecord& contact, bool shortForm);
std::string FormatBasePoint(const ContactBaseRecord& record, int mode);

// The order of a group's children: labels compared without case or
// accents (blanks and control characters as the text helpers fold them),
// then byte by byte, so that every toolkit lists them alike.
bool LabelBefore(const std::string& a, const std::string& b);
// A label's sort key, made once: keys compare as LabelBefore compares
// their labels.
struct LabelKey {
    std::string folded;
    std::string label;
    bool operator<(const LabelKey& o) const { return folded != o.folded ? folded < o.folded : label < o.label; }
};
LabelKey MakeLabelKey(const std::string& label);
// Sorts (label, payload) rows by label, equal labels kept in their order.
template <class Row>
void SortByLabel(std::vector<Row>& rows);

// The base's records as the tree lists them by the base mode: in label
// order, equal labels in record order. The base keeps its records in byte
// order of their names ("Wilson" before "\xC9picerie"); the tree folds the
// accents, as for the address book's entries. Each label is made and folded
// once, and only labels that begin alike are compared whole, so that a
// million companies sort in a fraction of a second. A base of perPart
// companies or more is sorted in parts on up to four cores.
constexpr int kBaseOrderPart = 50000;
std::vector<int32_t> BaseOrder(const CContactBase& base, int mode, int perPart = kBaseOrderPart);

// The message of a double click on an entry located below level 2: its
// first line, the reason for the geocoding status and, for an
// address-book entry, the question whether to correct the address.
std::string PositionMessage(int status, bool addressBookEntry);
// The target marker of a located entry: 0 to level 4, 1 street, 2 number.
int MarkerKind(int level);

} // namespace contacts

#include <algorithm>

template <class Row>
void contacts::SortByLabel(std::vector<Row>& rows)
{
    // Each label folded once, not at every comparison.
    std::vector<std::pair<LabelKey, size_t>> keys;
    keys.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        keys.emplace_back(MakeLabelKey(rows[i].label), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    for (const auto& k : keys)
        sorted.push_back(std::move(rows[k.second]));
    rows = std::move(sorted);
}
