/*
 * Helpers shared by the compose and mailing dialogs. AddMessageButton creates the skinned push
 * buttons with ids chosen so that Cancel gets the secondary look. Attachments are chosen through a
 * replaceable chooser held in a function-local static, which falls back to wxFileDialog while it
 * is empty. CheckAccountBeforeDialog runs the account dialog modally when it is needed.
 */
#include "messaging/ui/MessageDialogParts.h"

#include <wx/filedlg.h>

#include "messaging/core/ComposeModel.h"
#include "messaging/ui/SubscriptionDialog.h"
#include "shell/controls/ControlSupport.h"
#include "shell/controls/SkinStatic.h"

namespace {

// A function-local static is created on first use and stays empty until SetAttachmentChooser gives
// it a function.
AttachmentChooser& Chooser()
{
    static AttachmentChooser chooser;
    return chooser;
}

std::vector<std::string> RunFileDialog(wxWindow* parent, const AttachmentPrompt& prompt)
{
    std::string filter = prompt.filter;
    // The prompt's filter ends in "||", but a wxFileDialog wildcard takes no terminator. For
    // example, "text|*.*||" becomes "text|*.*".
    while (!filter.empty() && filter.back() == '|')
        filter.pop_back();
    long style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    if (prompt.several)
        style |= wxFD_MULTIPLE;
    wxFileDialog dialog(parent, tvc::ToWx(prompt.title), wxEmptyString, wxEmptyString, tvc::ToWx(filter), style);
    std::vector<std::string> chosen;
    // Cancelling the dialog returns an empty vector.
    if (dialog.ShowModal() != wxID_OK)
        return chosen;
    wxArrayString paths;
    dialog.GetPaths(paths);
    for (const wxString& path : paths)
        chosen.emplace_back(path.fn_str());
    return chosen;
}

} // namespace

CSkinStatic* AddMessageButton(wxWindow* parent, int id, const char* text, const char* tip)
{
    auto* button = new CSkinStatic(parent, id, tvc::ToWx(text), wxDefaultPosition, wxSize(90, 22));
    button->SetPushButtonStyle(id);
    // Only kMessageCancel gets the secondary look; every other id gets the main one.
    if (id == kMessageCancel)
        button->SetSecondaryActionLook();
    else
        button->SetMainActionLook();
    if (tip)
        button->SetToolTip(tvc::ToWx(tip));
    return button;
}

void SetAttachmentChooser(AttachmentChooser chooser)
{
    Chooser() = std::move(chooser);
}

std::vector<std::string> ChooseAttachments(wxWindow* parent, const AttachmentPrompt& prompt)
{
    // An empty chooser falls back to the open-file dialog.
    return Chooser() ? Chooser()(parent, prompt) : RunFileDialog(parent, prompt);
}

wxSizer* ContinueCancelRow(wxWindow* dialog, std::map<int, CSkinStatic*>& buttons)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    buttons[kMessageContinue] = AddMessageButton(dialog, kMessageContinue, "Continuer");
    buttons[kMessageCancel] = AddMessageButton(dialog, kMessageCancel, "Annuler");
    row->Add(buttons[kMessageContinue], 0, wxRIGHT, 8);
    row->Add(buttons[kMessageCancel]);
    return row;
}

void AddAttachButtons(wxWindow* parent, wxSizer* row, std::map<int, CSkinStatic*>& buttons)
{
    buttons[kMessageAttach] = AddMessageButton(parent, kMessageAttach, "Joindre", "Ajouter des pi\xE8" "ces jointes");
    buttons[kMessageClear] = AddMessageButton(parent, kMessageClear, "Vider", "Enlever les pi\xE8" "ces jointes");
    row->Add(buttons[kMessageAttach], 0, wxRIGHT, 4);
    row->Add(buttons[kMessageClear]);
}

std::optional<CreditQuery> CheckAccountBeforeDialog(int mode, wxWindow* parent)
{
    std::optional<CreditQuery> queried;
    // When no account dialog is needed, this returns the credit query that AccountDialogNeeded
    // stored, if any.
    if (!AccountDialogNeeded(mode, &queried))
        return queried;
    CSubscriptionDialog account(parent);
    account.ShowModal();
    // Whatever the account dialog's result, nothing is returned, so the calling dialog queries
    // again.
    return std::nullopt; // the account may have changed: the dialog asks again
}
