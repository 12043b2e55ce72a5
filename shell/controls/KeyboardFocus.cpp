/*
 * Orders Tab navigation among sibling windows, and finds a page's first field by a depth-first
 * walk of its children in child-list order.
 */
#include "shell/controls/KeyboardFocus.h"

#include <wx/panel.h>

#include "shell/controls/SkinStatic.h"

namespace tvc {

void SetTabOrder(std::initializer_list<wxWindow*> windows)
{
    wxWindow* previous = nullptr;
    for (wxWindow* w : windows) {
        // Null entries are passed over and the chain goes on: {a, nullptr, c} puts c right after
        // a.
        if (previous && w)
            w->MoveAfterInTabOrder(previous);
        if (w)
            previous = w;
    }
}

wxWindow* FirstField(wxWindow* page)
{
    if (!page)
        return nullptr;
    for (wxWindow* child : page->GetChildren()) {
        if (!child->IsShown() || !child->IsEnabled() || dynamic_cast<CSkinStatic*>(child))
            continue;
        // A panel is looked into but never taken itself; a panel with no field is passed over.
        if (dynamic_cast<wxPanel*>(child)) {
            if (wxWindow* inner = FirstField(child))
                return inner;
            continue;
        }
        if (child->CanAcceptFocusFromKeyboard())
            return child;
    }
    return nullptr;
}

void FocusFirstField(wxWindow* page)
{
    if (wxWindow* field = FirstField(page))
        field->SetFocus();
    else if (page)
        page->SetFocus();
}

} // namespace tvc
