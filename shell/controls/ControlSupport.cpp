/*
 * Converts between Windows-1252 byte strings and wxString, and between the code-drawn Pixmap and
 * wx bitmaps. It keeps one program-wide map of bitmaps by resource id, which RegisterBitmap and
 * RegisterActionPictures fill and ResourceBitmap reads. It also binds the key, close and
 * double-click handlers that the shell's dialogs and lists share. Each of those helpers installs a
 * lambda on the given window and keeps no state beyond the actions it captures.
 */
#include "shell/controls/ControlSupport.h"

#include <cstdlib>
#include <map>

#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/strconv.h>
#include <wx/window.h>

#include "shell/controls/HyperlinkStatic.h"
#include "shell/controls/SkinStatic.h"
#include "shell/controls/core/ActionPictures.h"

wxDEFINE_EVENT(tvEVT_EDIT_ENTER, wxCommandEvent);
wxDEFINE_EVENT(tvEVT_TREE_CLICK, wxCommandEvent);
wxDEFINE_EVENT(tvEVT_STN_CLICKED, wxCommandEvent);

namespace tvc {
namespace {

// A function-local static, so the map is built on its first use, whatever order the program's
// static objects are set up in.
std::map<unsigned, wxBitmap>& Bitmaps()
{
    static std::map<unsigned, wxBitmap> bitmaps;
    return bitmaps;
}

// Whether a point of a list's headings is on a divider, as the headings
// tell it: within 3 pixels of a column's end.
bool OnHeadingDivider(wxListCtrl* list, int x)
{
    // Heading x is in scrolled coordinates; unscrolled, it can be matched against the running sum
    // of column widths. Example: with columns of 100 and 80, an unscrolled x of 181 is 1 from the
    // end at 180, so it counts as a divider.
    int unscrolled = x;
    list->CalcUnscrolledPosition(x, 0, &unscrolled, nullptr);
    int end = 0;
    for (int column = 0; column < list->GetColumnCount(); ++column) {
        end += list->GetColumnWidth(column);
        if (std::abs(unscrolled - end) < 3)
            return true;
    }
    return false;
}

} // namespace

wxString ToWx(const std::string& cp1252)
{
    static wxCSConv conv(wxFONTENCODING_CP1252);
    // The byte count is passed, so the conversion does not stop at a terminator.
    return wxString(cp1252.data(), conv, cp1252.size());
}

std::string FromWx(const wxString& text)
{
    static wxCSConv conv(wxFONTENCODING_CP1252);
    const wxCharBuffer buf = text.mb_str(conv);
    // A failed conversion gives a null buffer, or an empty one for text that is not empty. Then
    // each character is converted alone: a one-byte result is kept, anything else becomes '?'. So
    // "a→b" comes out as "a?b".
    if (buf.data() == nullptr || (buf.length() == 0 && !text.empty())) {
        // A character Windows-1252 cannot hold: keep the others.
        std::string out;
        for (wxUniChar c : text) {
            const wxString one(c);
            const wxCharBuffer b = one.mb_str(conv);
            out += (b.length() == 1) ? b.data()[0] : '?';
        }
        return out;
    }
    return std::string(buf.data(), buf.length());
}

wxBitmap ToBitmap(const Pixmap& p)
{
    if (p.Empty())
        return wxBitmap();
    // The image is not cleared, since every pixel is written: three colour bytes each, in the
    // order Pixels() yields them.
    wxImage img(p.Width(), p.Height(), false);
    unsigned char* d = img.GetData();
    for (const Rgb& c : p.Pixels()) {
        *d++ = c.r;
        *d++ = c.g;
        *d++ = c.b;
    }
    return wxBitmap(img);
}

Pixmap ToPixmap(const wxBitmap& b)
{
    if (!b.IsOk())
        return Pixmap();
    // Only the image's colour bytes are read; any alpha or mask the bitmap has is not carried into
    // the Pixmap.
    const wxImage img = b.ConvertToImage();
    Pixmap p(img.GetWidth(), img.GetHeight());
    const unsigned char* s = img.GetData();
    for (int y = 0; y < img.GetHeight(); ++y) {
        for (int x = 0; x < img.GetWidth(); ++x, s += 3)
            p.Set(x, y, Rgb(s[0], s[1], s[2]));
    }
    return p;
}

void RegisterBitmap(unsigned id, const wxBitmap& bitmap)
{
    // Registering an id again replaces its earlier picture.
    Bitmaps()[id] = bitmap;
}

wxBitmap ResourceBitmap(unsigned id)
{
    auto it = Bitmaps().find(id);
    return it == Bitmaps().end() ? wxBitmap() : it->second;
}

wxBitmap ToMaskedBitmap(const Pixmap& p)
{
    if (p.Empty())
        return wxBitmap();
    wxBitmap b = ToBitmap(p);
    // The mask turns every pixel of the kPictureKey colour transparent wherever the bitmap is
    // drawn with its mask.
    b.SetMask(new wxMask(b, ToWxColour(kPictureKey)));
    return b;
}

void RegisterActionPictures()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (unsigned id : actionpictures::ActionPictureIds())
        RegisterBitmap(id, ToMaskedBitmap(actionpictures::DrawActionPicture(id, 16)));
}

