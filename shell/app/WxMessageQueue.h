#pragma once
// The user-interface thread's queue for the message pump: the active wx event
// loop (native GTK events) and wx's own queued events.
#include "shell/appcore/MessagePump.h"

// The wx event categories of the pump's message kinds.
long WxEventCategories(unsigned categories);

class CWxMessageQueue : public IMessageQueue {
public:
    bool DispatchOne(unsigned categories) override;
    uint32_t TickCount() override;
    void WaitBriefly() override;
};
