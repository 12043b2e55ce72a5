// The compose and mailing dialogs as windows, run modally against the fake
// gateway, a local SMTP server and a stand-in mail client: what they show,
// how their controls follow the typing, and what they send.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <memory>

#include "messaging/ui/ComposeDialog.h"
#include "messaging/ui/MailingDialog.h"
#include "messaging/ui/MessageDialogParts.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/SkinStatic.h"
#include "tests/shell/controls/GuiTestApp.h"
#include "tests/support/DialogProbe.h"
#include "tests/support/FakeProgram.h"
#include "tests/support/MailingResults.h"
#include "tests/support/MessagingFixture.h"
#include "tests/support/MimeParse.h"
#include "tests/support/ModalCloser.h"

namespace {

using tvtest::Control;
using tvtest::Press;

using tvtest::kNoSmtp;

// Fixture over the messaging fixture's fake gateway, SMTP server, message sink and settings; its
// helpers reach a dialog's controls by id and change them so that the dialog's own event handlers
// react.
class MessageDialogsTest : public tvtest::MessagingFixture {
protected:
    void TearDown() override
    {
        // The chooser lambda set by ChooseFiles captures this fixture, so it is cleared before the
        // base teardown; otherwise a later test could call into a destroyed fixture.
        SetAttachmentChooser(nullptr);
        MessagingFixture::TearDown();
    }
    static bool Enabled(wxWindow* dialog, int id) { return Control<wxWindow>(dialog, id)->IsEnabled(); }
    static std::string Label(wxWindow* dialog, int id)
    {
        return tvc::FromWx(Control<wxStaticText>(dialog, id)->GetLabel());
    }
    static std::string Text(wxWindow* dialog, int id) { return tvc::FromWx(Control<wxTextCtrl>(dialog, id)->GetValue()); }
    static void Type(wxWindow* dialog, int id, const std::string& text)
    {
        // SetValue raises wxEVT_TEXT, so the dialog's handlers recount characters and re-enable
        // controls just as they would for real typing.
        Control<wxTextCtrl>(dialog, id)->SetValue(tvc::ToWx(text));
    }
    static void Choose(wxWindow* dialog, int id, int item)
    {
        auto* choice = Control<wxChoice>(dialog, id);
        // wxChoice::SetSelection sends no event, so Notify delivers wxEVT_CHOICE by hand for the
        // dialog to react to the new item.
        choice->SetSelection(item);
        tvtest::Notify(choice, wxEVT_CHOICE, item);
    }
    static void Tick(wxWindow* dialog, int id, bool on)
    {
        auto* box = Control<wxCheckBox>(dialog, id);
        // The check box is the same: SetValue is silent, and the dialog only updates its counters
        // and controls on wxEVT_CHECKBOX.
        box->SetValue(on);
        tvtest::Notify(box, wxEVT_CHECKBOX, on);
    }
    // Runs the dialog modally and presses "Continuer" inside its loop; a
    // dialog still open after five seconds ends with -1.
    static int RunAndContinue(wxDialog& dialog)
    {
        // The timer is a local object, so it guards only this one ShowModal call and is gone when
        // the function returns.
        wxTimer giveUp;
        giveUp.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) {
            // The IsModal check keeps the timer from ending a dialog that Continuer has already
            // closed.
            if (dialog.IsModal())
                dialog.EndModal(-1);
        });
        giveUp.StartOnce(5000);
        // CallAfter queues the press until ShowModal's loop runs it; a press made before ShowModal
        // would have no modal loop to end.
        dialog.CallAfter([&dialog] { Press(&dialog, 1); });
        return dialog.ShowModal();
    }
    // The file picks the open-file dialog would return.
    void ChooseFiles(std::vector<std::string> paths)
    {
        // Each call replaces the chooser. It records every prompt it receives, so tests can check
        // the title and whether several files were allowed. It returns the same paths every time,
        // so a second press of the attach button picks them again.
        SetAttachmentChooser([this, paths](wxWindow*, const AttachmentPrompt& prompt) {
            prompts.push_back(prompt);
            return paths;
        });
    }

    // The gateway, the SMTP server and the account a fax or letter job
    // needs, at a known send time; false when the SMTP server cannot run (a
    // missing gateway has failed the test).
    bool StartSendingParts()
    {
        // Short-circuits: the SMTP server is started only once the gateway is there.
        if (!NeedGateway() || !StartSmtp())
            return false;
        Subscribe();
        // A fixed clock makes the tracking number in the send report predictable: the fax and
        // letter tests expect it to end in this value written in hex, as FAX_6553F100 and
        // COURRIER_6553F100.
        clock = 0x6553F100;
        return true;
    }

    // Every prompt the attachment chooser was shown, in order.
    std::vector<AttachmentPrompt> prompts;
};

