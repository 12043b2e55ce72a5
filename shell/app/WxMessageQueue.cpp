#include "shell/app/WxMessageQueue.h"

#include <wx/app.h>
#include <wx/evtloop.h>

#include <chrono>
#include <thread>

long WxEventCategories(unsigned categories)
{
    if (categories == kMessagesAll)
        return wxEVT_CATEGORY_ALL;
    long wx = 0;
    if (categories & kMessagesUi)
        wx |= wxEVT_CATEGORY_UI;
    if (categories & kMessagesUserInput)
        wx |= wxEVT_CATEGORY_USER_INPUT;
    if (categories & kMessagesTimer)
        wx |= wxEVT_CATEGORY_TIMER;
    return wx;
}

bool CWxMessageQueue::DispatchOne(unsigned categories)
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop)
        return false;
    const bool queued = wxTheApp && wxTheApp->HasPendingEvents();
    if (categories == kMessagesAll) {
        // One native event at a time, as a message loop would; then wx's own.
        if (loop->Pending())
            loop->Dispatch();
        else if (queued)
            wxTheApp->ProcessPendingEvents();
        else
            return false;
        return true;
    }
    // The loop filters only a whole pass by category: events of other kinds
    // stay queued for later.
    if (!loop->Pending() && !queued)
        return false;
    loop->YieldFor(WxEventCategories(categories));
    return true;
}

uint32_t CWxMessageQueue::TickCount()
{
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void CWxMessageQueue::WaitBriefly()
{
    // Gives the processor back between polls without delaying the deadline.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
}
