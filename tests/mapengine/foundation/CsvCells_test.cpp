// The cells of the files written for spreadsheets: what a spreadsheet would
// run as a formula gets a leading "'", separators and quotes are quoted, and
// the readers' WithoutFormulaGuard gives every text back.
#include "mapengine/foundation/CsvCells.h"

#include <gtest/gtest.h>

#include "tests/support/HostileCells.h"

namespace {

TEST(CsvCells, FormulaStartsAreGuardedAndSeparatorsQuoted)
{
    const struct {
        const char* name;
        std::string text;
        std::string cell;
    } cases[] = {
        {"plain", "Dijon", "Dijon"},
        {"empty", "", ""},
        {"equals", "=1+1", "'=1+1"},
        {"plus", "+33 1 23", "'+33 1 23"},
        {"minus", "-Dijon", "'-Dijon"},
        {"minus alone", "-", "'-"},
        {"at", "@SUM(A1)", "'@SUM(A1)"},
        {"leading tab", "\t=1+1", "'\t=1+1"},
        {"blanks then equals", "  =x", "'  =x"},
        {"blank then tab", " \tx", "' \tx"},
        {"carriage return then equals", "\r=1+1", "\"'\r=1+1\""},
        {"line break then text", "\nDijon", "\"\nDijon\""},
        {"its own quote before a formula", "'=deux", "''=deux"},
        {"its own quote", "'Chez Paul", "'Chez Paul"},
        {"negative number", "-12", "-12"},
        {"signed decimal", "+1,5", "+1,5"},
        {"negative longitude", "-1.553000", "-1.553000"},
        {"blanks then a number", "  -3", "  -3"},
        {"sign and a sum", "-2+3", "'-2+3"},
        {"two decimal points", "-1.2.3", "'-1.2.3"},
        {"tab inside", "a\tb", "a\tb"},
        {"equals inside", "a=b", "a=b"},
        {"separator", "a;b", "\"a;b\""},
        {"quote", "3 rue \"Neuve\"", "\"3 rue \"\"Neuve\"\"\""},
        {"line break", "a\nb", "\"a\nb\""},
        {"formula and separator", "=A1;B1", "\"'=A1;B1\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvTextCell(c.text), c.cell) << c.name;
}

// What the writers guard, the readers take off, and nothing else: a text
// that begins with a "'" of its own keeps it.
TEST(CsvCells, TheGuardComesOffAndEveryTextComesBack)
{
    for (const tvtest::HostileCell& c : tvtest::HostileCells()) {
        const std::string cell = GuardFormula(c.text);
        EXPECT_EQ(WithoutFormulaGuard(cell), c.text) << c.name;
        EXPECT_EQ(GuardFormula(WithoutFormulaGuard(cell)), cell) << c.name << ": guarded once only";
    }
    EXPECT_EQ(WithoutFormulaGuard("'Chez Paul"), "'Chez Paul");
    EXPECT_EQ(WithoutFormulaGuard("'-12"), "'-12") << "a number was never guarded";
    EXPECT_EQ(WithoutFormulaGuard("'"), "'");
    EXPECT_EQ(WithoutFormulaGuard(""), "");
}

} // namespace
