// The address book in the running program: a vCard folder of the settings
// read and located at start-up with the progress dialog in its address-book
// mode, its contacts drawn on the geocoder's small map and named in the hover
// bubble, their ticks kept across a restart of the book, a contact opened
// elsewhere read again when the program is active again, and the map sent as
// a JPEG attachment through a stand-in mail client, and a Repérage around a
// point finding the located contacts.
#include <algorithm>
#include <filesystem>

#include <wx/choice.h>
#include <wx/textctrl.h>

#include "app/ui/FrameText.h"
#include "app/ui/SidePanel.h"
#include "panels/reperage/ReperageResultSet.h"
#include "panels/ui/reperage/ReperageCriteriaPage.h"
#include "panels/ui/reperage/ReperagePanel.h"
#include "panels/ui/reperage/ReperageResultsPage.h"
#include "shell/view/MapTooltipDialog.h"
#include "sources/addressbook/AddressBook.h"
#include "tests/app/contactbase/ProgramWithBase.h"
#include "tests/support/ChoiceInput.h"
#include "tests/support/FakeProgram.h"
#include "tests/support/JpegDecode.h"

namespace {

using tvtest::Pump;
namespace fs = std::filesystem;

// Office and home in streets of Dijon (vCard 3.0), a town hall known by its
// town only (4.0), and a card without any address.
const char kLibrairie[] = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:urn:uuid:1111\r\nFN:Librairie Libert\xC3\xA9\r\n"
                          "N:;;;;\r\nADR;TYPE=WORK:;;12 rue de la Libert\xC3\xA9;Dijon;;21000;France\r\n"
                          "ADR;TYPE=HOME:;;8 rue Rameau;Dijon;;21000;France\r\nEND:VCARD\r\n";
const char kMairie[] = "BEGIN:VCARD\nVERSION:4.0\nUID:urn:uuid:2222\nFN:Mairie\nN:;;;;\n"
                       "ADR;TYPE=home:;;;Saint-Apollinaire;;21850;\nEND:VCARD\n";
const char kSansAdresse[] = "BEGIN:VCARD\nVERSION:3.0\nUID:urn:uuid:3333\nFN:Sans Adresse\nN:;;;;\nEND:VCARD\n";

const char kLibrairieTitle[] = "Librairie Libert\xE9";

struct PassSeen {
    std::string caption;
    basetest::Counters counts;
    bool buttonsShown = true, frameEnabled = true, busy = false;
};

class AddressBookProgramTest : public basetest::ProgramWithBase {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new tvtest::TempDir;
        const std::string map = s_dir->file("carto");
        s_mapWritten = basetest::WriteProgramMap(map);
        const std::string cards = s_dir->file("contacts");
        fs::create_directories(cards);
        tvtest::WriteFileBytes(cards + "/librairie.vcf", kLibrairie);
        tvtest::WriteFileBytes(cards + "/mairie.vcf", kMairie);
        tvtest::WriteFileBytes(cards + "/sans.vcf", kSansAdresse);
        // Dijon at 5 m per pixel; the card folder in the user's settings.
        Start(map, DijonWithCards(cards),
              "Nom;Adresse;Code postal;Ville;Pays;T\xE9l\xE9phone\r\nTemoin;;21000;Dijon;France;03 80 00 00 00\r\n", [](CTibravelApp& app) {
                  // Watches the start-up's locating pass, which runs before
                  // the tests get the program.
                  app.SetBeforeAddressBook([&app] {
                      app.MainFrame()->LocatingPassUi().SetProgressWatcher([&app](CGeocodeProgressDialog& d) {
                          PassSeen& seen = s_pass;
                          seen.caption = ToCp1252(d.GetTitle());
                          for (int level = 0; level < kPrecisionLevelCount; ++level)
                              seen.counts[level] = d.Counter(level)->GetLabel().ToStdString();
                          seen.buttonsShown = d.Model().ButtonsShown();
                          seen.frameEnabled = app.MainFrame()->IsEnabled();
                          seen.busy = app.Services().busy;
                      });
                  });
              });
    }
    static void TearDownTestSuite() { delete s_dir; }

    void SetUp() override
    {
        ASSERT_TRUE(s_mapWritten) << "the fixture's map could not be written";
        ProgramWithBase::SetUp();
        book = s_app->AddressBook();
        ASSERT_NE(book, nullptr);
    }

    ContactRecord* ByTitle(const char* title) const
    {
        for (int i = 0; i < book->GetCount(); ++i)
            if (std::string(book->GetContact(i)->title) == title)
                return book->GetContact(i);
        return nullptr;
    }
    // The bubble's lines at a map position of a view centred there; the
    // bubble hidden again.
    std::vector<std::string> BubbleAt(float x, float y)
    {
        view->CenterOn(x, y);
        Pump(100);
        Hover(PixelOf(x, y));
        std::vector<std::string> lines;
        if (view->Bubble() && view->Bubble()->IsShown())
            lines = view->Bubble()->GetLines().Lines();
        view->HideBubble();
        return lines;
    }
    // Whether the bubble at the block names a contact (the roads there may
    // fill it otherwise).
    bool NamedAt(const ContactAddress& block, const char* title)
    {
        const std::vector<std::string> lines = BubbleAt(block.x, block.y);
        return view->LastHover().contact && std::find(lines.begin(), lines.end(), title) != lines.end();
    }
    bool DrawnAt(const ContactAddress& block)
    {
        view->CenterOn(block.x, block.y);
        Pump(100);
        return ColourNear(PixelOf(block.x, block.y), mapres::LevelColour(block.level));
    }

