#pragma once
// What the compose and mailing dialogs share: their skinned buttons, the
// account dialog run when an account or credits are missing, and the
// open-file dialog of the attachments (replaceable, so that tests choose the
// files).
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <wx/sizer.h>
#include <wx/window.h>

#include "messaging/core/GatewayRequests.h"

class CSkinStatic;

struct AttachmentPrompt {
    std::string title;  // Windows-1252
    std::string filter; // "text|patterns|...||", Windows-1252
    bool several = false;
};

// The chosen paths in the file system's encoding; empty when cancelled.
using AttachmentChooser = std::function<std::vector<std::string>(wxWindow* parent, const AttachmentPrompt&)>;
// Null: the open-file dialog.
void SetAttachmentChooser(AttachmentChooser chooser);
std::vector<std::string> ChooseAttachments(wxWindow* parent, const AttachmentPrompt& prompt);

// Ids of the buttons both dialogs have.
enum : int { kMessageContinue = 1, kMessageCancel = 2, kMessageAttach = 1303, kMessageClear = 1302 };
// A push button of the messaging dialogs: "Annuler" (kMessageCancel) in its
// own look, the others in the main one.
CSkinStatic* AddMessageButton(wxWindow* parent, int id, const char* text, const char* tip = nullptr);
// "Continuer" and "Annuler" (in its own look) at the right of a new row.
wxSizer* ContinueCancelRow(wxWindow* dialog, std::map<int, CSkinStatic*>& buttons);
// "Joindre" and "Vider" with their tips, added to row.
void AddAttachButtons(wxWindow* parent, wxSizer* row, std::map<int, CSkinStatic*>& buttons);

// The account and credit check of a dialog's construction; runs the account
// dialog modally when it is needed. Returns the credit query made when the
// account dialog did not run, for the dialog to open on.
std::optional<CreditQuery> CheckAccountBeforeDialog(int mode, wxWindow* parent);
