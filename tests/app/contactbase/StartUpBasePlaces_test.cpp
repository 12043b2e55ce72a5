// The "Localités" page of a program started with a contact base
// ("<base>FILE") is the page of a program started without one: its "Base"
// list holds the map's countries and a commune typed through the X server,
// key by key, is found. The countries come into the geocoder while the base
// is read, before the window's first frame; the page had filled its list
// before and was never told.
#include <wx/arrstr.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "panels/ui/addresssearch/AddressSearchPanel.h"
#include "panels/ui/addresssearch/PlaceSearchPage.h"
#include "tests/app/contactbase/ProgramWithBase.h"
#include "tests/support/DesktopInput.h"
#include "tests/support/WindowManager.h"

namespace {

using tvtest::Pump;

struct Start {
    const char* name;
    bool withBase;
};

void PrintTo(const Start& start, std::ostream* out)
{
    *out << start.name;
}

std::string DijonCsv()
{
    std::string csv = "Nom;Adresse;CP;Ville\r\n";
    for (int i = 0; i < 5; ++i)
        csv += "Soci\xE9t\xE9 " + std::to_string(i) + ";" + std::to_string(1 + i) + " place Darcy;21000;Dijon\r\n";
    return csv;
}

class StartUpBasePlacesTest : public ::testing::TestWithParam<Start> {};

TEST_P(StartUpBasePlacesTest, TheLocalitesPageListsTheCountriesAndFindsATypedCommune)
{
    // wx starts once per process: ctest runs each case in its own.
    static bool programRan = false;
    if (programRan)
        GTEST_SKIP() << "one program per process: run each case alone (ctest does)";
    programRan = true;
    std::string why;
    tvtest::WindowManager windowManager;
    ASSERT_TRUE(windowManager.Start(&why)) << why;
    tvtest::DesktopInput input;
    ASSERT_TRUE(input.Ready(&why)) << why;

    tvtest::TempDir dir;
    const std::string map = dir.file("carto");
    ASSERT_TRUE(basetest::WriteProgramMap(map));
    tvtest::UseTestProfile(dir.str(), map,
                           "[Software\\Dravelin\\Trevolunde\\Mirelune]\n"
                           "\"Position2D\"=\"0,WGS84,5.0000,+5.015000,+47.310000\"\n\"Format2D\"=\"0\"\n"
                           "\"EtatPays\"=\"1,0,1,1,\"\n"
                           // The places of the communes' level, the address page shown.
                           "[Software\\Dravelin\\Trevolunde\\Settings]\n\"RecNiv\"=\"2\"\n\"RecPage\"=\"0\"\n"
                           "\"AppPage\"=\"0\"\n");
    tvtest::WriteFileBytes(dir.file("base.csv"), DijonCsv());
    std::ostringstream out, err;
    ASSERT_EQ(RunQvtTool({"csv2qvt", dir.file("base.csv"), dir.file("base.qvt")}, out, err), 0) << err.str();

    static basetest::QuietSink sink;
    auto* app = new CTibravelApp;
    app->SetMessageSink(&sink);
    std::vector<std::string> args{"-Embedding"};
    if (GetParam().withBase)
        args.push_back("<base>" + dir.file("base.qvt"));
    ASSERT_TRUE(tvtest::StartApp(app, args)) << "the program did not start";
    Pump(500);

    CMainFrame* frame = app->MainFrame();
    ASSERT_NE(frame, nullptr);
    if (GetParam().withBase)
        ASSERT_NE(frame->ContactBase(), nullptr) << "the base given at start was not loaded";
    CPlaceSearchPage* page = frame->SidePanel()->AddressSearch()->PlacePage();
    ASSERT_TRUE(page->IsShownOnScreen());
    EXPECT_GT(page->BaseCombo()->GetCount(), 0u) << "the \"Base\" list is empty";
    EXPECT_GT(page->List()->GetItemCount(), 0) << "the communes' list is empty";

    // The commune of France typed in the name field, as a hand types it.
    int france = -1;
    for (unsigned i = 0; i < page->BaseCombo()->GetCount() && france < 0; ++i)
        if (page->BaseCombo()->GetString(i).Upper().StartsWith("FRANCE"))
            france = static_cast<int>(i);
    ASSERT_GE(france, 0) << "France is not in the \"Base\" list: "
                         << wxJoin(page->BaseCombo()->GetStrings(), ',').ToStdString();
    page->SelectBase(france);
    frame->Raise();
    page->NameEdit()->SetFocus();
    Pump(200);
    ASSERT_TRUE(input.Type("marsannay"));
    Pump(400);
    ASSERT_GE(page->SelectedRow(), 0) << "no place was found";
    EXPECT_EQ(strncasecmp(page->Places().RowName(page->SelectedRow()).c_str(), "marsannay", 9), 0)
        << page->Places().RowName(page->SelectedRow());
}

INSTANTIATE_TEST_SUITE_P(BothStarts, StartUpBasePlacesTest,
                         ::testing::Values(Start{"WithBase", true}, Start{"WithoutBase", false}),
                         [](const ::testing::TestParamInfo<Start>& info) { return std::string(info.param.name); });

} // namespace
