// The send log file and the tracking dialog's model over it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "messaging/core/SendLog.h"
#include "messaging/core/SendTrackingModel.h"
#include "platform/settings/FileMessages.h"
#include "tests/support/FileFaults.h"
#include "tests/support/MessagingFixture.h"

namespace fs = std::filesystem;

namespace {

// Returns the four bytes of v in host order, which is how the log stores each integer field, so
// expected logs can be built by concatenation.
std::string Int32(int32_t v)
{
    std::string s(4, '\0');
    std::memcpy(s.data(), &v, 4); // the machines we run on are little-endian, as the file
    return s;
}

// Builds one log entry as the tests expect it: kind, send time and count as 4-byte integers, the
// checked byte, three zero bytes, then the path, padded with zeros or cut to SendLogRecord::kSize.
std::string Record(int32_t kind, int32_t sendTime, int32_t count, const std::string& path, char checked = 0)
{
    // The checked char plus three zero bytes fill a fourth 4-byte slot, so the path always starts
    // after sixteen bytes.
    std::string r = Int32(kind) + Int32(sendTime) + Int32(count) + checked + std::string(3, '\0') + path;
    r.resize(SendLogRecord::kSize, '\0');
    return r;
}

// Reads and writes the log at SendLogPath as raw bytes, so each check compares the whole file,
// header included.
class SendLogTest : public tvtest::MessagingFixture {
protected:
    std::string LogBytes() const { return tvtest::ReadFileBytes(SendLogPath().string()); }
    void WriteLog(const std::string& bytes) const { tvtest::WriteFileBytes(SendLogPath().string(), bytes); }
};

TEST_F(SendLogTest, TheFirstAppendWritesTheMarkTheCountAndTheEntry)
{
    AppendSendLog(0x6553F100, 101, kMessageFax, "/home/u/Fax du jour.pdf");
    // The file starts with the mark 2010 and an entry count, both 4-byte integers, and the entries
    // follow.
    EXPECT_EQ(LogBytes(), Int32(2010) + Int32(1) + Record(2, 0x6553F100, 101, "/home/u/Fax du jour.pdf"));
    // A null path is stored as an empty path field, and the second append raises the count in the
    // header to 2.
    AppendSendLog(0x6553F200, 3, kMessageLetter, nullptr);
    EXPECT_EQ(LogBytes(), Int32(2010) + Int32(2) + Record(2, 0x6553F100, 101, "/home/u/Fax du jour.pdf") +
                              Record(3, 0x6553F200, 3, ""));
}

TEST_F(SendLogTest, TheLogIsReplacedWholeNeverRewrittenInPlace)
{
    AppendSendLog(100, 1, kMessageFax, "/a.pdf");
    const std::string before = LogBytes();
    // A second name for the same file: a rewrite in place would change it too.
    fs::create_hard_link(SendLogPath(), data.path() / "copy.dat");
    AppendSendLog(200, 2, kMessageLetter, "/b.pdf");
    EXPECT_EQ(tvtest::ReadFileBytes((data.path() / "copy.dat").string()), before);
    // Eight header bytes (the mark and the count) plus two fixed-size entries.
    EXPECT_EQ(LogBytes().size(), 8 + 2 * SendLogRecord::kSize);
    // Only the log and its hard link may remain in the folder; a third entry would be the
    // temporary file the replace left behind.
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(data.path()))
        ++files;
    EXPECT_EQ(files, 2) << "a temporary file was left behind";
}

TEST_F(SendLogTest, AForeignFileIsNeverAppendedToButTheDialogReplacesIt)
{
    // The mark 2009 differs from 2010, so the file counts as foreign even though its entry is well
    // formed.
    const std::string foreign = Int32(2009) + Int32(1) + Record(2, 5, 5, "/x");
    WriteLog(foreign);
    AppendSendLog(100, 1, kMessageFax, "/a.pdf");
    // AppendSendLog leaves a foreign file byte for byte, while the model reads no entries from it.
    EXPECT_EQ(LogBytes(), foreign);
    CSendTrackingModel model;
    model.Load();
    EXPECT_EQ(model.Count(), 0);
    model.OnClose();
    // OnClose writes a fresh log over it: the mark and a count of 0, with no entries.
    EXPECT_EQ(LogBytes(), Int32(2010) + Int32(0));
}

