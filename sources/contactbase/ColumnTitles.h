#pragma once
// Column titles as the CSV readers compare them: without regard to case,
// accents, blanks and punctuation ("Téléphone", "TELEPHONE", " téléphone ",
// "Code-postal" and "CODE POSTAL" are each one title), so that a header
// typed by hand or saved by another program finds its columns.
#include <string>
#include <string_view>
#include <vector>

// The title's letters folded to ASCII capitals and its digits, the rest
// dropped (Windows-1252 text).
std::string ColumnTitleKey(std::string_view title);

bool SameColumnTitle(std::string_view a, std::string_view b);

// "colonnes non reconnues, laissées de côté : « Mél » et « Notes »" (no
// capital, no full stop), each title cut to 40 characters: a line of text
// taken for a header stays short. Empty for no title.
std::string UnusedColumnsText(const std::vector<std::string>& titles);
