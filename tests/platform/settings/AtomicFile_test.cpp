// The one writer of the program's files: a failure at any step leaves the old
// file byte for byte and no temporary file; readers never wait on a pipe.
#include "platform/settings/AtomicFile.h"
#include "platform/settings/FileBytes.h"
#include "platform/settings/FileSettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/FileFaults.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using namespace tvsettings;

namespace {

const std::string kOld = "ancien contenu\r\n";

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

TEST(AtomicFile, ReplacesTheOldFileWhole)
{
    tvtest::TempDir dir;
    const std::string path = dir.file("export.csv");
    tvtest::WriteFileBytes(path, kOld);
    WriteFailure failure;
    ASSERT_TRUE(WriteUserFile(path, "nouveau", &failure));
    EXPECT_EQ(failure.stage, WriteFailure::Ok);
    EXPECT_EQ(tvtest::ReadFileBytes(path), "nouveau");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"export.csv"});
}

// A disk without room fails at each size of write, the old file staying as
// it was: nothing, part of the bytes, all but the last byte.
TEST(AtomicFile, NoRoomKeepsTheOldFileByteForByte)
{
    const std::string bytes(100000, 'n');
    for (int64_t room : {int64_t{0}, int64_t{4096}, static_cast<int64_t>(bytes.size()) - 1}) {
        SCOPED_TRACE(room);
        tvtest::TempDir dir;
        const std::string path = dir.file("export.csv");
        tvtest::WriteFileBytes(path, kOld);
        WriteFailure failure;
        {
            tvtest::FullDisk full(room);
            EXPECT_FALSE(WriteUserFile(path, bytes, &failure));
        }
        EXPECT_EQ(failure.stage, WriteFailure::Write);
        EXPECT_EQ(failure.error, ENOSPC);
        EXPECT_EQ(tvtest::ReadFileBytes(path), kOld);
        EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"export.csv"}) << "a temporary file was left";
    }
    // With just enough room the write goes through.
    tvtest::TempDir dir;
    tvtest::FullDisk full(static_cast<int64_t>(bytes.size()));
    EXPECT_TRUE(WriteUserFile(dir.file("a.csv"), bytes));
}

TEST(AtomicFile, WhatCannotBeReplacedFailsToOpen)
{
    tvtest::TempDir dir;
    fs::create_directory(dir.path() / "dossier");
    tvtest::MakeFifo(dir.file("tube"));
    const struct {
        const char* name;
        std::string path;
        int error;
    } cases[] = {
        {"missing folder", dir.file("absent/export.csv"), ENOENT},
        {"a folder", dir.file("dossier"), EISDIR},
        {"a named pipe", dir.file("tube"), EINVAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFailure failure;
        EXPECT_FALSE(WriteUserFile(c.path, "x", &failure));
        EXPECT_EQ(failure.stage, WriteFailure::Open);
        EXPECT_EQ(failure.error, c.error);
    }
    EXPECT_FALSE(fs::exists(dir.path() / "absent")) << "an export creates no folder";
    EXPECT_TRUE(fs::is_fifo(dir.path() / "tube")) << "the pipe is not replaced";
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"dossier", "tube"}));
    // The program's own files get their folder made.
    EXPECT_TRUE(WriteFileAtomically(dir.path() / "absent" / "cache.dat", "x"));
}

TEST(AtomicFile, PermissionsAndLinks)
{
    const mode_t oldMask = ::umask(022);
    tvtest::TempDir dir;
    EXPECT_TRUE(WriteUserFile(dir.file("neuf.csv"), "x"));
    EXPECT_EQ(ModeOf(dir.file("neuf.csv")), 0644u) << "an export is a file like any other";
    EXPECT_TRUE(WriteFileAtomically(dir.file("user.reg"), "x"));
    EXPECT_EQ(ModeOf(dir.file("user.reg")), 0600u);

    tvtest::WriteFileBytes(dir.file("partage.csv"), kOld);
    ::chmod(dir.file("partage.csv").c_str(), 0664);
    EXPECT_TRUE(WriteUserFile(dir.file("partage.csv"), "x"));
    EXPECT_EQ(ModeOf(dir.file("partage.csv")), 0664u) << "a replaced file keeps its mode";
    ::umask(oldMask);

    // Through a link the file it points at is replaced; the link stays.
    fs::create_symlink("partage.csv", dir.path() / "lien.csv");
    EXPECT_TRUE(WriteUserFile(dir.file("lien.csv"), "par le lien"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "lien.csv"));
    EXPECT_EQ(tvtest::ReadFileBytes(dir.file("partage.csv")), "par le lien");
}

// A file written in steps takes its place only at Commit; given up before,
// it leaves nothing.
TEST(AtomicFile, StepsAndWritesAtOffsets)
{
    tvtest::TempDir dir;
    const std::string path = dir.file("Info.fcp");
    tvtest::WriteFileBytes(path, kOld);
    {
        AtomicFile file(path, FileAccess::Shared);
        ASSERT_FALSE(file.Failed());
        EXPECT_TRUE(file.WriteAt(4, "tail", 4));
        EXPECT_TRUE(file.WriteAt(0, "head", 4));
        EXPECT_TRUE(file.Write("!", 1)); // after the furthest byte written
        EXPECT_TRUE(file.Finish());
        EXPECT_EQ(tvtest::ReadFileBytes(path), kOld) << "not before Commit";
        EXPECT_FALSE(file.Write("x", 1)) << "nothing after Finish";
        EXPECT_TRUE(file.Commit());
    }
    EXPECT_EQ(tvtest::ReadFileBytes(path), "headtail!");
    {
        AtomicFile abandoned(path, FileAccess::Shared);
        EXPECT_TRUE(abandoned.Write("perdu", 5));
    }
    EXPECT_EQ(tvtest::ReadFileBytes(path), "headtail!");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"Info.fcp"});
}

TEST(FileBytes, NamedPipesAndOtherFilesAreRefusedWithoutWaiting)
{
    tvtest::TempDir dir;
    tvtest::MakeFifo(dir.file("tube"));
    bool read = true;
    int fd = 0;
    EXPECT_TRUE(tvtest::ReturnsWithoutWriter(dir.file("tube"), [&] {
        std::string bytes;
        read = ReadRegularFile(dir.file("tube"), bytes);
        fd = OpenRegularFile(dir.file("tube"));
    }));
    EXPECT_FALSE(read);
    EXPECT_EQ(fd, -1);
    std::string bytes = "x";
    EXPECT_FALSE(ReadRegularFile(dir.path(), bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(ReadRegularFile(dir.file("absent"), bytes));

    tvtest::WriteFileBytes(dir.file("f"), "0123456789");
    ASSERT_TRUE(ReadRegularFile(dir.file("f"), bytes, 4));
    EXPECT_EQ(bytes, "0123");
    ASSERT_TRUE(ReadRegularFile(dir.file("f"), bytes));
    EXPECT_EQ(bytes, "0123456789");
}

// A pipe named like the settings file: the store opens with no settings and
// never writes over it.
TEST(FileBytes, SettingsStoreBesideAPipe)
{
    tvtest::TempDir dir;
    tvtest::MakeFifo(dir.file("user.reg"));
    EXPECT_TRUE(tvtest::ReturnsWithoutWriter(dir.file("user.reg"), [&] {
        FileSettingsStore store(dir.path());
        store.SetValue(Root::CurrentUser, "K", "V", Value::Number(1));
    }));
    EXPECT_TRUE(fs::is_fifo(dir.path() / "user.reg"));
}

} // namespace
