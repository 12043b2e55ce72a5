// The map sent as an e-mail attachment: the picture written as a JPEG in the
// program's private temporary folder and handed to the user's mail client,
// which shows a new mail without recipient or text for the user to complete.
#include "shell/view/TibravelView.h"

#include <wx/frame.h>

#include "sources/mail/MailGateway.h"

void CTibravelView::OnSendMapImage()
{
    const std::string path = WriteMapImageAttachment();
    if (path.empty())
        return;
    wxWindow* main = GetFrame();
    // The mail client runs until the user has dealt with the mail.
    if (main)
        main->Enable(false);
    {
        CMailGateway gateway;
        if (gateway.AddAttachment(path.c_str(), "Image.jpg"))
            gateway.SendWithDialog();
    }
    if (main) {
        main->Enable(true);
        main->Show();
        main->Raise();
    }
}