    static inline bool s_mapWritten = false;
    static inline PassSeen s_pass;
    CAddressBook* book = nullptr;
};

TEST_F(AddressBookProgramTest, LoadedAtStartLocatedWithTheAddressBookDialogDrawnAndNamed)
{
    ASSERT_EQ(book->GetCount(), 3);
    EXPECT_EQ(s_pass.caption, "Localisation des contacts du carnet d'adresses...");
    EXPECT_FALSE(s_pass.buttonsShown) << "neither \"Annuler\" nor \"Abr\xE9ger\"";
    EXPECT_FALSE(s_pass.frameEnabled);
    EXPECT_TRUE(frame->IsEnabled());
    // Two street addresses, one town, one card without address.
    basetest::Counters expected{"1", "0", "0", "0", "1", "0", "2"};
    EXPECT_EQ(s_pass.counts, expected);

    ContactRecord* librairie = ByTitle(kLibrairieTitle);
    ContactRecord* mairie = ByTitle("Mairie");
    ASSERT_NE(librairie, nullptr);
    ASSERT_NE(mairie, nullptr);
    EXPECT_EQ(librairie->office.level, 6);
    EXPECT_EQ(librairie->home.level, 6);
    EXPECT_EQ(mairie->home.level, 4);

    for (const ContactAddress* block : {&librairie->office, &librairie->home, &mairie->home})
        EXPECT_TRUE(DrawnAt(*block)) << block->street << " " << block->town;
    EXPECT_EQ(BubbleAt(librairie->office.x, librairie->office.y), std::vector<std::string>{kLibrairieTitle});
    EXPECT_EQ(view->LastHover().contact, librairie);
    EXPECT_FALSE(view->LastHover().contactAtHome);
    EXPECT_EQ(BubbleAt(librairie->home.x, librairie->home.y), std::vector<std::string>{kLibrairieTitle});
    EXPECT_TRUE(view->LastHover().contactAtHome);
    EXPECT_EQ(BubbleAt(mairie->home.x, mairie->home.y), std::vector<std::string>{"Mairie"});
}

TEST_F(AddressBookProgramTest, TheDisplayOptionsHideTheContactsOnTheMapAndInTheBubble)
{
    ContactRecord* librairie = ByTitle(kLibrairieTitle);
    ASSERT_NE(librairie, nullptr);
    struct Case {
        const char* name;
        void (CAddressBook::*set)(bool);
        const ContactAddress* hidden;
        const ContactAddress* kept;
    } cases[] = {
        {"office addresses", &CAddressBook::SetShowOffice, &librairie->office, &librairie->home},
        {"home addresses", &CAddressBook::SetShowHome, &librairie->home, &librairie->office},
        {"contacts", &CAddressBook::SetShowOutlook, &librairie->office, nullptr},
    };
    for (const Case& c : cases) {
        (book->*c.set)(false);
        EXPECT_FALSE(DrawnAt(*c.hidden)) << c.name;
        EXPECT_FALSE(NamedAt(*c.hidden, kLibrairieTitle)) << c.name;
        if (c.kept) {
            EXPECT_TRUE(DrawnAt(*c.kept)) << c.name;
            EXPECT_TRUE(NamedAt(*c.kept, kLibrairieTitle)) << c.name;
        }
        (book->*c.set)(true);
        EXPECT_TRUE(DrawnAt(*c.hidden)) << c.name;
    }
    // The panel's master switch (its root node) hides them all.
    book->showMarkers = 0;
    EXPECT_FALSE(DrawnAt(librairie->home));
    book->showMarkers = 1;
}

TEST_F(AddressBookProgramTest, TicksSurviveARestartOfTheBook)
{
    const fs::path flagFile = fs::path(s_dir->file("donnees")) / "SaveCtc.dat";
    ContactRecord* mairie = ByTitle("Mairie");
    ASSERT_NE(mairie, nullptr);
    book->SetContactHomeShown(mairie, false);
    s_app->CloseAddressBook();
    EXPECT_TRUE(fs::is_regular_file(flagFile));
    EXPECT_EQ(s_app->AddressBook(), nullptr);

    s_app->LoadAddressBook();
    book = s_app->AddressBook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(shownCaption, "Localisation des contacts du carnet d'adresses...")
        << "located again with the progress dialog";
    EXPECT_EQ(shownCounts, (basetest::Counters{"1", "0", "0", "0", "1", "0", "2"})) << "from the cache";
    mairie = ByTitle("Mairie");
    ContactRecord* librairie = ByTitle(kLibrairieTitle);
    ASSERT_NE(mairie, nullptr);
    ASSERT_NE(librairie, nullptr);
    EXPECT_EQ(mairie->home.shown, 0);
    EXPECT_EQ(librairie->office.shown, 1);
    EXPECT_FALSE(DrawnAt(mairie->home));
    EXPECT_FALSE(NamedAt(mairie->home, "Mairie"));
    EXPECT_TRUE(DrawnAt(librairie->office));
    book->SetContactHomeShown(mairie, true);
}

