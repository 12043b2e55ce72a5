// The contacts page (side-panel page 5) in the running program: the
// address book of a vCard folder and a loaded contact base listed with
// their level icons, ticks that take markers off the map, the sorts, the
// double click that centres on a contact or explains its position, e-mail
// through a stand-in mail client, and the rebuild after a reload.
#include <algorithm>
#include <filesystem>

#include <wx/textctrl.h>

#include "messaging/ui/ComposeDialog.h"
#include "panels/reperage/ReperageResultSet.h"
#include "panels/ui/contacts/ContactsPanel.h"
#include "panels/ui/contacts/ContactsTree.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/SkinStatic.h"
#include "app/ui/SidePanel.h"
#include "shell/view/TibravelDoc.h"
#include "sources/addressbook/AddressBook.h"
#include "tests/app/contactbase/ProgramWithBase.h"
#include "tests/support/FakeProgram.h"
#include "tests/support/FileFaults.h"
#include "tests/support/ModalCloser.h"

namespace {

using contacts::Group;
using contacts::NodeKind;
using tvtest::Pump;
namespace fs = std::filesystem;

// Office and home in streets of Dijon with an e-mail, a card without any
// address, and one in a town the map does not know.
const char kLibrairie[] = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:urn:uuid:1111\r\nFN:Librairie Libert\xC3\xA9\r\n"
                          "N:;;;;\r\nEMAIL:librairie@exemple.fr\r\n"
                          "ADR;TYPE=WORK:;;12 rue de la Libert\xC3\xA9;Dijon;;21000;France\r\n"
                          "ADR;TYPE=HOME:;;8 rue Rameau;Dijon;;21000;France\r\nEND:VCARD\r\n";
const char kSansAdresse[] = "BEGIN:VCARD\nVERSION:3.0\nUID:urn:uuid:3333\nFN:Sans Adresse\nN:;;;;\nEND:VCARD\n";
const char kPerdu[] = "BEGIN:VCARD\nVERSION:3.0\nUID:urn:uuid:4444\nFN:Client Perdu\nN:Perdu;Client;;;\n"
                      "ORG:Perdu SA\nADR;TYPE=WORK:;;1 rue Nulle;Nullepart;;21999;France\nEND:VCARD\n";
const char kLibrairieTitle[] = "Librairie Libert\xE9";

// Companies away from the contacts, so that each marker is its own.
const char kCsv[] = "Nom;Adresse;Code postal;Ville;Pays;T\xE9l\xE9phone\r\n"
                    "Garage Carnot;boulevard Carnot;21000;DIJON;;03 80 41 00 00\r\n"
                    "Auberge du Parc;;21850;Saint-Apollinaire;France;03 80 72 00 01\r\n"
                    "Bureau Zola;;21000;Dijon;France;03 80 00 00 02\r\n";

struct RecordingSink : CMessageSink {
    void ShowMessage(const std::string& text) override { said.push_back(text); }
    bool AskYesNo(const std::string& text) override
    {
        said.push_back(text);
        return false;
    }
    std::vector<std::string> said;
};

class ContactsPageTest : public basetest::ProgramWithBase {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new tvtest::TempDir;
        const std::string map = s_dir->file("carto");
        s_mapWritten = basetest::WriteProgramMap(map);
        s_cards = s_dir->file("contacts");
        fs::create_directories(s_cards);
        tvtest::WriteFileBytes(s_cards + "/librairie.vcf", kLibrairie);
        tvtest::WriteFileBytes(s_cards + "/sans.vcf", kSansAdresse);
        tvtest::WriteFileBytes(s_cards + "/perdu.vcf", kPerdu);
        Start(map, DijonWithCards(s_cards), kCsv);
    }
    static void TearDownTestSuite() { delete s_dir; }

    void SetUp() override
    {
        ASSERT_TRUE(s_mapWritten) << "the fixture's map could not be written";
        ProgramWithBase::SetUp();
        book = s_app->AddressBook();
        ASSERT_NE(book, nullptr);
        page = frame->SidePanel()->Contacts();
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(frame->SidePanel()->Page(5), page);
        tree = page->Tree();
        page->SetMessageSink(&sink);
        frame->ShowPage(5);
        Pump(100);
    }
    void TearDown() override { page->SetMessageSink(&s_sink); }

