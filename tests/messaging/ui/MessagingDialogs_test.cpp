// The account and tracking dialogs as windows: what they show, how their
// controls follow the model, and what reaches the settings and the log.
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "messaging/core/SendLog.h"
#include "messaging/ui/SendTrackingDialog.h"
#include "messaging/ui/SubscriptionDialog.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/SkinStatic.h"
#include "tests/shell/controls/GuiTestApp.h"
#include "tests/support/DialogProbe.h"
#include "tests/support/MessagingFixture.h"

namespace {

using tvtest::Control;
using tvtest::Press;

using MessagingDialogsTest = tvtest::MessagingFixture;

TEST_F(MessagingDialogsTest, TheAccountDialogShowsTheAccountAndFollowsTheTyping)
{
    // Account values and a subscription are set before the dialog opens, so it shows an existing
    // account.
    SetAccountValue("Nom", "Dupont");
    SetAccountValue("Adresse", "1 rue A");
    SetAccountValue("CP", "21000");
    SetAccountValue("Ville", "Dijon");
    Subscribe("jean@exemple.fr", "Id42");
    {
        CSubscriptionDialog dialog(nullptr);
        EXPECT_EQ(dialog.GetTitle(), tvc::ToWx("Inscription au service sms, fax et courrier"));
        auto* identifier = Control<wxTextCtrl>(&dialog, CSubscriptionDialog::kIdentifier);
        auto* email = Control<wxTextCtrl>(&dialog, CSubscriptionDialog::kEmail);
        auto* create = Control<CSkinStatic>(&dialog, CSubscriptionDialog::kCreate);
        auto* refresh = Control<CSkinStatic>(&dialog, CSubscriptionDialog::kRefresh);
        ASSERT_TRUE(identifier && email && create && refresh);
        EXPECT_EQ(identifier->GetValue(), "Id42");
        // While the stored address is valid, the identifier is shown as a password and is
        // read-only, and only the refresh button is on.
        EXPECT_TRUE(identifier->HasFlag(wxTE_PASSWORD));
        EXPECT_FALSE(identifier->IsEditable());
        EXPECT_FALSE(create->IsEnabled());
        EXPECT_TRUE(refresh->IsEnabled());
        // No refresh has run yet, so the letter count is unknown.
        EXPECT_EQ(Control<wxStaticText>(&dialog, CSubscriptionDialog::kLetterCounter)->GetLabel(), "(?) courrier(s)");

        email->SetValue("j@x"); // no longer valid: the identifier can be typed
        EXPECT_TRUE(identifier->IsEditable());
        EXPECT_FALSE(create->IsEnabled());
        EXPECT_FALSE(refresh->IsEnabled());
        // Once the identifier is emptied and a valid new address is typed, Create turns on and the
        // identifier locks again.
        identifier->SetValue("");
        email->SetValue("marie@exemple.fr");
        EXPECT_TRUE(create->IsEnabled());
        EXPECT_FALSE(identifier->IsEditable());
        Control<wxTextCtrl>(&dialog, CSubscriptionDialog::kTown)->SetValue("Beaune");
    } // closed without "Fermer": the values are saved all the same
    // The new address is stored as ID, and the emptied identifier leaves Psw empty.
    EXPECT_EQ(AccountValue("ID"), "marie@exemple.fr");
    EXPECT_EQ(AccountValue("Ville"), "Beaune");
    EXPECT_EQ(AccountValue("Psw"), "");
}

TEST_F(MessagingDialogsTest, TheRefreshButtonShowsTheCredits)
{
    if (!NeedGateway())
        return;
    Subscribe();
    // Refresh sends the "solde=o" query and spreads the reply over the three counters.
    gateway.SetRules({{"solde=o", "200", "120;15;9;"}});
    CSubscriptionDialog dialog(nullptr);
    Press(&dialog, CSubscriptionDialog::kRefresh);
    EXPECT_EQ(Control<wxStaticText>(&dialog, CSubscriptionDialog::kSmsCounter)->GetLabel(), "120 sms");
    EXPECT_EQ(Control<wxStaticText>(&dialog, CSubscriptionDialog::kFaxCounter)->GetLabel(), "15 fax");
    EXPECT_EQ(Control<wxStaticText>(&dialog, CSubscriptionDialog::kLetterCounter)->GetLabel(), "4 courriers");
}

TEST_F(MessagingDialogsTest, TheTrackingDialogListsChecksAndDeletesEntries)
{
    // Entries are timed relative to the fixture clock; the third is far enough back to be expired,
    // yet it is still listed.
    AppendSendLog(static_cast<int>(clock) - 10, 101, kMessageFax, "/docs/Plan.pdf");
    AppendSendLog(static_cast<int>(clock) - 5, 2, kMessageLetter, "/docs/Lettre.odt");
    AppendSendLog(static_cast<int>(clock) - 8000000, 1, kMessageFax, "/docs/Vieux.pdf"); // expired
    Subscribe();
    CSendTrackingDialog dialog(nullptr);
    EXPECT_EQ(dialog.GetTitle(), tvc::ToWx("Suivi des fax et des courriers"));
    auto* list = Control<wxListCtrl>(&dialog, CSendTrackingDialog::kList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetColumnCount(), 5);
    // The first column joins the count and the kind; the fourth holds the document's file name
    // without its folder.
    EXPECT_EQ(list->GetItemText(0, 0), "101 fax");
    EXPECT_EQ(list->GetItemText(1, 0), "2 courriers");
    EXPECT_EQ(list->GetItemText(1, 3), "Lettre.odt");

    // The second argument is the click's x position: 200 falls on the row's text and 10 on its
    // check box.
    dialog.DoubleClick(1, 200); // on the row: the page, no mark
    EXPECT_FALSE(list->IsItemChecked(1));
    ASSERT_EQ(opened.size(), 1u);
    // The opened page carries the letter's tracking key.
    EXPECT_NE(opened[0].find("histo_brumoz=COURRIERBRUMOZ_"), std::string::npos);
    dialog.DoubleClick(0, 10); // on the check box: the mark, no page
    EXPECT_TRUE(list->IsItemChecked(0));
    EXPECT_EQ(opened.size(), 1u);

    // Delete removes the checked entry and the expired one, leaving Lettre.odt.
    Press(&dialog, CSendTrackingDialog::kDelete);
    EXPECT_EQ(list->GetItemCount(), 1) << "the checked and the expired entries went";
    EXPECT_EQ(list->GetItemText(0, 3), "Lettre.odt");
    // DeleteAll asks first, and the sink answers yes.
    sink.answerYes = true;
    Press(&dialog, CSendTrackingDialog::kDeleteAll);
    EXPECT_EQ(list->GetItemCount(), 0);
    // With nothing left, Delete turns off while Close stays on.
    EXPECT_FALSE(Control<CSkinStatic>(&dialog, CSendTrackingDialog::kDelete)->IsEnabled());
    EXPECT_TRUE(Control<CSkinStatic>(&dialog, CSendTrackingDialog::kClose)->IsEnabled());
    std::vector<SendLogRecord> records;
    // The log on disk is rewritten too: it still reads as valid and holds no records.
    EXPECT_EQ(ReadSendLog(records), SendLogState::Valid);
    EXPECT_TRUE(records.empty());
}

} // namespace