TEST_F(MessageDialogsTest, AnSmsFromTheMenuIsReadyOnceNumbersAndTextAreTypedAndIsSent)
{
    if (!NeedGateway())
        return;
    Subscribe();
    // Each rule answers requests whose path contains its first string: the credit query gets the
    // three counts, and the send request carrying numero= gets a 200 reply.
    gateway.SetRules({{"solde=o", "200", "120;15;9;"}, {"numero=", "200", "80"}});
    CComposeDialog dialog(kMessageSms, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(tvc::FromWx(dialog.GetTitle()), "Pr\xE9parer un SMS");
    EXPECT_EQ(Label(&dialog, CComposeDialog::kSmsCounter), " 0 car. / 0 sms");
    EXPECT_EQ(Label(&dialog, CComposeDialog::kNumbersLabel), "Num\xE9ro(s) de mobile");
    EXPECT_EQ(Label(&dialog, CComposeDialog::kCreditsLabel), "Cr\xE9" "dits sms");
    // The SMS credit shown is the first field of the "solde=o" reply, 120; the fax test shows the
    // second, 15.
    EXPECT_EQ(Label(&dialog, CComposeDialog::kCredits), "120");
    EXPECT_FALSE(Control<wxWindow>(&dialog, CComposeDialog::kAttach)->IsShown());
    EXPECT_FALSE(Enabled(&dialog, CComposeDialog::kName));
    // Continuer needs both numbers and text, and neither is given yet.
    EXPECT_FALSE(Enabled(&dialog, CComposeDialog::kContinue));

    Type(&dialog, CComposeDialog::kSmsText, "Bonjour");
    // The seven characters of "Bonjour" fit in one SMS.
    EXPECT_EQ(Label(&dialog, CComposeDialog::kSmsCounter), "7 car. / 1 sms");
    Type(&dialog, CComposeDialog::kNumbers, "06");
    EXPECT_FALSE(Enabled(&dialog, CComposeDialog::kContinue)) << "2 characters";
    Type(&dialog, CComposeDialog::kNumbers, "06 11 11 11 11");
    EXPECT_TRUE(Enabled(&dialog, CComposeDialog::kContinue));

    EXPECT_EQ(RunAndContinue(dialog), wxID_OK);
    ASSERT_FALSE(sink.messages.empty());
    EXPECT_EQ(sink.messages.back(), "sms envoy\xE9(s) : 1\nsms refus\xE9(s) : 0");
    const auto requests = gateway.Requests();
    ASSERT_FALSE(requests.empty());
    // The typed spaces are gone from the number sent: "06 11 11 11 11" reaches the gateway as
    // numero=0611111111.
    EXPECT_NE(requests.back().path.find("&numero=0611111111&message=Bonjour"), std::string::npos);
}

TEST_F(MessageDialogsTest, AFaxIsComposedWithItsDocumentAndSent)
{
    // Without an SMTP server the fax document cannot be mailed, so the test is skipped rather than
    // failed.
    if (!StartSendingParts())
        GTEST_SKIP() << kNoSmtp;
    gateway.SetRules({{"solde=o", "200", "120;15;9;"}, {"&fax=", "200", "113 OK"}});
    CComposeDialog dialog(kMessageFax, "03 80 00 00 00", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr);
    EXPECT_EQ(tvc::FromWx(dialog.GetTitle()), "Pr\xE9parer un fax");
    EXPECT_EQ(Label(&dialog, CComposeDialog::kNumbersLabel), "Num\xE9ros de fax");
    EXPECT_EQ(Label(&dialog, CComposeDialog::kCredits), "15");
    // For a fax the text box is hidden and a document takes its place; the number is already
    // given, so Continuer waits only for the attachment.
    EXPECT_FALSE(Control<wxWindow>(&dialog, CComposeDialog::kSmsText)->IsShown());
    EXPECT_TRUE(Enabled(&dialog, CComposeDialog::kAttach));
    EXPECT_FALSE(Enabled(&dialog, CComposeDialog::kClear));
    EXPECT_FALSE(Enabled(&dialog, CComposeDialog::kContinue));

    ChooseFiles({FileOf("Plan.pdf", 990)});
    // Fax documents are picked one at a time under the A4 title, unlike the several files of an
    // email mailing.
    Press(&dialog, CComposeDialog::kAttach);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].title, "Fichier au format A4");
    EXPECT_FALSE(prompts[0].several);
    EXPECT_EQ(Text(&dialog, CComposeDialog::kAttachment), "Plan.pdf (1.0 Ko)");
    // With the document attached, the attach button turns off and Clear turns on; clearing
    // reverses all three controls.
    EXPECT_FALSE(Enabled(&dialog, CComposeDialog::kAttach));
    EXPECT_TRUE(Enabled(&dialog, CComposeDialog::kClear));
    EXPECT_TRUE(Enabled(&dialog, CComposeDialog::kContinue));
    Press(&dialog, CComposeDialog::kClear);
    EXPECT_EQ(Text(&dialog, CComposeDialog::kAttachment), "");
    EXPECT_TRUE(Enabled(&dialog, CComposeDialog::kAttach));
    EXPECT_FALSE(Enabled(&dialog, CComposeDialog::kContinue));
    // The chooser still returns Plan.pdf, so this press attaches it again before sending.
    Press(&dialog, CComposeDialog::kAttach);

    EXPECT_EQ(RunAndContinue(dialog), wxID_OK);
    ASSERT_FALSE(sink.messages.empty());
    EXPECT_EQ(sink.messages.back(), "Demandes de fax envoy\xE9" "e(s) : 1\nDemandes de fax refus\xE9" "es : 0\n\n"
                                    "N\xB0 de suivi : FAX_6553F100");
    // One mail carries the document to the SMTP server.
    EXPECT_EQ(smtp->Received().size(), 1u);
}

