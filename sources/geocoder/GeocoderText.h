#pragma once
// The text rules of French addresses: the map database's collation, post
// codes in table form, town names normalised before look-up, the house
// number of a street line, and the binary searches over sorted tables.
#include <cstddef>
#include <string>
#include <string_view>

class CMapCountry;

// A country counts as France when its first alias is "France" (ASCII case
// ignored).
bool IsFrance(const CMapCountry* country);

// -1, 0 or 1: folded letters compared, a ligature as its two letters (Œ as
// O E, Æ as A E: "Œuilly" among the names in "OE", not after all of O),
// trailing blanks ignored.
int CompareCollated(const char* a, const char* b);
// The same over the first two letters only.
int CompareCollatedPrefix(const char* a, const char* b);
// The same over the first `letters` letters: 0 when b begins as a does.
int CompareCollatedLetters(const char* a, const char* b, size_t letters);

// France only: the leading digits as "%05ld", a two-character code as its
// two digits and three blanks. Other countries' codes are left unchanged.
void FormatPostCode(const CMapCountry* country, std::string& postCode);
// France only: Cedex forms and trailing numbers cut, "ST"/"STE" forms
// written "SAINT"/"SAINTE", doubled blanks and " - " tidied.
void NormalizeTownName(const CMapCountry* country, std::string& town);
// "12 bis rue de la Paix" -> 12 and "rue de la Paix"; 0 without a number
// among the first four characters. Suffixes skipped, each before a blank or
// a comma: b, bis, t, ter, quater, quinquies and any lone letter that is not
// a street-type abbreviation.
void SplitHouseNumber(const std::string& streetLine, int& houseNumber, std::string& streetText);
// Whether word (case ignored, without its dot) is a street-type abbreviation
// that the street search expands ("r", "av", "bd"...).
bool IsStreetAbbreviation(std::string_view word);

using BsearchCompare = int (*)(const void* key, const void* element);
// The first of the equal elements and its index; on a miss null, with the
// index of the last element compared (clamped to 0 .. count - 1).
const void* BsearchLowerBound(const void* key, const void* array, std::size_t count, std::size_t size,
                              BsearchCompare compare, int& index);
// The run of equal elements: its first index and count (-1 and 0 on a miss).
const void* BsearchEqualRange(const void* key, const void* array, std::size_t count, std::size_t size,
                              BsearchCompare compare, int& first, int& found);
