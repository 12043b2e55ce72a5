// "Annuler" heard while a large contact-base file is still being read: the
// locating window shows from the start of the read, and Esc pressed on it
// through the X server (as a user's hand presses it) stops the read and
// leaves the base loaded before, its page and the title as they were.
#include <X11/keysym.h>

#include <memory>
#include <string>

#include "sources/contactbase/QvtFile.h"
#include "tests/app/contactbase/ProgramOnDesktop.h"
#include "tests/support/ContactFixtures.h"
#include "tests/support/ProcessReads.h"
#include "tests/support/WxPump.h"

namespace {

using tvtest::Pump;

const char kCsv[] = "Nom;Adresse;Code postal;Ville;Pays\r\n"
                    "Garage Carnot;boulevard Carnot;21000;DIJON;\r\n"
                    "Atelier Rameau;8 rue Rameau;21000;Dijon;France\r\n";

// Overseas companies (the pass does not locate them) in a file of some
// hundred megabytes: its reading takes a good part of a second.
constexpr int kLargeBase = 100000;

class AnnulerWhileReadingTest : public basetest::ProgramOnDesktop {
protected:
    static void SetUpTestSuite() { StartOnDesktop(kCsv); }

    // The large file, written once; empty when it could not be.
    static std::string OverseasBase()
    {
        static std::string path;
        if (!path.empty())
            return path;
        std::vector<ContactBaseRecord> records;
        records.reserve(kLargeBase);
        for (int i = 0; i < kLargeBase; ++i)
            records.push_back(contacttest::MakeRecord({"Soci\xE9t\xE9 " + std::to_string(i), "", "97400", "", ""}));
        const std::string file = s_dir->file("outremer.qvt");
        if (WriteQvtFile(file, QvtHeader{}, records))
            path = file;
        return path;
    }
};

TEST_F(AnnulerWhileReadingTest, EscOnTheLocatingWindowStopsTheReadAndKeepsTheBaseLoadedBefore)
{
    AnswerYes yes;
    const SinkGuard quietAgain = SpeakTo(&yes);
    Command(cmd::kLoadContactBase); // base.qvt
    CTibravelDoc* doc = frame->Document();
    ASSERT_TRUE(doc->IsBaseLoaded());
    const CContactBase* base = doc->ContactBase();
    const uint64_t generation = base->GetGeneration();
    const wxString title = frame->GetTitle();
    CContactsPanel* contacts = frame->SidePanel()->Contacts();
    const wxString label = contacts->Tree()->GetItemText(contacts->BaseNode());
    ASSERT_TRUE(tvtest::MaximiseAndActivate(frame)) << "the window manager did not activate the window";

    const std::string path = OverseasBase();
    ASSERT_FALSE(path.empty());
    const long long fileSize = static_cast<long long>(std::filesystem::file_size(path));
    frame->SetBaseFileChooser([&path](std::string& chosen) {
        chosen = path;
        return true;
    });

    // The first time the locating window shows how far the load has come:
    // what had been read by then, and Esc pressed on the window once the
    // window manager has made it active.
    long long readBefore = 0, readWhenShown = -1;
    bool activeWhenPressed = false;
    frame->LocatingPassUi().SetProgressWatcher([&](CGeocodeProgressDialog& dialog) {
        if (readWhenShown >= 0)
            return;
        readWhenShown = tvtest::BytesRead() - readBefore;
        activeWhenPressed = tvtest::WaitUntilActive(&dialog);
        input.Press(XK_Escape);
    });
    readBefore = tvtest::BytesRead();
    Command(cmd::kLoadContactBase);
    const long long readInAll = tvtest::BytesRead() - readBefore;

    ASSERT_GE(readWhenShown, 0) << "no locating window was shown";
    EXPECT_LT(readWhenShown, fileSize / 10) << "the locating window showed once the file was read";
    EXPECT_TRUE(activeWhenPressed) << "the locating window was not made active";
    EXPECT_EQ(yes.asked, 1) << "Esc did not ask \"Annuler\"'s question";
    // A whole read goes through the file twice: the sort keys, then the
    // records.
    EXPECT_LT(readInAll, 2 * fileSize) << "the read went on to its end";
    // The base loaded before, its page and the title as they were.
    EXPECT_TRUE(doc->IsBaseLoaded());
    EXPECT_EQ(doc->ContactBase(), base);
    EXPECT_EQ(frame->ContactBase(), base);
    EXPECT_EQ(base->GetCount(), 2);
    EXPECT_EQ(base->GetGeneration(), generation);
    EXPECT_EQ(frame->GetTitle(), title);
    EXPECT_EQ(contacts->Tree()->GetItemText(contacts->BaseNode()), label);
    EXPECT_EQ(frame->LocatingPassUi().Dialog(), nullptr);
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_FALSE(s_app->Services().busy);
}

// Esc pressed at the moment "Ouvrir" closes the file chooser, before any
// window of the load shows, while the main window still has the keyboard:
// the load's window takes it once shown, asks "Annuler"'s question, and the
// base loaded before stays.
TEST_F(AnnulerWhileReadingTest, EscPressedAtOuvrirIsHeardAndKeepsTheBaseLoadedBefore)
{
    AnswerYes yes;
    const SinkGuard quietAgain = SpeakTo(&yes);
    if (!frame->Document()->IsBaseLoaded() || frame->ContactBase()->GetCount() != 2)
        Command(cmd::kLoadContactBase); // base.qvt
    CTibravelDoc* doc = frame->Document();
    ASSERT_TRUE(doc->IsBaseLoaded());
    const CContactBase* base = doc->ContactBase();
    ASSERT_EQ(base->GetCount(), 2);
    const uint64_t generation = base->GetGeneration();
    const wxString title = frame->GetTitle();
    ASSERT_TRUE(tvtest::MaximiseAndActivate(frame)) << "the window manager did not activate the window";
    const std::string path = OverseasBase();
    ASSERT_FALSE(path.empty());

    bool pressed = false;
    frame->SetBaseFileChooser([&](std::string& chosen) {
        chosen = path;
        input.Press(XK_Escape);
        pressed = true;
        return true;
    });
    Command(cmd::kLoadContactBase);

    ASSERT_TRUE(pressed);
    EXPECT_EQ(yes.asked, 1) << "Esc did not reach the load's \"Annuler\"";
    EXPECT_TRUE(doc->IsBaseLoaded());
    EXPECT_EQ(doc->ContactBase(), base);
    EXPECT_EQ(base->GetCount(), 2) << "the large base was loaded";
    EXPECT_EQ(base->GetGeneration(), generation);
    EXPECT_EQ(frame->GetTitle(), title);
    EXPECT_EQ(frame->LocatingPassUi().Dialog(), nullptr);
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_FALSE(s_app->Services().busy);
}

} // namespace
