// The results page's sending buttons with the mailing dialog and the fake
// gateway on 127.0.0.1: the SMS dialog opened on the ticked mobiles, the
// e-mail dialog's choices reaching a stand-in mail client, and the reports
// after faxes and letters.
#include "panels/ui/reperage/ReperageResultsPage.h"

#include <functional>

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "mapengine/foundation/RegistrySettings.h"
#include "messaging/ui/MailingDialog.h"
#include "messaging/ui/MessagingDialogs.h"
#include "tests/panels/reperagecore/ReperageSetFixture.h"
#include "tests/shell/controls/GuiTestApp.h"
#include "tests/support/DialogProbe.h"
#include "tests/support/FakeProgram.h"
#include "tests/support/MessagingFixture.h"

namespace {

// Ids of the page's sending commands; Press delivers them straight to the page's handler, so no
// button has to be on screen.
enum : int { kEmailButton = 1122, kSmsButton = 1131, kFaxButton = 1129, kLetterButton = 1133 };

// Builds a results page in its own frame and replaces the mailing dialog's modal run. Each opening
// is logged in opened as mode and recipients, fill may edit the dialog, and answer is what the run
// returns.
class ReperageResultsActionsTest : public tvtest::MessagingFixture {
protected:
    void SetUp() override
    {
        MessagingFixture::SetUp();
        settings.SetKey(HKEY_CURRENT_USER, kUserKey);
        frame = new wxFrame(nullptr, wxID_ANY, "test", wxDefaultPosition, wxSize(400, 700));
        page = new CReperageResultsPage(frame, settings, &sink);
        frame->Show();
        // Lets the newly shown frame's pending events run before any test presses a command.
        tvtest::Pump();
        Subscribe();
        gateway.SetRules({{"solde=o", "200", "120;15;9;"}});
        // The dialog's modal run: what it was opened on, then the answer.
        dialogs.SetMailingRunner([this](CMailingDialog& dialog) {
            bool leftOut = false;
            // The recipients are recorded as the dialog opened, before fill changes anything;
            // leftOut is needed by the call but is not checked here.
            opened.push_back({dialog.Model().mode, dialog.Model().BuildRecipientList(leftOut)});
            if (fill)
                fill(dialog);
            return answer;
        });
        // The runner is installed before the page gets the dialogs, so every opening from the page
        // goes through it.
        page->SetMessagingDialogs(&dialogs);
    }
    void TearDown() override
    {
        // Destroy on a top-level frame is deferred, so the pump that follows carries out the
        // page's destruction before the base fixture tears down.
        frame->Destroy();
        tvtest::Pump();
        MessagingFixture::TearDown();
    }
    void Press(int id)
    {
        wxCommandEvent e(wxEVT_MENU, id);
        // ProcessEvent is synchronous, so any dialog run has ended and been logged by the time
        // Press returns.
        page->GetEventHandler()->ProcessEvent(e);
    }

    CRegistrySettings settings{store};
    CMessagingDialogs dialogs;
    wxFrame* frame = nullptr;
    CReperageResultsPage* page = nullptr;
    ReperageSetFixture f;
    // Cancel by default, so nothing is sent unless a test sets wxID_OK.
    int answer = wxID_CANCEL;
    std::function<void(CMailingDialog&)> fill; // what the user types before the answer
    std::vector<std::pair<int, std::string>> opened;
};

TEST_F(ReperageResultsActionsTest, TheSmsDialogOpensOnTheTickedMobiles)
{
    if (!NeedGateway())
        return;
    f.CheckedContacts(3);
    for (int i = 0; i < 3; ++i)
        SetContactField(f.set.GetAt(i)->contact->mobile, ("06 11 11 11 1" + std::to_string(i)).c_str());
    f.set.GetAt(1)->checked = 0;
    page->ShowResults(&f.set, false);
    Press(kSmsButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, kMessageSms);
    EXPECT_EQ(opened[0].second, "06 11 11 11 10;06 11 11 11 12") << "the ticked ones, in the list's order";
    EXPECT_TRUE(sink.messages.empty()) << "the dialog sends and reports SMS itself";
}

TEST_F(ReperageResultsActionsTest, TheEmailDialogsChoicesReachTheMailClient)
{
    tvtest::FakeProgram mailClient("xdg-email");
    f.CheckedContacts(3);
    page->ShowResults(&f.set, false);
    // SetSelection alone sends no event in wxWidgets, so Notify follows each choice for the
    // dialog's model to see it.
    fill = [](CMailingDialog& dialog) {
        auto* kind = tvtest::Control<wxChoice>(&dialog, CMailingDialog::kRecipientKind);
        kind->SetSelection(CMailingModel::kCc);
        tvtest::Notify(kind, wxEVT_CHOICE, CMailingModel::kCc);
        auto* split = tvtest::Control<wxChoice>(&dialog, CMailingDialog::kSplitMode);
        split->SetSelection(1);
        tvtest::Notify(split, wxEVT_CHOICE, 1);
        tvtest::Control<wxTextCtrl>(&dialog, CMailingDialog::kSubject)->SetValue("Visite");
    };

    // This first run ends on the default Cancel; the mail client must not start.
    Press(kEmailButton);
    EXPECT_TRUE(mailClient.Runs().empty()) << "nothing sent after Annuler";

    answer = wxID_OK;
    Press(kEmailButton);
    // Both presses opened the dialog, and only the second, answered OK, launched the client.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].first, kMessageEmail);
    const auto runs = mailClient.Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (std::vector<std::string>{"--utf8", "--cc", "c0@example.fr", "--cc", "c1@example.fr", "--cc",
                                                 "c2@example.fr", "--subject", "Visite"}))
        << "the ticked ones in copy, with the typed subject";
}

TEST_F(ReperageResultsActionsTest, FaxesAndLettersReportWhoWasLeftOut)
{
    if (!NeedGateway())
        return;
    answer = wxID_OK; // as after the dialog's own sending
    // Clients are given only names, so none has a fax number and the fax report follows.
    f.Clients({{"Garage"}, {"Librairie"}});
    page->ShowResults(&f.set, false);
    Press(kFaxButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, kMessageFax);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0], "Aucun client selectionn\xE9 - ou aucun num\xE9ro de fax valide.");

    // Petit has no address, so the letter run reports that some contacts were left out.
    f.Contacts({{"Martin", "", true, 6, 1000, "1 rue Haute"}, {"Petit", "", true, 6, 1200, ""}});
    page->ShowResults(&f.set, false);
    Press(kLetterButton);
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[1], "Certains contacts ne figurent pas dans la liste d'envoi, faute d'adresse valide.");

    answer = wxID_CANCEL;
    Press(kLetterButton);
    EXPECT_EQ(sink.messages.size(), 2u) << "nothing reported after Annuler";
    // The cancelled run still opened the dialog but added no report.
    EXPECT_EQ(opened.size(), 3u);
}

} // namespace