    int IndexOf(const char* title) const
    {
        for (int i = 0; i < book->GetCount(); ++i)
            if (std::string(book->GetContact(i)->title) == title)
                return i;
        return -1;
    }
    int RecordIndex(const char* name) const
    {
        const CContactBase* base = frame->ContactBase();
        for (int i = 0; base && i < base->GetCount(); ++i)
            if (std::string(base->GetRecord(i)->name) == name)
                return i;
        return -1;
    }
    void LoadBase()
    {
        if (!frame->ContactBase())
            Command(cmd::kLoadContactBase);
        ASSERT_NE(frame->ContactBase(), nullptr);
    }
    void Select(const wxTreeItemId& item)
    {
        ASSERT_TRUE(item.IsOk());
        tree->SelectItem(item);
        Pump(50);
        ASSERT_EQ(tree->GetSelection(), item);
    }
    bool DrawnAt(float x, float y, int level)
    {
        view->CenterOn(x, y);
        Pump(100);
        return ColourNear(PixelOf(x, y), mapres::LevelColour(level));
    }
    // A click on a check box: the box toggles, the flags follow at the
    // button's release.
    void ClickBox(const wxTreeItemId& item)
    {
        tree->ToggleChecked(item);
        page->OnTreeButtonReleased();
        Pump(50);
    }
    // A real press and release of the left button on the item's box (the
    // left half of its picture, left of its text) or on its text.
    void PressOnBox(const wxTreeItemId& item, bool onText = false)
    {
        tree->EnsureVisible(item);
        Pump(50);
        wxRect text;
        ASSERT_TRUE(tree->GetBoundingRect(item, text, true));
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent e(type);
            e.SetPosition(wxPoint(onText ? text.x + 4 : text.x - 28, text.y + text.height / 2));
            e.SetEventObject(tree);
            tree->GetEventHandler()->ProcessEvent(e);
        }
        Pump(100);
    }
    void Key(int code)
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        tree->GetEventHandler()->ProcessEvent(key);
        Pump(20);
    }
    void Mouse(wxEventType type, const wxPoint& at)
    {
        wxMouseEvent e(type);
        e.SetPosition(at);
        e.SetEventObject(tree);
        tree->GetEventHandler()->ProcessEvent(e);
        Pump(50);
    }
    void Press(int buttonId)
    {
        wxCommandEvent e(wxEVT_MENU, buttonId);
        page->GetEventHandler()->ProcessEvent(e);
        Pump(50);
    }

    static inline bool s_mapWritten = false;
    static inline std::string s_cards;
    CAddressBook* book = nullptr;
    CContactsPanel* page = nullptr;
    CContactsTree* tree = nullptr;
    RecordingSink sink;
};

TEST_F(ContactsPageTest, AddressBookAndBaseListedUnderTheirNodesWithTheirIcons)
{
    LoadBase();
    EXPECT_EQ(tree->GetItemText(page->RootNode()), "Contacts");
    EXPECT_EQ(tree->GetItemText(page->BaseNode()), "base.qvt");
    const int librairie = IndexOf(kLibrairieTitle), sans = IndexOf("Sans Adresse"), perdu = IndexOf("Client Perdu");
    ASSERT_GE(librairie, 0);
    ASSERT_GE(sans, 0);
    ASSERT_GE(perdu, 0);
    const ContactRecord& l = *book->GetContact(librairie);
    ASSERT_EQ(l.home.level, 6);
    ASSERT_EQ(l.office.level, 6);
    EXPECT_EQ(tree->IconOf(page->EntryOf(Group::Home, librairie)), 7);
    EXPECT_EQ(tree->IconOf(page->EntryOf(Group::Office, librairie)), 7);
    EXPECT_FALSE(page->EntryOf(Group::Other, librairie).IsOk());
    // No located address and no company: only under "Autres", unticked.
    EXPECT_TRUE(page->EntryOf(Group::Other, sans).IsOk());
    EXPECT_FALSE(tree->IsChecked(page->EntryOf(Group::Other, sans)));
    EXPECT_FALSE(page->EntryOf(Group::Home, sans).IsOk());
    // Not located but with a company: an office entry with its level's icon.
    const ContactRecord& p = *book->GetContact(perdu);
    EXPECT_LT(p.office.level, 2);
    EXPECT_EQ(tree->IconOf(page->EntryOf(Group::Office, perdu)), p.office.level + 1);

    EXPECT_EQ(tree->ChildLabels(page->GroupNode(Group::Home)), (std::vector<std::string>{kLibrairieTitle}));
    EXPECT_EQ(tree->ChildLabels(page->GroupNode(Group::Office)),
              (std::vector<std::string>{"(bureau) - Librairie Libert\xE9", "Perdu SA - Perdu, Client "}));

    const CContactBase* base = frame->ContactBase();
    ASSERT_EQ(base->GetCount(), 3);
    for (int i = 0; i < base->GetCount(); ++i) {
        const ContactBaseRecord& r = *base->GetRecord(i);
        EXPECT_EQ(tree->IconOf(page->PointOf(i)), r.level + 13) << r.name;
        EXPECT_TRUE(tree->IsChecked(page->PointOf(i)));
    }
    ASSERT_EQ(base->GetKind(), CContactBase::kKindQvt);
    EXPECT_EQ(tree->IconOf(page->BaseNode()), 11);
}

