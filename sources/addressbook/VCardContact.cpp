/*
 * Maps a parsed vCard to a ContactRecord and back. FindVCardSlots picks, for each record field,
 * the index of the card property that feeds it. VCardToContact reads those properties and turns
 * the card's UTF-8 into single-line Windows-1252 record text. ContactToVCard first reads the card
 * into a "before" record and compares each field with it, so only the fields the user changed are
 * rewritten. A CardEditor applies those changes and holds back removals until it is destroyed, so
 * the slot indices stay valid while it works; NewVCard builds a VERSION and UID card and fills it
 * through the same path.
 */
#include "sources/addressbook/VCardContact.h"

#include <algorithm>
#include <cstring>

#include "platform/settings/FolderPaths.h"

namespace {

// ADR components: post box, extended, street, locality, region, post code,
// country.
constexpr std::size_t kAdrPostBox = 0, kAdrExtended = 1, kAdrStreet = 2, kAdrTown = 3, kAdrPostCode = 5,
                      kAdrCountry = 6, kAdrParts = 7;

bool IsPreferred(const VCardProperty& property)
{
    // A bare PREF type, or a PREF parameter with any non-empty value, marks the property as
    // preferred.
    return property.HasType("PREF") || !property.Param("PREF").empty();
}

// Keeps the first index seen for a field, so a later property of the same kind never replaces an
// earlier one; a negative index leaves the slot as it is.
void TakeFirst(int& slot, int index)
{
    if (slot < 0)
        slot = index;
}

void FindTelSlot(const VCardProperty& tel, int index, VCardSlots& slots)
{
    // Types are tested in this order: a TEL typed CELL and WORK feeds only the mobile, and a FAX
    // goes to the home fax only when it is also HOME, else to the office fax. A TEL with none of
    // the four types gets no slot here.
    if (tel.HasType("CELL"))
        TakeFirst(slots.mobile, index);
    else if (tel.HasType("FAX"))
        TakeFirst(tel.HasType("HOME") ? slots.homeFax : slots.officeFax, index);
    else if (tel.HasType("HOME"))
        TakeFirst(slots.homePhone, index);
    else if (tel.HasType("WORK"))
        TakeFirst(slots.officePhone, index);
}

// A plain record text: Windows-1252, line breaks and tabs as blanks.
std::string RecordText(const std::string& utf8)
{
    std::string text = tvc::Utf8ToCp1252(utf8);
    // Record fields hold one line, so a value "a\nb" becomes "a b".
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    return text;
}

std::string CardText(const char* cp1252)
{
    // Escaping after the conversion keeps a "," or ";" typed in the record from splitting a
    // component when the card is read again.
    return EscapeVCardText(tvc::Cp1252ToUtf8(cp1252));
}

std::vector<std::string> Components(const VCard& card, int slot, std::size_t count)
{
    std::vector<std::string> parts;
    // The value keeps its escapes, so an escaped ";" does not split it; the components that come
    // back are used as plain text.
    if (slot >= 0)
        parts = SplitVCardComponents(VCardPropertyValue(card.properties[static_cast<std::size_t>(slot)]));
    // Padding lets callers index up to count without checks: an N holding only "Doe" still gives
    // an empty names[1], and a missing slot gives count empty strings. Extra components are kept,
    // so rewriting does not lose them.
    if (parts.size() < count)
        parts.resize(count);
    return parts;
}

std::string Text(const VCard& card, int slot)
{
    // A missing property gives empty text, so the record field is cleared.
    return slot >= 0 ? RecordText(VCardPropertyText(card.properties[static_cast<std::size_t>(slot)])) : std::string();
}

template <std::size_t N>
void SetText(char (&field)[N], const std::string& text)
{
    SetContactField(field, text.c_str());
}

// Every line of the address for the record's one street field, joined by
// ", ": the street's own lines, then the extended address (where address
// books put a building or a second line: "Bât. A") and the post box.
std::string StreetLines(const std::vector<std::string>& parts)
{
    std::string text;
    for (std::size_t part : {kAdrStreet, kAdrExtended, kAdrPostBox}) {
        std::size_t start = 0;
        const std::string& value = parts[part];
        // Using <= runs the loop once for an empty value and reads the text after a final line
        // break. For "12 rue X\n": line "12 rue X", then start 9 gives an empty line that is
        // skipped, then start 10 ends the loop.
        while (start <= value.size()) {
            std::size_t end = value.find_first_of("\r\n", start);
            if (end == std::string::npos)
                end = value.size();
            std::string line = value.substr(start, end - start);
            // A line of blanks only is emptied by the first erase (npos), and the second then
            // erases nothing. This also drops the empty line between "\r" and "\n".
            line.erase(0, line.find_first_not_of(" \t"));
            line.erase(line.find_last_not_of(" \t") + 1);
            if (!line.empty())
                text += (text.empty() ? "" : ", ") + line;
            start = end + 1;
        }
    }
    return text;
}

void ReadAddress(const VCard& card, int adr, int phone, int fax, ContactAddress& block)
{
    // Seven components are always returned, so the indexes below are valid even when adr is -1.
    const std::vector<std::string> parts = Components(card, adr, kAdrParts);
    SetText(block.street, RecordText(StreetLines(parts)));
    SetText(block.town, RecordText(parts[kAdrTown]));
    SetText(block.postCode, RecordText(parts[kAdrPostCode]));
    SetText(block.country, RecordText(parts[kAdrCountry]));
    SetText(block.phone, Text(card, phone));
    SetText(block.fax, Text(card, fax));
    FillDefaultCountry(block, false);
}

std::string JoinComponents(const std::vector<std::string>& parts)
{
    std::string value;
    // Puts ";" between the components with none at the end, which reverses SplitVCardComponents
    // for escaped parts.
    for (std::size_t i = 0; i < parts.size(); ++i)
        value += (i ? ";" : "") + parts[i];
    return value;
}

// Escaped components back into a value, keeping those the record does not
// hold (escaped again from their read form).
std::vector<std::string> Escaped(const std::vector<std::string>& parts)
{
    std::vector<std::string> out;
    for (const std::string& part : parts)
        out.push_back(EscapeVCardText(part));
    return out;
}

// Edits one card: values replaced in place, new properties appended,
// emptied ones removed at the end.
class CardEditor {
public:
    // Keeps a reference: the card must outlive the editor, whose destructor edits it.
    explicit CardEditor(VCard& card) : m_card(card) {}

