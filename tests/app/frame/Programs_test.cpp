// The two programs as built: each starts on a temporary settings folder,
// shows its window (a screenshot is taken of it), closes, and leaves its
// settings under its own product key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <wx/image.h>
#include <wx/init.h>

#include "tests/support/TestSupport.h"

namespace {

struct Program {
    const char* file;
    const char* productKey;
    const char* version;
    const char* productName;
};

std::string Quoted(const std::string& s)
{
    return "'" + s + "'";
}

class ProgramsTest : public ::testing::TestWithParam<Program> {};

TEST_P(ProgramsTest, StartsShowsItsWindowAndSavesItsSettings)
{
    const Program& p = GetParam();
    const char* source = std::getenv("TV_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string exe = std::string(TV_BINARY_DIR) + "/shell/" + p.file;
    tvtest::TempDir dir;
    const std::string shot = dir.file("window.png");
    // The directory edition's welcome dialog is not asked for here.
    tvtest::WriteFileBytes(dir.file("user.reg"), std::string("[Software\\Dravelin\\") + p.productKey +
                                                     "\\Mirelune]\n\"IniFlag\"=\"0\"\n");
    const std::string command = "TV_SETTINGS_DIR=" + Quoted(dir.str()) + " timeout 60 " + Quoted(exe) +
                                " -Embedding --screenshot " + Quoted(shot);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string user = tvtest::ReadFileBytes(dir.file("user.reg"));
    EXPECT_NE(user.find(std::string("[Software\\Dravelin\\") + p.productKey + "\\Settings]"), std::string::npos);
    EXPECT_NE(user.find("\"AfficheCar\"="), std::string::npos);
    EXPECT_NE(user.find("\"AfficheApp\"=\"1,"), std::string::npos);
    EXPECT_NE(user.find("\"AppPage\"=\"5\""), std::string::npos);
    const std::string machine = tvtest::ReadFileBytes(dir.file("machine.reg"));
    EXPECT_NE(machine.find(std::string("\"Version\"=\"") + p.version + "\""), std::string::npos);

    // The screenshot shows a window: the white map and the pane's colour.
    wxInitializer wx;
    wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    ASSERT_TRUE(image.LoadFile(shot, wxBITMAP_TYPE_PNG)) << shot;
    ASSERT_GT(image.GetWidth(), 400);
    const int y = image.GetHeight() / 2;
    const int x = image.GetWidth() * 3 / 4;
    EXPECT_EQ(image.GetRed(x, y), 255);
    EXPECT_EQ(image.GetGreen(x, y), 255);
    EXPECT_EQ(image.GetBlue(x, y), 255);
    bool paneColour = false;
    for (int px = 0; px < image.GetWidth() / 3 && !paneColour; ++px)
        paneColour = image.GetRed(px, y) == 255 && image.GetGreen(px, y) == 230 && image.GetBlue(px, y) == 180;
    EXPECT_TRUE(paneColour) << "no side panel in the screenshot";
    // The skinned page buttons: the lower face of the address button starts
    // at its face colour (180,150,100) tinted by a tenth.
    bool skinnedButton = false;
    for (int py = 0; py < image.GetHeight() / 3 && !skinnedButton; ++py)
        for (int px = 0; px < image.GetWidth() / 3 && !skinnedButton; ++px)
            skinnedButton = image.GetRed(px, py) == 187 && image.GetGreen(px, py) == 160 && image.GetBlue(px, py) == 115;
    EXPECT_TRUE(skinnedButton) << "no page button in the screenshot";
}

// The run command installs each program's menu entry and icon into the
// user's applications folder: the entry starts the built program and names
// its edition.
TEST_P(ProgramsTest, DesktopEntryAndIconAreInstalledForTheUser)
{
    const Program& p = GetParam();
    const char* source = std::getenv("TV_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    tvtest::TempDir home;
    const std::string command = "XDG_DATA_HOME=" + Quoted(home.str()) + " bash " + Quoted(std::string(source) +
                                "/scripts/install-desktop.sh") + " " + Quoted(TV_BINARY_DIR);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string entry = tvtest::ReadFileBytes(home.file(std::string("applications/") + p.file + ".desktop"));
    const std::string exe = std::string(TV_BINARY_DIR) + "/shell/" + p.file;
    for (const std::string& line :
         {std::string("[Desktop Entry]\n"), std::string("\nName=") + p.productName + "\n", "\nExec=env GDK_BACKEND=x11 \"" + exe + "\"\n",
          "\nTryExec=" + exe + "\n", std::string("\nIcon=") + p.file + "\n", std::string("\nStartupWMClass=") + p.file + "\n",
          std::string("\nX-Dravelin-ProductKey=") + p.productKey + "\n", std::string("\nX-Dravelin-Version=") + p.version + "\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line << " in\n" << entry;
    const std::string icon =
        tvtest::ReadFileBytes(home.file(std::string("icons/hicolor/scalable/apps/") + p.file + ".svg"));
    EXPECT_EQ(icon.rfind("<svg", 0), 0u) << "no icon for " << p.file;
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0) {
        const std::string validate =
            "desktop-file-validate " + Quoted(home.file(std::string("applications/") + p.file + ".desktop"));
        EXPECT_EQ(std::system(validate.c_str()), 0) << validate;
    }
}

INSTANTIATE_TEST_SUITE_P(BothEditions, ProgramsTest,
                         ::testing::Values(Program{"trevolunde", "Trevolunde", "5.0", "Venturalis"},
                                           Program{"qoz-plorandis", "QOZ-PLORANDIS", "1.0", "Qoz-Plorandis"}),
                         [](const ::testing::TestParamInfo<Program>& info) {
                             return std::string(info.param.productKey[0] == 'T' ? "Trevolunde" : "QozPlorandis");
                         });

} // namespace
