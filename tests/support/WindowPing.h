#pragma once
// How long a window leaves the desktop unanswered: it is pinged as a window
// manager pings it (a _NET_WM_PING client message sent through the X
// server), every period, from a thread with an X connection of its own, and
// each answer (the toolkit sends the message back to the root window from
// its main loop) is timed. A window that answers late is one whose program
// handles no events meanwhile: the desktop greys it as hung. Link X11.
#include <poll.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include <X11/Xlib.h>

namespace tvtest {

class WindowPinger {
public:
    using Clock = std::chrono::steady_clock;

    // Pings window (an X client window: a toplevel of the program) from now
    // until the pinger ends.
    explicit WindowPinger(Window window, std::chrono::milliseconds period = std::chrono::milliseconds(50))
        : m_window(window), m_period(period)
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display || !window)
            return;
        m_protocols = XInternAtom(m_display, "WM_PROTOCOLS", False);
        m_ping = XInternAtom(m_display, "_NET_WM_PING", False);
        // The answers go to the root window, to those who listen to its
        // children's changes (the window manager among them).
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
        XFlush(m_display);
        m_thread = std::thread([this] { Run(); });
    }
    ~WindowPinger()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_display)
            XCloseDisplay(m_display);
    }
    WindowPinger(const WindowPinger&) = delete;
    WindowPinger& operator=(const WindowPinger&) = delete;

    // False with the reason when nothing can be pinged.
    bool Ready(std::string* why) const
    {
        if (!m_display)
            *why = "no X display (run under xvfb-run)";
        else if (!m_window)
            *why = "no window to ping";
        return m_display && m_window;
    }

    // Counts afresh: the pings sent from now until Stop.
    void Start()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_longest = {};
        m_pending.Clear();
        m_sent = m_answered = 0;
        m_counting = true;
    }
    // The pings sent from now on are not counted (those counted are still
    // waited for).
    void Stop()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_counting = false;
    }
    // The longest time a ping counted waited for its answer; one still
    // unanswered counts until now.
    double LongestUnansweredSeconds() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Clock::duration longest = m_longest;
        const Clock::time_point now = Clock::now();
        m_pending.ForEach([&](Clock::time_point sent) { longest = std::max(longest, now - sent); });
        return std::chrono::duration<double>(longest).count();
    }
    // The longest wait of the pings answered so far, which then start again
    // from none (those still unanswered count for what follows).
    double TakeLongestAnswered()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const double longest = std::chrono::duration<double>(m_longest).count();
        m_longest = Clock::duration::zero();
        return longest;
    }
    // Whether every ping counted has been answered.
    bool AllAnswered() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_pending.Empty();
    }
    // The pinging thread on every core again, as a window manager beside a
    // program pinned to some of them (the process pinned after the pinger
    // was made took its thread along).
    void RunOnEveryCore()
    {
        cpu_set_t all;
        CPU_ZERO(&all);
        for (unsigned core = 0; core < std::thread::hardware_concurrency(); ++core)
            CPU_SET(core, &all);
        if (m_thread.joinable())
            pthread_setaffinity_np(m_thread.native_handle(), sizeof all, &all);
    }
    // Pings counted, and those of them answered.
    int Sent() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sent;
    }
    int Answered() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_answered;
    }

private:
    void Run()
    {
        Clock::time_point next = Clock::now();
        while (!m_stop) {
            if (Clock::now() >= next) {
                Send();
                next += m_period;
            }
            ReadAnswers();
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
            pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(std::clamp<long long>(wait, 0, 10)));
        }
    }

    // The message a window manager sends; its time field carries the
    // serial, which the answer gives back.
    void Send()
    {
        long serial = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            serial = ++m_serial;
            if (m_counting) {
                m_pending.Add(serial, Clock::now(), m_longest);
                ++m_sent;
            }
        }
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = m_window;
        e.xclient.message_type = m_protocols;
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(m_ping);
        e.xclient.data.l[1] = serial;
        e.xclient.data.l[2] = static_cast<long>(m_window);
        XSendEvent(m_display, m_window, False, NoEventMask, &e);
        XFlush(m_display);
    }

    void ReadAnswers()
    {
        while (XPending(m_display) > 0) {
            XEvent e;
            XNextEvent(m_display, &e);
            if (e.type != ClientMessage || e.xclient.message_type != m_protocols ||
                static_cast<Atom>(e.xclient.data.l[0]) != m_ping ||
                static_cast<Window>(e.xclient.data.l[2]) != m_window)
                continue;
            const Clock::time_point now = Clock::now();
            std::lock_guard<std::mutex> lock(m_mutex);
            Clock::time_point sent;
            if (!m_pending.Take(e.xclient.data.l[1], sent))
                continue; // not counted
            m_longest = std::max(m_longest, now - sent);
            ++m_answered;
        }
    }

    Display* m_display = nullptr;
    Window m_window = 0;
    std::chrono::milliseconds m_period;
    Atom m_protocols = None, m_ping = None;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    // The pings counted and not answered yet, in room made once: the pinger
    // allocates nothing while it runs. Its thread shares the program's heap:
    // a ping's node allocated while a thread of the program held the heap's
    // lock (an idle-priority worker on loaded cores, for seconds) stopped the
    // pings' clock, and, through the pinger's lock, the window's thread that
    // starts and stops the count.
    class PendingPings {
    public:
        void Clear()
        {
            for (Slot& slot : m_slots)
                slot.pending = false;
            m_count = 0;
        }
        // A ping still unanswered when its room is taken again (kSlots pings
        // later) leaves its wait so far in longest.
        void Add(long serial, Clock::time_point sent, Clock::duration& longest)
        {
            Slot& slot = m_slots[static_cast<std::size_t>(serial % kSlots)];
            if (slot.pending) {
                longest = std::max(longest, sent - slot.sent);
                --m_count;
            }
            slot = {serial, sent, true};
            ++m_count;
        }
        bool Take(long serial, Clock::time_point& sent)
        {
            Slot& slot = m_slots[static_cast<std::size_t>(serial % kSlots)];
            if (serial <= 0 || !slot.pending || slot.serial != serial)
                return false;
            slot.pending = false;
            --m_count;
            sent = slot.sent;
            return true;
        }
        bool Empty() const { return m_count == 0; }
        template <typename F>
        void ForEach(F&& f) const
        {
            for (const Slot& slot : m_slots)
                if (slot.pending)
                    f(slot.sent);
        }

    private:
        static constexpr long kSlots = 4096;
        struct Slot {
            long serial = 0;
            Clock::time_point sent{};
            bool pending = false;
        };
        std::array<Slot, kSlots> m_slots{};
        int m_count = 0;
    };
    PendingPings m_pending;
    Clock::duration m_longest{};
    long m_serial = 0;
    bool m_counting = false;
    int m_sent = 0, m_answered = 0;
};

} // namespace tvtest