TEST_F(ContactsPageTest, TicksTakeMarkersOffTheMapAndPutThemBack)
{
    LoadBase();
    const int librairie = IndexOf(kLibrairieTitle);
    ASSERT_GE(librairie, 0);
    const ContactAddress home = book->GetContact(librairie)->home;
    ASSERT_TRUE(DrawnAt(home.x, home.y, 6));

    PressOnBox(page->EntryOf(Group::Home, librairie), true);
    EXPECT_TRUE(tree->IsChecked(page->EntryOf(Group::Home, librairie))) << "the label only selects";
    PressOnBox(page->EntryOf(Group::Home, librairie));
    EXPECT_FALSE(tree->IsChecked(page->EntryOf(Group::Home, librairie)));
    EXPECT_EQ(book->GetContact(librairie)->home.shown, 0);
    EXPECT_FALSE(DrawnAt(home.x, home.y, 6));
    ClickBox(page->EntryOf(Group::Home, librairie));
    EXPECT_TRUE(DrawnAt(home.x, home.y, 6));

    // The space bar toggles the selected box; the flags wait for the next
    // button release in the tree.
    Select(page->EntryOf(Group::Home, librairie));
    wxKeyEvent space(wxEVT_KEY_DOWN);
    space.m_keyCode = WXK_SPACE;
    tree->GetEventHandler()->ProcessEvent(space);
    EXPECT_FALSE(tree->IsChecked(page->EntryOf(Group::Home, librairie)));
    EXPECT_EQ(book->GetContact(librairie)->home.shown, 1);
    page->OnTreeButtonReleased();
    EXPECT_EQ(book->GetContact(librairie)->home.shown, 0);
    ClickBox(page->EntryOf(Group::Home, librairie));
    EXPECT_EQ(book->GetContact(librairie)->home.shown, 1);

    // "Domicile" unticked hides every home address.
    ClickBox(page->GroupNode(Group::Home));
    EXPECT_EQ(book->showHome, 0);
    EXPECT_FALSE(DrawnAt(home.x, home.y, 6));
    ClickBox(page->GroupNode(Group::Home));
    EXPECT_TRUE(DrawnAt(home.x, home.y, 6));

    const int carnot = RecordIndex("Garage Carnot");
    ASSERT_GE(carnot, 0);
    const ContactBaseRecord r = *frame->ContactBase()->GetRecord(carnot);
    ASSERT_EQ(r.level, 5);
    ASSERT_TRUE(DrawnAt(r.x, r.y, 5));
    ClickBox(page->PointOf(carnot));
    EXPECT_EQ(frame->ContactBase()->GetRecord(carnot)->shown, 0);
    EXPECT_FALSE(DrawnAt(r.x, r.y, 5));
    // "Cocher les contacts localisés à la rue" on the base node ticks it again.
    Select(page->BaseNode());
    page->RunCommand(contacts::kCheckStreet);
    EXPECT_TRUE(tree->IsChecked(page->PointOf(carnot)));
    EXPECT_TRUE(DrawnAt(r.x, r.y, 5));
}