TEST_F(SendLogTest, SomethingUnreadableInTheLogsPlaceIsLeftAlone)
{
    // A folder at the log path cannot be read as a log or replaced by a rename.
    fs::create_directories(SendLogPath() / "inside");
    AppendSendLog(100, 1, kMessageFax, "/a.pdf");
    EXPECT_TRUE(fs::is_directory(SendLogPath() / "inside"));
    std::vector<SendLogRecord> records;
    EXPECT_EQ(ReadSendLog(records), SendLogState::Unreadable);
    CSendTrackingModel model;
    model.Load();
    EXPECT_EQ(model.Count(), 0);
    model.OnClose(); // the rename fails: nothing changes
    EXPECT_TRUE(fs::is_directory(SendLogPath() / "inside"));
}

// A log that cannot be written (a full disk): the user is told, naming the
// file, and the log there stays byte for byte.
TEST_F(SendLogTest, AFullDiskKeepsTheLogAndSaysSo)
{
    AppendSendLog(100, 1, kMessageFax, "/a.pdf");
    const std::string before = LogBytes();
    ASSERT_TRUE(sink.messages.empty());
    {
        // Writes fail with ENOSPC only while this scope lives, so the read that follows sees the
        // disk as normal.
        tvtest::FullDisk full;
        EXPECT_FALSE(AppendSendLog(200, 2, kMessageLetter, "/b.pdf"));
    }
    EXPECT_EQ(LogBytes(), before);
    // One message: kSendLogNotSaved, a newline, then the text naming the log path and ENOSPC.
    EXPECT_EQ(sink.messages, std::vector<std::string>{std::string(kSendLogNotSaved) + "\n" +
                                                      FileWriteFailedText(SendLogPath().string(), ENOSPC)});
}

// A named pipe in the log's place: read as unreadable, never waited on, never replaced.
TEST_F(SendLogTest, APipeInTheLogsPlaceIsNeverWaitedOn)
{
    tvtest::MakeFifo(SendLogPath().string());
    std::vector<SendLogRecord> records;
    SendLogState state = SendLogState::Valid;
    bool appended = true;
    // Opening a FIFO for reading blocks until a writer appears, so this returns only if neither
    // call opens it in a way that waits.
    EXPECT_TRUE(tvtest::ReturnsWithoutWriter(SendLogPath().string(), [&] {
        appended = AppendSendLog(100, 1, kMessageFax, "/a.pdf");
        state = ReadSendLog(records);
    }));
    EXPECT_FALSE(appended);
    EXPECT_EQ(state, SendLogState::Unreadable);
    EXPECT_TRUE(fs::is_fifo(SendLogPath()));
}

TEST_F(SendLogTest, DamagedLogsGiveTheEntriesTheyHold)
{
    // Two well-formed entries; each case puts a different header, or none, in front of them.
    const std::string full = Record(2, 1, 1, "/a") + Record(3, 2, 2, "/b");
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t entries;
    } cases[] = {
        {"count beyond the entries", Int32(2010) + Int32(0x7FFFFFFF) + full, 2},
        {"negative count", Int32(2010) + Int32(-5) + full, 0},
        {"last entry cut", Int32(2010) + Int32(2) + full.substr(0, 400), 1},
        {"mark alone", Int32(2010), 0},
        {"three bytes", std::string("\xDA\x07\x00", 3), 0},
        {"empty file", "", 0},
    };
    // The count in the header is not trusted: the entries come from the bytes present. A count of
    // 0x7FFFFFFF still gives the 2 entries there, a negative count gives none, a cut second entry
    // is dropped, and headers shorter than eight bytes give nothing.
    for (const Case& c : cases) {
        std::vector<SendLogRecord> records;
        ParseSendLog(c.bytes, records);
        EXPECT_EQ(records.size(), c.entries) << c.name;
    }
    // A path field without its NUL still ends inside the entry.
    std::vector<SendLogRecord> records;
    // 256 path bytes with no NUL: the parsed path is cut to 255 characters, so it is terminated
    // inside the record.
    ParseSendLog(Int32(2010) + Int32(1) + Record(2, 1, 1, std::string(256, 'p')), records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(std::strlen(records[0].documentPath), 255u);
}

