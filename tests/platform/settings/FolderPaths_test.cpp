/*
 * Tests the folder-path helpers: component and path validity, encoding conversion, the placement
 * parser, and CheckOrCreateFolder. CheckOrCreateFolder checks a path, asks through an injected
 * message box before creating missing levels, then creates them. Its results, as traced here, are
 * 0 when the folder exists or was made, -1 when the user declines, 1 for an invalid path and 2
 * when a level cannot be made. RecordingBox stands in for the dialog, so each test can script the
 * answer and check every text and kind shown.
 */
#include "platform/settings/FolderPaths.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Records each text and kind in call order. It answers questions with `answer` and anything else
// with IDOK, so a test sets `answer` to play the user.
struct RecordingBox : IMessageBoxSeam {
    int answer = IDYES;
    std::vector<std::string> texts;
    std::vector<MessageBoxKind> kinds;
    int Show(const std::string& text, MessageBoxKind kind) override
    {
        texts.push_back(text);
        kinds.push_back(kind);
        return kind == MessageBoxKind::Question ? answer : IDOK;
    }
};

} // namespace

TEST(FolderPaths, ComponentRules)
{
    struct Case { const char* text; bool valid; } cases[] = {
        {"Dossiers", true}, {"Soci\xE9t\xE9 2024", true}, {"a.b", true},
        {"", false}, {".cache", false}, {"nom ", false}, {" nom", false}, {"nom.", false},
        {"\tnom", false}, {"a*b", false}, {"a:b", false}, {"a<b", false}, {"a>b", false},
        {"a?b", false}, {"a|b", false}, {"a\"b", false}, {"a\\b", false}, {"a/b", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidPathComponent(c.text), c.valid) << "[" << c.text << "]";
}

TEST(FolderPaths, PathFormInCheckMode)
{
    // In check mode 0 means acceptable. Only absolute paths pass: backslashes count as separators,
    // and empty components, a trailing separator or bad components are refused. One slash plus
    // kMaxFolderPath letters is one character over the limit.
    struct Case { std::string path; int result; } cases[] = {
        {"", 1}, {"relatif/dossier", 1}, {"C:\\Dossier", 1}, {"C:", 1},
        {"/", 0}, {"/home", 0}, {"/home/user/Ventes 2024", 0}, {"\\home\\user", 0},
        {"/home/", 1}, {"/home//user", 1}, {"/home/.cache", 1}, {"/home/nom /x", 1},
        {"/" + std::string(kMaxFolderPath, 'a'), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckFolderPath(c.path, true), c.result) << c.path;
}

TEST(FolderPaths, AcceptingAPathThreeLevelsDownAsksOnceAndCreatesThem)
{
    tvtest::TempDir dir;
    const std::string path = dir.str() + "/un/deux/trois";
    RecordingBox box;
    // Three missing levels bring a single question for the whole path, not one per level, and then
    // all three are made.
    EXPECT_EQ(CheckOrCreateFolder(path, box), 0);
    ASSERT_EQ(box.texts.size(), 1u);
    EXPECT_EQ(box.kinds[0], MessageBoxKind::Question);
    EXPECT_EQ(box.texts[0], "Le r\xE9pertoire:\n\n" + path + "\n\nn'existe pas. Voulez-vous le cr\xE9" "er ?");
    EXPECT_TRUE(fs::is_directory(path));
    // Now it exists: no question.
    EXPECT_EQ(CheckOrCreateFolder(path, box), 0);
    // The folder now exists, so nothing is shown and the recorded count stays at 1.
    EXPECT_EQ(box.texts.size(), 1u);
}

TEST(FolderPaths, DecliningCreatesNothing)
{
    tvtest::TempDir dir;
    RecordingBox box;
    box.answer = IDNO;
    // Declining returns -1 before any mkdir, so not even the first level appears.
    EXPECT_EQ(CheckOrCreateFolder(dir.str() + "/neuf", box), -1);
    EXPECT_FALSE(fs::exists(dir.path() / "neuf"));
}

TEST(FolderPaths, InvalidPathIsReportedAndNothingIsCreated)
{
    tvtest::TempDir dir;
    RecordingBox box;
    const std::string path = dir.str() + "/bon/.mauvais";
    // An invalid path returns 1 with an Exclamation box and no question. The valid level before
    // the bad one is not created either, so the whole path is checked before anything is made.
    EXPECT_EQ(CheckOrCreateFolder(path, box), 1);
    ASSERT_EQ(box.texts.size(), 1u);
    EXPECT_EQ(box.kinds[0], MessageBoxKind::Exclamation);
    EXPECT_EQ(box.texts[0], "Le r\xE9pertoire:\n\n" + path + "\n\nest invalide. A red\xE9" "finir SVP.");
    EXPECT_FALSE(fs::exists(dir.path() / "bon"));
    // A trailing slash makes the path invalid, as in the check-mode cases above.
    EXPECT_EQ(CheckOrCreateFolder(dir.str() + "/fin/", box), 1);
    EXPECT_FALSE(fs::exists(dir.path() / "fin"));
}

TEST(FolderPaths, LevelThatCannotBeMadeIsReported)
{
    tvtest::TempDir dir;
    fs::create_directory(dir.path() / "d");
    tvtest::WriteFileBytes(dir.str() + "/d/fichier", "x"); // a file where a folder is needed
    RecordingBox box;
    const std::string path = dir.str() + "/d/fichier/e";
    // A regular file sits where a level is needed, so creation fails after the user said yes. The
    // result is 2, and the failure box is the second one shown.
    EXPECT_EQ(CheckOrCreateFolder(path, box), 2);
    ASSERT_EQ(box.texts.size(), 2u); // the question, then the failure
    EXPECT_EQ(box.kinds[1], MessageBoxKind::Exclamation);
    EXPECT_EQ(box.texts[1], "Le r\xE9pertoire:\n\n" + path + "\n\nne peut \xEAtre cr\xE9\xE9.");
    // ".." begins with a dot, so a path that climbs back up is refused.
    EXPECT_EQ(CheckFolderPath(dir.str() + "/d/../d", true), 1); // ".." starts with a point
}

TEST(FolderPaths, AccentedNamesReachTheFileSystemAsUtf8)
{
    tvtest::TempDir dir;
    RecordingBox box;
    // The name is passed in the single-byte encoding, but on disk it carries UTF-8 bytes, so
    // CheckOrCreateFolder converts before creating.
    EXPECT_EQ(CheckOrCreateFolder(dir.str() + "/Soci\xE9t\xE9", box), 0);
    EXPECT_TRUE(fs::is_directory(dir.path() / fs::u8path("Soci\xC3\xA9t\xC3\xA9")));
    // A character with no single-byte counterpart comes out as "?"; the others map one to one.
    EXPECT_EQ(tvc::Utf8ToCp1252("Soci\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD"), "Soci\xE9t\xE9 \x80 ?");
    EXPECT_EQ(tvc::Cp1252ToUtf8("\x80\xE9"), "\xE2\x82\xAC\xC3\xA9");
    EXPECT_EQ(NormaliseFolderPath("\\home\\a/b"), "/home/a/b");
}

TEST(FolderPaths, ParsePlacement)
{
    long x = -1, y = -1, w = -1, h = -1;
    uint32_t style = 0, ex = 0;
    // Four signed decimals, then two hexadecimal words. The return value counts the fields read.
    EXPECT_EQ(ParsePlacement("10,20,800,600,14CF0000,00000100", x, y, w, h, style, ex), 6);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(style, 0x14CF0000u);
    EXPECT_EQ(ex, 0x100u);
    // Exactly one character of any kind after each number; negative positions.
    EXPECT_EQ(ParsePlacement("-5;-7x1024 768|80000000/0", x, y, w, h, style, ex), 6);
    EXPECT_EQ(x, -5);
    EXPECT_EQ(y, -7);
    EXPECT_EQ(style, 0x80000000u);
    // Two separators: the second is not skipped, so reading stops there.
    x = y = w = h = 0;
    // After "1," the next character is another comma, not a number, so parsing stops after one
    // field. y keeps the 0 set just above, showing that unread fields are left untouched.
    EXPECT_EQ(ParsePlacement("1,,2,3", x, y, w, h, style, ex), 1);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(ParsePlacement("", x, y, w, h, style, ex), 0);
}
