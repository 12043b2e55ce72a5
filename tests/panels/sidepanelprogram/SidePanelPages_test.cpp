// Every page of the side panel as a user reaches it in the running program
// on the demo map: each tab of each page switches its sub-page on a real
// click of the pointer, every time; the statistics page opens from the
// toolbar's format list and from its own button, the Repérage page from the
// map's context menu in the normal format; the sales period takes a French
// date typed on the keyboard; a statistics export named without extension
// takes the one of the chosen filter; the icon buttons show their pictures
// on the screen; at the pane's default width every list and label shows its
// whole text.
#include <filesystem>
#include <vector>

#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/textctrl.h>

#include "panels/ui/StatListCtrl.h"
#include "panels/ui/StatPages.h"
#include "panels/ui/contacts/ContactsTree.h"
#include "panels/ui/contacts/ContactsPanel.h"
#include "panels/ui/addresssearch/AddressSearchPanel.h"
#include "panels/ui/reperage/ReperagePanel.h"
#include "routing/panel/RoutePictures.h"
#include "routing/ui/RouteOptionsPage.h"
#include "routing/ui/RoutePanel.h"
#include "routing/ui/RoadBookPage.h"
#include "panels/ui/addresssearch/PlaceSearchPage.h"
#include "shell/pages/StreetSearchPage.h"
#include "panels/ui/reperage/ReperageCriteriaPage.h"
#include "panels/ui/reperage/ReperageResultsList.h"
#include "panels/ui/reperage/ReperageResultsPage.h"
#include "shell/controls/CustomControls.h"
#include "shell/controls/DateField.h"
#include "shell/controls/SkinStatic.h"
#include "shell/controls/core/ActionPictures.h"
#include "tests/panels/sidepanelprogram/SidePanelProgram.h"
#include "tests/support/ChoiceInput.h"

// Last: the X headers' macros would clash with names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using sidepanel::SidePanelProgram;
using tvtest::Pump;

constexpr int kReperageHereItem = 1; // of the map's context menu
constexpr int kExportStatisticsItem = 9;

class SidePanelPagesTest : public SidePanelProgram {};