    void Set(int slot, const std::string& value, const char* name, std::vector<std::string> types,
             bool keepEmpty = false)
    {
        // A structured value of separators only, such as ";;;;;;" for a cleared ADR, counts as
        // empty.
        const bool empty = value.empty() || std::all_of(value.begin(), value.end(), [](char c) { return c == ';'; });
        if (slot >= 0) {
            if (empty && !keepEmpty) {
                // The removal waits for the destructor, because erasing now would shift the
                // indices that later Set calls still use.
                m_removed.push_back(slot);
                return;
            }
            VCardProperty& property = m_card.properties[static_cast<std::size_t>(slot)];
            // A quoted-printable value is stored encoded, so matching text does not prove it
            // unchanged; such a value is always rewritten.
            if (property.value == value && !IsQuotedPrintable(property))
                return;
            // The value is written as plain UTF-8 text from now on.
            std::erase_if(property.params,
                          [](const VCardParam& p) { return IsQuotedPrintableParam(p) || p.name == "CHARSET"; });
            property.value = value;
            // An empty line makes the writer build the line from the fields instead of writing
            // back the text that was read.
            property.line.clear();
        } else if (!empty || keepEmpty) {
            // A new property has no group, and it has a TYPE parameter only when types are given.
            VCardProperty property;
            property.name = name;
            if (!types.empty())
                property.params.push_back({"TYPE", std::move(types)});
            property.value = value;
            m_card.properties.push_back(std::move(property));
        }
    }

