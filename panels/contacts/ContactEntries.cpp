/*
 * Turns address-book contacts and contact-base records into the contacts tree's entries, images
 * and labels, and orders them. Labels are cut to 255 characters. Order compares MakeLabelKey's
 * folded text first, then the raw bytes. BaseOrder builds a 24-byte prefix key per record in
 * parallel parts and merges the parts; only runs that share a prefix get full label keys, with the
 * record index breaking ties.
 */
#include "panels/contacts/ContactEntries.h"

#include <algorithm>
#include <cstring>
#include <thread>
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
    // Falls back from the title to the first name to the last name; the result may be empty.
    std::string Single() const { return !title.empty() ? title : !first.empty() ? first : last; }
};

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

// A located home comes first. A contact with a company but an unlocated office still gets an
// office entry with the level-0 image. Example: home level 3, office level 0 and company "X" give
// Home (image 4) then Office (image 1).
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
    // Example: "Jean" and "Dupont" with no company give "Jean Dupont (bureau)" in long form; with
    // company "ACME" they give "Jean Dupont - ACME".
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
    // With a company but only one name set, the preference is the title form, then "first
    // (company)", then "last - company".
    if (!n.title.empty())
        return Cut(n.title + " - " + n.company);
    if (!n.first.empty())
        return Cut(n.first + " (" + n.company + ")");
    return Cut(n.last + " - " + n.company);
}

namespace {

// Appends text to the label of length n, at most kLabelMax characters in all.
void Put(char* label, std::size_t& n, const char* text)
{
    // Stops at kLabelMax characters, so the terminator written afterwards lands at index kLabelMax
    // at most; the buffer therefore needs kLabelMax + 1 bytes.
    while (*text && n < static_cast<std::size_t>(kLabelMax))
        label[n++] = *text++;
}

// FormatBasePoint's label in label (kLabelMax + 1 bytes), without an
// allocation: a million of them are made for each sort of the base.
std::size_t FormatBasePointInto(const ContactBaseRecord& record, int mode, char* label)
{
    std::size_t n = 0;
    // The post code and NAF modes prefix the code in parentheses, e.g. "(75001) Durand - Bati";
    // any other mode adds no prefix.
    const int codeField = mode == kByPostCode ? kFieldPostCode : mode == kByNafCode ? kFieldNafCode : -1;
    if (codeField >= 0) {
        Put(label, n, "(");
        Put(label, n, ContactFieldText(record, codeField));
        Put(label, n, ") ");
    }
    Put(label, n, ContactFieldText(record, kFieldName));
    const char* trade = ContactFieldText(record, kFieldTradeName);
    if (*trade) {
        Put(label, n, " - ");
        Put(label, n, trade);
    }
    label[n] = '\0';
    return n;
}

} // namespace

std::string FormatBasePoint(const ContactBaseRecord& record, int mode)
{
    char label[kLabelMax + 1];
    const std::size_t n = FormatBasePointInto(record, mode, label);
    return std::string(label, n);
}

namespace {

// The first bytes of a label's fold, in an order that compares as the
// folds' bytes compare (a shorter fold first).
struct PrefixKey {
    static constexpr std::size_t kBytes = 24;
    uint64_t word[3];
    int32_t index;
    // Bytes are packed from the top bits down, so comparing the words compares the bytes in order,
    // and the zero padding puts a shorter fold first. Equal prefixes fall back to the record
    // index.
    bool operator<(const PrefixKey& o) const
    {
        if (word[0] != o.word[0])
            return word[0] < o.word[0];
        if (word[1] != o.word[1])
            return word[1] < o.word[1];
        if (word[2] != o.word[2])
            return word[2] < o.word[2];
        return index < o.index;
    }
    bool SamePrefix(const PrefixKey& o) const
    {
        return word[0] == o.word[0] && word[1] == o.word[1] && word[2] == o.word[2];
    }
};

PrefixKey MakePrefixKey(const ContactBaseRecord& record, int mode, int32_t index)
{
    // As MakeLabelKey folds, without its allocations.
    char work[2 * kLabelMax + 4];
    const std::size_t labelLength = FormatBasePointInto(record, mode, work);
    // The room rule is the same as MakeLabelKey's. For a label of 255 characters, room + 1 is 514,
    // which is exactly work's size.
    const int room = static_cast<int>(labelLength) * 2 + 3;
    // Zeroes everything from the label's end through room, so the fold sees a terminated string
    // with space to grow.
    std::memset(work + labelLength, 0, static_cast<std::size_t>(room) + 1 - labelLength);
    FoldTextToAscii(work, room);
    std::size_t length = strnlen(work, static_cast<std::size_t>(room));
    // Trailing blanks are cut as MakeLabelKey cuts them, so prefix keys and whole keys agree.
    while (length > 0 && work[length - 1] == ' ')
        --length;
    PrefixKey key{{0, 0, 0}, index};
    // Byte i goes into word i / 8 at shift 56 - 8 * (i % 8). Example: byte 9 lands in word 1, at
    // bits 48 to 55.
    for (std::size_t i = 0; i < PrefixKey::kBytes && i < length; ++i)
        key.word[i / 8] |= static_cast<uint64_t>(static_cast<unsigned char>(work[i])) << (56 - 8 * (i % 8));
    return key;
}

// The keys of one prefix put in whole-label order.
void SortRun(const CContactBase& base, int mode, std::vector<PrefixKey>::iterator first,
             std::vector<PrefixKey>::iterator last)
{
    std::vector<std::pair<LabelKey, int32_t>> whole;
    for (auto k = first; k != last; ++k)
        whole.emplace_back(MakeLabelKey(FormatBasePoint(*base.GetRecord(k->index), mode)), k->index);
    std::sort(whole.begin(), whole.end(), [](const auto& a, const auto& b) {
        return a.first < b.first || (!(b.first < a.first) && a.second < b.second);
    });
    for (const auto& w : whole)
        (first++)->index = w.second;
}

} // namespace