TEST_F(SendLogTest, AnOverLongPathKeepsItsEndBehindAnEllipsis)
{
    const std::string folder = "/home/u/" + std::string(300, 'd');
    // A folder of 300 characters makes the path longer than the path column can hold.
    AppendSendLog(100, 1, kMessageFax, (folder + "/Devis.pdf").c_str());
    CSendTrackingModel model;
    model.Load();
    ASSERT_EQ(model.Count(), 1);
    const std::string path = model.CellText(0, CSendTrackingModel::kPath);
    // The shown path keeps its last 252 characters behind "...", 255 in all, while the document
    // column still gives the file name.
    EXPECT_EQ(path.size(), 255u);
    EXPECT_EQ(path.substr(0, 3), "...");
    EXPECT_EQ(model.CellText(0, CSendTrackingModel::kDocument), "Devis.pdf");
}

TEST_F(SendLogTest, TheDialogShowsTheEntriesTypesDatesAndReferences)
{
    AppendSendLog(0x6553F100, 1, kMessageLetter, "/docs/Lettre.odt");
    AppendSendLog(0x6553F100, 2, kMessageLetter, "/docs/Lettre.odt");
    AppendSendLog(0x6553F100, 1, kMessageFax, "/docs/Plan.pdf");
    AppendSendLog(0x6553F100, 3, kMessageFax, "Plan.pdf");
    CSendTrackingModel model;
    model.Load();
    ASSERT_EQ(model.Count(), 4);
    // The type column is the count and a noun: "courrier" takes an s above 1, "fax" stays the
    // same.
    EXPECT_EQ(model.CellText(0, CSendTrackingModel::kType), "1 courrier");
    EXPECT_EQ(model.CellText(1, CSendTrackingModel::kType), "2 courriers");
    EXPECT_EQ(model.CellText(2, CSendTrackingModel::kType), "1 fax");
    EXPECT_EQ(model.CellText(3, CSendTrackingModel::kType), "3 fax");
    // The date column comes from the stored send time, the same value shown in hex as the
    // reference.
    EXPECT_EQ(model.CellText(0, CSendTrackingModel::kDate), "14/11/2023 22:13:20");
    // The reference is the send time written as eight uppercase hex digits.
    EXPECT_EQ(model.CellText(0, CSendTrackingModel::kReference), "6553F100");
    EXPECT_EQ(model.CellText(2, CSendTrackingModel::kDocument), "Plan.pdf");
    // A path with no folder is its own document name.
    EXPECT_EQ(model.CellText(3, CSendTrackingModel::kDocument), "Plan.pdf");
    // The image is 1 for a letter and 0 for a fax.
    EXPECT_EQ(model.ImageIndex(0), 1);
    EXPECT_EQ(model.ImageIndex(2), 0);
    // Rows out of range give empty text and the image -1, not a failure.
    EXPECT_EQ(model.CellText(4, CSendTrackingModel::kType), "");
    EXPECT_EQ(model.ImageIndex(-1), -1);
}

TEST_F(SendLogTest, EntriesExpireAfterNinetyDaysAtTheNextSave)
{
    // The clock is fixed, so the age of each entry is exact.
    clock = 1700000000;
    // Exactly 7776000 seconds old is kept; 7776001 seconds old is dropped.
    AppendSendLog(static_cast<int>(clock - 7776000), 1, kMessageFax, "/kept.pdf");
    AppendSendLog(static_cast<int>(clock - 7776001), 1, kMessageFax, "/dropped.pdf");
    AppendSendLog(static_cast<int>(clock), 1, kMessageFax, "/new.pdf");
    CSendTrackingModel model;
    model.Load();
    EXPECT_EQ(model.Count(), 3) << "expired entries show until a save";
    // Expiry is applied only when the model saves, so OnDelete with nothing checked still drops
    // the old entry.
    model.OnDelete();
    ASSERT_EQ(model.Count(), 2);
    EXPECT_EQ(model.CellText(0, CSendTrackingModel::kPath), "/kept.pdf");
    EXPECT_EQ(model.CellText(1, CSendTrackingModel::kPath), "/new.pdf");
}

