// "Propriétés du point": the title required, every page's texts written
// into the record cut to their fields, the fields it does not show carried
// through, and "Annuler" leaving the caller's record alone.
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "panels/ui/reperage/PointPropertiesDialog.h"
#include "platform/messages/MessageSink.h"
#include "shell/controls/ControlSupport.h"
#include "tests/shell/controls/GuiTestApp.h"

namespace {

using D = CPointPropertiesDialog;

// Keeps each message the dialog would show so that tests can compare them.
struct Said : CMessageSink {
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

// Besides the fields the dialog shows, this sets office.level, office.x, office.shown and id[8],
// which the tests expect to come back unchanged after Accept.
ContactRecord Located()
{
    ContactRecord c;
    SetContactField(c.title, "Anne Roy");
    SetContactField(c.email, "anne@roy.fr");
    SetContactField(c.office.street, "1 rue Haute");
    c.office.level = 6;
    c.office.x = 5.04f;
    c.office.shown = 1;
    c.id[8] = 77;
    return c;
}

// Page -1 reaches the fields outside the tabs, such as the title and the company. A failed ASSERT
// returns only from this helper.
void Type(D& d, int page, int id, const std::string& text)
{
    wxTextCtrl* edit = d.Field(page, id);
    ASSERT_NE(edit, nullptr) << page << " " << id;
    edit->SetValue(tvc::ToWx(text));
}

TEST(PointPropertiesDialog, TitleRequiredAndEntriesKept)
{
    Said said;
    // Mode 2 gives the address-book caption and mode 1 the Outlook one.
    D d(Located(), 2, nullptr, &said);
    EXPECT_EQ(d.GetTitle(), "Nouveau contact du carnet d'adresses");
    EXPECT_FALSE(d.FindWindow(D::kCloseId)->IsEnabled());
    Type(d, -1, D::kTitleId, "");
    Type(d, D::kHomeTab, D::kStreetId, "8 rue Rameau");
    // An empty title makes Accept fail with exactly one message and no write to the record. The
    // typed street stays in its field.
    EXPECT_FALSE(d.Accept());
    EXPECT_EQ(said.messages, (std::vector<std::string>{"Le champ 'Titre' doit \xEAtre obligatoirement renseign\xE9."}));
    EXPECT_EQ(d.Field(D::kHomeTab, D::kStreetId)->GetValue(), "8 rue Rameau") << "what was typed stays";
    EXPECT_STREQ(d.Record().title, "Anne Roy") << "nothing written yet";
}

TEST(PointPropertiesDialog, EveryPageWrittenCutToItsFieldOthersCarriedThrough)
{
    D d(Located(), 1, nullptr, nullptr);
    EXPECT_EQ(d.GetTitle(), "Nouveau contact MS Outlook");
    EXPECT_EQ(d.Field(D::kOfficeTab, D::kStreetId)->GetValue(), "1 rue Haute");
    EXPECT_EQ(d.Field(D::kMobilityTab, D::kEmailId)->GetValue(), "anne@roy.fr");
    EXPECT_TRUE(d.Field(D::kHomeTab, D::kStreetId)->GetValue().empty()) << "an empty home address shows empty";
    Type(d, D::kHomeTab, D::kTownId, "Dijon");
    // The office tab is selected after the home town is typed, and that town is still written, so
    // each page is written and not only the one shown.
    d.Tabs()->SetSelection(D::kOfficeTab);
    Type(d, D::kOfficeTab, D::kTownId, std::string(200, 'x'));
    Type(d, D::kMobilityTab, D::kMobileId, "06 00 00 00 00");
    Type(d, -1, D::kCompanyId, "Soci\xE9t\xE9 Roy");
    ASSERT_TRUE(d.Accept());
    const ContactRecord& r = d.Record();
    EXPECT_STREQ(r.home.town, "Dijon");
    // 200 characters typed into the office town come back as 127, cut to the field.
    EXPECT_EQ(std::string(r.office.town), std::string(127, 'x'));
    EXPECT_STREQ(r.mobile, "06 00 00 00 00");
    EXPECT_STREQ(r.company, "Soci\xE9t\xE9 Roy");
    // The home street, shown empty and left alone, stays empty.
    EXPECT_STREQ(r.home.street, "");
    EXPECT_EQ(r.office.level, 6);
    EXPECT_FLOAT_EQ(r.office.x, 5.04f);
    EXPECT_EQ(r.office.shown, 1);
    EXPECT_EQ(r.id[8], 77u);
}

TEST(PointPropertiesDialog, CancelEndsWithoutWriting)
{
    D d(Located(), 2, nullptr, nullptr);
    wxTimer timer;
    // The timer fires inside ShowModal's loop. It changes the title, then sends the Cancel
    // button's click, so the record must keep the original title.
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        d.Field(-1, D::kTitleId)->SetValue("Autre");
        wxCommandEvent e(wxEVT_BUTTON, D::kCancelId);
        e.SetEventObject(d.FindWindow(D::kCancelId));
        d.FindWindow(D::kCancelId)->GetEventHandler()->ProcessEvent(e);
    });
    timer.StartOnce(200);
    EXPECT_EQ(d.ShowModal(), wxID_CANCEL);
    EXPECT_STREQ(d.Record().title, "Anne Roy");
}

// The form starts on its first field, as it is read and filled, not on the
// default button under it.
TEST(PointPropertiesDialog, TheFocusStartsOnTheFirstField)
{
    D d(Located(), 2, nullptr, nullptr);
    wxWindow* focused = nullptr;
    wxTimer timer;
    // After 300 ms the focus is read and the dialog is closed, so ShowModal returns.
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        focused = wxWindow::FindFocus();
        d.EndModal(wxID_CANCEL);
    });
    timer.StartOnce(300);
    d.ShowModal();
    EXPECT_EQ(focused, d.Field(-1, D::kTitleId));
}

} // namespace
