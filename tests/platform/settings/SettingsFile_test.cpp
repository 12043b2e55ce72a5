/*
 * Tests the settings text format and the file-backed store built on it. ParseSettingsText turns
 * text into a Key tree of ordered value and subkey maps, plus KeptLines it could not use.
 * FormatSettingsText writes both back, and RoundTrip with ExpectSameTree checks that
 * format-then-parse gives the same tree. FileSettingsStore keeps its two roots in user.reg and
 * machine.reg under one folder and saves through AtomicFile beside a save-lock file. The store
 * tests cover batching, merging with another program on the same folder, skipping saves that
 * change nothing, cleanup of leftover temporary files, and the choice of folder from the
 * environment.
 */
#include "platform/settings/FileSettingsStore.h"
#include "platform/settings/AtomicFile.h"
#include "platform/settings/SettingsFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace fs = std::filesystem;

using namespace tvsettings;

namespace {

// Every byte value, newlines and quotes included.
std::string AllBytes()
{
    // Holds each of the 256 byte values once, NUL first, so names and values must survive control
    // bytes, quotes, backslashes and line ends.
    std::string s;
    for (int i = 0; i < 256; ++i)
        s += static_cast<char>(i);
    return s;
}

// Formats and reparses the tree. The kept lines must come back equal; the caller compares the
// returned tree.
Key RoundTrip(const Key& root, KeptLines kept = {})
{
    Key back;
    KeptLines keptBack;
    ParseSettingsText(FormatSettingsText(root, kept), back, keptBack);
    EXPECT_EQ(keptBack, kept);
    return back;
}

// Walks both ordered maps in step. The sizes are asserted first so the iterators never run past an
// end. A failed ASSERT leaves only this call, not the test.
void ExpectSameTree(const Key& a, const Key& b)
{
    ASSERT_EQ(a.values.size(), b.values.size());
    for (auto ia = a.values.begin(), ib = b.values.begin(); ia != a.values.end(); ++ia, ++ib) {
        EXPECT_EQ(ia->first, ib->first);
        EXPECT_EQ(ia->second, ib->second);
    }
    ASSERT_EQ(a.subkeys.size(), b.subkeys.size());
    for (auto ia = a.subkeys.begin(), ib = b.subkeys.begin(); ia != a.subkeys.end(); ++ia, ++ib) {
        EXPECT_EQ(ia->first, ib->first);
        ExpectSameTree(ia->second, ib->second);
    }
}

} // namespace

TEST(SettingsFile, EveryByteOfNamesValuesAndKeysSurvivesTheText)
{
    Key root;
    root.values[""] = Value::String("root default");
    // The key name holds '[', ']', '%' and a newline, which the key-line syntax itself uses, so
    // they must be escaped.
    Key& k = root.subkeys["Software"].subkeys["Dravelin"].subkeys["Tr\xE9volunde [x]%\n"];
    k.values[AllBytes()] = Value::String(AllBytes());
    k.values["Multi"] = Value::String("line 1\r\nline 2\n");
    k.values["Quote"] = Value::String("\"\\x41\\");
    // The largest 32-bit number, to catch a sign or width slip in dword text.
    k.values["Count"] = Value::Number(0xFFFFFFFFu);
    k.values["Zero"] = Value::Number(0);
    k.values["Empty"] = Value::String("");
    // operator[] creates keys with no values. They must still be written so they exist after the
    // round trip.
    root.subkeys["Empty key"].subkeys["Leaf"];
    std::string text = FormatSettingsText(root, {});
    // Only newline and printable ASCII may appear in the text. Every other byte, carriage return
    // included, must be escaped.
    for (char c : text)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << "raw byte " << int(static_cast<unsigned char>(c));
    ExpectSameTree(RoundTrip(root), root);
}