void BindDialogKeys(wxWindow* dialog, std::function<void()> onEscape, std::function<void()> onEnter)
{
    // wxEVT_CHAR_HOOK reaches the dialog before the focused control, so Esc and Enter are caught
    // wherever the focus is.
    dialog->Bind(wxEVT_CHAR_HOOK, [onEscape, onEnter](wxKeyEvent& e) {
        const int key = e.GetKeyCode();
        // Any modifier held lets the key go on untouched.
        const bool plain = !e.HasAnyModifiers();
        if (plain && key == WXK_ESCAPE && onEscape) {
            onEscape();
            return;
        }
        // Return on a focused button presses that button, as on any GTK
        // dialog, not the default one.
        const wxWindow* focus = wxWindow::FindFocus();
        const auto* button = dynamic_cast<const CSkinStatic*>(focus);
        // A focusable CSkinStatic or a CHyperlinkStatic acts on Return itself, so the dialog's
        // Enter action is left out and the key is skipped on to it.
        const bool pressesItself = (button && button->AcceptsFocus()) || dynamic_cast<const CHyperlinkStatic*>(focus);
        if (plain && (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && onEnter && !pressesItself) {
            onEnter();
            return;
        }
        e.Skip();
    });
}

void BindCloseAsCancel(wxWindow* window, std::function<void()> onClose)
{
    window->Bind(wxEVT_CLOSE_WINDOW, [onClose](wxCloseEvent& e) {
        // A close that cannot be vetoed is skipped on to the default handling, which closes the
        // window.
        if (!e.CanVeto()) {
            e.Skip();
            return;
        }
        // The window stays open; only onClose runs.
        e.Veto();
        onClose();
    });
}

bool SendAsPress(wxWindow* window, const wxMouseEvent& doubleClick)
{
    const wxEventType type = doubleClick.GetEventType();
    // The copy keeps the position and modifiers; only the type changes: right to right press,
    // middle to middle press, any other to left press.
    wxMouseEvent press(doubleClick);
    press.SetEventType(type == wxEVT_RIGHT_DCLICK    ? wxEVT_RIGHT_DOWN
                       : type == wxEVT_MIDDLE_DCLICK ? wxEVT_MIDDLE_DOWN
                                                     : wxEVT_LEFT_DOWN);
    press.SetEventObject(window);
    if (window->GetEventHandler()->ProcessEvent(press))
        return true;
    // Only a right press that no handler took falls back to the context menu event, which carries
    // screen coordinates.
    if (press.GetEventType() != wxEVT_RIGHT_DOWN)
        return false;
    wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, window->GetId(), window->ClientToScreen(press.GetPosition()));
    menu.SetEventObject(window);
    return window->GetEventHandler()->ProcessEvent(menu);
}

void SendListDoubleClicksAsPresses(wxListCtrl* list)
{
    const wxWindowList& children = list->GetChildren();
    if (children.empty())
        return;
    wxWindow* rows = children.front();
    // The result is ignored and the double click is not skipped, so it goes no further than the
    // press it becomes.
    rows->Bind(wxEVT_RIGHT_DCLICK, [rows](wxMouseEvent& e) { SendAsPress(rows, e); });
    if (children.size() < 2)
        return;
    wxWindow* headings = children[1];
    headings->Bind(wxEVT_LEFT_DCLICK, [list, headings](wxMouseEvent& e) {
        // A double click on a divider is skipped on to wx's own handler; anywhere else it is sent
        // as a press on the headings.
        if (OnHeadingDivider(list, e.GetX()))
            e.Skip();
        else
            SendAsPress(headings, e);
    });
}

int ListColumnAt(wxListCtrl* list, long item, int x)
{
    // The first column whose cell spans x wins. Example: cells at 0–59 and 60–99 give column 1 for
    // x = 70 and -1 for x = 120.
    wxRect cell;
    for (int i = 0; i < list->GetColumnCount(); ++i)
        if (list->GetSubItemRect(item, i, cell) && x >= cell.x && x < cell.x + cell.width)
            return i;
    return -1;
}

} // namespace tvc
