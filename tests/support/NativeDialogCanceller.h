#pragma once
// Cancels the toolkit's own modal dialogs (the GTK print dialog) that code
// under test runs: they are no wx dialogs, so ModalCloser cannot see them.
// GTK is reached through the symbols the wx library has already loaded.
#include <dlfcn.h>

#include <cstddef>
#include <functional>

#include <wx/timer.h>

namespace tvtest {

class NativeDialogCanceller {
public:
    // inspect, when given, runs once for each dialog before it is cancelled.
    explicit NativeDialogCanceller(std::function<void()> inspect = nullptr) : m_inspect(std::move(inspect))
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { CancelShown(); });
        m_timer.Start(50);
    }
    ~NativeDialogCanceller() { m_timer.Stop(); }
    NativeDialogCanceller(const NativeDialogCanceller&) = delete;
    NativeDialogCanceller& operator=(const NativeDialogCanceller&) = delete;

    int Cancelled() const { return m_cancelled; }

private:
    struct List {
        void* data;
        List* next;
        List* prev;
    };
    template <typename F>
    static F Symbol(const char* name)
    {
        return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
    }
    void CancelShown()
    {
        const auto toplevels = Symbol<List* (*)()>("gtk_window_list_toplevels");
        const auto dialogType = Symbol<std::size_t (*)()>("gtk_dialog_get_type");
        const auto isA = Symbol<int (*)(void*, std::size_t)>("g_type_check_instance_is_a");
        const auto visible = Symbol<int (*)(void*)>("gtk_widget_get_visible");
        const auto respond = Symbol<void (*)(void*, int)>("gtk_dialog_response");
        const auto freeList = Symbol<void (*)(List*)>("g_list_free");
        if (!toplevels || !dialogType || !isA || !visible || !respond || !freeList)
            return;
        List* all = toplevels();
        for (List* l = all; l; l = l->next)
            if (isA(l->data, dialogType()) && visible(l->data)) {
                if (m_inspect)
                    m_inspect();
                constexpr int kResponseCancel = -6;
                respond(l->data, kResponseCancel);
                ++m_cancelled;
                break;
            }
        freeList(all);
    }

    std::function<void()> m_inspect;
    wxTimer m_timer;
    int m_cancelled = 0;
};

} // namespace tvtest
