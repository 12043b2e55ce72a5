#pragma once
// Prints through the program's own print command into a PDF file, as a user
// who picks "Print to File" in the toolkit's print dialog: the print choices
// name the file, and the dialog, once it has found that printer, is answered
// "Print". The PDF's text is read back with pdftotext (poppler-utils).
// GTK is reached through the symbols the wx library has already loaded.
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/cmndata.h>
#include <wx/gtk/print.h>
#include <wx/timer.h>

#include "tests/support/TestSupport.h"

namespace tvtest {

// The choices a print dialog starts from: the file printer, writing `pdf`.
inline bool ChoosePdfFile(wxPrintDialogData& choices, const std::string& pdf)
{
    std::error_code ec;
    std::filesystem::remove(pdf, ec); // the dialog would ask before replacing it
    wxPrintData& data = choices.GetPrintData();
    data.SetPrinterName("Print to File");
    data.ConvertToNative();
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
    const auto set = reinterpret_cast<void (*)(void*, const char*, const char*)>(
        dlsym(RTLD_DEFAULT, "gtk_print_settings_set"));
    if (!native || !set)
        return false;
    set(native->GetPrintConfig(), "output-uri", ("file://" + pdf).c_str());
    set(native->GetPrintConfig(), "output-file-format", "pdf");
    return true;
}

// Answers "Print" in the toolkit's print dialogs shown while it lives.
class PrintDialogAccepter {
public:
    PrintDialogAccepter()
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { AcceptShown(); });
        m_timer.Start(50);
    }
    ~PrintDialogAccepter() { m_timer.Stop(); }
    PrintDialogAccepter(const PrintDialogAccepter&) = delete;
    PrintDialogAccepter& operator=(const PrintDialogAccepter&) = delete;

    int Accepted() const { return m_accepted; }

private:
    struct List {
        void* data;
        List* next;
        List* prev;
    };
    template <typename F> static F Symbol(const char* name) { return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name)); }
    void AcceptShown()
    {
        const auto toplevels = Symbol<List* (*)()>("gtk_window_list_toplevels");
        const auto dialogType = Symbol<std::size_t (*)()>("gtk_print_unix_dialog_get_type");
        const auto isA = Symbol<int (*)(void*, std::size_t)>("g_type_check_instance_is_a");
        const auto visible = Symbol<int (*)(void*)>("gtk_widget_get_visible");
        const auto selected = Symbol<void* (*)(void*)>("gtk_print_unix_dialog_get_selected_printer");
        const auto respond = Symbol<void (*)(void*, int)>("gtk_dialog_response");
        const auto freeList = Symbol<void (*)(List*)>("g_list_free");
        if (!toplevels || !dialogType || !isA || !visible || !selected || !respond || !freeList)
            return;
        List* all = toplevels();
        for (List* l = all; l; l = l->next)
            if (isA(l->data, dialogType()) && visible(l->data) && selected(l->data)) {
                constexpr int kResponseOk = -5;
                respond(l->data, kResponseOk);
                ++m_accepted;
                break;
            }
        freeList(all);
    }

    wxTimer m_timer;
    int m_accepted = 0;
};

// Runs a tool of poppler-utils (args[0]); whether it ran and ended well.
inline bool RunPdfTool(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The text of a PDF as pdftotext lays it out (UTF-8); empty when it cannot
// be read.
inline std::string PdfText(const std::string& pdf)
{
    const std::string text = pdf + ".txt";
    if (!RunPdfTool({"pdftotext", "-layout", "-enc", "UTF-8", pdf, text}))
        return {};
    return ReadFileBytes(text);
}

} // namespace tvtest
