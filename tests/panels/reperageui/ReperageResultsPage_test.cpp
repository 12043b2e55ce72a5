// The results page under a display: the list over a set, the counter, the
// details, column moves kept in the settings, export read back, a printout
// of two pages and an e-mail batch through a stand-in mail client.
#include "panels/ui/reperage/ReperageResultsPage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "mapengine/foundation/RegistrySettings.h"
#include "panels/reperagecore/ReperagePageSettings.h"
#include "panels/ui/reperage/PointPropertiesDialog.h"
#include "panels/ui/reperage/ReperageResultsList.h"
#include "sources/addressbook/AddressBook.h"
#include "sources/contactbase/ContactBase.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/OwnerDrawPopup.h"
#include "tests/panels/reperagecore/ReperageSetFixture.h"
#include "tests/shell/controls/GuiTestApp.h"
#include "platform/settings/FileMessages.h"
#include "tests/support/FakeProgram.h"
#include "tests/support/FileFaults.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TestSupport.h"

namespace {

// A results page in a 400×700 frame over an in-memory settings store. The sink records what the
// page tells the user, and Cell and Heading read the list back as std::string.
class ReperageResultsPageTest : public ::testing::Test {
protected:
    // settings is built from store, which works because store is declared first and so is
    // initialised first.
    ReperageResultsPageTest() : settings(store)
    {
        settings.SetKey(HKEY_CURRENT_USER, "Software\\Test\\Reperage");
        frame = new wxFrame(nullptr, wxID_ANY, "test", wxDefaultPosition, wxSize(400, 700));
        page = new CReperageResultsPage(frame, settings, &sink);
        frame->Show();
        tvtest::Pump();
    }
    // The frame's Destroy is deferred; the pump carries it out before the next test builds its own
    // frame.
    ~ReperageResultsPageTest() override { frame->Destroy(); tvtest::Pump(); }

    std::string Cell(int row, int column) const { return tvc::FromWx(page->List()->GetItemText(row, column)); }
    std::string Heading(int column) const
    {
        wxListItem item;
        // Without the text mask, GetColumn would not fill in the heading's text.
        item.SetMask(wxLIST_MASK_TEXT);
        page->List()->GetColumn(column, item);
        return tvc::FromWx(item.GetText());
    }

