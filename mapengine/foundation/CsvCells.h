#pragma once
// Cells of the ";"-separated files written for spreadsheets, and how the
// readers take them back. A spreadsheet runs a cell that starts with "=",
// "+", "-", "@" or a tab as a formula, also after leading blanks (its import
// may trim them): such a text is written with a leading "'", which the
// readers drop again. A plain number ("-12", "+33", "-1,5") is no formula and
// stays a number. The rule looks past leading "'" too, so that a text that
// begins with its own "'" gets one more and comes back whole.
#include <string>
#include <string_view>

// Whether a spreadsheet may take the text for a formula: after its leading
// "'", blanks and line breaks, it starts with "=", "+", "-", "@" or a tab,
// and it is not a plain number.
bool StartsAsFormula(std::string_view text);

// The text as a cell: with a leading "'" when it starts as a formula.
std::string GuardFormula(std::string_view text);

// A cell read back: without the one "'" that GuardFormula put before it.
std::string_view WithoutFormulaGuard(std::string_view cell);

// Between double quotes, each quote doubled: a field that holds a separator,
// a quote or a line break, as spreadsheets write and read it.
std::string QuoteCsvText(std::string_view text);

// A text cell of a quoted file: guarded, then quoted when it holds ";", a
// quote, a carriage return or a line feed.
std::string CsvTextCell(std::string_view text);
