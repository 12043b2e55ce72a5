#pragma once
// The application's services with their wx side: the core's settings and
// flags, plus the shared font, the three tool cursors and the message pump.
// The application object holds (or is) one of these.
#include <wx/cursor.h>
#include <wx/font.h>

#include "shell/appcore/AppServices.h"

class CAppUiServices : public CAppServices {
public:
    // The application font (Arial, 11 pixels) and the hand, zoom and busy
    // cursors; needs the GUI to be initialised.
    void CreateFontAndCursors();

    // Dispatches pending events of the message range (0, 0: all) for the given
    // milliseconds; see MessagePump.h. Nothing without a running event loop.
    static void PumpMessages(uint32_t milliseconds, uint32_t firstMessage = 0, uint32_t lastMessage = 0);

    wxFont font;
    wxCursor handCursor;
    wxCursor zoomCursor;
    wxCursor busyCursor;
};