TEST_F(ContactsPageTest, SortsByNameThenPostCode)
{
    LoadBase();
    Select(page->BaseNode());
    page->RunCommand(contacts::kSortByCompany);
    EXPECT_EQ(tree->ChildLabels(page->BaseNode()),
              (std::vector<std::string>{"Auberge du Parc", "Bureau Zola", "Garage Carnot"}));
    page->RunCommand(contacts::kSortByPostCode);
    EXPECT_EQ(page->Modes().base, contacts::kByPostCode);
    EXPECT_EQ(tree->ChildLabels(page->BaseNode()),
              (std::vector<std::string>{"(21000) Bureau Zola", "(21000) Garage Carnot", "(21850) Auberge du Parc"}));
    EXPECT_TRUE(page->CurrentMenuMarks().Checked(contacts::kSortByPostCode));
    // The address book's groups keep their own modes.
    Select(page->GroupNode(Group::Office));
    page->RunCommand(contacts::kSortByLastName);
    EXPECT_EQ(tree->ChildLabels(page->GroupNode(Group::Office)),
              (std::vector<std::string>{kLibrairieTitle + std::string(" (bureau)"), "Perdu, Client - Perdu SA"}));
    page->RunCommand(contacts::kSortByCompany);
}

// The tree draws only the rows in view; its expand buttons, keys and double
// click do what the toolkit's tree did.
TEST_F(ContactsPageTest, TheTreeOpensClosesAndMovesByItsButtonsKeysAndDoubleClick)
{
    LoadBase();
    const wxTreeItemId base = page->BaseNode();
    ASSERT_TRUE(tree->IsExpanded(base));
    const int carnot = RecordIndex("Garage Carnot");
    ASSERT_GE(carnot, 0);
    Select(page->PointOf(carnot));

    // The button left of the node's picture closes it; the selection passes
    // to the node.
    wxRect text;
    ASSERT_TRUE(tree->GetBoundingRect(base, text, true));
    const wxPoint button(text.x - 44, text.y + text.height / 2);
    Mouse(wxEVT_LEFT_DOWN, button);
    Mouse(wxEVT_LEFT_UP, button);
    EXPECT_FALSE(tree->IsExpanded(base));
    EXPECT_EQ(tree->GetSelection(), base);
    EXPECT_FALSE(tree->GetBoundingRect(page->PointOf(carnot), text, true)) << "hidden under its closed node";
    EXPECT_TRUE(tree->IsChecked(base)) << "the button is not the box";

    // Right opens it, Down goes to its first company, Left back to the node.
    Key(WXK_RIGHT);
    EXPECT_TRUE(tree->IsExpanded(base));
    Key(WXK_DOWN);
    const int first = tree->Model().ChildOrder(contacts::NodeKind::BaseNode).at(0);
    EXPECT_EQ(tree->GetSelection(), page->PointOf(first));
    EXPECT_EQ(page->Selected().kind, NodeKind::Point);
    EXPECT_EQ(page->Selected().index, first);
    Key(WXK_LEFT);
    EXPECT_EQ(tree->GetSelection(), base);

    // A double click on a company's text centres the map on it.
    const ContactBaseRecord r = *frame->ContactBase()->GetRecord(carnot);
    ASSERT_GE(r.level, 2);
    view->CenterOn(5.0f, 47.0f);
    tree->EnsureVisible(page->PointOf(carnot));
    ASSERT_TRUE(tree->GetBoundingRect(page->PointOf(carnot), text, true));
    Mouse(wxEVT_LEFT_DCLICK, wxPoint(text.x + 4, text.y + text.height / 2));
    EXPECT_EQ(tree->GetSelection(), page->PointOf(carnot));
    EXPECT_FLOAT_EQ(view->Engine().GetView().CenterX(), r.x);
    EXPECT_FLOAT_EQ(view->Engine().GetView().CenterY(), r.y);
}