TEST_F(SendLogTest, CheckedEntriesAreDeletedAndDeleteAllAsksFirst)
{
    // Send times clock, clock-1 and clock-2 with counts 1, 2 and 3, all recent enough to survive
    // the save.
    for (int i = 0; i < 3; ++i)
        AppendSendLog(static_cast<int>(clock) - i, i + 1, kMessageFax, "/f.pdf");
    CSendTrackingModel model;
    model.Load();
    EXPECT_TRUE(model.DeleteEnabled());
    model.ToggleChecked(1);
    model.ToggleChecked(2);
    // Toggling a row twice leaves it unchecked.
    model.ToggleChecked(2);
    EXPECT_TRUE(model.IsChecked(1));
    EXPECT_FALSE(model.IsChecked(2));
    // Only row 1, the count-2 entry, is deleted, so the count-3 entry moves up to row 1.
    model.OnDelete();
    ASSERT_EQ(model.Count(), 2);
    EXPECT_EQ(model.CellText(1, CSendTrackingModel::kType), "3 fax");

    const std::string before = LogBytes();
    // When the question is answered No, OnDeleteAll returns false and changes neither the rows nor
    // the file.
    sink.answerYes = false;
    EXPECT_FALSE(model.OnDeleteAll());
    EXPECT_EQ(sink.questions.back(), "Etes-vous s\xFBr de vouloir supprimer tout l'historique ?");
    EXPECT_EQ(model.Count(), 2);
    EXPECT_EQ(LogBytes(), before);
    sink.answerYes = true;
    // When the question is answered Yes, the model is emptied, Delete is disabled, and the file
    // keeps only a header with count 0.
    EXPECT_TRUE(model.OnDeleteAll());
    EXPECT_EQ(model.Count(), 0);
    EXPECT_FALSE(model.DeleteEnabled());
    EXPECT_EQ(LogBytes(), Int32(2010) + Int32(0));
}

TEST_F(SendLogTest, NoLogShowsAnEmptyListAndClosingCreatesAnEmptyLog)
{
    CSendTrackingModel model;
    model.Load();
    EXPECT_EQ(model.Count(), 0);
    EXPECT_FALSE(model.DeleteEnabled());
    // Closing with no log file writes the empty header, the same as a log cleared by the user.
    model.OnClose();
    EXPECT_EQ(LogBytes(), Int32(2010) + Int32(0));
}

TEST_F(SendLogTest, ADoubleClickedEntryOpensItsHistoryPage)
{
    // Each message kind has its own base URL for the history page.
    SetGatewaySetting("SiteFax", "https://fax.test/");
    SetGatewaySetting("SiteCourrier", "https://courrier.test/");
    AppendSendLog(0x6553F100, 1, kMessageFax, "/f.pdf");
    AppendSendLog(0x6553F101, 1, kMessageLetter, "/l.pdf");
    CSendTrackingModel model;
    model.Load();
    // Without a subscription a message is shown and no page is opened.
    model.OpenHistory(0);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0], "Interroger l'historique des actions n\xE9" "cessite une inscription au service.");
    EXPECT_TRUE(opened.empty());
    Subscribe("ab@c.fr", "I d&1");
    model.OpenHistory(0);
    model.OpenHistory(1);
    // Row 2 does not exist and opens nothing, so only two URLs are opened.
    model.OpenHistory(2);
    ASSERT_EQ(opened.size(), 2u);
    // The email and password are percent-encoded (@ as %40, space as %20, & as %26), then the
    // reference follows a prefix chosen by the entry's kind.
    EXPECT_EQ(opened[0], "https://fax.test/?email=ab%40c.fr&pw=I%20d%261&histo_brumoz=FAXBRUMOZ_6553F100");
    EXPECT_EQ(opened[1], "https://courrier.test/?email=ab%40c.fr&pw=I%20d%261&histo_brumoz=COURRIERBRUMOZ_6553F101");
}

} // namespace
