/*
 * Tests CFileList on a temporary folder that holds files of mixed case and extension, next to
 * sub-folders whose names match the same pattern. ListFiles keeps only files whose names match a
 * Windows-style extension pattern, without regard to case, and gives them as full paths.
 * ListFolders gives sub-folders only and takes a folder written with a trailing backslash.
 * Failures return false and leave the list empty. The file also covers MatchesWildcard and
 * WithFilterExtension, which gives a name without extension the extension of the chosen
 * save-filter entry.
 */
#include "mapengine/foundation/FileList.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// gtest builds a new fixture for each test, so each test gets its own empty TempDir, filled by
// SetUp.
class FileListTest : public ::testing::Test {
protected:
    tvtest::TempDir dir;

    void SetUp() override
    {
        // Sub-folders whose names match the file pattern sit before, among
        // and after the files in any search order.
        for (const char* name : {"a.egc", "m.egc", "z.egc", "Pays"})
            fs::create_directory(dir.path() / name);
        // "C.EGC" must match "egc" despite its case, "n.egc.bak" must not, and README has no
        // extension at all.
        for (const char* name : {"b.egc", "C.EGC", "n.egc.bak", "README", "y.egc"})
            tvtest::WriteFileBytes(dir.file(name), "x");
    }

    // Sorted because the listing follows the file system's search order. The sort is by bytes, so
    // "C.EGC" comes before "b.egc" in the expected lists.
    static std::vector<std::string> Entries(const CFileList& list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.GetCount(); ++i)
            out.push_back(list.GetAt(i));
        std::sort(out.begin(), out.end());
        return out;
    }
};

} // namespace

TEST_F(FileListTest, ListFilesKeepsMatchingFilesOnlyAsFullPaths)
{
    const std::string base = dir.str() + "/";
    struct Case {
        const char* extension;
        std::vector<std::string> expected;
    };
    // "?" stands for one character. A null extension and "*" both list every file and none of the
    // four folders.
    const Case cases[] = {
        {"egc", {base + "C.EGC", base + "b.egc", base + "y.egc"}},
        {"e?c", {base + "C.EGC", base + "b.egc", base + "y.egc"}},
        {nullptr, {base + "C.EGC", base + "README", base + "b.egc", base + "n.egc.bak", base + "y.egc"}},
        {"*", {base + "C.EGC", base + "README", base + "b.egc", base + "n.egc.bak", base + "y.egc"}},
        {"bak", {base + "n.egc.bak"}},
    };
    for (const Case& c : cases) {
        CFileList list;
        // The message prints "null" for the case with no extension.
        EXPECT_TRUE(list.ListFiles(dir.str().c_str(), c.extension)) << (c.extension ? c.extension : "null");
        EXPECT_EQ(Entries(list), c.expected) << (c.extension ? c.extension : "null");
    }
}

TEST_F(FileListTest, ListFoldersAndFolderSpellings)
{
    const std::string base = dir.str() + "/";
    // The trailing backslash is taken as a separator: GetFolder gives the folder back ending in
    // "/".
    std::string backslashed = dir.str() + "\\";
    CFileList list;
    ASSERT_TRUE(list.ListFolders(backslashed.c_str()));
    EXPECT_EQ(Entries(list), (std::vector<std::string>{base + "Pays", base + "a.egc", base + "m.egc", base + "z.egc"}));
    EXPECT_EQ(list.GetFolder(), base);
    // An empty folder still counts as a successful listing: true, no entries, and IsFilled stays
    // set. This differs from the pattern that matches nothing below.
    ASSERT_TRUE(list.ListFolders((base + "Pays").c_str()));
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_TRUE(list.IsFilled());
}