TEST_F(MessageDialogsTest, ALetterOpensWithTheContactsAddressAndNoNumbers)
{
    if (!NeedGateway())
        return;
    Subscribe();
    // A 500 reply with an empty body makes the credit query fail; this leaves the credit label
    // empty without blocking the dialog.
    gateway.SetRules({{"solde=o", "500", ""}});
    CComposeDialog dialog(kMessageLetter, "0611", "Achats", "Dupont SA", "1 rue A", nullptr, "21000", "Dijon",
                          nullptr);
    EXPECT_EQ(tvc::FromWx(dialog.GetTitle()), "Pr\xE9parer un courrier");
    // A letter goes to a postal address: the numbers field is off even though a number was passed,
    // and the company field is filled from the contact.
    EXPECT_FALSE(Enabled(&dialog, CComposeDialog::kNumbers));
    EXPECT_TRUE(Enabled(&dialog, CComposeDialog::kCompany));
    EXPECT_EQ(Text(&dialog, CComposeDialog::kCompany), "Dupont SA");
    EXPECT_EQ(Label(&dialog, CComposeDialog::kCreditsLabel), "Nombre de courriers (timbre + A4)");
    EXPECT_EQ(Label(&dialog, CComposeDialog::kCredits), "") << "the credit query failed";
    ChooseFiles({FileOf("Lettre.odt", 3)});
    Press(&dialog, CComposeDialog::kAttach);
    EXPECT_TRUE(Enabled(&dialog, CComposeDialog::kContinue));
    // Emptying the town turns Continuer off again, so the address must be complete as well as the
    // document attached.
    Type(&dialog, CComposeDialog::kTown, "");
    EXPECT_FALSE(Enabled(&dialog, CComposeDialog::kContinue));
}

TEST_F(MessageDialogsTest, WithoutAnAccountTheAccountDialogRunsBeforeTheComposeDialog)
{
    // ModalCloser closes each modal dialog that opens while it lives and keeps that dialog's
    // title.
    tvtest::ModalCloser closer;
    // There is no Subscribe here: with no account, the constructor tells the user why and runs the
    // account dialog before the compose dialog shows.
    CComposeDialog dialog(kMessageFax, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(closer.Titles().size(), 1u);
    EXPECT_EQ(closer.Titles()[0], "Inscription au service sms, fax et courrier");
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0],
              "Vous n'\xEAtes pas inscrit au service sms / fax / courrier. Veuillez vous inscrire en ligne...");
}