// What the X server shows of a window, read from the screen itself.
wxImage OnScreen(wxWindow* window)
{
    const wxSize size = window->GetClientSize();
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    wxImage shot(size.x, size.y);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return shot;
    if (XImage* image = XGetImage(display, DefaultRootWindow(display), origin.x, origin.y, size.x, size.y,
                                  AllPlanes, ZPixmap)) {
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                shot.SetRGB(x, y, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return shot;
}

// The share of the picture's drawn pixels the image shows as drawn, at the
// place where most of them are found.
double PictureShown(const wxImage& image, const tvc::Pixmap& picture)
{
    int drawn = 0, best = 0;
    for (const tvc::Rgb& c : picture.Pixels())
        drawn += !(c == tvc::kPictureKey);
    for (int dy = -picture.Height() / 2; dy < image.GetHeight(); ++dy)
        for (int dx = -picture.Width() / 2; dx < image.GetWidth(); ++dx) {
            int found = 0;
            for (int y = 0; y < picture.Height(); ++y)
                for (int x = 0; x < picture.Width(); ++x) {
                    const tvc::Rgb c = picture.Get(x, y);
                    const int ix = dx + x, iy = dy + y;
                    found += !(c == tvc::kPictureKey) && ix >= 0 && iy >= 0 && ix < image.GetWidth() &&
                             iy < image.GetHeight() && image.GetRed(ix, iy) == c.r && image.GetGreen(ix, iy) == c.g &&
                             image.GetBlue(ix, iy) == c.b;
                }
            best = std::max(best, found);
        }
    return drawn ? static_cast<double>(best) / drawn : 0;
}

TEST_F(SidePanelPagesTest, EveryTabOfEveryPageSwitchesOnARealClickEachTime)
{
    struct Tab {
        int id;
        int subPage;
    };
    struct Page {
        const char* name;
        int index;
        std::vector<Tab> tabs;
        std::function<int()> current;
        std::function<wxWindow*(int)> shown;
    };
    CAddressSearchPanel* address = side->AddressSearch();
    CReperagePanel* reperage = side->Reperage();
    CRoutePanel* route = side->Route();
    ASSERT_NE(route, nullptr);
    const Page pages[] = {
        {"Statistiques", kStatisticsPage,
         {{CStatisticsPanel::kClientsTab, 0}, {CStatisticsPanel::kSalesTab, 1}, {CStatisticsPanel::kOptionsTab, 2}},
         [&] { return stats->CurrentPage(); },
         [&](int i) -> wxWindow* {
             return i == 0 ? static_cast<wxWindow*>(stats->ClientsPage())
                           : i == 1 ? static_cast<wxWindow*>(stats->SalesPage()) : stats->OptionsPage();
         }},
        {"Adresses", kAddressSearchPage,
         {{CAddressSearchPanel::kPlacesButtonId, 0}, {CAddressSearchPanel::kAddressesButtonId, 1}},
         [&] { return address->CurrentPage(); },
         [&](int i) -> wxWindow* {
             return i == 0 ? static_cast<wxWindow*>(address->PlacePage()) : address->StreetPage();
         }},
        {"Rep\xE9rage", kReperagePanelPage,
         {{CReperagePanel::kCriteriaTabId, 0}, {CReperagePanel::kResultsTabId, 1}},
         [&] { return reperage->CurrentPage(); },
         [&](int i) -> wxWindow* {
             return i == 0 ? static_cast<wxWindow*>(reperage->Criteria()) : reperage->Results();
         }},
        {"Itin\xE9raire", kRoutePage,
         {{CRoutePanel::kStepsTabId, 0}, {CRoutePanel::kRoadBookTabId, 1}, {CRoutePanel::kOptionsTabId, 2}},
         [&] { return route->CurrentSubPage(); },
         [&](int i) -> wxWindow* {
             return i == 0 ? static_cast<wxWindow*>(route->StreetPage())
                           : i == 1 ? static_cast<wxWindow*>(route->RoadBook()) : route->Options();
         }},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        frame->ShowPage(page.index);
        Pump(100);
        wxWindow* panel = side->Page(page.index);
        // Twice round, so that each tab is clicked while another is shown.
        for (int round = 0; round < 2; ++round)
            for (const Tab& tab : page.tabs) {
                auto* button = dynamic_cast<CSkinStatic*>(panel->FindWindow(tab.id));
                ASSERT_NE(button, nullptr) << tab.id;
                RealClick(button);
                EXPECT_TRUE(WaitFor([&] { return page.current() == tab.subPage; }))
                    << "tab " << tab.id << ", round " << round << ": the sub-page did not switch";
                EXPECT_TRUE(page.shown(tab.subPage)->IsShown()) << tab.id;
                EXPECT_TRUE(button->State().Selected()) << tab.id;
                for (const Tab& other : page.tabs)
                    if (other.id != tab.id) {
                        EXPECT_FALSE(page.shown(other.subPage)->IsShown()) << other.id;
                        EXPECT_FALSE(dynamic_cast<CSkinStatic*>(panel->FindWindow(other.id))->State().Selected());
                    }
            }
    }
}

TEST_F(SidePanelPagesTest, TheStatisticsPageOpensFromTheFormatListAndItsButton)
{
    // A statistics format picked in the toolbar's format list.
    frame->ShowPage(kAddressSearchPage);
    CFlatComboBox* formats = frame->FormatCombo();
    ASSERT_NE(formats, nullptr);
    ASSERT_GT(static_cast<int>(formats->GetCount()), sidepanel::kDepartementsFormat);
    ASSERT_TRUE(formats->GetString(sidepanel::kDepartementsFormat).Contains("Statistique"));
    formats->SetSelection(sidepanel::kDepartementsFormat);
    wxCommandEvent chosen(wxEVT_COMBOBOX, formats->GetId());
    chosen.SetEventObject(formats);
    formats->GetEventHandler()->ProcessEvent(chosen);
    Pump(200);
    EXPECT_EQ(side->Current(), kStatisticsPage);
    EXPECT_TRUE(stats->IsShown());
    EXPECT_EQ(view->GetFormatId(), sidepanel::kDepartementsFormat);

    // The page buttons: another page in the normal format, then the
    // statistics button, shown beside the others, in the statistics format.
    CSkinStatic* statsButton = side->Button(kStatisticsPage);
    ASSERT_TRUE(statsButton->IsShownOnScreen());
    ASSERT_TRUE(statsButton->IsEnabled());
    for (int page = 0; page < kSidePanelPageCount; ++page) {
        if (page != kStatisticsPage && side->Button(page)->IsShown()) {
            EXPECT_FALSE(statsButton->GetRect().Intersects(side->Button(page)->GetRect())) << page;
        }
    }
    EXPECT_EQ(statsButton->GetToolTipText(), "Statistiques");
    RealClick(side->Button(kReperagePanelPage));
    ASSERT_TRUE(WaitFor([&] { return side->Current() == kReperagePanelPage; }));
    EXPECT_EQ(view->GetFormatId(), frame->RememberedFormat(false));
    EXPECT_LE(view->GetFormatId(), 1) << "a road map";
    RealClick(statsButton);
    ASSERT_TRUE(WaitFor([&] { return side->Current() == kStatisticsPage; }));
    EXPECT_TRUE(stats->IsShown());
    EXPECT_TRUE(statsButton->State().Selected());
    EXPECT_EQ(view->GetFormatId(), sidepanel::kDepartementsFormat);

    // "Repérage sur ce point" on the statistics map: the Repérage page, on
    // the road map again.
    OpenContextMenu(wxPoint(canvas->GetClientSize().x / 2, canvas->GetClientSize().y / 2));
    ASSERT_NE(view->ContextPopup(), nullptr);
    ASSERT_TRUE(view->ContextPopup()->Choose(kReperageHereItem));
    Pump(200);
    EXPECT_EQ(side->Current(), kReperagePanelPage);
    EXPECT_EQ(view->GetFormatId(), frame->RememberedFormat(false));
    EXPECT_EQ(side->Reperage()->CurrentPage(), 0) << "the criteria, with the point as centre";
    EXPECT_TRUE(side->Reperage()->Criteria()->Model().PointCentre());
}

TEST_F(SidePanelPagesTest, TheSalesPeriodTakesAFrenchDateTypedOnTheKeyboard)
{
    frame->ShowPage(kStatisticsPage);
    RealClick(stats->FindWindow(CStatisticsPanel::kSalesTab));
    ASSERT_TRUE(WaitFor([&] { return stats->CurrentPage() == 1; }));
    auto* start = dynamic_cast<CDateField*>(stats->SalesPage()->FindWindow(CSalesStatsPage::kStart));
    auto* end = dynamic_cast<CDateField*>(stats->SalesPage()->FindWindow(CSalesStatsPage::kEnd));
    ASSERT_TRUE(start && end);
    stats->SetMessageSink(&s_sink);
    for (CDateField* field : {start, end}) {
        // A whole date fits the field.
        wxTextCtrl* text = field->GetTextCtrl();
        ASSERT_NE(text, nullptr);
        EXPECT_LE(text->GetTextExtent("31/03/2009").x, text->GetClientSize().x);
        EXPECT_EQ(text->GetValue().Length(), 10u) << text->GetValue();
    }

    // Typed as a French user writes it, then Enter.
    auto type = [&](CDateField* field, const char* date) {
        RealClick(field->GetTextCtrl());
        wxUIActionSimulator keyboard;
        keyboard.Char('a', wxMOD_CONTROL); // the whole text chosen, so that typing replaces it
        keyboard.Text(date);
        keyboard.Char(WXK_RETURN);
        Pump(200);
    };
    type(end, "31/12/2021");
    type(start, "31/03/2009");
    EXPECT_EQ(start->GetDay(), (DayMonthYear{31, 3, 2009}));
    EXPECT_EQ(start->GetValue(), "31/03/2009");
    EXPECT_EQ(end->GetDay(), (DayMonthYear{31, 12, 2021}));
    EXPECT_TRUE(s_sink.messages.empty()) << ::testing::PrintToString(s_sink.messages);
    // The statistic is rebuilt over that period: its three sales, 4 250 euros.
    const std::string subtitle = stats->Model().SalesStatistics().subtitle;
    EXPECT_NE(subtitle.find("du 31/03/2009 au 31/12/2021"), std::string::npos) << subtitle;
    EXPECT_EQ(subtitle.rfind("4 250 euros", 0), 0u) << subtitle;

    // A day the calendar does not have is refused, said, and undone.
    type(start, "31/02/2010");
    EXPECT_EQ(start->GetDay(), (DayMonthYear{31, 3, 2009}));
    EXPECT_EQ(start->GetValue(), "31/03/2009");
    ASSERT_EQ(s_sink.messages.size(), 1u);
    EXPECT_NE(s_sink.messages[0].find("jj/mm/aaaa"), std::string::npos) << s_sink.messages[0];
    stats->SetMessageSink(nullptr);
}

TEST_F(SidePanelPagesTest, AStatisticsExportNamedWithoutExtensionTakesTheFiltersOne)
{
    frame->ShowPage(kStatisticsPage);
    stats->SelectPage(0);
    view->SetFormat(sidepanel::kDepartementsFormat);
    Pump(200);
    struct Case {
        const char* name;
        int filter;
        const char* written;
        const char* expected;
    };
    const Case cases[] = {
        {"clients", 1, "clients.csv", ";3;75.00%;\r\n"},
        {"clients", 2, "clients.txt", "75.00%"},
        {"clients", 0, "clients.htm", "<html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        stats->SetExportChooser([&](std::string& path, int& filter, bool& descending) {
            path = s_dir->file(c.name);
            filter = c.filter;
            descending = true;
            return true;
        });
        OpenContextMenu(wxPoint(canvas->GetClientSize().x / 2, canvas->GetClientSize().y / 2));
        ASSERT_NE(view->ContextPopup(), nullptr);
        ASSERT_TRUE(view->ContextPopup()->Choose(kExportStatisticsItem));
        Pump(100);
        const std::string text = tvtest::ReadFileBytes(s_dir->file(c.written));
        EXPECT_NE(text.find(c.expected), std::string::npos) << text.substr(0, 200);
        EXPECT_FALSE(std::filesystem::exists(s_dir->file(c.name))) << "no file without extension";
    }
    stats->SetExportChooser({});
}

TEST_F(SidePanelPagesTest, TheIconButtonsShowTheirPictures)
{
    struct Button {
        const char* name;
        int page;
        std::function<wxWindow*()> parent;
        int id;
        tvc::Pixmap picture;
    };
    using actionpictures::DrawActionPicture;
    CReperagePanel* reperage = side->Reperage();
    const Button buttons[] = {
        {"couleur du cercle", kReperagePanelPage, [&] { return reperage->Results(); }, 1127,
         DrawActionPicture(actionpictures::kCircleColour, 16)},
        {"imprimer", kReperagePanelPage, [&] { return reperage->Results(); }, 1233,
         DrawActionPicture(actionpictures::kPrint, 16)},
        {"exporter", kReperagePanelPage, [&] { return reperage->Results(); }, 1124,
         DrawActionPicture(actionpictures::kExport, 16)},
        {"supprimer", kReperagePanelPage, [&] { return reperage->Results(); }, 1126,
         DrawActionPicture(actionpictures::kClearResults, 16)},
        {"nouveau contact", kReperagePanelPage, [&] { return reperage->Results(); }, 1119,
         DrawActionPicture(actionpictures::kNewContact, 16)},
        {"message au client", kStatisticsPage, [&] { return stats->ClientsPage(); }, CClientStatsPage::kMailClient,
         DrawActionPicture(actionpictures::kMailClient, 16)},
        {"message aux voisins", kStatisticsPage, [&] { return stats->ClientsPage(); },
         CClientStatsPage::kMailNeighbours, DrawActionPicture(actionpictures::kMailNeighbours, 16)},
        {"carnet d'adresses", kContactsPanelPage, [&] { return side->Contacts(); }, CContactsPanel::kReloadButton,
         DrawActionPicture(actionpictures::kReloadContacts, 16)},
        {"feuille de route", kRoutePage, [&] { return side->Route()->RoadBook(); }, CRoadBookPage::kPrintId,
         routepictures::DrawRoutePicture(routepictures::kPrintIcon, 16)},
    };
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.name);
        frame->ShowPage(b.page);
        if (b.page == kReperagePanelPage)
            reperage->SelectPage(1);
        if (b.page == kStatisticsPage)
            stats->SelectPage(0);
        if (b.page == kRoutePage)
            side->Route()->ShowSubPage(1);
        wxWindow* parent = b.parent();
        auto* button = dynamic_cast<CSkinStatic*>(parent->FindWindow(b.id));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(WaitFor([&] { return button->IsShownOnScreen(); }));
        EXPECT_FALSE(button->GetToolTipText().IsEmpty());
        Pump(100);
        EXPECT_GE(PictureShown(OnScreen(button), b.picture), 0.8);

        // Beside it, the same button with a letter for its picture: the
        // probe tells the two apart.
        auto* letter = new CSkinStatic(parent, wxID_ANY, "o", button->GetPosition() + wxPoint(0, 40),
                                       button->GetSize());
        letter->SetPushButtonStyle(0);
        letter->SetNormalLook(button->State().Look(SkinState::Normal).face, tvc::kBlack);
        letter->Raise();
        Pump(100);
        EXPECT_LT(PictureShown(OnScreen(letter), b.picture), 0.3);
        letter->Destroy();
    }
}

