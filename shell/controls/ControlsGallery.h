#pragma once
// A small resizable dialog that shows every control of the shell, each with
// the looks the program's dialogs give it; it records what the controls
// notify, which is how the tests drive them.
#include <vector>

#include "shell/controls/SizableDialog.h"

class CSkinStatic;
class CNotifyEdit;
class CClickTreeCtrl;
class CGroupCheckListCtrl;
class CFlatComboBox;
class CColorSwatch;
class CHyperlinkStatic;

class CControlsGallery : public CSizableDialog {
public:
    enum {
        IDC_TITLE = 1100, IDC_TAB1, IDC_TAB2, IDC_GROUP, IDC_CHECK, IDC_SEPARATOR, IDC_ROUNDED, IDC_PROGRESS,
        IDC_EDIT, IDC_SWATCH, IDC_LINK, IDC_TREE, IDC_CHECKLIST, IDC_COMBO, IDC_ICONBUTTON, IDC_OK, IDC_CLOSE,
    };
    // Commands sent by the push buttons.
    enum { ID_GALLERY_ICON = 32900, ID_GALLERY_OK, ID_GALLERY_CLOSE };

    explicit CControlsGallery(wxWindow* parent);
    bool OnInitDialog() override;

    CSkinStatic* OkButton() const { return m_ok; }
    CSkinStatic* Tab(int i) const { return i == 0 ? m_tab1 : m_tab2; }
    CSkinStatic* Progress() const { return m_progress; }
    CSkinStatic* CheckTitle() const { return m_check; }
    CNotifyEdit* Edit() const { return m_edit; }
    CClickTreeCtrl* Tree() const { return m_tree; }
    CGroupCheckListCtrl* CheckList() const { return m_list; }
    CColorSwatch* Swatch() const { return m_swatch; }
    CHyperlinkStatic* Link() const { return m_link; }

    std::vector<int> commands;   // command ids received, in order
    std::vector<int> notices;    // message numbers of the notifications received
    bool showAll = true;         // the check title's bool

private:
    wxRect Du(int x, int y, int w, int h) const { return DialogUnits(x, y, w, h); }

    CSkinStatic *m_ok = nullptr, *m_tab1 = nullptr, *m_tab2 = nullptr, *m_progress = nullptr, *m_check = nullptr;
    CNotifyEdit* m_edit = nullptr;
    CClickTreeCtrl* m_tree = nullptr;
    CGroupCheckListCtrl* m_list = nullptr;
    CColorSwatch* m_swatch = nullptr;
    CHyperlinkStatic* m_link = nullptr;
};
