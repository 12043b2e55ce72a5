#include "shell/appcore/MessagePump.h"

namespace {

struct MessageSpan {
    uint32_t first, last;
    unsigned categories;
};

// Known messages in increasing order; a range is covered span by span.
constexpr MessageSpan kSpans[] = {
    {winmsg::WM_PAINT, winmsg::WM_PAINT, kMessagesUi},
    {winmsg::WM_ERASEBKGND, winmsg::WM_ERASEBKGND, kMessagesUi},
    {winmsg::WM_NCMOUSEFIRST, winmsg::WM_NCMOUSELAST, kMessagesUserInput},
    {winmsg::WM_KEYFIRST, winmsg::WM_KEYLAST, kMessagesUserInput},
    {winmsg::WM_TIMER, winmsg::WM_TIMER, kMessagesTimer},
    {winmsg::WM_MOUSEFIRST, winmsg::WM_MOUSELAST, kMessagesUserInput},
};

} // namespace

unsigned MessageRangeCategories(uint32_t firstMessage, uint32_t lastMessage)
{
    if ((firstMessage == 0 && lastMessage == 0) || lastMessage < firstMessage)
        return kMessagesAll;
    unsigned categories = 0;
    uint32_t next = firstMessage;
    for (const MessageSpan& span : kSpans) {
        if (span.last < next)
            continue;
        if (span.first > next)
            return kMessagesAll; // a message of no known kind
        categories |= span.categories;
        if (span.last >= lastMessage)
            return categories;
        next = span.last + 1;
    }
    return kMessagesAll;
}

void PumpMessages(IMessageQueue& queue, uint32_t milliseconds, uint32_t firstMessage, uint32_t lastMessage)
{
    const unsigned categories = MessageRangeCategories(firstMessage, lastMessage);
    if (milliseconds == 0 && categories != kMessagesAll) {
        // The loop takes every waiting event of those kinds in one pass; the
        // others stay queued, so polling again would find them forever.
        queue.DispatchOne(categories);
        return;
    }
    // With 0 the queue is emptied: a click is several events (the pointer
    // entering the button, the press, the release), each of which must be
    // dispatched for "Annuler" to be seen at this pump, not at later ones.
    const uint32_t limit = milliseconds == 0 ? kDrainMilliseconds : milliseconds;
    const uint32_t start = queue.TickCount();
    for (;;) {
        bool dispatched = queue.DispatchOne(categories);
        if (!dispatched && milliseconds == 0)
            return;
        if (uint32_t(queue.TickCount() - start) > limit)
            return;
        if (!dispatched)
            queue.WaitBriefly();
    }
}