    ~CardEditor()
    {
        // Erasing from the highest index down keeps the lower indices valid: for removals {2, 5},
        // index 5 goes first, then 2.
        std::sort(m_removed.rbegin(), m_removed.rend());
        for (int slot : m_removed)
            m_card.properties.erase(m_card.properties.begin() + slot);
    }

private:
    VCard& m_card;
    std::vector<int> m_removed;
};

// A component the user changed gets the record's text; one still holding
// what the card gave keeps the card's own (which may hold more than the
// record could: longer text, characters outside Windows-1252).
bool Choose(std::string& component, const char* now, const char* before)
{
    // Returns whether the record field differs from its value in the card.
    if (std::strcmp(now, before) == 0)
        return false;
    component = CardText(now);
    return true;
}

void WriteAddress(CardEditor& editor, const VCard& card, int slot, const ContactAddress& block,
                  const ContactAddress& before, const char* type)
{
    // Components are escaped again from their read form, so the ones left alone are written back
    // with the same text.
    std::vector<std::string> parts = Escaped(Components(card, slot, kAdrParts));
    bool changed = Choose(parts[kAdrStreet], block.street, before.street);
    // The edited street holds every line the card's address had.
    if (changed)
        parts[kAdrExtended] = parts[kAdrPostBox] = "";
    changed |= Choose(parts[kAdrTown], block.town, before.town);
    changed |= Choose(parts[kAdrPostCode], block.postCode, before.postCode);
    changed |= Choose(parts[kAdrCountry], block.country, before.country);
    // Nothing is written when no component changed. A result made only of ";" removes the ADR, and
    // with no slot a new ADR of that type is appended.
    if (changed)
        editor.Set(slot, JoinComponents(parts), "ADR", {type});
}

// A single-valued property, rewritten only when the user changed its field.
void WriteText(CardEditor& editor, int slot, const char* now, const char* before, const char* name,
               std::vector<std::string> types)
{
    if (std::strcmp(now, before) != 0)
        editor.Set(slot, CardText(now), name, std::move(types));
}

} // namespace

std::string VCardFileText(std::string bytes)
{
    // rfind at position 0 tests for a prefix: only a UTF-8 byte order mark at the very start is
    // removed.
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0)
        bytes.erase(0, 3);
    return bytes;
}

VCardSlots FindVCardSlots(const VCard& card)
{
    VCardSlots slots;
    // Local candidates that override or fill the slots once every property has been seen.
    int preferredEmail = -1, otherAddress = -1, otherPhone = -1;
    for (std::size_t i = 0; i < card.properties.size(); ++i) {
        const VCardProperty& property = card.properties[i];
        const int index = static_cast<int>(i);
        if (property.name == "FN")
            TakeFirst(slots.fn, index);
        else if (property.name == "N")
            TakeFirst(slots.n, index);
        else if (property.name == "ORG")
            TakeFirst(slots.org, index);
        else if (property.name == "UID")
            TakeFirst(slots.uid, index);
        else if (property.name == "EMAIL") {
            TakeFirst(slots.email, index);
            if (IsPreferred(property))
                TakeFirst(preferredEmail, index);
        } else if (property.name == "TEL") {
            FindTelSlot(property, index, slots);
            // A TEL with none of these types is kept as a phone that may stand for the office.
            if (!property.HasType("CELL") && !property.HasType("FAX") && !property.HasType("HOME") &&
                !property.HasType("WORK"))
                TakeFirst(otherPhone, index);
        } else if (property.name == "ADR") {
            // WORK wins over HOME for an ADR typed both.
            if (property.HasType("WORK"))
                TakeFirst(slots.officeAddress, index);
            else if (property.HasType("HOME"))
                TakeFirst(slots.homeAddress, index);
            else
                TakeFirst(otherAddress, index);
        }
    }
    // Untyped addresses and phones stand for the office when it has none.
    TakeFirst(slots.officeAddress, otherAddress);
    TakeFirst(slots.officePhone, otherPhone);
    // The first preferred EMAIL replaces the first EMAIL; without one, the first EMAIL stays.
    if (preferredEmail >= 0)
        slots.email = preferredEmail;
    return slots;
}

std::string VCardUid(const VCard& card)
{
    const int uid = card.Find("UID");
    // The text is decoded and unescaped, so it may differ from the bytes in the file.
    return uid >= 0 ? VCardPropertyText(card.properties[static_cast<std::size_t>(uid)]) : std::string();
}

