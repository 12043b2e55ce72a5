// Ctrl+C, Ctrl+Insert, Ctrl+X, Ctrl+A and Ctrl+Z pressed through the X server
// go to the control that has the focus: a text field copies, cuts or selects
// its own text; the map's picture is copied only when the map, or a control
// that takes no text (a list), has the focus.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/glcanvas.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "panels/ui/addresssearch/AddressSearchPanel.h"
#include "panels/ui/addresssearch/PlaceSearchPage.h"
#include "tests/app/keyboard/KeyboardProgram.h"

namespace {

using tvtest::Pump;

enum class Focus { NameField, Map, PlacesList };
enum class Clipboard { FieldText, MapPicture, Unchanged };

struct KeyCase {
    const char* name;
    Focus focus;
    std::vector<std::pair<KeySym, KeySym>> keys; // key, modifier (0: none)
    Clipboard clipboard;
    const char* fieldAfter; // the name field's text after the keys (null: not looked at)
};

void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.name;
}

constexpr char kFieldText[] = "Marsannay";
constexpr char kBefore[] = "avant";

const KeyCase kCases[] = {
    {"CtrlCInAFieldCopiesItsText", Focus::NameField, {{XK_a, XK_Control_L}, {XK_c, XK_Control_L}},
     Clipboard::FieldText, kFieldText},
    {"CtrlInsertInAFieldCopiesItsText", Focus::NameField, {{XK_a, XK_Control_L}, {XK_Insert, XK_Control_L}},
     Clipboard::FieldText, kFieldText},
    {"CtrlXInAFieldCutsItsText", Focus::NameField, {{XK_a, XK_Control_L}, {XK_x, XK_Control_L}},
     Clipboard::FieldText, ""},
    {"CtrlZInAFieldLeavesThePictureAlone", Focus::NameField, {{XK_z, XK_Control_L}}, Clipboard::Unchanged,
     nullptr},
    {"CtrlCOnTheMapCopiesThePicture", Focus::Map, {{XK_c, XK_Control_L}}, Clipboard::MapPicture, nullptr},
    {"CtrlInsertOnTheMapCopiesThePicture", Focus::Map, {{XK_Insert, XK_Control_L}}, Clipboard::MapPicture,
     nullptr},
    {"CtrlCInAListCopiesThePicture", Focus::PlacesList, {{XK_c, XK_Control_L}}, Clipboard::MapPicture, nullptr},
};

class ClipboardKeysTest : public keystest::KeyboardProgram, public ::testing::WithParamInterface<KeyCase> {
protected:
    // The address page with its places, the communes' level.
    static void SetUpTestSuite() { StartProgram("\"AppPage\"=\"0\"\n\"RecPage\"=\"0\"\n\"RecNiv\"=\"2\"\n"); }
};

// What the clipboard holds: its text, and whether it holds a picture.
struct Held {
    std::string text;
    bool picture = false;
};

Held ReadClipboard()
{
    Held held;
    if (!wxTheClipboard->Open())
        return held;
    held.picture = wxTheClipboard->IsSupported(wxDF_BITMAP);
    wxTextDataObject text;
    if (!held.picture && wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(text))
        held.text = text.GetText().ToStdString();
    wxTheClipboard->Close();
    return held;
}

void PutText(const char* text)
{
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
    }
}

TEST_P(ClipboardKeysTest, TheKeysActOnTheFocusedControl)
{
    const KeyCase& c = GetParam();
    CPlaceSearchPage* page = frame->SidePanel()->AddressSearch()->PlacePage();
    ASSERT_TRUE(page->IsShownOnScreen());
    page->NameEdit()->ChangeValue(kFieldText);
    PutText(kBefore);
    ASSERT_EQ(ReadClipboard().text, kBefore);

    wxWindow* target = c.focus == Focus::NameField ? static_cast<wxWindow*>(page->NameEdit())
                       : c.focus == Focus::Map    ? static_cast<wxWindow*>(view->GLCanvas())
                                                  : static_cast<wxWindow*>(page->List());
    target->SetFocus();
    Pump(200);
    ASSERT_EQ(wxWindow::FindFocus(), target);
    for (const auto& [key, held] : c.keys) {
        if (held)
            Key(key, {held}, 300);
        else
            Key(key, {}, 300);
    }
    Pump(300);

    const Held after = ReadClipboard();
    switch (c.clipboard) {
    case Clipboard::FieldText:
        EXPECT_FALSE(after.picture) << "the map's picture was copied";
        EXPECT_EQ(after.text, kFieldText);
        break;
    case Clipboard::MapPicture:
        EXPECT_TRUE(after.picture) << "the map's picture was not copied; the clipboard holds \"" << after.text
                                   << "\"";
        break;
    case Clipboard::Unchanged:
        EXPECT_FALSE(after.picture) << "the map's picture was copied";
        EXPECT_EQ(after.text, kBefore);
        break;
    }
    if (c.fieldAfter)
        EXPECT_EQ(page->NameEdit()->GetValue().ToStdString(), c.fieldAfter);
    EXPECT_EQ(s_sink.said, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Keys, ClipboardKeysTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

} // namespace