TEST_F(ContactsPageTest, DoubleClickCentresWithTheMarkerOrExplains)
{
    const int librairie = IndexOf(kLibrairieTitle);
    ASSERT_GE(librairie, 0);
    view->CenterOn(5.0f, 47.3f);
    Select(page->EntryOf(Group::Office, librairie));
    EXPECT_EQ(page->Details().title, "(bureau) - Librairie Libert\xE9");
    EXPECT_EQ(page->Details().email, "librairie@exemple.fr");
    EXPECT_EQ(page->Static(CContactsPanel::kAddressId)->State().Text(), "12 rue de la Libert\xE9");
    EXPECT_TRUE(page->Static(CContactsPanel::kEditButton)->IsEnabled());
    page->ShowPositionStatus();
    Pump(100);
    const ContactAddress& office = book->GetContact(librairie)->office;
    EXPECT_FLOAT_EQ(view->Engine().GetView().CenterX(), office.x);
    EXPECT_FLOAT_EQ(view->Engine().GetView().CenterY(), office.y);
    EXPECT_TRUE(view->Engine().IsTargetAtCenter());
    EXPECT_TRUE(sink.said.empty());

    // Not located: the reason and the offer to correct, and no marker.
    const int perdu = IndexOf("Client Perdu");
    Select(page->EntryOf(Group::Office, perdu));
    page->ShowPositionStatus();
    Pump(50);
    ASSERT_EQ(sink.said.size(), 1u);
    EXPECT_EQ(sink.said[0].rfind("La position de ce contact n'est pas connue pr\xE9" "cisement.\n", 0), 0u);
    EXPECT_NE(sink.said[0].find("Voulez-vous corriger l'adresse ?"), std::string::npos);
    EXPECT_FALSE(view->Engine().IsTargetAtCenter());

    // A group node: every detail emptied, nothing to edit, no action.
    Select(page->GroupNode(Group::Office));
    EXPECT_TRUE(page->Details().title.empty());
    EXPECT_FALSE(page->Static(CContactsPanel::kEditButton)->IsEnabled());
    page->ShowPositionStatus();
    EXPECT_EQ(sink.said.size(), 1u);
}

TEST_F(ContactsPageTest, EmailReachesTheMailClientAsOneCheckedArgument)
{
    tvtest::FakeProgram mailer("xdg-email");
    const int librairie = IndexOf(kLibrairieTitle);
    Select(page->EntryOf(Group::Home, librairie));
    Press(CContactsPanel::kEmailButton);
    ASSERT_EQ(mailer.Runs().size(), 1u);
    EXPECT_EQ(mailer.Runs()[0], (std::vector<std::string>{"--utf8", "librairie@exemple.fr"}));
    EXPECT_TRUE(frame->IsEnabled());

    // The contacts around it, as the hidden copy of one mail.
    page->SetNearbyAsker([](CContactsPanel::NearbyChoice& choice) {
        choice.radiusMetres = 30000;
        return true;
    });
    page->RunCommand(contacts::kEmailNearby);
    ASSERT_EQ(mailer.Runs().size(), 2u);
    EXPECT_EQ(mailer.Runs()[1], (std::vector<std::string>{"--utf8", "--bcc", "librairie@exemple.fr"}));
    page->SetNearbyAsker({});

    // No address: the message, no mail.
    Select(page->EntryOf(Group::Other, IndexOf("Sans Adresse")));
    Press(CContactsPanel::kEmailButton);
    EXPECT_EQ(mailer.Runs().size(), 2u);
    EXPECT_EQ(sink.said, (std::vector<std::string>{"L'adresse de messagerie \xE9lectronique n'est pas valide."}));
}

TEST_F(ContactsPageTest, ReloadRebuildsTheTreeFromTheNewContactsAndDropsTheirReperageResult)
{
    const int librairie = IndexOf(kLibrairieTitle);
    Select(page->EntryOf(Group::Home, librairie));
    // A shown Repérage result of the contacts points into the records.
    ReperageResultSet set;
    set.source = kReperageContacts;
    set.searched = true;
    view->ShowReperageResult(&set, false, 0);
    ASSERT_EQ(view->ShownReperageResult(), &set);

    tvtest::WriteFileBytes(s_cards + "/zoe.vcf",
                           "BEGIN:VCARD\nVERSION:3.0\nUID:urn:uuid:5555\nFN:Zo\xC3\xA9\nN:;;;;\n"
                           "ADR;TYPE=HOME:;;8 rue Rameau;Dijon;;21000;France\nEND:VCARD\n");
    Press(CContactsPanel::kReloadButton);
    EXPECT_EQ(view->ShownReperageResult(), nullptr);
    EXPECT_EQ(page->Selected().index, -1) << "no entry of the old contacts stays selected";
    ASSERT_EQ(book->GetCount(), 4);
    EXPECT_EQ(tree->ChildLabels(page->GroupNode(Group::Home)),
              (std::vector<std::string>{kLibrairieTitle, "Zo\xE9"}));
    // Every entry names a contact of the book as it is now.
    for (int i = 0; i < book->GetCount(); ++i)
        for (Group g : {Group::Home, Group::Office, Group::Other})
            if (page->EntryOf(g, i).IsOk()) {
                EXPECT_EQ(tree->IndexOf(page->EntryOf(g, i)), i);
            }
    Select(page->EntryOf(Group::Home, IndexOf("Zo\xE9")));
    EXPECT_EQ(page->Details().title, "Zo\xE9");
    fs::remove(s_cards + "/zoe.vcf");
    Press(CContactsPanel::kReloadButton);
    EXPECT_EQ(book->GetCount(), 3);
}