std::vector<int32_t> BaseOrder(const CContactBase& base, int mode, int perPart)
{
    // A negative count is treated as an empty base.
    const int count = std::max(0, base.GetCount());
    std::vector<PrefixKey> keys(static_cast<std::size_t>(count));
    // A large base's keys are made and sorted in parts on a few cores, the
    // parts then merged.
    const int cores = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    // Example: 120000 records with perPart 50000 and four cores give 2 parts of 60000. Ten records
    // give one part and start no thread.
    const int parts = std::clamp(count / std::max(1, perPart), 1, cores);
    const int part = (count + parts - 1) / parts;
    // The bound is clamped so that the last part ends at count even when parts * part overshoots
    // it.
    const auto bound = [&](int p) { return keys.begin() + std::min(count, p * part); };
    // Each part writes and sorts only its own slots, so no two threads touch the same keys; part 0
    // runs on the calling thread.
    const auto makeAndSort = [&](int p) {
        for (int32_t i = std::min(count, p * part); i < std::min(count, (p + 1) * part); ++i)
            keys[static_cast<std::size_t>(i)] = MakePrefixKey(*base.GetRecord(i), mode, i);
        std::sort(bound(p), bound(p + 1));
    };
    std::vector<std::thread> workers;
    for (int p = 1; p < parts; ++p)
        workers.emplace_back(makeAndSort, p);
    makeAndSort(0);
    for (std::thread& w : workers)
        w.join();
    // Bottom-up merging: width 1 merges parts 0 and 1, 2 and 3, and so on; an odd last part waits
    // for a wider pass. Example: with 3 parts, width 1 merges 0 with 1, then width 2 merges that
    // with 2.
    for (int width = 1; width < parts; width *= 2)
        for (int p = 0; p + width < parts; p += 2 * width)
            std::inplace_merge(bound(p), bound(p + width), bound(std::min(parts, p + 2 * width)));
    // After the merge, keys with equal prefixes are adjacent, and runs of one need no full
    // comparison.
    for (auto run = keys.begin(); run != keys.end();) {
        auto end = run + 1;
        while (end != keys.end() && end->SamePrefix(*run))
            ++end;
        if (end - run > 1)
            SortRun(base, mode, run, end);
        run = end;
    }
    std::vector<int32_t> order;
    order.reserve(keys.size());
    for (const PrefixKey& k : keys)
        order.push_back(k.index);
    return order;
}

bool LabelBefore(const std::string& a, const std::string& b)
{
    return MakeLabelKey(a) < MakeLabelKey(b);
}

LabelKey MakeLabelKey(const std::string& label)
{
    // The copy through c_str drops anything after an embedded NUL.
    LabelKey key{std::string(), std::string(label.c_str())};
    // Room for every two-letter fold (Œ, Æ, ß); the blanks the fold pads
    // with are cut, so a label sorts before its own continuations.
    const int room = static_cast<int>(key.label.size()) * 2 + 3;
    std::vector<char> work(static_cast<size_t>(room) + 1, '\0');
    std::memcpy(work.data(), key.label.data(), key.label.size());
    FoldTextToAscii(work.data(), room);
    // strnlen bounds the length even if the fold fills all of room.
    key.folded.assign(work.data(), strnlen(work.data(), static_cast<size_t>(room)));
    while (!key.folded.empty() && key.folded.back() == ' ')
        key.folded.pop_back();
    return key;
}

std::string PositionMessage(int status, bool addressBookEntry)
{
    // Index 0 is unused. A status outside 1 to 4 adds no reason, but the line break still follows.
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
    // Levels below 5, negative ones included, give 0.
    return level >= 6 ? 2 : level == 5 ? 1 : 0;
}

} // namespace contacts
