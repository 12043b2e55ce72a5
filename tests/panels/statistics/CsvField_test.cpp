// A text field of the semicolon-separated exports: what a spreadsheet would
// take as a formula is made plain text, and separators are quoted.
#include "panels/statistics/CsvField.h"

#include <gtest/gtest.h>

namespace {

TEST(CsvField, FormulaStartsAndSeparators)
{
    const struct {
        const char* name;
        std::string text;
        std::string field;
    } cases[] = {
        {"plain", "Dijon", "Dijon"},
        {"empty", "", ""},
        {"equals", "=1+1", "'=1+1"},
        {"plus", "+33 1 23", "'+33 1 23"},
        {"minus", "-Dijon", "'-Dijon"},
        {"at", "@SUM(A1)", "'@SUM(A1)"},
        {"leading tab", "\t=1+1", "'\t=1+1"},
        {"leading carriage return", "\r=1+1", "\"'\r=1+1\""},
        {"tab inside", "a\tb", "a\tb"},
        {"separator", "a;b", "\"a;b\""},
        {"quote", "3 rue \"Neuve\"", "\"3 rue \"\"Neuve\"\"\""},
        {"line break", "a\nb", "\"a\nb\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvField(c.text), c.field) << c.name;
}

} // namespace
