// A named pipe where a data file is expected (a cache, the flag store, a
// sales table, a chosen CSV or base, a card, an attachment) reads as nothing
// or fails: the program never waits for a writer that will not come.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/mail/MimeMessage.h"
#include "sources/addressbook/AddressBook.h"
#include "sources/addressbook/ContactFlagStore.h"
#include "sources/contactbase/CsvContactImport.h"
#include "sources/contactbase/QvtFile.h"
#include "sources/geocache/ContactGeocodeCache.h"
#include "sources/salesfolder/SalesCsvText.h"
#include "tests/support/FileFaults.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(NamedPipes, EveryDataFileReadsAsNothingWithoutWaiting)
{
    tvtest::TempDir dir;
    // The FIFO has no writer. Every reader below is aimed at it directly or through a symlink.
    const std::string pipe = dir.file("SavePoint.dat");
    tvtest::MakeFifo(pipe);
    // Symlinks to the FIFO check that readers which follow links do not block either, including a
    // card inside the cartes folder.
    std::filesystem::create_symlink(pipe, dir.path() / "SaveCtc.dat");
    std::filesystem::create_directory(dir.path() / "cartes");
    std::filesystem::create_symlink(pipe, dir.path() / "cartes" / "tube.vcf");

    const struct {
        const char* name;
        std::function<bool()> readsNothing;
    } cases[] = {
        {"geocoding cache",
         [&] {
             // The geocoding cache is built on the folder whose SavePoint.dat is the FIFO, so Load
             // must give up and leave the cache empty.
             CContactGeocodeCache cache(dir.path());
             cache.Load();
             return cache.GetCount() == 0;
         }},
        {"flag store", [&] { return !CContactFlagStore(dir.path()).Load(); }},
        {"sales CSV",
         [&] {
             CsvLines lines;
             return !LoadCsvLines(pipe, lines) && lines.text.empty();
         }},
        {"chosen contact CSV",
         [&] {
             std::vector<ContactBaseRecord> records;
             return !ImportContactCsvFile(pipe, records, nullptr) && records.empty();
         }},
        {"contact base",
         [&] {
             QvtHeader header;
             std::vector<ContactBaseRecord> records;
             return !ReadQvtFile(pipe, header, records) && records.empty();
         }},
        {"card of the address book",
         [&] {
             CAddressBook book(dir.path() / "donnees", dir.path() / "cartes");
             book.Load(false);
             return book.GetCount() == 0;
         }},
        {"mail attachment",
         [&] {
             tvmail::MimeMail mail;
             mail.fromAddress = "a@b.fr";
             mail.attachments = {{pipe, "tube.pdf"}};
             std::string message, failed;
             // The attachment must fail, and the failing path reported in failed must be the
             // FIFO's own.
             return !tvmail::BuildMimeMessage(mail, 0, message, failed) && failed == pipe;
         }},
    };
    for (const auto& c : cases) {
        bool nothing = false;
        // ReturnsWithoutWriter reports whether the call came back without anyone writing to the
        // pipe. nothing is only set if the lambda actually returned.
        EXPECT_TRUE(tvtest::ReturnsWithoutWriter(pipe, [&] { nothing = c.readsNothing(); })) << c.name << " waited";
        EXPECT_TRUE(nothing) << c.name;
    }
    // None of the readers replaced or removed the FIFO.
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

} // namespace
