#pragma once
// vCard 2.1, 3.0 and 4.0 text: folded lines, groups, parameters, escapes and
// quoted-printable values. Cards are read as lists of properties; a property
// the program does not touch is written back exactly as it was read (its
// line refolded), so rewriting a card keeps what other programs stored.
// Values come out as UTF-8: a value whose CHARSET parameter names another
// set keeps its bytes in the card and is decoded when read; a line without
// CHARSET that is not UTF-8 is taken as Windows-1252 and kept as UTF-8.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct VCardParam {
    std::string name;                // upper case; empty for a bare 2.1 type ("WORK")
    std::vector<std::string> values; // quotes removed, split at ","
};

struct VCardProperty {
    std::string group;
    std::string name; // upper case
    std::vector<VCardParam> params;
    std::string value; // as written: escapes and components still in it
    std::string line;  // the unfolded line as read; empty once changed

    // Whether a TYPE parameter (or a bare 2.1 type) holds type, ASCII case
    // ignored.
    bool HasType(std::string_view type) const;
    bool HasAnyType() const;
    std::string Param(std::string_view name) const;
};

struct VCard {
    std::vector<VCardProperty> properties; // without BEGIN and END
    std::string version;

    // Index of the first property of that name, -1 when none.
    int Find(std::string_view name) const;
};

// Files larger than this are not address-book entries (nor read).
constexpr std::size_t kMaxVCardFileSize = 16u << 20;

// The cards of a text; a card without its END line is dropped. Lines end at
// LF, CR LF or CR.
std::vector<VCard> ParseVCards(std::string_view text);
// The cards as a file: CR LF line ends, lines folded at 75 octets (never
// inside a UTF-8 sequence).
std::string WriteVCards(const std::vector<VCard>& cards);

// Value helpers: escapes "\n", "\,", "\;", "\\" undone; components split at
// unescaped ";".
std::string UnescapeVCardText(std::string_view text);
std::string EscapeVCardText(std::string_view text);
std::vector<std::string> SplitVCardComponents(std::string_view value);
// ENCODING=QUOTED-PRINTABLE, or the bare 2.1 form.
bool IsQuotedPrintableParam(const VCardParam& param);
bool IsQuotedPrintable(const VCardProperty& property);
// The value with a quoted-printable encoding undone and its CHARSET decoded
// into UTF-8 (escapes kept).
std::string VCardPropertyValue(const VCardProperty& property);
// The text of a property's value: quoted-printable and CHARSET decoded,
// escapes undone;
// a "tel:" or "mailto:" URI prefix dropped.
std::string VCardPropertyText(const VCardProperty& property);