TEST_F(ContactsPageTest, ACompanyBecomesAContactOnlyWithAnEmailAndATitle)
{
    LoadBase();
    const int before = book->GetCount();
    std::vector<ContactRecord> offered;
    page->SetContactEditor([&offered](ContactRecord& record, int mode) {
        EXPECT_EQ(mode, 2) << "no Outlook here";
        offered.push_back(record);
        if (std::string(record.company) == "Garage Carnot")
            SetContactField(record.email, "garage@carnot.fr");
        // The user types a first name, and gives up when the entry comes back.
        SetContactField(record.firstName, "Jeanne");
        return offered.size() != 2;
    });
    // Without an e-mail: refused, nothing written, and the dialog comes
    // back with what was typed.
    Select(page->PointOf(RecordIndex("Bureau Zola")));
    Press(CContactsPanel::kEditButton);
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_STREQ(offered[0].title, "Bureau Zola");
    EXPECT_STREQ(offered[1].title, "Bureau Zola");
    EXPECT_STREQ(offered[1].firstName, "Jeanne") << "what was typed is offered again";
    EXPECT_EQ(sink.said, (std::vector<std::string>{
                             "L'adresse de messagerie et le nom du contact doivent \xEAtre renseign\xE9s."}));
    EXPECT_EQ(book->GetCount(), before);

    Select(page->PointOf(RecordIndex("Garage Carnot")));
    Press(CContactsPanel::kEditButton);
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_STREQ(offered[2].office.street, "boulevard Carnot");
    EXPECT_STREQ(offered[2].office.phone, "03 80 41 00 00");
    ASSERT_EQ(book->GetCount(), before + 1);
    const int made = IndexOf("Garage Carnot");
    ASSERT_GE(made, 0);
    EXPECT_STREQ(book->GetContact(made)->email, "garage@carnot.fr");
    EXPECT_TRUE(page->EntryOf(Group::Office, made).IsOk()) << "listed after the reload";

    // "Nouveau contact..." from an empty record: refused without a title,
    // then offered again with the e-mail typed.
    std::vector<ContactRecord> again;
    page->SetContactEditor([&again](ContactRecord& record, int) {
        again.push_back(record);
        SetContactField(record.email, "x@y.fr");
        return again.size() == 1;
    });
    page->RunCommand(contacts::kNewContact);
    EXPECT_EQ(sink.said.size(), 2u);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_STREQ(again[1].email, "x@y.fr");
    EXPECT_EQ(book->GetCount(), before + 1);
    page->SetContactEditor({});

    for (const auto& entry : fs::directory_iterator(s_cards))
        if (tvtest::ReadFileBytes(entry.path().string()).find("garage@carnot.fr") != std::string::npos)
            fs::remove(entry.path());
    Press(CContactsPanel::kReloadButton);
    EXPECT_EQ(book->GetCount(), before);
}

// A card that cannot be written (a full disk) is said so, and the dialog
// comes back with what was typed until the user gives up.
TEST_F(ContactsPageTest, ANewContactThatCannotBeWrittenComesBackToTheDialog)
{
    const int before = book->GetCount();
    std::vector<ContactRecord> offered;
    page->SetContactEditor([&offered](ContactRecord& record, int) {
        offered.push_back(record);
        if (offered.size() > 1)
            return false;
        SetContactField(record.title, "Mme Durand");
        SetContactField(record.email, "durand@exemple.fr");
        return true;
    });
    {
        tvtest::FullDisk full;
        page->RunCommand(contacts::kNewContact);
    }
    page->SetContactEditor({});
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_STREQ(offered[1].title, "Mme Durand");
    EXPECT_STREQ(offered[1].email, "durand@exemple.fr");
    ASSERT_EQ(sink.said.size(), 1u);
    EXPECT_EQ(sink.said[0].rfind(std::string(kContactNotSaved) + "\nLe fichier " + s_cards, 0), 0u) << sink.said[0];
    EXPECT_NE(sink.said[0].find("le disque est plein"), std::string::npos);
    EXPECT_EQ(book->GetCount(), before);
}

