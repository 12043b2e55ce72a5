#pragma once
// The rules of PumpMessages, the pump that long operations call to keep the
// window responsive: which messages it may dispatch and for how long.
#include <cstdint>

// Window message numbers that callers name when they restrict the pump.
namespace winmsg {
inline constexpr uint32_t WM_PAINT = 0x000F;
inline constexpr uint32_t WM_ERASEBKGND = 0x0014;
inline constexpr uint32_t WM_NCMOUSEFIRST = 0x00A0;
inline constexpr uint32_t WM_NCMOUSELAST = 0x00AD;
inline constexpr uint32_t WM_KEYFIRST = 0x0100;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_CHAR = 0x0102;
inline constexpr uint32_t WM_KEYLAST = 0x0109;
inline constexpr uint32_t WM_TIMER = 0x0113;
inline constexpr uint32_t WM_MOUSEFIRST = 0x0200;
inline constexpr uint32_t WM_MOUSELAST = 0x020E;
} // namespace winmsg

// The kinds of events a message range stands for. The event loop can only
// filter by kind, so a range is widened to the kinds of all its messages
// (WM_KEYDOWN alone lets every keyboard and mouse event through), and a range
// holding any other message lets everything through.
enum MessageCategory : unsigned {
    kMessagesUi = 1,        // paint and erase
    kMessagesUserInput = 2, // keyboard and mouse
    kMessagesTimer = 4,
    kMessagesAll = 0xFF,
};

unsigned MessageRangeCategories(uint32_t firstMessage, uint32_t lastMessage);

// The queue of the user-interface thread, as the pump sees it.
class IMessageQueue {
public:
    virtual ~IMessageQueue() = default;
    // Removes and dispatches one pending event of those kinds, without
    // waiting; false when there was none.
    virtual bool DispatchOne(unsigned categories) = 0;
    // A millisecond tick count; differences are taken modulo 2^32.
    virtual uint32_t TickCount() = 0;
    // Called between polls of an empty queue while time remains; must return
    // well within a millisecond or two.
    virtual void WaitBriefly() {}
};

// A queue that refills as fast as it is emptied is left after this long by
// a pump of 0 milliseconds.
constexpr uint32_t kDrainMilliseconds = 20;

// Dispatches pending messages of the range (0, 0: every message) until the
// given milliseconds have passed, polling an empty queue; with 0 it returns
// once the queue is empty (or kDrainMilliseconds have passed). A range of
// some kinds only, with 0, is one pass over the waiting events of those
// kinds.
void PumpMessages(IMessageQueue& queue, uint32_t milliseconds, uint32_t firstMessage, uint32_t lastMessage);
