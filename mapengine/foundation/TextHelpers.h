#pragma once
// Helpers over Windows-1252 text: accent folding to upper-case ASCII,
// accent-insensitive comparison and search, French title case for place
// names, number texts, separated fields and path parts. They keep no state.
//
// Buffer contracts: a function given n writes at most n + 1 bytes (n
// characters and the NUL); anything longer is truncated, never written past.

#include <cstddef>
#include <string>

// Folds one character: writes its first letter (0 for the end of text and for
// control characters) and, for the two-letter folds (Æ æ ß), the second one.
// Returns the number of letters, 1 or 2. Either pointer may be null.
int FoldCharToAscii(char c, char* first, char* second);

// Folds text in place into exactly n characters plus a NUL (the buffer holds
// n + 1 bytes): A-Z, 0-9 and blanks only, padded with blanks.
void FoldTextToAscii(char* text, int n);

// Cut the trailing blanks / remove the leading blanks. Texts of 1024
// characters or more are not trimmed at the end (their end is not looked at).
void TrimRight(char* text);
void TrimLeft(char* text);

// Rewrites a town or street name of at most n characters in French title
// case, particles (de, la, l', sur...) in small letters except at the start.
// The buffer holds n + 1 bytes or the text plus its NUL.
void TitleCasePlaceName(char* text, int n);

// Largest result ReplaceWholeWord produces, in characters.
constexpr int kReplaceWholeWordMax = 1023;

// Replaces the first accent- and case-insensitive occurrence of word by
// replacement when it stands alone as a word. The result is cut to
// textSize - 1 characters and never beyond kReplaceWholeWordMax.
void ReplaceWholeWord(char* text, const char* word, const char* replacement,
                      std::size_t textSize = kReplaceWholeWordMax + 1);

// -1, 0 or 1. Folded first n characters first, then the plain bytes.
int CompareTextFolded(const char* a, const char* b, int n);

// -1, 0 or 1, character by character, ignoring accents, case, characters that
// fold to blanks and trailing blanks; Æ and ß count as two letters.
int CompareFoldedChars(const char* a, const char* b, int n);
int CompareFoldedN(const char* a, const char* b, int n);

// First place in text where pattern occurs, comparing the first folded letter
// of each character; null when there is none or either text is empty.
const char* FindTextFolded(const char* text, const char* pattern);

// "%.0f" with a blank before each group of three digits: 1 234 567.
void FormatThousands(double value, std::string& out);

// Keeps a leading sign, the digits and the first decimal separator (as ".")
// of the first 127 characters of in; integerOnly stops at the separator.
void CleanNumberText(const std::string& in, std::string& out, bool integerOnly);

// Copies field n (0-based) of text into out (outSize bytes, the field cut to
// outSize - 1 characters). False, with out empty, when the field does not
// exist or is an empty last field.
bool ExtractField(char* out, const char* text, int n, char separator, std::size_t outSize);

template <std::size_t N>
bool ExtractField(char (&out)[N], const char* text, int n, char separator)
{
    return ExtractField(out, text, n, separator, N);
}

// Part after the last "\" or "/"; null when the path is null, empty or has none.
const char* FileNameOf(const char* path);

// The last "." of the file name (not of a folder); null when there is none.
const char* ExtensionOf(const char* path);

// Appends the UTF-8 form of a code point of the Basic Multilingual Plane
// (all Windows-1252 characters and U+FFFD are there). Defined with the
// code-page conversions, in platform/settings/FolderPaths.
void AppendUtf8(std::string& out, char32_t cp);