    std::shared_ptr<tvsettings::SettingsStore> store = std::make_shared<tvsettings::MemorySettingsStore>();
    CRegistrySettings settings;
    tvtest::RecordingSink sink;
    wxFrame* frame = nullptr;
    CReperageResultsPage* page = nullptr;
    ReperageSetFixture f;
};

TEST_F(ReperageResultsPageTest, ListCounterChecksAndDetails)
{
    // The list stays disabled until a set is shown.
    EXPECT_FALSE(page->List()->IsEnabled());
    f.Contacts({{"Martin", "m@example.fr", true, 6, 1234.5f},
                {"Petit", "p@example.fr", false, 5, 1500},
                {"Roux", "r@example.fr", true, 4, 2500}});
    page->ShowResults(&f.set, false);
    EXPECT_EQ(page->List()->GetItemCount(), 3);
    EXPECT_EQ(page->List()->GetColumnCount(), 10);
    // Martin's 1234.5 is shown with one decimal, as "1.2 Km".
    EXPECT_EQ(Cell(0, 0), "1.2 Km");
    EXPECT_EQ(Cell(2, 1), "Roux");
    EXPECT_TRUE(page->List()->IsItemChecked(0));
    EXPECT_FALSE(page->List()->IsItemChecked(1));
    // One checked entry reads "coché" (singular); two, and also zero, read "cochés".
    EXPECT_EQ(page->CounterText(), "2 coch\xE9s / 3");

    page->ToggleChecked(0);
    EXPECT_EQ(page->CounterText(), "1 coch\xE9 / 3");
    // The counts fit ticking entries at this level or below and unticking the rest. At 5, Martin
    // (6) is off and Petit (5) and Roux (4) are on; at 0, none is left.
    page->CheckByLevel(5);
    EXPECT_EQ(page->CounterText(), "2 coch\xE9s / 3");
    EXPECT_TRUE(page->List()->IsItemChecked(1));
    page->CheckByLevel(0);
    EXPECT_EQ(page->CounterText(), "0 coch\xE9s / 3");

    page->SelectRow(1);
    EXPECT_EQ(page->Details().name, "(bureau) - Petit");
    EXPECT_EQ(page->Details().town, "Dijon");
    EXPECT_TRUE(page->Buttons().exportAndSend);
    // Saving as a contact is offered for company rows, not for this contact row.
    EXPECT_FALSE(page->Buttons().saveContact);

    page->ClearResults();
    EXPECT_EQ(page->List()->GetItemCount(), 0);
    EXPECT_EQ(page->CounterText(), "");
    EXPECT_FALSE(page->Buttons().clearAndNew);
}

TEST_F(ReperageResultsPageTest, ColumnMovesAreKeptAndBadStoredOrdersIgnored)
{
    f.Companies({{"Boulangerie", "b@example.fr"}});
    page->ShowResults(&f.set, false);
    // A company set shows 14 columns where a contact set shows 10.
    ASSERT_EQ(page->List()->GetColumnCount(), 14);
    // Moves the last column one place left, so "Ville" and its cells sit at index 12.
    page->MoveColumn(13, -1);
    EXPECT_EQ(Heading(12), "Ville");
    EXPECT_EQ(Cell(0, 12), "Dijon");
    page->SaveSettings();

    // Repeated indexes and a non-number make no permutation of ten columns. The contacts' order
    // must therefore come out the same as parsing an empty string, while the saved company order
    // still loads.
    settings.SetString("Settings", "OrdreRapOutlook", "9;9;9;x");
    auto* again = new CReperageResultsPage(frame, settings, &sink);
    again->ShowResults(&f.set, false);
    EXPECT_EQ(tvc::FromWx(again->List()->GetItemText(0, 12)), "Dijon") << "the order came back";
    EXPECT_EQ(again->Order(kReperageContacts), ParsePermutationOrder("", 10)) << "a stored order that is no permutation";
    again->Destroy();
}

TEST_F(ReperageResultsPageTest, ExportReadBack)
{
    // Only the checked Bérard row is exported, with 2000 written as "2.00", where the list shows
    // one decimal.
    f.Contacts({{"B\xE9rard", "b@example.fr", true, 6, 2000}, {"Petit", "", false}});
    page->ShowResults(&f.set, false);
    tvtest::TempDir dir;
    ASSERT_TRUE(page->ExportTo(dir.file("sortie.txt")));
    const std::string written = tvtest::ReadFileBytes(dir.file("sortie.txt"));
    EXPECT_EQ(written,
              "KM;NOM;SOCIETE;TELEPHONE;FAX;MOBILE;MESSAGERIE;ADRESSE;CP;VILLE;PAYS;\r\n"
              "2.00;B\xE9rard;;;;;b@example.fr;1 rue Haute;21000;Dijon;FRANCE;\r\n");
    // A missing folder fails the open and yields exactly one message.
    EXPECT_FALSE(page->ExportTo(dir.file("absent/sortie.txt")));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0], "Echec ouverture fichier cible.");

    // A full disk: the page says so and the export there stays whole.
    f.set.GetAt(1)->checked = 1;
    {
        // With row 1 now checked, a complete write would differ from the earlier bytes. Finding
        // them unchanged shows the failed export left the old file whole.
        tvtest::FullDisk full;
        EXPECT_FALSE(page->ExportTo(dir.file("sortie.txt")));
    }
    EXPECT_EQ(tvtest::ReadFileBytes(dir.file("sortie.txt")), written);
    ASSERT_EQ(sink.messages.size(), 2u);
    // The expected text is built from the same path and ENOSPC, so it tracks the wording of the
    // file messages.
    EXPECT_EQ(sink.messages[1], FileWriteFailedText(dir.file("sortie.txt"), ENOSPC));
}