TEST_F(FileListTest, FailuresGiveFalseAndAnEmptyList)
{
    CFileList list;
    ASSERT_TRUE(list.ListFiles(dir.str().c_str(), "egc"));
    // Nothing matches at all.
    EXPECT_FALSE(list.ListFiles(dir.str().c_str(), "xyz"));
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_FALSE(list.IsFilled());
    // Only a matching sub-folder: the search found it, so true, but nothing is listed.
    fs::create_directory(dir.path() / "only");
    // The folder's only match is a directory, which ListFiles finds but never lists.
    fs::create_directory(dir.path() / "only" / "x.egc");
    EXPECT_TRUE(list.ListFiles(dir.file("only").c_str(), "egc"));
    EXPECT_EQ(list.GetCount(), 0);
    // An empty, missing or null folder fails, and the list left by the earlier call is emptied.
    for (const char* bad : std::initializer_list<const char*>{"", "/no/such/folder", nullptr}) {
        EXPECT_FALSE(list.ListFolders(bad));
        EXPECT_EQ(list.GetCount(), 0);
    }
    // A path that names a file fails as a folder even with every name allowed.
    EXPECT_FALSE(list.ListFiles(dir.file("README").c_str(), nullptr)); // a file, not a folder
}

TEST_F(FileListTest, GetAtBoundsClearAndCurrentFolderUntouched)
{
    // Listing must leave the process's working folder where it was.
    const fs::path before = fs::current_path();
    CFileList list;
    ASSERT_TRUE(list.ListFiles(dir.str().c_str(), "egc"));
    EXPECT_EQ(fs::current_path(), before);
    ASSERT_EQ(list.GetCount(), 3);
    // Indexes below 0 or at the count give null rather than reading outside the list.
    EXPECT_EQ(list.GetAt(-1), nullptr);
    EXPECT_EQ(list.GetAt(3), nullptr);
    EXPECT_NE(list.GetAt(2), nullptr);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetAt(0), nullptr);
}

TEST(MatchesWildcard, WindowsStylePatterns)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // "*" may match nothing, so "*.egc" takes ".egc" and "*" takes ".". The whole name must be
    // consumed, so "xaxxbc" fails "*a*b". Letters fold only in the ASCII range: bytes above 0x7F
    // are compared as they are.
    const Case cases[] = {
        {"*.egc", "x.egc", true},   {"*.egc", "X.EgC", true},  {"*.egc", "x.egc.bak", false},
        {"*.egc", ".egc", true},    {"*.egc", "egc", false},   {"*", ".", true},
        {"*.*", "..", true},        {"*.?gc", "a.egc", true},  {"*.?gc", "a.gc", false},
        {"*a*b", "xaxxb", true},    {"*a*b", "xaxxbc", false}, {"*.\xE9", "a.\xC9", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

// A save dialog's filter gives its extension to a name chosen without one.
TEST(SaveDialogFilter, ANameWithoutExtensionTakesTheChosenEntrys)
{
    // Entries are description|pattern pairs closed by "||". The index counts pairs from 0.
    const std::string stats = "Fichier html (*.htm)|*.htm|Fichier csv (*.csv)|*.csv|Fichier texte (*.txt)|*.txt||";
    struct Case {
        const char* name;
        std::string filter;
        const char* chosen;
        int index;
        const char* written;
    };
    // Worked: index 1 picks the second pair, whose pattern "*.csv" gives ".csv". A name that
    // already has an extension keeps it, whatever the entry. A dot inside a folder or leading a
    // file name is not an extension. "*.*" adds nothing, and of "*.txt;*.csv" only the first
    // pattern counts.
    const Case cases[] = {
        {"first entry", stats, "/d/ventes", 0, "/d/ventes.htm"},
        {"middle entry", stats, "/d/ventes", 1, "/d/ventes.csv"},
        {"last entry before the closing bars", stats, "/d/ventes", 2, "/d/ventes.txt"},
        {"entry past the end adds nothing", stats, "/d/ventes", 3, "/d/ventes"},
        {"no entry chosen", stats, "/d/ventes", -1, "/d/ventes"},
        {"own extension kept", stats, "/d/ventes.TXT", 0, "/d/ventes.TXT"},
        {"dot in a folder only", stats, "/d/v.2009/ventes", 1, "/d/v.2009/ventes.csv"},
        {"hidden file name", stats, "/d/.ventes", 2, "/d/.ventes.txt"},
        {"a pattern of every file adds nothing", "Tous (*.*)|*.*", "/d/ventes", 0, "/d/ventes"},
        {"the first of several patterns", "Textes|*.txt;*.csv", "/d/ventes", 0, "/d/ventes.txt"},
        {"an entry without pattern", "Fichier html", "/d/ventes", 0, "/d/ventes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithFilterExtension(c.chosen, c.filter, c.index), c.written) << c.name;
}
