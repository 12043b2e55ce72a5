#include "shell/app/AppUiServices.h"

#include "shell/app/WxMessageQueue.h"

void CAppUiServices::CreateFontAndCursors()
{
    // A Windows font height of -11 is a character (em) height of 11 pixels.
    font = wxFont(wxFontInfo(wxSize(0, 11)).FaceName("Arial").Family(wxFONTFAMILY_DEFAULT));
    handCursor = wxCursor(wxCURSOR_HAND);
    zoomCursor = wxCursor(wxCURSOR_MAGNIFIER);
    busyCursor = wxCursor(wxCURSOR_WAIT);
}

void CAppUiServices::PumpMessages(uint32_t milliseconds, uint32_t firstMessage, uint32_t lastMessage)
{
    CWxMessageQueue queue;
    ::PumpMessages(queue, milliseconds, firstMessage, lastMessage);
}
