#pragma once
// The messaging dialogs a page opens, handed to it by the application: the
// pages know the dialogs' texts and answers, never their windows.
#include <optional>

class CMailingModel;
class ReperageResultSet;
class wxWindow;
struct ComposeTexts;

class IMessagingDialogs {
public:
    virtual ~IMessagingDialogs() = default;

    // The compose dialog (one SMS, fax or letter) on the texts, run modally;
    // it sends what it sends itself.
    virtual void Compose(const ComposeTexts& texts, wxWindow* parent) = 0;
    // The mailing dialog on a Repérage result set (selectedIndex: the
    // selected result, -1 for none; mode 0 e-mail, 1 SMS, 2 fax, 3 letter),
    // run modally. Its choices after OK; nothing after "Annuler".
    virtual std::optional<CMailingModel> RunMailing(int selectedIndex, int mode, const ReperageResultSet* resultSet,
                                                    wxWindow* parent) = 0;
};
