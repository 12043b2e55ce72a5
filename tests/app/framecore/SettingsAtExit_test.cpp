// The settings files at the ends of a run: one that cannot be read is named
// at start and again at the end, and changes that cannot be written at the
// end are named with the reason and saved once the user has made room.
#include "app/framecore/SettingsAtExit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/messages/MessageSink.h"
#include "platform/settings/AtomicFile.h"
#include "platform/settings/FileSettingsStore.h"
#include "tests/support/FileFaults.h"
#include "tests/support/TestSupport.h"

namespace {

using tvsettings::FileSettingsStore;
using tvsettings::Root;
using tvsettings::Value;

const char kKey[] = "Software\\Dravelin\\Trevolunde\\Settings";

// Records the questions and answers them from a list; beforeAnswer runs
// first (the user freeing room on the disk).
struct AnsweringSink : CMessageSink {
    void ShowMessage(const std::string& text) override { said.push_back(text); }
    bool AskYesNo(const std::string& text) override
    {
        asked.push_back(text);
        if (beforeAnswer)
            beforeAnswer();
        const bool yes = !answers.empty() && answers.front();
        if (!answers.empty())
            answers.erase(answers.begin());
        return yes;
    }
    std::vector<std::string> said, asked;
    std::vector<bool> answers;
    std::function<void()> beforeAnswer;
};

std::string UserReg(const tvtest::TempDir& dir)
{
    return tvtest::ReadFileBytes(dir.file("user.reg"));
}

TEST(SettingsAtExit, AFullDiskAtTheEndIsNamedAndTheSaveTriedAgain)
{
    const std::string question = "Les r\xE9glages modifi\xE9s pendant cette session n'ont pas pu \xEAtre enregistr\xE9s :\n";
    for (const bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "room made, then yes" : "no");
        tvtest::TempDir dir;
        FileSettingsStore store(dir.path());
        ASSERT_TRUE(store.SetValue(Root::CurrentUser, kKey, "AppPage", Value::String("1")));
        BeginSettingsExit(store);
        store.SetValue(Root::CurrentUser, kKey, "AppPage", Value::String("4"));
        auto full = std::make_unique<tvtest::FullDisk>();
        AnsweringSink sink;
        sink.answers = {retry};
        sink.beforeAnswer = [&] { full.reset(); };
        EXPECT_EQ(EndSettingsExit(store, sink), retry);
        ASSERT_EQ(sink.asked.size(), 1u);
        EXPECT_EQ(sink.asked[0], question + "Le fichier " + dir.file("user.reg") +
                                     " n'a pas pu \xEAtre \xE9" "crit : le disque est plein.\n\nVoulez-vous r\xE9" "essayer ?");
        EXPECT_TRUE(sink.said.empty());
        EXPECT_EQ(UserReg(dir).find("\"AppPage\"=\"4\"") != std::string::npos, retry);
        EXPECT_EQ(store.HasUnsavedChanges(Root::CurrentUser), !retry);
    }
}

TEST(SettingsAtExit, AnUnreadableFileIsNamedAtStartAndAtTheEnd)
{
    tvtest::TempDir dir;
    std::filesystem::create_directory(dir.file("user.reg"));
    FileSettingsStore store(dir.path());
    const std::string problem = "Le fichier " + dir.file("user.reg") + " n'a pas pu \xEAtre lu : c'est un dossier.";
    EXPECT_EQ(UnreadableSettingsText(store),
              problem + "\nLes r\xE9glages qu'il contient ne sont pas repris, et ceux que vous modifierez ne "
                        "pourront pas y \xEAtre enregistr\xE9s.");
    BeginSettingsExit(store);
    store.SetValue(Root::CurrentUser, kKey, "AppPage", Value::String("4"));
    AnsweringSink sink;
    EXPECT_FALSE(EndSettingsExit(store, sink));
    EXPECT_TRUE(sink.asked.empty()) << "trying again cannot help";
    EXPECT_EQ(sink.said, std::vector<std::string>{"Les r\xE9glages modifi\xE9s pendant cette session n'ont pas "
                                                  "\xE9t\xE9 enregistr\xE9s :\n" + problem});
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("user.reg")));
}

TEST(SettingsAtExit, FilesReadAndWrittenSayNothing)
{
    tvtest::TempDir dir;
    FileSettingsStore store(dir.path());
    EXPECT_EQ(UnreadableSettingsText(store), "");
    BeginSettingsExit(store);
    store.SetValue(Root::CurrentUser, kKey, "AppPage", Value::String("2"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("user.reg"))) << "held until the end";
    AnsweringSink sink;
    EXPECT_TRUE(EndSettingsExit(store, sink));
    EXPECT_TRUE(sink.said.empty() && sink.asked.empty());
    EXPECT_NE(UserReg(dir).find("\"AppPage\"=\"2\""), std::string::npos);
}

// A settings folder that cannot be written (a read-only mount): at the end
// only a file that holds changes is asked about, and not at all once the
// start has said that this session's settings are kept in memory only.
TEST(SettingsAtExit, OnlyAFileWithChangesIsAskedAbout)
{
    struct Case {
        const char* label;
        bool toldAtStart;
        std::vector<std::string> askedFiles;
    } cases[] = {{"not told at start", false, {"user.reg"}}, {"told at start", true, {}}};
    for (const Case& c : cases) {
        tvtest::TempDir dir;
        tvtest::WriteFileBytes(dir.file("machine.reg"), "[SOFTWARE\\P]\n\"Version\"=\"5.0\"\n");
        tvtest::WriteFileBytes(dir.file("user.reg"), "[Software\\P]\n\"AppPage\"=\"1\"\n");
        tvsettings::RefuseWritesInForTesting(dir.path());
        FileSettingsStore store(dir.path());
        if (c.toldAtStart)
            store.KeepInMemoryOnly();
        store.SetValue(Root::LocalMachine, "SOFTWARE\\P", "Version", Value::String("5.0")); // as at every start
        BeginSettingsExit(store);
        store.SetValue(Root::CurrentUser, "Software\\P", "AppPage", Value::String("4"));
        AnsweringSink sink;
        EndSettingsExit(store, sink);
        tvsettings::RefuseWritesInForTesting({});
        std::vector<std::string> askedFiles;
        for (const std::string& question : sink.asked)
            for (const char* name : {"user.reg", "machine.reg"})
                if (question.find(dir.file(name)) != std::string::npos)
                    askedFiles.push_back(name);
        EXPECT_EQ(askedFiles, c.askedFiles) << c.label;
        EXPECT_TRUE(sink.said.empty()) << c.label;
        EXPECT_EQ(store.GetValue(Root::CurrentUser, "Software\\P", "AppPage"), Value::String("4")) << c.label;
    }
}

} // namespace