TEST_F(ReperageResultsPageTest, PrintoutOfTwoPagesToFiles)
{
    f.CheckedContacts(3);
    page->ShowResults(&f.set, false);
    CReperagePrintClient& client = page->PrintClient();
    // Pagination is reset before page 1, because BeginPrinting and PrintPage carry their state
    // from one page to the next.
    client.ResetPagination();
    tvtest::TempDir dir;
    ViewPrintInfo info;
    info.pageHeightMm = 50; // two rows a page
    info.ppiX = info.ppiY = 96;
    for (int pageNumber = 1; pageNumber <= 2; ++pageNumber) {
        wxBitmap bitmap(1100, 300, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        info.currentPage = pageNumber;
        if (pageNumber == 1)
            client.BeginPrinting(dc, info);
        client.PrepareDC(dc, info);
        client.PrintPage(dc, info);
        // The bitmap is released from the memory DC before it is saved or converted.
        dc.SelectObject(wxNullBitmap);
        const std::string path = dir.file("page" + std::to_string(pageNumber) + ".bmp");
        // Keeps wx logging quiet while the file is written.
        wxLogNull quiet;
        ASSERT_TRUE(bitmap.SaveFile(tvc::ToWx(path), wxBITMAP_TYPE_BMP));
        EXPECT_EQ(tvtest::ReadFileBytes(path).substr(0, 2), "BM");
        const wxImage image = bitmap.ConvertToImage();
        ASSERT_TRUE(image.IsOk());
        // The title band is navy blue at its left end.
        const int x = 800 * 96 / 1440 + 2, y = 1200 * 96 / 1440 + 2;
        EXPECT_EQ(image.GetBlue(x, y), 128) << pageNumber;
        EXPECT_EQ(image.GetRed(x, y), 0) << pageNumber;
    }
    EXPECT_EQ(info.maxPage, 2);
    EXPECT_EQ(client.State().rowsPerPage, 2);
    // Three checked rows at two a page give two pages, and page 2 starts at entry 2, after page
    // 1's two rows.
    EXPECT_EQ(client.State().firstEntry, 2);
}

TEST_F(ReperageResultsPageTest, PrecisionIconsColumnPopupColourAndExportDialogs)
{
    f.Companies({{"Boulangerie", "b@example.fr", true, 6}, {"Garage", "g@example.fr", false, 5}});
    // The second company's level is changed after the fixture sets it, so its icon must follow the
    // new value.
    f.set.GetAt(1)->level = 4;
    page->ShowResults(&f.set, false);
    auto image = [&](int row) {
        wxListItem item;
        item.SetId(row);
        item.SetMask(wxLIST_MASK_IMAGE);
        page->List()->GetItem(item);
        return item.GetImage();
    };
    // The icon index is 16 plus the entry's level: 22 for level 6 and 20 for level 4.
    EXPECT_EQ(image(0), 16 + 6) << "companies' squares, house number";
    EXPECT_EQ(image(1), 16 + 4);
    EXPECT_NE(page->List()->GetImageList(wxIMAGE_LIST_SMALL), nullptr);

    // The popup on the last column: "droite" greyed, "gauche" moves it.
    page->ShowColumnMenu(13);
    ASSERT_NE(page->ColumnPopup(), nullptr);
    EXPECT_EQ(page->ClickedColumn(), 13);
    // On the last column, Choose(0) fails because that entry cannot be picked; the menu is then
    // reopened for the next choice.
    EXPECT_FALSE(page->ColumnPopup()->Choose(0));
    page->ShowColumnMenu(13);
    ASSERT_TRUE(page->ColumnPopup()->Choose(1));
    EXPECT_EQ(Heading(12), "Ville");
    page->ShowColumnMenu(2);
    ASSERT_TRUE(page->ColumnPopup()->Choose(4)); // "... a la rue"
    EXPECT_EQ(page->CounterText(), "1 coch\xE9 / 2") << "no street-level entry: the town-level one stays";
    page->ShowColumnMenu(2);
    ASSERT_TRUE(page->ColumnPopup()->Choose(5)); // "... a la ville"
    EXPECT_EQ(page->CounterText(), "2 coch\xE9s / 2");
    page->ShowColumnMenu(14);
    // Column 14 opens no popup, so the column clicked before it is still recorded.
    EXPECT_EQ(page->ClickedColumn(), 2) << "no popup past the fixed columns";

    // The circle's colour, kept at the next start.
    page->SetColourChooser([](uint32_t& c) {
        // The chooser is handed the current colour by reference; it writes the new one and returns
        // true to keep it.
        EXPECT_EQ(c, kDefaultCircleColour);
        c = 0x000000FF;
        return true;
    });
    wxCommandEvent circle(wxEVT_MENU, 1127);
    page->GetEventHandler()->ProcessEvent(circle);
    EXPECT_EQ(page->CircleColour(), 0x000000FFu);
    page->SaveSettings();
    // The colour is saved as eight hex digits under "ColCercle".
    EXPECT_EQ(settings.GetString("Settings", "ColCercle", "?"), "000000FF");

    // The export's file dialog: cancelled, then a file.
    tvtest::TempDir dir;
    bool give = false;
    std::string name = dir.file("liste.csv");
    int filter = 0;
    // The chooser fills in the path and filter index; returning false stands for a cancelled
    // dialog, and then no file is written.
    page->SetExportChooser([&](std::string& path, int& filterIndex) {
        path = name;
        filterIndex = filter;
        return give;
    });
    wxCommandEvent exportCommand(wxEVT_MENU, 1124);
    page->GetEventHandler()->ProcessEvent(exportCommand);
    EXPECT_FALSE(std::filesystem::exists(dir.file("liste.csv")));
    give = true;
    page->GetEventHandler()->ProcessEvent(exportCommand);
    const std::string written = tvtest::ReadFileBytes(dir.file("liste.csv"));
    // A company export's header begins with KM and then SOCIETE.
    EXPECT_EQ(written.substr(0, 9), "KM;SOCIET");
    EXPECT_NE(written.find("Garage"), std::string::npos);

    // A name typed without extension takes the chosen filter's.
    name = dir.file("sans");
    page->GetEventHandler()->ProcessEvent(exportCommand);
    // With filter 0, a name given without an extension is written as "sans.csv"; filter 1 gives
    // "sans.txt", and a bare "sans" is never created.
    EXPECT_EQ(tvtest::ReadFileBytes(dir.file("sans.csv")), written);
    filter = 1;
    page->GetEventHandler()->ProcessEvent(exportCommand);
    EXPECT_EQ(tvtest::ReadFileBytes(dir.file("sans.txt")), written);
    EXPECT_FALSE(std::filesystem::exists(dir.file("sans")));
    // The dialog asked about "sans" only: replacing "sans.txt" is asked
    // here, and a No leaves it.
    tvtest::WriteFileBytes(dir.file("sans.txt"), "ancien");
    // Counts the messages so far, so that just the replace question is checked.
    const std::size_t said = sink.messages.size();
    page->GetEventHandler()->ProcessEvent(exportCommand);
    ASSERT_EQ(sink.messages.size(), said + 1);
    EXPECT_EQ(sink.messages.back(), "Le fichier " + dir.file("sans.txt") + " existe d\xE9j\xE0.\n\nVoulez-vous le remplacer ?");
    EXPECT_EQ(tvtest::ReadFileBytes(dir.file("sans.txt")), "ancien");
}

TEST_F(ReperageResultsPageTest, ACompanySavedAsAnAddressBookContact)
{
    tvtest::TempDir data, cards;
    // The address book keeps its cards in their own folder, and that folder's path opens the
    // full-disk message.
    CAddressBook book(data.path(), cards.path());
    CContactBase base(data.path());
    page->SetContactBase(&base);
    page->SetAddressBookSource([&book] { return &book; });
    int created = 0;
    // Counts successful creations; failed saves must not raise it.
    page->SetContactCreatedHook([&created] { ++created; });
    f.Companies({{"Boulangerie", ""}, {"Garage", "g@example.fr"}});
    page->ShowResults(&f.set, false);

    // Without an e-mail the contact is refused after the dialog, which comes
    // back with what was typed until the user gives up.
    page->SelectRow(0);
    EXPECT_TRUE(page->Buttons().saveContact);
    int runs = 0;
    std::string mobileSeen;
    // The first run types a mobile and accepts, and the page refuses for lack of an e-mail. The
    // second run checks that the typed mobile came back, then cancels.
    page->SetContactDialogRunner([&](CPointPropertiesDialog& dialog) {
        EXPECT_EQ(tvc::FromWx(dialog.GetTitle()), "Nouveau contact du carnet d'adresses");
        EXPECT_EQ(tvc::FromWx(dialog.Field(-1, CPointPropertiesDialog::kTitleId)->GetValue()), "Boulangerie");
        auto* mobile = dialog.Field(CPointPropertiesDialog::kMobilityTab, CPointPropertiesDialog::kMobileId);
        if (++runs == 1) {
            mobile->SetValue("06 12 34 56 78");
            return dialog.Accept() ? wxID_OK : wxID_CANCEL;
        }
        mobileSeen = tvc::FromWx(mobile->GetValue());
        return wxID_CANCEL;
    });
    wxCommandEvent save(wxEVT_MENU, 1119);
    page->GetEventHandler()->ProcessEvent(save);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(mobileSeen, "06 12 34 56 78");
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0], "L'adresse de messagerie et le nom du contact doivent \xEAtre renseign\xE9s.");
    EXPECT_EQ(book.GetCount(), 0);

    // The user empties the title, types the home town and moves to "Bureau":
    // the title becomes the company and the typing is kept.
    page->SelectRow(1);
    // Accept refuses the empty title while the dialog stays open. The title is retyped after the
    // tab change, and the town typed on the home tab must survive the switch.
    page->SetContactDialogRunner([](CPointPropertiesDialog& dialog) {
        dialog.Field(-1, CPointPropertiesDialog::kTitleId)->SetValue("");
        EXPECT_FALSE(dialog.Accept()) << "stays open without a title";
        dialog.Tabs()->SetSelection(CPointPropertiesDialog::kHomeTab);
        dialog.Field(CPointPropertiesDialog::kHomeTab, CPointPropertiesDialog::kTownId)->SetValue("Beaune");
        dialog.Tabs()->SetSelection(CPointPropertiesDialog::kOfficeTab);
        dialog.Field(-1, CPointPropertiesDialog::kTitleId)->SetValue("Garage");
        return dialog.Accept() ? wxID_OK : wxID_CANCEL;
    });
    page->GetEventHandler()->ProcessEvent(save);
    // Only the title refusal is new; the accepted save adds no message.
    EXPECT_EQ(sink.messages.size(), 2u) << "the title refused once";
    EXPECT_EQ(sink.messages.back(), "Le champ 'Titre' doit \xEAtre obligatoirement renseign\xE9.");
    ASSERT_EQ(book.GetCount(), 1);
    EXPECT_EQ(created, 1);
    // The e-mail and office town come from the company's result; the home town is what was typed.
    EXPECT_STREQ(book.GetContact(0)->email, "g@example.fr");
    EXPECT_STREQ(book.GetContact(0)->home.town, "Beaune");
    EXPECT_STREQ(book.GetContact(0)->office.town, "Dijon");

    // A card that cannot be written (a full disk): the user is told, and the
    // dialog comes back with what was typed until the user gives up.
    runs = 0;
    std::string townSeen;
    // Row 1 is still selected, so this run saves Garage again. The first run types "Chablis" and
    // the full disk fails the card; the second confirms the typing returned.
    page->SetContactDialogRunner([&](CPointPropertiesDialog& dialog) {
        dialog.Tabs()->SetSelection(CPointPropertiesDialog::kHomeTab);
        auto* town = dialog.Field(CPointPropertiesDialog::kHomeTab, CPointPropertiesDialog::kTownId);
        if (++runs == 1) {
            town->SetValue("Chablis");
            return dialog.Accept() ? wxID_OK : wxID_CANCEL;
        }
        townSeen = tvc::FromWx(town->GetValue());
        return wxID_CANCEL;
    });
    {
        tvtest::FullDisk full;
        page->GetEventHandler()->ProcessEvent(save);
    }
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(townSeen, "Chablis");
    ASSERT_EQ(sink.messages.size(), 3u);
    // The message must start with kContactNotSaved and then the file line naming the cards folder.
    EXPECT_EQ(sink.messages.back().rfind(std::string(kContactNotSaved) + "\nLe fichier " + cards.str(), 0), 0u)
        << sink.messages.back();
    EXPECT_NE(sink.messages.back().find("le disque est plein"), std::string::npos);
    // After the failed write, the book and the creation hook are unchanged.
    EXPECT_EQ(book.GetCount(), 1);
    EXPECT_EQ(created, 1);
}

TEST_F(ReperageResultsPageTest, EmailBatchesReachTheMailClient)
{
    tvtest::FakeProgram mailClient("xdg-email");
    f.CheckedContacts(3);
    // Row 1 is unticked but then selected, so it must still be sent, just once.
    f.set.GetAt(1)->checked = 0;
    page->ShowResults(&f.set, false);
    page->SelectRow(1);
    EmailMessage message;
    message.subject = "Visite";
    // The call returns 1, matching the one run of the mail client recorded below.
    EXPECT_EQ(page->SendEmail({true, true, false}, 1, message), 1);
    const auto runs = mailClient.Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (std::vector<std::string>{"--utf8", "--subject", "Visite", "c0@example.fr", "c1@example.fr",
                                                 "c2@example.fr"}))
        << "the checked entries and the selected unchecked one, once each";
    // The frame is left enabled once the send returns.
    EXPECT_TRUE(frame->IsEnabled());
}

} // namespace
