// The route options page on its own: the stored values shown, an edit and a
// toggle kept, saved when the page goes and clamped at the next start.
#include "routing/ui/RouteOptionsPage.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "platform/settings/SettingsStore.h"
#include "shell/controls/ControlSupport.h"
#include "tests/shell/controls/GuiTestApp.h"

TEST(RouteOptionsPage, OptionsAreSavedAndComeBackClamped)
{
    // Settings held in memory; the mode "2" is stored before the page is built so the page reads
    // it.
    auto store = std::make_shared<tvsettings::MemorySettingsStore>();
    CRegistrySettings settings(store);
    settings.SetKey(HKEY_CURRENT_USER, "Software\\Test\\Route");
    settings.SetString("Settings", "ItiMode", "2");
    auto* window = new wxFrame(nullptr, wxID_ANY, "options", wxDefaultPosition, wxSize(340, 320));
    auto* page = new CRouteOptionsPage(window, settings);
    // The stored mode 2 shows as selection 1 and is written back as "1" when the page goes.
    EXPECT_EQ(page->Mode()->GetSelection(), 1) << "a stored cheapest criterion shows the fastest";
    // With no speed stored the field shows 125.
    EXPECT_EQ(tvc::FromWx(page->Speed()->GetValue()), "125");
    page->Speed()->SetValue("200"); // typed: kept as typed until the next start
    page->Option(1311)->SetValue(false);
    // A checkbox's SetValue raises no event, so the toggle is sent by hand for the page to read
    // the new state.
    wxCommandEvent toggle(wxEVT_CHECKBOX, 1311);
    toggle.SetEventObject(page->Option(1311));
    page->Option(1311)->GetEventHandler()->ProcessEvent(toggle);
    EXPECT_EQ(page->Values().maxSpeed, "200");
    EXPECT_FALSE(page->Values().allowToll);
    // Option 1168 is greyed by this update.
    page->UpdateControls(true);
    EXPECT_FALSE(page->Option(1168)->IsEnabled());
    EXPECT_EQ(tvc::FromWx(page->Option(1168)->GetLabel()), "Demi-tour autoris\xE9") << "in French only";
    // Destroying the page writes its values: the speed as typed, the toll option as "0" and the
    // mode.
    page->Destroy();
    EXPECT_EQ(settings.GetString("Settings", "ItiVitesse", ""), "200");
    EXPECT_EQ(settings.GetString("Settings", "ItiPeage", ""), "0");
    EXPECT_EQ(settings.GetString("Settings", "ItiMode", ""), "1");

    page = new CRouteOptionsPage(window, settings);
    // The stored 200 comes back clamped to 145 when the next page is built.
    EXPECT_EQ(tvc::FromWx(page->Speed()->GetValue()), "145") << "clamped at the next start";
    EXPECT_FALSE(page->Option(1311)->GetValue());
    EXPECT_TRUE(page->Option(1312)->GetValue());
    window->Destroy();
    // Pumping lets the window's pending destruction run before the test ends.
    tvtest::Pump(20);
}