TEST_F(ContactsPageTest, AContactEditedElsewhereIsListedAgainWhenTheProgramIsActiveAgain)
{
    tvtest::FakeProgram opener("xdg-open");
    const int librairie = IndexOf(kLibrairieTitle);
    Select(page->EntryOf(Group::Home, librairie));
    // No Outlook: the card opens in the desktop's address book.
    Press(CContactsPanel::kEditButton);
    ASSERT_EQ(opener.Runs().size(), 1u);
    EXPECT_EQ(fs::path(opener.Runs()[0].back()).filename(), "librairie.vcf");

    ReperageResultSet set;
    set.source = kReperageContacts;
    set.searched = true;
    view->ShowReperageResult(&set, false, 0);
    std::string card = kLibrairie;
    card.replace(card.find("FN:Librairie"), 12, "FN:Papeterie");
    tvtest::WriteFileBytes(s_cards + "/librairie.vcf", card);
    wxActivateEvent active(wxEVT_ACTIVATE_APP, true);
    s_app->ProcessEvent(active);
    Pump(100);
    EXPECT_EQ(view->ShownReperageResult(), nullptr);
    EXPECT_EQ(tree->ChildLabels(page->GroupNode(Group::Home)),
              (std::vector<std::string>{"Papeterie Libert\xE9"}));

    tvtest::WriteFileBytes(s_cards + "/librairie.vcf", kLibrairie);
    Press(CContactsPanel::kReloadButton);
    EXPECT_GE(IndexOf(kLibrairieTitle), 0);
}

// Where no program of the desktop opens a card (xdg-open ends with 3),
// "Redéfinir ce contact..." says so and names the file, as the help does.
TEST_F(ContactsPageTest, EditingAContactNoProgramOpensTellsWhichFileToOpen)
{
    tvtest::FakeProgram opener("xdg-open", 3);
    Select(page->EntryOf(Group::Home, IndexOf(kLibrairieTitle)));
    sink.said.clear();
    Press(CContactsPanel::kEditButton);
    ASSERT_EQ(opener.Runs().size(), 1u);
    ASSERT_EQ(sink.said.size(), 1u);
    EXPECT_EQ(sink.said[0].rfind("La fiche du contact n'a pas pu \xEAtre affich\xE9" "e : aucun programme du bureau "
                                 "n'ouvre les fiches de contact (.vcf)",
                                 0),
              0u)
        << sink.said[0];
    EXPECT_EQ(sink.said[0].substr(sink.said[0].rfind('\n') + 1), opener.Runs()[0].back());
    EXPECT_FALSE(book->ReloadsWhenActive());
}

TEST_F(ContactsPageTest, ATooSmallPaneHidesTheTreeRatherThanSqueezeIt)
{
    const wxSize normal = page->GetSize();
    page->SetSize(wxSize(normal.x, 120));
    Pump(50);
    EXPECT_FALSE(tree->IsShown());
    page->SetSize(normal);
    Pump(50);
    EXPECT_TRUE(tree->IsShown());
    EXPECT_GT(tree->GetSize().y, 48);
}

TEST_F(ContactsPageTest, TheLetterButtonOpensTheComposeDialogOnTheSelectedAddress)
{
    // Without an account the account dialog comes first, then the letter.
    s_app->SetMessageSink(&sink);
    std::map<int, std::string> fields;
    {
        tvtest::ModalCloser closer([&fields](wxDialog& d) {
            if (!dynamic_cast<CComposeDialog*>(&d))
                return;
            for (int id : {CComposeDialog::kName, CComposeDialog::kAddress, CComposeDialog::kPostCode,
                           CComposeDialog::kTown})
                if (auto* edit = dynamic_cast<wxTextCtrl*>(d.FindWindow(id)))
                    fields[id] = tvc::FromWx(edit->GetValue());
        });
        Select(page->EntryOf(Group::Home, IndexOf(kLibrairieTitle)));
        Press(CContactsPanel::kLetterButton);
    }
    s_app->SetMessageSink(&s_sink);
    EXPECT_EQ(fields[CComposeDialog::kAddress], "8 rue Rameau");
    EXPECT_EQ(fields[CComposeDialog::kPostCode], "21000");
    EXPECT_EQ(fields[CComposeDialog::kTown], "Dijon");
    EXPECT_EQ(fields[CComposeDialog::kName], "") << "the card has no first or last name";
}

} // namespace