// A choice list shows its entries whole when it is as wide and as high as
// the toolkit asks for its widest entry (GTK cuts the rest with "...", and a
// list lower than its text cuts its top and bottom).
::testing::AssertionResult ShowsEveryEntryWhole(const wxChoice* list)
{
    const wxSize best = list->GetBestSize(), size = list->GetSize();
    if (best.x <= size.x && best.y <= size.y)
        return ::testing::AssertionSuccess();
    std::string entries;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        entries += " \"" + list->GetString(i).utf8_string() + "\"";
    return ::testing::AssertionFailure() << "needs " << best.x << " x " << best.y << ", has " << size.x << " x "
                                         << size.y << " for" << entries;
}

// Chooses an entry of a choice list as a user does.
void Choose(wxChoice* list, int index)
{
    tvtest::Choose(list, index);
    Pump(50);
}

TEST_F(SidePanelPagesTest, AtThePanesDefaultWidthEveryTextIsWhole)
{
    SCOPED_TRACE("side panel " + std::to_string(side->GetSize().x) + " pixels wide");

    // The contacts tree: the base node's label ends inside the tree.
    frame->ShowPage(kContactsPanelPage);
    Pump(100);
    CContactsPanel* contacts = side->Contacts();
    CContactsTree* tree = contacts->Tree();
    ASSERT_EQ(tree->GetItemText(contacts->BaseNode()).utf8_string(), "Base de contacts (non charg\xC3\xA9" "e)");
    wxRect label;
    ASSERT_TRUE(tree->GetBoundingRect(contacts->BaseNode(), label, true));
    EXPECT_LE(label.GetRight(), tree->GetClientSize().x) << "the base node's label is cut";

    // The Repérage lists, for each source and its types.
    frame->ShowPage(kReperagePanelPage);
    side->Reperage()->SelectPage(0);
    Pump(100);
    CReperageCriteriaPage* criteria = side->Reperage()->Criteria();
    for (int source = 0; source < static_cast<int>(criteria->SourceList()->GetCount()); ++source) {
        Choose(criteria->SourceList(), source);
        SCOPED_TRACE("source " + criteria->SourceList()->GetString(source).utf8_string());
        EXPECT_TRUE(ShowsEveryEntryWhole(criteria->SourceList()));
        EXPECT_TRUE(ShowsEveryEntryWhole(criteria->TypeList()));
    }
    Choose(criteria->SourceList(), 0);

    // The route options.
    frame->ShowPage(kRoutePage);
    CRoutePanel* route = side->Route();
    ASSERT_NE(route, nullptr);
    RealClick(route->FindWindow(CRoutePanel::kOptionsTabId));
    ASSERT_TRUE(WaitFor([&] { return route->CurrentSubPage() == 2; }));
    EXPECT_TRUE(ShowsEveryEntryWhole(route->Options()->Mode()));
    EXPECT_TRUE(ShowsEveryEntryWhole(route->Options()->Vehicle()));

    // The sales list: each cell as wide as its column allows.
    frame->ShowPage(kStatisticsPage);
    stats->SelectPage(1);
    Pump(200);
    CStatListCtrl* sales = stats->SalesPage()->List();
    ASSERT_GT(sales->GetItemCount(), 0) << "the demo clients' sales";
    wxClientDC dc(sales);
    dc.SetFont(sales->GetFont());
    for (int column = 0; column < sales->GetColumnCount(); ++column)
        for (long row = 0; row < sales->GetItemCount(); ++row) {
            const wxString cell = sales->GetItemText(row, column);
            const int room = sales->GetColumnWidth(column) - (column == 0 ? 16 + 4 : 0);
            EXPECT_LE(dc.GetTextExtent(cell).x + 8, room)
                << "row " << row << ", column " << column << ": \"" << cell.utf8_string() << "\"";
        }
}