TEST(SettingsFile, DamagedLinesAreSkippedAndKept)
{
    // Line ends mix CRLF and LF. The comment line is not among the kept lines, so comments are
    // dropped rather than kept.
    const std::string text =
        "; a comment\r\n"
        "[Software\\A]\r\n"
        "\"Good\"=\"1\"\n"
        "\"Unclosed\"=\"abc\n"
        "\"BadEscape\"=\"\\q\"\n"
        "\"BadNumber\"=dword:12345678Z\n"
        "\"Trailing\"=\"x\" y\n"
        "garbage\n"
        "[Software\\B%G1]\n"       // unsound key line: its values are kept too
        "\"Lost\"=\"no\"\n"
        "[Software\\C]\n"
        "\"Late\"=dword:0000002a\n"
        "\"Cut\"=\"tru";            // truncated last line
    Key root;
    KeptLines kept;
    ParseSettingsText(text, root, kept);

    const Key& sw = root.subkeys.at("Software");
    // Only Good lands in A. Unclosed, BadEscape, BadNumber and Trailing are each rejected whole
    // rather than partly read.
    EXPECT_EQ(sw.subkeys.at("A").values.size(), 1u);
    EXPECT_EQ(sw.subkeys.at("A").values.at("Good"), Value::String("1"));
    // A sound key line after an unsound one restores normal reading: 0000002a is read as 42.
    EXPECT_EQ(sw.subkeys.at("C").values.at("Late"), Value::Number(42));
    // B's key line is unsound, so it is not created. "Lost" goes to the kept lines rather than
    // into A.
    EXPECT_EQ(sw.subkeys.count("B%G1"), 0u);
    // Kept lines lose their line end. The last line, cut off with no newline, is kept as well.
    EXPECT_EQ(kept, (KeptLines{"\"Unclosed\"=\"abc", "\"BadEscape\"=\"\\q\"", "\"BadNumber\"=dword:12345678Z",
                               "\"Trailing\"=\"x\" y", "garbage", "[Software\\B%G1]", "\"Lost\"=\"no\"",
                               "\"Cut\"=\"tru"}));
    // Kept lines come back as kept lines, not as values of the last key.
    Key again = RoundTrip(root, kept);
    ExpectSameTree(again, root);
}

TEST(SettingsFile, ArbitraryBytesNeverCrashTheReader)
{
    std::string junk;
    unsigned seed = 12345;
    // A fixed linear congruential seed gives the same junk on every run. Each step picks from the
    // format's own syntax characters, so lines look close to valid and reach deep into the parser.
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The literal has 19 visible characters, so index 19 picks its terminating NUL and zero
        // bytes appear in the junk too.
        junk += "[]\"\\%x=@;dword:\n0aF"[(seed >> 16) % 20];
    }
    Key root;
    KeptLines kept;
    ParseSettingsText(junk, root, kept);
    Key back;
    KeptLines keptBack;
    // Whatever the reader made of the junk must be a fixed point of format-then-parse.
    ParseSettingsText(FormatSettingsText(root, kept), back, keptBack);
    ExpectSameTree(back, root);
    EXPECT_EQ(keptBack, kept);
}

// Each test gets a fresh temporary folder for the store's files.
class FileStoreTest : public ::testing::Test {
protected:
    tvtest::TempDir dir;
};

TEST_F(FileStoreTest, ChangesReachTheFilesAndComeBack)
{
    {
        // The store lives in its own scope, so the second one opened below sees only what reached
        // the files.
        FileSettingsStore store(dir.path());
        store.SetValue(Root::CurrentUser, "Software\\Dravelin\\Trevolunde", "Version", Value::String("5.0"));
        store.SetValue(Root::LocalMachine, "SOFTWARE\\Dravelin", "Bytes", Value::String(AllBytes()));
        store.SetValue(Root::LocalMachine, "SOFTWARE\\Dravelin", "N", Value::Number(3));
        store.CreateKey(Root::CurrentUser, "Software\\Empty");
    }
    FileSettingsStore again(dir.path());
    // Key paths and value names are matched without regard to case.
    EXPECT_EQ(again.GetValue(Root::CurrentUser, "software\\dravelin\\trevolunde", "version"), Value::String("5.0"));
    EXPECT_EQ(again.GetValue(Root::LocalMachine, "SOFTWARE\\Dravelin", "Bytes"), Value::String(AllBytes()));
    EXPECT_EQ(again.GetValue(Root::LocalMachine, "SOFTWARE\\Dravelin", "N"), Value::Number(3));
    EXPECT_TRUE(again.KeyExists(Root::CurrentUser, "Software\\Empty"));
    // The two roots are separate trees, so a key made under CurrentUser does not exist under
    // LocalMachine.
    EXPECT_FALSE(again.KeyExists(Root::LocalMachine, "Software\\Empty"));
}

