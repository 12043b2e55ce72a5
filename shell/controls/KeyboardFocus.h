#pragma once
// Keyboard focus in the pages: the Tab order set to the reading order where
// the controls are made in another, and the first field of a page.
#include <initializer_list>

class wxWindow;

namespace tvc {

// Tab goes from each window to the next, in the order given (siblings).
void SetTabOrder(std::initializer_list<wxWindow*> windows);
// The first control of a page, in Tab order, that takes typed input or a
// choice (a field, a list, a tree): the skinned buttons, tabs and hidden or
// disabled controls are passed; the page's sub-pages are looked into. Null
// when there is none.
wxWindow* FirstField(wxWindow* page);
// The focus to the page's first field (to the page itself without one).
void FocusFirstField(wxWindow* page);

} // namespace tvc
