#pragma once
// What the shell's controls share: the private notifications as wx events,
// the Windows-1252 <-> wxString boundary and the bitmaps and icons that the
// controls find by resource id.
#include <functional>
#include <string>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/event.h>
#include <wx/string.h>

#include "shell/controls/core/SkinPixmap.h"

// Message numbers of the private notifications; each travels as a
// wxCommandEvent of its own type whose GetInt() holds the number and whose
// id is the sending control's.
constexpr int WM_EDIT_ENTER = 106025;
constexpr int WM_TREE_CLICK = 0x600;
constexpr int STN_CLICKED = 0;

wxDECLARE_EVENT(tvEVT_EDIT_ENTER, wxCommandEvent);
wxDECLARE_EVENT(tvEVT_TREE_CLICK, wxCommandEvent);
wxDECLARE_EVENT(tvEVT_STN_CLICKED, wxCommandEvent);

class wxListCtrl;

namespace tvc {

wxString ToWx(const std::string& cp1252);
std::string FromWx(const wxString& text);

inline wxColour ToWxColour(Rgb c)
{
    return wxColour(c.r, c.g, c.b);
}
inline Rgb FromWxColour(const wxColour& c)
{
    return Rgb(c.Red(), c.Green(), c.Blue());
}

wxBitmap ToBitmap(const Pixmap& p);
Pixmap ToPixmap(const wxBitmap& b);

// Bitmaps and icons by resource id: the application registers its pictures
// once; an id without a picture reads as an invalid bitmap, as a missing resource.
void RegisterBitmap(unsigned id, const wxBitmap& bitmap);
wxBitmap ResourceBitmap(unsigned id);
// A picture drawn in code as a bitmap whose kPictureKey pixels are transparent.
wxBitmap ToMaskedBitmap(const Pixmap& p);
// The pages' icon-button pictures (core/ActionPictures.h), registered at
// 16 x 16 under their ids; later calls do nothing.
void RegisterActionPictures();

// Esc and Enter (either Enter key) in a dialog without a standard button:
// GTK finds no button of the escape or affirmative id there, so the keys
// would do nothing. A null action lets its key go on.
void BindDialogKeys(wxWindow* dialog, std::function<void()> onEscape, std::function<void()> onEnter);

// The close box of a work's wait window asks the work to stop (onClose), as
// its "Annuler" does; the window goes with its work. A close that cannot be
// refused (the program ending) closes it.
void BindCloseAsCancel(wxWindow* window, std::function<void()> onClose);

// wxGTK reports a press that comes soon after the last one of the same
// button at the same place (the desktop's double-click time and distance)
// as a double click, and drops the press GTK sent before it. A window that
// acts on every press takes the double click as its press: the press is sent
// to the window again and, after a right press no handler kept, the context
// menu event wxGTK sends after one. True when a handler took either.
bool SendAsPress(wxWindow* window, const wxMouseEvent& doubleClick);

// The same for a report list drawn by wx (its rows in a window of their own,
// made first, its headings in one made after): a right double click on the
// rows is a right press (the row's right-click event), a left double click
// on a heading a click on it, except on a divider between two headings,
// where the double click fits the column to its cells.
void SendListDoubleClicksAsPresses(wxListCtrl* list);
// The column (by position) of a list's row at x, in the list's client
// coordinates; -1 past the last.
int ListColumnAt(wxListCtrl* list, long item, int x);

} // namespace tvc
