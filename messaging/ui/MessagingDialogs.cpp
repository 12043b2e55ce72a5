/*
 * Implements IMessagingDialogs by creating each dialog on the stack and running it modally. The
 * mailing dialog's model is returned as a copy, and only when the run answers wxID_OK.
 */
#include "messaging/ui/MessagingDialogs.h"

#include "messaging/core/ComposeTexts.h"
#include "messaging/ui/ComposeDialog.h"
#include "messaging/ui/MailingDialog.h"

void CMessagingDialogs::Compose(const ComposeTexts& t, wxWindow* parent)
{
    // Empty texts are passed as null, which the compose dialog shows as empty fields.
    const auto text = [](const std::string& s) { return s.empty() ? nullptr : s.c_str(); };
    CComposeDialog dialog(t.mode, text(t.numbers), text(t.name), text(t.company), text(t.address),
                          text(t.complement), text(t.postCode), text(t.town), parent);
    dialog.ShowModal();
}

std::optional<CMailingModel> CMessagingDialogs::RunMailing(int selectedIndex, int mode,
                                                           const ReperageResultSet* resultSet, wxWindow* parent)
{
    CMailingDialog dialog(selectedIndex, mode, resultSet, parent);
    // When a runner is set, it replaces ShowModal and its return value is the answer.
    const int answer = m_mailingRunner ? m_mailingRunner(dialog) : dialog.ShowModal();
    if (answer != wxID_OK)
        return std::nullopt;
    // The model is copied out before the dialog is destroyed at the end of the function.
    return dialog.Model();
}
