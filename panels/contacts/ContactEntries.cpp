#include "panels/contacts/ContactEntries.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "mapengine/foundation/TextHelpers.h"
#include "sources/addressbook/ContactRecord.h"
#include "sources/contactbase/ContactBase.h"
#include "sources/contactbase/ContactBaseRecord.h"

namespace contacts {

namespace {

constexpr int kMaxLevel = 6;
constexpr int kLabelMax = 255; // characters of a tree label

std::string Cut(std::string text)
{
    if (text.size() > static_cast<size_t>(kLabelMax))
        text.resize(kLabelMax);
    return text;
}

struct Names {
    std::string title, first, last, company;
    bool Both() const { return !first.empty() && !last.empty(); }
    std::string Single() const { return !title.empty() ? title : !first.empty() ? first : last; }
};

std::string BaseField(const ContactBaseRecord& record, int field)
{
    const char* text = ContactFieldText(record, field);
    return text ? text : "";
}

Names NamesOf(const ContactRecord& c)
{
    return {FieldText(c.title), FieldText(c.firstName), FieldText(c.lastName), FieldText(c.company)};
}

} // namespace

int EntryImage(int level)
{
    return kFirstEntryImage + std::clamp(level, 0, kMaxLevel);
}

int PointImage(int level)
{
    return kFirstPointImage + std::clamp(level, 0, kMaxLevel);
}

int BaseNodeImage(bool hasBase, int kind)
{
    if (!hasBase)
        return kOutlookImage;
    switch (kind) {
    case 3: return 10;
    case 2: return 11;
    case 5: return 12;
    default: return kOutlookImage;
    }
}

std::vector<ContactEntry> EntriesOf(const ContactRecord& contact)
{
    std::vector<ContactEntry> entries;
    const bool company = contact.company[0] != '\0';
    const auto office = [&](int image) {
        entries.push_back({Group::Office, image, true, contact.office.shown != 0});
    };
    if (contact.home.level != 0) {
        entries.push_back({Group::Home, EntryImage(contact.home.level), false, contact.home.shown != 0});
        if (company && contact.office.level == 0)
            office(kFirstEntryImage);
    }
    if (contact.office.level != 0)
        office(EntryImage(contact.office.level));
    if (contact.home.level == 0 && contact.office.level == 0) {
        if (company)
            office(kFirstEntryImage);
        else
            entries.push_back({Group::Other, kFirstEntryImage, false, false});
    }
    return entries;
}

std::string FormatByFirstName(const ContactRecord& contact, bool shortForm)
{
    const Names n = NamesOf(contact);
    const std::string name = n.Both() ? n.first + " " + n.last : n.Single();
    if (shortForm)
        return Cut(name);
    return Cut(n.company.empty() ? name + " (bureau)" : name + " - " + n.company);
}

std::string FormatByLastName(const ContactRecord& contact, bool shortForm)
{
    const Names n = NamesOf(contact);
    if (shortForm)
        return Cut(n.Both() ? n.last + ", " + n.first : n.Single());
    if (n.company.empty())
        return Cut((n.Both() ? n.last + ", " + n.first : n.Single()) + " (bureau)");
    if (n.Both())
        return Cut(n.last + ", " + n.first + " - " + n.company);
    if (!n.title.empty())
        return Cut(n.title + " - " + n.company);
    if (!n.first.empty())
        return Cut(n.first + " (" + n.company + ")");
    return Cut(n.last + " - " + n.company);
}

std::string FormatBasePoint(const ContactBaseRecord& record, int mode)
{
    const std::string name = BaseField(record, kFieldName);
    const std::string trade = BaseField(record, kFieldTradeName);
    const std::string named = trade.empty() ? name : name + " - " + trade;
    switch (mode) {
    case kByPostCode: return Cut("(" + BaseField(record, kFieldPostCode) + ") " + named);
    case kByNafCode: return Cut("(" + BaseField(record, kFieldNafCode) + ") " + named);
    default: return Cut(named);
    }
}

std::vector<PointRow> BasePointsInOrder(const CContactBase& base, int mode)
{
    std::vector<PointRow> rows;
    rows.reserve(static_cast<std::size_t>(std::max(0, base.GetCount())));
    for (int i = 0; i < base.GetCount(); ++i)
        rows.push_back({FormatBasePoint(*base.GetRecord(i), mode), i});
    SortByLabel(rows);
    return rows;
}

bool LabelBefore(const std::string& a, const std::string& b)
{
    return MakeLabelKey(a) < MakeLabelKey(b);
}

LabelKey MakeLabelKey(const std::string& label)
{
    LabelKey key{std::string(), std::string(label.c_str())};
    // Room for every two-letter fold (Œ, Æ, ß); the blanks the fold pads
    // with are cut, so a label sorts before its own continuations.
    const int room = static_cast<int>(key.label.size()) * 2 + 3;
    std::vector<char> work(static_cast<size_t>(room) + 1, '\0');
    std::memcpy(work.data(), key.label.data(), key.label.size());
    FoldTextToAscii(work.data(), room);
    key.folded.assign(work.data(), strnlen(work.data(), static_cast<size_t>(room)));
    while (!key.folded.empty() && key.folded.back() == ' ')
        key.folded.pop_back();
    return key;
}

std::string PositionMessage(int status, bool addressBookEntry)
{
    static const char* const kReasons[] = {nullptr, "La base de donn\xE9" "es cartographique ne couvre pas ce pays",
                                           "Le code postal n'est pas correctement renseign\xE9",
                                           "Le nom de commune n'existe pas dans la base.",
                                           "Ce nom de ville appartient \xE0 plusieurs communes."};
    std::string text = "La position de ce contact n'est pas connue pr\xE9" "cisement.\n";
    if (status > 0 && status <= 4)
        text += kReasons[status];
    text += "\n";
    if (addressBookEntry)
        text += "Voulez-vous corriger l'adresse ?\n";
    return text;
}

int MarkerKind(int level)
{
    return level >= 6 ? 2 : level == 5 ? 1 : 0;
}

} // namespace contacts
