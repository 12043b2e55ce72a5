#pragma once
// Lets the user choose a folder in a folder tree or type its path in an
// edit field; the typed path is what counts: it is checked and, when the
// folder does not exist, created level by level after asking.
#include <memory>
#include <string>

#include <wx/string.h>

#include "platform/settings/FolderPaths.h"

class wxDialog;
class wxWindow;
class wxTextCtrl;
class wxGenericDirCtrl;

// The message boxes of the window system, captioned with the application's title.
class CWxMessageBox : public IMessageBoxSeam {
public:
    explicit CWxMessageBox(wxWindow* parent = nullptr) : m_parent(parent) {}
    int Show(const std::string& text, MessageBoxKind kind) override;

private:
    wxWindow* m_parent;
};

class CFolderBrowser {
public:
    static constexpr int IDC_TREE = 14145;
    static constexpr int IDC_STATUS = 14147;
    static constexpr int IDC_PATH = 14148;
    static constexpr int IDC_INSTRUCTION = 14146;

    // Texts in Windows-1252; an empty caption keeps the default title, an
    // empty start folder means the process's current folder.
    CFolderBrowser(const std::string& caption, const std::string& instruction, const std::string& startFolder,
                   wxWindow* parent);
    ~CFolderBrowser();

    // 1 when the user accepted a folder, -1 otherwise.
    int Browse();
    std::string GetFolder() const { return m_path; }

    // The browsing window, built but not shown (Browse() shows it modal).
    wxDialog* CreateBrowseWindow();
    // What the window's OK does: true when the path passed and the window ends.
    bool OnOK();
    void SetMessageBox(IMessageBoxSeam* box) { m_box = box; }
    wxTextCtrl* PathEdit() const { return m_edit; }
    wxGenericDirCtrl* FolderTree() const { return m_tree; }
    bool Accepted() const { return m_accepted; }

private:
    // The handlers the window's controls call. The window is destroyed after
    // this object (a top-level window goes at the next idle time): bound as
    // methods of a handler this object owns, they are unbound when it goes.
    class Events;
    void OnSelectionChanged();
    void OnEditChanged();
    void EnableOK(bool enable);

    std::string m_caption, m_instruction, m_startFolder;
    wxWindow* m_owner;
    std::string m_path;
    bool m_accepted = false;
    wxDialog* m_window = nullptr;
    wxTextCtrl* m_edit = nullptr;
    wxGenericDirCtrl* m_tree = nullptr;
    CWxMessageBox m_defaultBox;
    IMessageBoxSeam* m_box;
    std::unique_ptr<Events> m_events;
};
