// The window titles the document's commands set and the contact-base filters.
#include <gtest/gtest.h>

#include "shell/framecore/DocumentTitle.h"

// Both '/' and '\\' count as separators, so the Unix and Windows paths give the same kind of name;
// a path ending in a separator, or an empty path, gives an empty name.
TEST(DocumentTitle, FileNameIsWhatFollowsTheLastSeparator)
{
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"/home/anne/bases/Clients 2026.qvt", "Clients 2026.qvt"},
        {"C:\\Bases\\dijon.csv", "dijon.csv"},
        {"seule.qvt", "seule.qvt"},
        {"/dossier/", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitleFileName(c.path), c.name) << c.path;
}

// The title is the product, " - ", then the file name; an empty name is shown as "Vide".
TEST(DocumentTitle, ProductAndFileOrVide)
{
    EXPECT_EQ(DocumentTitle("Venturalis", "dijon.qvt"), "Venturalis - dijon.qvt");
    EXPECT_EQ(DocumentTitle("Qoz-Plorandis", ""), "Qoz-Plorandis - Vide");
}

// In wx form each filter is its description and pattern joined by '|'; two filters are joined by
// one more '|'.
TEST(DocumentTitle, FiltersOfTheEditionsInWxForm)
{
    EXPECT_EQ(WxFileFilter(ContactBaseFileFilter(true)), "Base au format Qoz-Plorandis (*.qvt)|*.qvt");
    const std::string first = WxFileFilter(ContactBaseFileFilter(false));
    EXPECT_EQ(first, "Base au format Brumoz Venturalis Fomble (*.qvt)|*.qvt|"
                     "Base excel/csv s\xE9parateur point-virgule (*.csv)|*.csv");
}
