#pragma once
// Column titles as the CSV readers compare them: without regard to case,
// accents, blanks and punctuation ("Téléphone", "TELEPHONE", " téléphone ",
// "Code-postal" and "CODE POSTAL" are each one title), so that a header
// typed by hand or saved by another program finds its columns.
#include <string>
#include <string_view>

// The title's letters folded to ASCII capitals and its digits, the rest
// dropped (Windows-1252 text).
std::string ColumnTitleKey(std::string_view title);

bool SameColumnTitle(std::string_view a, std::string_view b);