TEST_F(AddressBookProgramTest, AContactShownElsewhereIsReadAgainWhenTheProgramIsActiveAgain)
{
    tvtest::FakeProgram opener("xdg-open");
    ContactRecord* mairie = ByTitle("Mairie");
    ASSERT_NE(mairie, nullptr);
    ASSERT_TRUE(book->ShowContact(*mairie));
    ASSERT_EQ(opener.Runs().size(), 1u);
    // The desktop's address book renames the contact meanwhile.
    std::string card = kMairie;
    card.replace(card.find("FN:Mairie"), 9, "FN:H\xC3\xB4tel de ville");
    tvtest::WriteFileBytes(s_dir->file("contacts") + "/mairie.vcf", card);

    wxActivateEvent active(wxEVT_ACTIVATE_APP, true);
    s_app->ProcessEvent(active);
    Pump(100);
    ASSERT_EQ(ByTitle("Mairie"), nullptr);
    ContactRecord* renamed = ByTitle("H\xF4tel de ville");
    ASSERT_NE(renamed, nullptr);
    EXPECT_TRUE(DrawnAt(renamed->home));
    EXPECT_TRUE(NamedAt(renamed->home, "H\xF4tel de ville"));

    tvtest::WriteFileBytes(s_dir->file("contacts") + "/mairie.vcf", kMairie);
    ASSERT_TRUE(book->ShowContact(*renamed));
    s_app->ProcessEvent(active);
    Pump(100);
    EXPECT_NE(ByTitle("Mairie"), nullptr);
}

TEST_F(AddressBookProgramTest, TheMapGoesToTheMailClientAsAJpegAttachment)
{
    tvtest::FakeProgram client("xdg-email");
    Command(cmd::kMailImage);
    const auto runs = client.Runs();
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].size(), 3u);
    EXPECT_EQ(runs[0][0], "--utf8");
    EXPECT_EQ(runs[0][1], "--attach");
    const fs::path attached = runs[0][2];
    EXPECT_EQ(attached.filename(), "Image.jpg");
    tvtest::Decoded jpeg;
    ASSERT_TRUE(tvtest::DecodeJpeg(attached.string(), jpeg));
    // The picture is one pixel smaller than the map each way.
    EXPECT_EQ(jpeg.width, canvas->GetClientSize().x - 1);
    EXPECT_EQ(jpeg.height, canvas->GetClientSize().y - 1);
    EXPECT_EQ(jpeg.components, 3);
    EXPECT_TRUE(frame->IsEnabled()) << "the main window is enabled again";
}


using tvtest::Choose;

TEST_F(AddressBookProgramTest, ReperageAroundAPointFindsTheLocatedContacts)
{
    ContactRecord* librairie = ByTitle(kLibrairieTitle);
    ContactRecord* mairie = ByTitle("Mairie");
    ASSERT_NE(librairie, nullptr);
    ASSERT_NE(mairie, nullptr);
    CReperagePanel* panel = frame->SidePanel()->Reperage();
    ASSERT_NE(panel, nullptr);
    CReperageCriteriaPage* criteria = panel->Criteria();
    Choose(criteria->SourceList(), 0); // "Carnet d'adresses"
    Choose(criteria->TypeList(), 2);   // "Adresses de bureau et de domicile"
    criteria->SetCentre(nullptr, librairie->office.x, librairie->office.y);
    criteria->RadiusField()->SetValue("20");
    wxCommandEvent calculate(wxEVT_MENU, CReperageCriteriaPage::kCalculateId);
    criteria->GetEventHandler()->ProcessEvent(calculate);
    Pump(100);

    const ReperageResultSet* set = panel->Results()->Shown();
    ASSERT_NE(set, nullptr) << "the search ran";
    EXPECT_EQ(set->source, kReperageContacts);
    std::vector<std::pair<std::string, bool>> found;
    for (int i = 0; i < set->GetCount(); ++i)
        found.emplace_back(set->GetAt(i)->contact->title, set->GetAt(i)->officeAddress != 0);
    std::sort(found.begin(), found.end());
    // The office and the home of the bookshop, the town hall by its town;
    // the card without an address is nowhere.
    const std::vector<std::pair<std::string, bool>> expected{
        {kLibrairieTitle, false}, {kLibrairieTitle, true}, {"Mairie", false}};
    EXPECT_EQ(found, expected);
}

} // namespace
