// The three data tools as built (geocode, qvttool, salesfoldertool), run as
// a user runs them: what is no readable file (a pipe, a folder, a device, a
// file the user may not read) or the input itself as output is refused at
// once, in French, naming the file and the reason; Ctrl+C or SIGTERM in the
// middle of a write leaves the old output as it was and no temporary file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "sources/contactbase/QvtFile.h"
#include "tests/sources/salesfolder/SalesFixtures.h"
#include "tests/support/ContactFixtures.h"
#include "tests/support/FileFaults.h"
#include "tests/support/GeoTestMap.h"
#include "tests/support/TestSupport.h"
#include "tools/qvttool/QvtTool.h"
#include "tools/salesfolder/SalesFolderWriter.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Group and user id the child takes when a case asks to run as nobody and the test runs as root.
constexpr uid_t kNobody = 65534;

struct Launch {
    std::vector<std::string> args; // the program first
    std::vector<std::string> env;  // NAME=value added to the test's own
    // Only root gets past mode 0 on a file, so without this the unreadable-file cases would
    // succeed when the tests run as root.
    bool asNobody = false;         // when the test runs as root: a user whom a file's mode stops
};

// A child process started with fork and execv, whose stderr goes to a file, so the test can time
// it, signal it and read its message.
class Process {
public:
    // The parent returns at once with the child's pid; the child sets up its streams, environment
    // and user, then becomes the program.
    explicit Process(const Launch& launch, const std::string& errFile)
    {
        m_pid = fork();
        if (m_pid != 0)
            return;
        // Each launch truncates errFile, so it holds only this run's messages.
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        ::dup2(err, STDERR_FILENO);
        // Stdout is thrown away; these tests judge only stderr, the exit code and the files.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        for (const std::string& e : launch.env)
            ::putenv(const_cast<char*>(e.c_str()));
        // setgid has to come before setuid: once the user is no longer root, the group can no
        // longer be changed.
        if (launch.asNobody && ::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            _exit(126);
        std::vector<char*> argv;
        for (const std::string& a : launch.args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        // Reached only when execv fails.
        _exit(127);
    }
    // A child never seen to end, such as a tool stuck on a pipe, is killed and reaped so that it
    // does not outlive the test.
    ~Process()
    {
        if (m_pid > 0 && !m_ended) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t Pid() const { return m_pid; }
    // False when it still runs after limit (a tool waiting on a pipe).
    bool Wait(std::chrono::seconds limit = std::chrono::seconds(30))
    {
        const auto end = Clock::now() + limit;
        while (!m_ended) {
            m_ended = ::waitpid(m_pid, &m_status, WNOHANG) == m_pid;
            if (m_ended || Clock::now() >= end)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return m_ended;
    }
    // The raw status from waitpid, to be read with WIFEXITED or WIFSIGNALED; 0 until the child has
    // ended.
    int Status() const { return m_status; }

private:
    pid_t m_pid = -1;
    bool m_ended = false;
    int m_status = 0;
};

// The names of the folder's direct entries, used to spot a temporary file by comparing two
// listings.
std::set<std::string> Names(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The inputs of the three tools in one folder, with an old output of each.
class ToolFiles : public ::testing::Test {
protected:
    // Every run of a test starts from fresh inputs: a geocoding map, 300 addresses, 300 contacts
    // as CSV and QVT, a sales set in CSV and in tables, and six old outputs in out.
    void SetUp() override
    {
        ASSERT_TRUE(geotest::WriteGeoTestMap(dir.str()));
        std::string rows = "Adresse;Code postal;Ville\n";
        for (int i = 0; i < 300; ++i)
            rows += "12 rue de la Libert\xC3\xA9;21000;Dijon\n";
        tvtest::WriteFileBytes(dir.file("adresses.csv"), rows);
        const std::vector<ContactBaseRecord> records(300, contacttest::FullRecord(4));
        tvtest::WriteFileBytes(dir.file("base.csv"), FormatContactCsv(records));
        ASSERT_TRUE(WriteQvtFile(dir.file("base.qvt"), QvtHeader{}, records));
        SalesFolderData data = salestest::MakeFolderData();
        // Every sales client gets the 6-letter country FRANCE before the set is written.
        for (SalesClientRecord& c : data.clients)
            SetSlotText(c.country, "FRANCE", 6);
        ASSERT_TRUE(WriteSalesCsvSet(dir.file("set"), data));
        ASSERT_TRUE(WriteSalesTables(dir.file("tables"), data, 4));
        fs::create_directory(dir.file("out"));
        // Each old output holds kOld, so any change a tool makes to one shows in its bytes.
        for (const char* name : {"out/old.csv", "out/old.qvt", "out/Titre.csv", "out/Client.csv", "out/Vente.csv",
                                 "out/Action.csv"})
            tvtest::WriteFileBytes(dir.file(name), kOld);
    }

    // Runs a tool to its end; its exit code, -1 when it had to be stopped.
    int Run(const Launch& launch, std::string& err)
    {
        Process p(launch, dir.file("stderr.txt"));
        const bool ended = p.Wait();
        err = tvtest::ReadFileBytes(dir.file("stderr.txt"));
        // -1 when the tool was still running after 30 seconds or ended by a signal; otherwise its
        // exit code.
        return ended && WIFEXITED(p.Status()) ? WEXITSTATUS(p.Status()) : -1;
    }

    std::vector<std::string> Geocode(const std::string& in, const std::string& out) const
    {
        // Geocode reads its map from the test folder, where SetUp wrote it.
        return {GEOCODE_EXE, dir.str(), in, out};
    }

    static constexpr const char* kOld = "ancien fichier\r\n";
    tvtest::TempDir dir;
};

// Ctrl+C and SIGTERM while the output is being written: the tool ends by
// that signal, its temporary file is gone and the old output is whole.
TEST_F(ToolFiles, ASignalDuringTheWriteLeavesNoTemporaryFile)
{
    const struct {
        const char* name;
        std::vector<std::string> args;
    } tools[] = {
        {"geocode", Geocode(dir.file("adresses.csv"), dir.file("out/old.csv"))},
        {"qvttool csv2qvt", {QVTTOOL_EXE, "csv2qvt", dir.file("base.csv"), dir.file("out/old.qvt")}},
        {"qvttool qvt2csv", {QVTTOOL_EXE, "qvt2csv", dir.file("base.qvt"), dir.file("out/old.csv")}},
        {"salesfoldertool csv", {SALESFOLDERTOOL_EXE, "csv", dir.file("tables"), dir.file("out")}},
    };
    // The six old outputs; after each signal the folder must list exactly these.
    const std::set<std::string> before = Names(dir.file("out"));
    for (const auto& tool : tools)
        for (int signal : {SIGINT, SIGTERM}) {
            const std::string what = std::string(tool.name) + ", signal " + std::to_string(signal);
            const std::string marker = dir.file("syncing");
            // Removed before each run so that the previous run's marker cannot count as this
            // one's.
            fs::remove(marker);
            // The preloaded library stops the tool at its sync and creates the marker; the ASan
            // option lets that library load under a sanitizer build.
            Process p({tool.args,
                       {"LD_PRELOAD=" STALL_AT_SYNC_LIBRARY, "TV_TEST_SYNC_MARKER=" + marker,
                        "ASAN_OPTIONS=verify_asan_link_order=0"}},
                      dir.file("stderr.txt"));
            const auto end = Clock::now() + std::chrono::seconds(60);
            // Waits up to 60 seconds for the marker, stopping early if the tool has already ended.
            while (!fs::exists(marker) && Clock::now() < end && !p.Wait(std::chrono::seconds(0)))
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ASSERT_TRUE(fs::exists(marker)) << what << ": " << tvtest::ReadFileBytes(dir.file("stderr.txt"));
            // While the tool is stopped in the middle of the write, out must hold one more entry:
            // its temporary file.
            EXPECT_GT(Names(dir.file("out")).size(), before.size()) << what << ": a temporary file while it writes";
            ::kill(p.Pid(), signal);
            ASSERT_TRUE(p.Wait()) << what;
            // The tool must end by the very signal sent, not by exiting with a code.
            EXPECT_TRUE(WIFSIGNALED(p.Status()) && WTERMSIG(p.Status()) == signal) << what;
            EXPECT_EQ(Names(dir.file("out")), before) << what;
            // Each old output must still hold kOld: the interrupted write never replaced it.
            for (const std::string& name : before)
                EXPECT_EQ(tvtest::ReadFileBytes(dir.file("out/" + name)), kOld) << what << ": " << name;
        }
}

// A pipe, a folder, a device or an unreadable file as input, and the input
// itself as output (named again, or through a link), are refused at once:
// the tool never waits, names the file and the reason in French, and
// writes nothing.
TEST_F(ToolFiles, WhatCannotBeReadOrIsTheInputIsRefusedWithTheReason)
{
    tvtest::MakeFifo(dir.file("pipe.csv"));
    tvtest::MakeFifo(dir.file("pipe"));
    fs::create_directory(dir.file("folder.csv"));
    // Mode 0 stops any user but root, hence asNobody in the cases that read it.
    tvtest::WriteFileBytes(dir.file("secret.csv"), "Nom;Adresse;CP;Ville\nA;1 rue;21000;Dijon\n");
    ::chmod(dir.file("secret.csv").c_str(), 0);
    fs::create_directories(dir.file("closed/set"));
    fs::copy(dir.file("set"), dir.file("closed/set"), fs::copy_options::overwrite_existing);
    ::chmod(dir.file("closed").c_str(), 0);
    fs::create_symlink(dir.file("base.qvt"), dir.file("link.qvt"));
    fs::create_directory_symlink(dir.file("set"), dir.file("setlink"));
    fs::create_directories(dir.file("pipeset"));
    // A set whose Titre.csv is a pipe next to a real Client.csv, so the tool has to refuse a
    // single file of the set.
    tvtest::MakeFifo(dir.file("pipeset/Titre.csv"));
    tvtest::WriteFileBytes(dir.file("pipeset/Client.csv"), tvtest::ReadFileBytes(dir.file("set/Client.csv")));
    const std::string readFailed = " n'a pas pu \xC3\xAAtre lu : ";
    const std::string notRegular = "ce n'est pas un fichier ordinaire.\n";
    const std::string sameFile = "Le fichier de sortie doit diff\xC3\xA9rer du fichier d'entr\xC3\xA9" "e (";
    const std::string q = QVTTOOL_EXE, s = SALESFOLDERTOOL_EXE, o = dir.file("o.qvt");
    const struct {
        const char* name;
        Launch launch;
        int rc;
        std::string says;
    } cases[] = {
        {"geocode: a pipe", {Geocode(dir.file("pipe.csv"), dir.file("o.csv"))}, 2,
         "Le fichier " + dir.file("pipe.csv") + readFailed + notRegular},
        {"geocode: a device", {Geocode("/dev/zero", dir.file("o.csv"))}, 2, "Le fichier /dev/zero" + readFailed + notRegular},
        {"geocode: an unreadable file", {Geocode(dir.file("secret.csv"), dir.file("o.csv")), {}, true}, 2,
         "Le fichier " + dir.file("secret.csv") + readFailed + "la lecture n'est pas permise.\n"},
        {"geocode: the input through a link", {Geocode(dir.file("base.qvt"), dir.file("link.qvt"))}, 2,
         sameFile + dir.file("base.qvt") + ").\n"},
        {"qvttool: a pipe", {{q, "csv2qvt", dir.file("pipe.csv"), o}}, 1,
         "Le fichier " + dir.file("pipe.csv") + readFailed + notRegular},
        {"qvttool: a folder", {{q, "csv2qvt", dir.file("folder.csv"), o}}, 1,
         "Le fichier " + dir.file("folder.csv") + readFailed + "c'est un dossier.\n"},
        {"qvttool: a device", {{q, "info", "/dev/zero"}}, 1, "Le fichier /dev/zero" + readFailed + notRegular},
        {"qvttool: an unreadable file", {{q, "csv2qvt", dir.file("secret.csv"), o}, {}, true}, 1,
         "Le fichier " + dir.file("secret.csv") + readFailed + "la lecture n'est pas permise.\n"},
        {"qvttool csv2qvt: the input", {{q, "csv2qvt", dir.file("base.csv"), dir.file("base.csv")}}, 2,
         sameFile + dir.file("base.csv") + ").\n"},
        {"qvttool qvt2csv: the input through a link", {{q, "qvt2csv", dir.file("base.qvt"), dir.file("link.qvt")}}, 2,
         sameFile + dir.file("base.qvt") + ").\n"},
        {"salesfoldertool: a pipe as folder", {{s, "info", dir.file("pipe")}}, 1,
         "Le dossier " + dir.file("pipe") + readFailed + "ce n'est pas un dossier.\n"},
        {"salesfoldertool: a pipe in the set", {{s, "ech", "4", dir.file("pipeset/Titre.csv"), dir.file("o")}}, 1,
         "Le fichier " + dir.file("pipeset/Titre.csv") + readFailed + notRegular},
        {"salesfoldertool: a device as folder", {{s, "csv", "/dev/null", dir.file("o")}}, 1,
         "Le dossier /dev/null" + readFailed + "ce n'est pas un dossier.\n"},
        {"salesfoldertool: a missing folder", {{s, "info", dir.file("nowhere")}}, 1,
         "Le dossier " + dir.file("nowhere") + readFailed + "il n'existe pas.\n"},
        {"salesfoldertool: an unreadable folder", {{s, "info", dir.file("closed/set/Titre.csv")}, {}, true}, 1,
         "Le dossier " + dir.file("closed/set") + readFailed + "la lecture n'est pas permise.\n"},
        {"salesfoldertool: the set onto itself", {{s, "csv", dir.file("set/Titre.csv"), dir.file("set")}}, 2,
         sameFile + dir.file("set/Titre.csv") + ").\n"},
        {"salesfoldertool: the set through a link", {{s, "csv", dir.file("set/Titre.csv"), dir.file("setlink")}}, 2,
         sameFile + dir.file("set/Titre.csv") + ").\n"},
        {"salesfoldertool: a pipe of addresses", {{s, "demo", dir.file("pipe.csv"), dir.file("program")}}, 1,
         "Le fichier " + dir.file("pipe.csv") + readFailed + notRegular},
        {"salesfoldertool: the output folder a device", {{s, "csv", dir.file("tables"), "/dev/null"}}, 1,
         "Le fichier /dev/null/Titre.csv n'a pas pu \xC3\xAAtre \xC3\xA9" "crit : un \xC3\xA9l\xC3\xA9ment de son chemin "
         "n'est pas un dossier. Les fichiers d\xC3\xA9j\xC3\xA0 pr\xC3\xA9sents sont inchang\xC3\xA9s.\n"},
    };
    // The inputs' bytes before the cases, to show afterwards that no refusal touched them.
    const std::string setBytes = tvtest::ReadFileBytes(dir.file("set/Client.csv"));
    const std::string qvtBytes = tvtest::ReadFileBytes(dir.file("base.qvt"));
    for (const auto& c : cases) {
        std::string err;
        EXPECT_EQ(Run(c.launch, err), c.rc) << c.name << ": " << err;
        // The whole of stderr must be this one message, with nothing else printed before or after
        // it.
        EXPECT_EQ(err, c.says) << c.name;
    }
    EXPECT_EQ(tvtest::ReadFileBytes(dir.file("set/Client.csv")), setBytes);
    EXPECT_EQ(tvtest::ReadFileBytes(dir.file("base.qvt")), qvtBytes);
    // base.csv must still start with its SIRET title, after the case that named it as its own
    // output.
    EXPECT_EQ(tvtest::ReadFileBytes(dir.file("base.csv")).substr(0, 5), "SIRET");
    // No refused run may create its output, not even as an empty file or folder.
    for (const char* name : {"o.qvt", "o.csv", "o", "program"})
        EXPECT_FALSE(fs::exists(dir.file(name))) << name;
    ::chmod(dir.file("closed").c_str(), 0755);
}

} // namespace