// The results list takes the page's height down to the details of the
// selected entry, which stand in labelled rows under it (the list once
// stopped halfway, above thirteen empty detail lines).
TEST_F(SidePanelPagesTest, TheReperageResultsListReachesDownToItsDetails)
{
    frame->ShowPage(kReperagePanelPage);
    CReperagePanel* reperage = side->Reperage();
    RealClick(reperage->FindWindow(CReperagePanel::kResultsTabId));
    ASSERT_TRUE(WaitFor([&] { return reperage->CurrentPage() == 1; }));
    CReperageResultsPage* results = reperage->Results();
    const wxRect list = results->List()->GetRect();
    const wxRect page = results->GetClientRect();
    EXPECT_GT(list.height, page.height / 2) << "list " << list.height << " of a page " << page.height;
    const wxRect addressLabel = results->FindWindow(1242)->GetRect(); // "Adresse"
    const wxRect nameLine = results->FindWindow(1241)->GetRect();
    EXPECT_LE(nameLine.y - list.GetBottom(), 12) << "empty space under the list";
    EXPECT_GT(addressLabel.y, nameLine.y);
    // The details stop above the buttons.
    EXPECT_LT(results->FindWindow(1264)->GetRect().GetBottom(), results->FindWindow(1122)->GetRect().y);
}

} // namespace