void VCardToContact(const VCard& card, ContactRecord& contact)
{
    const VCardSlots slots = FindVCardSlots(card);
    // N gives the family name first, then the given name.
    const std::vector<std::string> names = Components(card, slots.n, 2);
    SetText(contact.lastName, RecordText(names[0]));
    SetText(contact.firstName, RecordText(names[1]));
    std::string title = Text(card, slots.fn);
    // "Anne" and "Martin" give "Anne Martin"; an empty first name gives "Martin", with no leading
    // blank.
    if (slots.fn < 0) // no FN: the names, as a card reader shows them
        title = std::string(contact.firstName) + (contact.firstName[0] && contact.lastName[0] ? " " : "") +
                contact.lastName;
    // substr with npos keeps the whole title when it has no "@"; "anne@site" gives "anne".
    SetText(contact.title, title.substr(0, title.find('@')));
    SetText(contact.company, RecordText(Components(card, slots.org, 1)[0]));
    // Set to 1 whether or not the card has an EMAIL.
    contact.emailAvailable = 1;
    SetText(contact.email, Text(card, slots.email));
    SetText(contact.mobile, Text(card, slots.mobile));
    ReadAddress(card, slots.officeAddress, slots.officePhone, slots.officeFax, contact.office);
    ReadAddress(card, slots.homeAddress, slots.homePhone, slots.homeFax, contact.home);
}

void ContactToVCard(const ContactRecord& contact, VCard& card)
{
    const VCardSlots slots = FindVCardSlots(card);
    // Read from the card before any edit, so each field is compared with what the card gave when
    // it was read.
    ContactRecord before; // the record as the card gives it now
    VCardToContact(card, before);
    CardEditor editor(card);
    if (std::strcmp(contact.title, before.title) != 0 || slots.fn < 0)
        editor.Set(slots.fn, CardText(contact.title), "FN", {}, true);
    // Five components keep the parts of N the record has no field for.
    std::vector<std::string> names = Escaped(Components(card, slots.n, 5));
    bool changed = Choose(names[0], contact.lastName, before.lastName);
    changed |= Choose(names[1], contact.firstName, before.firstName);
    // A card without N always gets one, even when both names are empty.
    if (changed || slots.n < 0)
        editor.Set(slots.n, JoinComponents(names), "N", {}, true);
    std::vector<std::string> org = Escaped(Components(card, slots.org, 1));
    if (Choose(org[0], contact.company, before.company))
        editor.Set(slots.org, JoinComponents(org), "ORG", {});
    WriteText(editor, slots.email, contact.email, before.email, "EMAIL", {"INTERNET"});
    WriteText(editor, slots.mobile, contact.mobile, before.mobile, "TEL", {"CELL"});
    WriteText(editor, slots.officePhone, contact.office.phone, before.office.phone, "TEL", {"WORK", "VOICE"});
    WriteText(editor, slots.officeFax, contact.office.fax, before.office.fax, "TEL", {"WORK", "FAX"});
    WriteText(editor, slots.homePhone, contact.home.phone, before.home.phone, "TEL", {"HOME", "VOICE"});
    WriteText(editor, slots.homeFax, contact.home.fax, before.home.fax, "TEL", {"HOME", "FAX"});
    // Components reads the card by index while the editor appends to it; removals wait until the
    // editor is destroyed at the end of this function, so these indices still hold.
    WriteAddress(editor, card, slots.officeAddress, contact.office, before.office, "WORK");
    WriteAddress(editor, card, slots.homeAddress, contact.home, before.home, "HOME");
}

VCard NewVCard(const ContactRecord& contact, const std::string& uid)
{
    VCard card;
    card.version = "3.0";
    // VERSION and UID go in first. ContactToVCard then finds no FN or N and adds them.
    for (auto [name, value] : {std::pair{"VERSION", "3.0"}, std::pair{"UID", uid.c_str()}}) {
        VCardProperty property;
        property.name = name;
        // Only the UID is escaped; the VERSION text is written as it is.
        property.value = name == std::string("UID") ? EscapeVCardText(value) : value;
        card.properties.push_back(std::move(property));
    }
    ContactToVCard(contact, card);
    return card;
}