TEST_F(FileStoreTest, SaveLeavesOnlyTheTwoFilesWithPrivateMode)
{
    // This folder is two levels below any that exists. The first save creates it.
    FileSettingsStore store(dir.path() / "sub" / "folder"); // created on the first save
    // Alternating roots means both files are saved several times.
    for (int i = 0; i < 5; ++i)
        store.SetValue(i % 2 ? Root::CurrentUser : Root::LocalMachine, "K", "V" + std::to_string(i), Value::Number(i));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "sub" / "folder")) {
        names.push_back(entry.path().filename().string());
        auto perms = std::filesystem::status(entry.path()).permissions();
        // Group and other bits must be clear on every entry, the lock file included.
        EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
                  std::filesystem::perms::none);
    }
    std::sort(names.begin(), names.end());
    // After five saves only the two data files and the lock file remain, with no temporary left
    // behind.
    EXPECT_EQ(names, (std::vector<std::string>{"machine.reg", FileSettingsStore::kSaveLockName, "user.reg"}));
}

TEST_F(FileStoreTest, FailedSaveLeavesNoTemporaryFileAndTheOldFile)
{
    // A folder in the way of the file: the rename fails.
    fs::create_directories(dir.path() / "user.reg" / "inside");
    // A non-empty folder occupies the target name, so the final rename cannot replace it. The
    // temporary must still be removed.
    EXPECT_FALSE(WriteFileAtomically(dir.path() / "user.reg", "new"));
    tvtest::WriteFileBytes(dir.file("machine.reg"), "[K]\n\"V\"=\"old\"\n");
    // The parent "folder" is a regular file, so the open fails, and the real machine.reg beside it
    // keeps its bytes.
    EXPECT_FALSE(WriteFileAtomically(dir.path() / "machine.reg" / "x.reg", "new")); // folder is a file
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"machine.reg", "user.reg"}));
    EXPECT_EQ(tvtest::ReadFileBytes(dir.file("machine.reg")), "[K]\n\"V\"=\"old\"\n");
    EXPECT_TRUE(fs::exists(dir.path() / "user.reg" / "inside"));
}

