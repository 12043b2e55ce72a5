#pragma once
// The messaging dialogs the application hands to the pages: the compose
// dialog and the mailing dialog, run modally.
#include <functional>

#include "shell/app/MessagingDialogs.h"

class CMailingDialog;

class CMessagingDialogs : public IMessagingDialogs {
public:
    void Compose(const ComposeTexts& texts, wxWindow* parent) override;
    std::optional<CMailingModel> RunMailing(int selectedIndex, int mode, const ReperageResultSet* resultSet,
                                            wxWindow* parent) override;

    // The mailing dialog's modal run (its result), replaced in tests.
    using MailingRunner = std::function<int(CMailingDialog& dialog)>;
    void SetMailingRunner(MailingRunner runner) { m_mailingRunner = std::move(runner); }

private:
    MailingRunner m_mailingRunner;
};