TEST_F(MessageDialogsTest, TheMailingDialogOpensOnTheSelectionOrTheCheckedResults)
{
    // Twelve rows: the dialog counts 1 valid address on the selection and 3 on the checked rows.
    auto rows = tvtest::CheckedCompanies(12, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    tvtest::MailingResults results(rows);
    {
        // A first argument of 0 opens the dialog on the selected row: OnSelected is ticked and
        // enabled, and the recipient kind is the first entry. Email has no credits to show.
        CMailingDialog dialog(0, kMessageEmail, &results.set, nullptr);
        EXPECT_EQ(tvc::FromWx(dialog.GetTitle()), "Pr\xE9parer un courriel");
        EXPECT_TRUE(Control<wxCheckBox>(&dialog, CMailingDialog::kOnSelected)->GetValue());
        EXPECT_TRUE(Enabled(&dialog, CMailingDialog::kOnSelected));
        EXPECT_EQ(Control<wxChoice>(&dialog, CMailingDialog::kRecipientKind)->GetSelection(), 0);
        EXPECT_EQ(Label(&dialog, CMailingDialog::kValidCounter), "1 / 12");
        EXPECT_EQ(Label(&dialog, CMailingDialog::kValidLabel), "Nombre d'adresses mail valides");
        EXPECT_FALSE(Control<wxWindow>(&dialog, CMailingDialog::kCredits)->IsShown());
    }
    // With -1 the dialog uses the checked rows instead: OnSelected is disabled and the third
    // recipient kind is picked.
    CMailingDialog dialog(-1, kMessageEmail, &results.set, nullptr);
    EXPECT_TRUE(Control<wxCheckBox>(&dialog, CMailingDialog::kOnChecked)->GetValue());
    EXPECT_FALSE(Enabled(&dialog, CMailingDialog::kOnSelected));
    EXPECT_EQ(Control<wxChoice>(&dialog, CMailingDialog::kRecipientKind)->GetSelection(), 2);
    EXPECT_EQ(Label(&dialog, CMailingDialog::kValidCounter), "3 / 12");
    EXPECT_TRUE(Enabled(&dialog, CMailingDialog::kContinue));
    EXPECT_FALSE(Enabled(&dialog, CMailingDialog::kAttach)) << "no split: no content";
    // Split mode 1 enables the content controls, both the attach button and the subject.
    Choose(&dialog, CMailingDialog::kSplitMode, 1);
    EXPECT_TRUE(Enabled(&dialog, CMailingDialog::kAttach));
    EXPECT_TRUE(Enabled(&dialog, CMailingDialog::kSubject));
    // With neither box ticked no row is a recipient, so the counter drops to 0 and Continuer turns
    // off.
    Tick(&dialog, CMailingDialog::kOnChecked, false);
    EXPECT_EQ(Label(&dialog, CMailingDialog::kValidCounter), "0 / 12");
    EXPECT_FALSE(Enabled(&dialog, CMailingDialog::kContinue));
}

TEST_F(MessageDialogsTest, EmailBatchesOfFiveGoToTheChosenField)
{
    auto rows = tvtest::CheckedCompanies(12, {6});
    tvtest::MailingResults results(rows);
    // Each case picks a recipient kind and names the option, if any, that comes before each
    // address on the mailer's command line.
    const struct {
        int kind;
        const char* flag; // null: the addresses are the mail's To
    } cases[] = {{0, nullptr}, {1, "--cc"}, {2, "--bcc"}};
    for (const auto& c : cases) {
        // FakeProgram records the arguments of each xdg-email run while it lives; one is made per
        // case, so runs never mix between kinds.
        tvtest::FakeProgram mailer("xdg-email");
        CMailingDialog dialog(-1, kMessageEmail, &results.set, nullptr);
        Choose(&dialog, CMailingDialog::kRecipientKind, c.kind);
        Choose(&dialog, CMailingDialog::kSplitMode, 1);
        Type(&dialog, CMailingDialog::kSubject, "Invitation");
        Type(&dialog, CMailingDialog::kText, "Bonjour");
        ChooseFiles({FileOf("Programme.pdf", 10)});
        Press(&dialog, CMailingDialog::kAttach);
        ASSERT_EQ(prompts.back().title, "Fichiers joints");
        EXPECT_TRUE(prompts.back().several);
        // Continuer only closes the dialog; the mails go out when SendMailingEmails runs on its
        // model, one program run per batch.
        ASSERT_EQ(RunAndContinue(dialog), wxID_OK);
        EXPECT_EQ(SendMailingEmails(dialog.Model()), 3);

        const auto runs = mailer.Runs();
        ASSERT_EQ(runs.size(), 3u) << c.kind;
        // Eleven addresses in batches of five give 5, 5 and the 1 left over.
        const int expectedCounts[] = {5, 5, 1};
        for (std::size_t r = 0; r < runs.size(); ++r) {
            const auto& args = runs[r];
            int addresses = 0;
            for (std::size_t a = 0; a < args.size(); ++a) {
                // With a flag, an address is the argument right after --cc or --bcc.
                const bool flagged = a > 0 && c.flag && args[a - 1] == c.flag;
                // Without a flag the addresses are bare arguments: an argument with '@' counts
                // unless it follows an option starting with "--", since it would then be that
                // option's value.
                const bool bare = !c.flag && args[a].find('@') != std::string::npos && a > 0 &&
                                  args[a - 1].rfind("--", 0) != 0;
                if (flagged || bare)
                    ++addresses;
            }
            EXPECT_EQ(addresses, expectedCounts[r]) << "kind " << c.kind << " mail " << r;
            // Each batch carries the same subject, and the attached file follows --attach.
            EXPECT_NE(std::find(args.begin(), args.end(), "Invitation"), args.end());
            const auto attach = std::find(args.begin(), args.end(), "--attach");
            ASSERT_NE(attach, args.end());
            EXPECT_NE(attach[1].find("Programme.pdf"), std::string::npos);
        }
        EXPECT_EQ(std::find(runs[0].begin(), runs[0].end(), "c6@exemple.fr"), runs[0].end());
    }
}

TEST_F(MessageDialogsTest, ALetterJobGoesToTheTickedResults)
{
    if (!StartSendingParts())
        GTEST_SKIP() << kNoSmtp;
    gateway.SetRules({{"solde=o", "200", "120;15;9;"}});
    // Three addressed rows with the middle one unticked, so only two letters go out.
    std::vector<tvtest::MailingRow> rows(3);
    rows[0] = tvtest::Addressed("Dupont SA", "1 rue A", "21000", "Dijon", true);
    rows[1] = tvtest::Addressed("Non coch\xE9", "2 rue B", "75001", "Paris", false);
    rows[2] = tvtest::Addressed("Martin", "3 rue C", "69001", "Lyon", true);
    tvtest::MailingResults results(rows);
    CMailingDialog dialog(-1, kMessageLetter, &results.set, nullptr);
    EXPECT_EQ(tvc::FromWx(dialog.GetTitle()), "Pr\xE9parer un courrier");
    EXPECT_EQ(Label(&dialog, CMailingDialog::kCredits), "4");
    EXPECT_EQ(Label(&dialog, CMailingDialog::kValidCounter), "2 / 3");
    // A letter has no typed text: the document is the whole content, so Continuer waits for it.
    EXPECT_FALSE(Enabled(&dialog, CMailingDialog::kText));
    EXPECT_FALSE(Enabled(&dialog, CMailingDialog::kContinue)) << "no document yet";
    ChooseFiles({FileOf("Lettre.odt", 3)});
    Press(&dialog, CMailingDialog::kAttach);
    EXPECT_EQ(Text(&dialog, CMailingDialog::kAttachments), "Lettre.odt (3 octets)  \r\n");
    ASSERT_TRUE(Enabled(&dialog, CMailingDialog::kContinue));

    EXPECT_EQ(RunAndContinue(dialog), wxID_OK);
    ASSERT_FALSE(sink.messages.empty());
    // Both ticked rows are counted as sent, and the tracking number again ends in the fixed clock.
    EXPECT_EQ(sink.messages.back(), "Demandes de courrier envoy\xE9" "es : 2\nDemandes de courrier refus\xE9" "es : 0\n\n"
                                    "N\xB0 de suivi : COURRIER_6553F100");
    const auto mails = smtp->Received();
    // One mail carries the whole job.
    ASSERT_EQ(mails.size(), 1u);
    // In the first MIME part each address field is tagged with the recipient's index: 0 for Dupont
    // SA and 1 for Martin in Lyon. The unticked Paris row never appears.
    const std::string body = tvtest::ParseMime(mails[0].message).parts.at(0).Decoded();
    EXPECT_NE(body.find("<0-attention>Dupont SA</0-attention>"), std::string::npos) << body;
    EXPECT_NE(body.find("<1-ville>Lyon</1-ville>"), std::string::npos) << body;
    EXPECT_EQ(body.find("Paris"), std::string::npos) << body;
}

TEST_F(MessageDialogsTest, AFaxDocumentOfTwoMillionBytesIsRefused)
{
    if (!NeedGateway())
        return;
    Subscribe();
    gateway.SetRules({{"solde=o", "500", ""}});
    std::vector<tvtest::MailingRow> rows(2);
    // Both rows get a fax number, so only the document's size decides whether Continuer turns on.
    rows[0].fax = rows[1].fax = "0380000000";
    tvtest::MailingResults results(rows);
    CMailingDialog dialog(-1, kMessageFax, &results.set, nullptr);
    // 2,000,000 bytes is refused with a message and nothing is attached; 1,999,999 bytes, one byte
    // less, is accepted further down.
    ChooseFiles({FileOf("Gros.pdf", 2000000)});
    Press(&dialog, CMailingDialog::kAttach);
    ASSERT_FALSE(sink.messages.empty());
    EXPECT_EQ(sink.messages.back(), "La pi\xE8" "ce jointe pour l'envoi fax (2.0 Mo) est limit\xE9" "e en taille \xE0 "
                                    "2 Mo.\nVeuillez all\xE9ger votre s\xE9lection.");
    EXPECT_EQ(Text(&dialog, CMailingDialog::kAttachments), "");
    EXPECT_TRUE(Enabled(&dialog, CMailingDialog::kAttach));
    EXPECT_FALSE(Enabled(&dialog, CMailingDialog::kContinue));
    ChooseFiles({FileOf("Juste.pdf", 1999999)});
    Press(&dialog, CMailingDialog::kAttach);
    EXPECT_EQ(Text(&dialog, CMailingDialog::kAttachments), "Juste.pdf (1.9 Mo)\r\n");
    EXPECT_TRUE(Enabled(&dialog, CMailingDialog::kContinue));
}

TEST_F(MessageDialogsTest, EmailAttachmentsOfOnePointFiveMegabytesAskFirst)
{
    // In email split mode 2, 1,500,000 bytes of attachments is large enough that the dialog asks
    // before attaching.
    tvtest::MailingResults results(tvtest::CheckedCompanies(2));
    CMailingDialog dialog(-1, kMessageEmail, &results.set, nullptr);
    Choose(&dialog, CMailingDialog::kSplitMode, 2);
    ChooseFiles({FileOf("Catalogue.pdf", 1500000)});
    // answerYes sets the sink's reply to that question: a no leaves the list empty and Clear off,
    // and a yes attaches the file.
    sink.answerYes = false;
    Press(&dialog, CMailingDialog::kAttach);
    ASSERT_EQ(sink.questions.size(), 1u);
    EXPECT_EQ(sink.questions[0], "Les pi\xE8" "ces jointes p\xE8sent 1.5 Mo. Etes-vous s\xFBr de joindre ces fichiers ?");
    EXPECT_EQ(Text(&dialog, CMailingDialog::kAttachments), "");
    EXPECT_FALSE(Enabled(&dialog, CMailingDialog::kClear));
    sink.answerYes = true;
    Press(&dialog, CMailingDialog::kAttach);
    EXPECT_EQ(Text(&dialog, CMailingDialog::kAttachments), "Catalogue.pdf (1.4 Mo)\r\n");
    EXPECT_TRUE(Enabled(&dialog, CMailingDialog::kClear));
    // Clear empties the list again.
    Press(&dialog, CMailingDialog::kClear);
    EXPECT_EQ(Text(&dialog, CMailingDialog::kAttachments), "");
}

} // namespace