// A save killed between its write and its rename leaves its temporary file:
// the next start removes it. A temporary file that a live writer holds (of
// another running program on the same folder) is left alone, and so is one
// created a moment ago, which a writer may not have locked yet.
TEST_F(FileStoreTest, LeftoversOfAKilledSaveGoAtTheNextStart)
{
    tvtest::WriteFileBytes(dir.file("user.reg"), "[K]\n\"V\"=\"kept\"\n");
    // The child writes and then calls _exit without Commit. _exit runs no destructors, so
    // AtomicFile gets no chance to clean up, as in a save killed before its rename.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Killed between the write and the rename: nothing after this runs.
        AtomicFile save(dir.path() / "user.reg");
        save.Write("[K]\n\"V\"=\"new\"\n");
        ::_exit(save.Failed() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Exit status 0 means the child's write did not fail, so its temporary file is on disk.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto temporaries = [this] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path().filename() != "user.reg")
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> killed = temporaries();
    ASSERT_EQ(killed.size(), 1u);
    // The temporary's name is the target's name, a dot, then a suffix.
    EXPECT_EQ(killed[0].rfind("user.reg.", 0), 0u);

    // This writer stays open through the cleanup below, holding its temporary as a running program
    // would.
    AtomicFile live(dir.path() / "machine.reg");
    ASSERT_TRUE(live.Write("[K]\n"));
    const std::vector<std::string> withLive = temporaries();
    ASSERT_EQ(withLive.size(), 2u);
    // Both temporaries are aged by a minute, so age alone cannot spare them; only the live
    // writer's hold protects its own.
    const auto aMinuteAgo = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    for (const std::string& name : withLive)
        fs::last_write_time(dir.path() / name, aMinuteAgo);
    // Left with a fresh timestamp, so it counts as a save just begun and is spared.
    tvtest::WriteFileBytes(dir.file("user.reg.Fresh1"), "a save just begun");
    // These differ from a temporary's name in suffix length, in characters or in base name. They
    // must be left alone even though they are old.
    for (const char* other : {"user.reg.bak", "user.reg.Ab12C", "user.reg.Ab-12C", "notes.reg.Ab12Cd"}) {
        tvtest::WriteFileBytes(dir.file(other), "not ours");
        fs::last_write_time(dir.path() / other, aMinuteAgo);
    }

    // Opening the store is the start that removes leftovers. The value is still the old one, since
    // the killed save never renamed its file.
    FileSettingsStore store(dir.path());
    EXPECT_EQ(store.GetValue(Root::CurrentUser, "K", "V"), Value::String("kept"));
    std::vector<std::string> left = temporaries();
    EXPECT_EQ(std::find(left.begin(), left.end(), killed[0]), left.end()) << "the killed save's file is gone";
    std::vector<std::string> expected = {"notes.reg.Ab12Cd", "user.reg.Ab-12C", "user.reg.Ab12C", "user.reg.Fresh1",
                                         "user.reg.bak"};
    for (const std::string& name : withLive)
        if (name != killed[0])
            expected.push_back(name); // the live writer's
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    // The live writer's temporary survived the cleanup, so its Commit still replaces machine.reg.
    EXPECT_TRUE(live.Commit()) << "the live writer's save still goes through";
    EXPECT_EQ(tvtest::ReadFileBytes(dir.file("machine.reg")), "[K]\n");
}

TEST_F(FileStoreTest, BatchWritesOnceAtTheEnd)
{
    FileSettingsStore store(dir.path());
    {
        // Batches nest: only the end of the outermost one saves. Until then user.reg does not even
        // exist.
        SettingsBatch outer(store);
        store.SetValue(Root::CurrentUser, "K", "A", Value::String("1"));
        {
            SettingsBatch inner(store);
            store.SetValue(Root::CurrentUser, "K", "B", Value::String("2"));
        }
        EXPECT_FALSE(std::filesystem::exists(dir.file("user.reg")));
    }
    FileSettingsStore again(dir.path());
    EXPECT_EQ(again.GetValue(Root::CurrentUser, "K", "B"), Value::String("2"));
    // Only CurrentUser changed, so machine.reg is never created.
    EXPECT_FALSE(std::filesystem::exists(dir.file("machine.reg")));
}

// Two programs on one folder (both editions under one TV_SETTINGS_DIR), each
// opened before the other saved: each save keeps what the other changed.
TEST_F(FileStoreTest, TwoProgramsOnOneFolderKeepEachOthersChanges)
{
    struct Case {
        const char* label;
        bool laterInABatch; // the later program saves at its end, as at exit
    } cases[] = {{"a save per change", false}, {"the later one saving at its end", true}};
    for (const Case& c : cases) {
        tvtest::TempDir folder;
        // Both stores open an empty folder, so neither has seen the other's changes when it saves.
        FileSettingsStore first(folder.path()), second(folder.path());
        if (c.laterInABatch)
            second.BeginBatch();
        ASSERT_TRUE(first.SetValue(Root::CurrentUser, "Software\\A", "Page", Value::String("3")));
        first.CreateKey(Root::CurrentUser, "Software\\A\\Vide");
        first.SetValue(Root::CurrentUser, "Software\\Both", "Zoom", Value::Number(1));
        // The lower-case path names the same key that is read back as "Software\\B".
        second.SetValue(Root::CurrentUser, "software\\b", "Vue", Value::String("2D"));
        // Both programs set the same value, and the later save, 2, wins.
        second.SetValue(Root::CurrentUser, "Software\\Both", "Zoom", Value::Number(2));
        if (c.laterInABatch)
            ASSERT_TRUE(second.EndBatch()) << c.label;
        FileSettingsStore after(folder.path());
        EXPECT_EQ(after.GetValue(Root::CurrentUser, "Software\\A", "Page"), Value::String("3")) << c.label;
        EXPECT_TRUE(after.KeyExists(Root::CurrentUser, "Software\\A\\Vide")) << c.label;
        EXPECT_EQ(after.GetValue(Root::CurrentUser, "Software\\B", "Vue"), Value::String("2D")) << c.label;
        EXPECT_EQ(after.GetValue(Root::CurrentUser, "Software\\Both", "Zoom"), Value::Number(2)) << c.label;
        // The later program now reads what the earlier one saved.
        EXPECT_EQ(second.GetValue(Root::CurrentUser, "Software\\A", "Page"), Value::String("3")) << c.label;
    }
}

// A value set to what it holds already (a path written at every start) is
// no change: its file is neither written nor, when it cannot be, left unsaved.
TEST_F(FileStoreTest, AValueSetToWhatItHoldsWritesNothing)
{
    tvtest::WriteFileBytes(dir.file("machine.reg"), "[SOFTWARE\\P]\n\"CheminExe\"=\"/opt/p\"\n");
    // A save replaces the file by rename, which gives it a new inode. An unchanged inode therefore
    // proves that no write happened.
    const auto inode = [&] {
        struct stat info {};
        ::stat(dir.file("machine.reg").c_str(), &info);
        return info.st_ino;
    };
    const auto before = inode();
    FileSettingsStore store(dir.path());
    // Writes into the folder are now refused, so any attempt to save would fail.
    RefuseWritesInForTesting(dir.path());
    // The value already holds this, so SetValue reports success without saving and marks nothing
    // unsaved.
    EXPECT_TRUE(store.SetValue(Root::LocalMachine, "SOFTWARE\\P", "CheminExe", Value::String("/opt/p")));
    EXPECT_FALSE(store.HasUnsavedChanges(Root::LocalMachine));
    // A real change that cannot be saved makes SetValue return false and leaves the root marked
    // unsaved.
    EXPECT_FALSE(store.SetValue(Root::LocalMachine, "SOFTWARE\\P", "CheminExe", Value::String("/usr/p")));
    EXPECT_TRUE(store.HasUnsavedChanges(Root::LocalMachine)) << "a real change that cannot be saved stays unsaved";
    RefuseWritesInForTesting({});
    EXPECT_EQ(inode(), before);
}

TEST_F(FileStoreTest, DamagedFileIsReadAsFarAsSoundAndItsBadLinesSurviveASave)
{
    // "Two" has an unclosed string, and the next line is raw non-text bytes. dword:3 shows that
    // short hex digits are accepted.
    tvtest::WriteFileBytes(dir.file("user.reg"),
                           "[Software\\A]\n\"One\"=\"1\"\n\"Two\"=\"2\n\x01\x02\xFF\n\"Three\"=dword:3\n");
    {
        FileSettingsStore store(dir.path());
        EXPECT_EQ(store.GetValue(Root::CurrentUser, "Software\\A", "One"), Value::String("1"));
        EXPECT_EQ(store.GetValue(Root::CurrentUser, "Software\\A", "Three"), Value::Number(3));
        EXPECT_FALSE(store.GetValue(Root::CurrentUser, "Software\\A", "Two"));
        // The two damaged lines are kept, not dropped.
        EXPECT_EQ(store.Kept(Root::CurrentUser).size(), 2u);
        ASSERT_TRUE(store.SetValue(Root::CurrentUser, "Software\\A", "Four", Value::String("4")));
    }
    std::string saved = tvtest::ReadFileBytes(dir.file("user.reg"));
    // Kept lines are written back unchanged after a ";? " marker, raw bytes included, so the next
    // read keeps them again.
    EXPECT_NE(saved.find(";? \"Two\"=\"2\n"), std::string::npos);
    EXPECT_NE(saved.find(";? \x01\x02\xFF\n"), std::string::npos);
    FileSettingsStore again(dir.path());
    EXPECT_EQ(again.GetValue(Root::CurrentUser, "Software\\A", "Four"), Value::String("4"));
    EXPECT_EQ(again.Kept(Root::CurrentUser).size(), 2u);
}

TEST_F(FileStoreTest, FolderComesFromTheEnvironment)
{
    // The caller's TV_SETTINGS_DIR is saved so it can be put back at the end.
    const char* saved = std::getenv("TV_SETTINGS_DIR");
    std::string savedValue = saved ? saved : "";
    setenv("TV_SETTINGS_DIR", dir.str().c_str(), 1);
    // TV_SETTINGS_DIR, when set, is the folder itself, with nothing appended.
    EXPECT_EQ(FileSettingsStore::FolderForProduct("Trevolunde"), dir.path());
    unsetenv("TV_SETTINGS_DIR");
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    // Otherwise an absolute XDG_CONFIG_HOME is used, followed by a fixed folder level and the
    // product name.
    EXPECT_EQ(FileSettingsStore::FolderForProduct("Trevolunde"), "/cfg/Dravelin/Trevolunde");
    setenv("XDG_CONFIG_HOME", "relative", 1); // not absolute: ignored
    setenv("HOME", "/home/u", 1);
    // A relative XDG_CONFIG_HOME is ignored and HOME/.config takes its place.
    EXPECT_EQ(FileSettingsStore::FolderForProduct("QOZ-PLORANDIS"), "/home/u/.config/Dravelin/QOZ-PLORANDIS");
    if (saved)
        setenv("TV_SETTINGS_DIR", savedValue.c_str(), 1);
}
