// Command states, start-up arguments, machine settings and side-panel pages.
#include <gtest/gtest.h>

#include <memory>

#include "editions/EditionSettings.h"
#include "mapengine/foundation/RegistrySettings.h"
#include "platform/settings/SettingsStore.h"
#include "shell/framecore/CommandIds.h"
#include "app/framecore/CommandRules.h"
#include "app/framecore/MachineSettings.h"
#include "app/framecore/SidePanelPages.h"
#include "app/framecore/StartupArgs.h"

namespace {

// The expectations show the help file name built as "aide/" + productKey + ".html" and the lock
// name as productKey between two '#'.
TEST(Editions, ConstantsOfBothPrograms)
{
    EXPECT_STREQ(kFirstEdition.productKey, "Trevolunde");
    EXPECT_STREQ(kFirstEdition.productName, "Venturalis");
    EXPECT_STREQ(kFirstEdition.versionText, "5.0");
    EXPECT_EQ(kFirstEdition.HelpFileName(), "aide/Trevolunde.html");
    EXPECT_EQ(kFirstEdition.InstanceLockName(), "#Trevolunde#");
    EXPECT_FALSE(kFirstEdition.isDirectoryEdition);
    EXPECT_STREQ(kDirectoryEdition.productKey, "QOZ-PLORANDIS");
    EXPECT_STREQ(kDirectoryEdition.productName, "Qoz-Plorandis");
    EXPECT_STREQ(kDirectoryEdition.versionText, "1.0");
    EXPECT_EQ(kDirectoryEdition.HelpFileName(), "aide/QOZ-PLORANDIS.html");
    EXPECT_TRUE(kDirectoryEdition.isDirectoryEdition);
}

TEST(CommandRules, EnableAndCheckTable)
{
    // The other states are copies of this one, so each differs only in the flags or subsystems it
    // adds; visiblePage 4 is what leaves kMapOptions checked.
    FrameState first;
    first.visiblePage = 4;
    FrameState qoz = first;
    qoz.directoryEdition = true;
    FrameState full = first;
    // "full" lacks MessagingAccount, so kSubscription stays off here but is on in "account", which
    // provides only that subsystem.
    for (Subsystem s : {Subsystem::DataSources, Subsystem::MapView, Subsystem::Printing, Subsystem::Messaging,
                        Subsystem::ContactBases})
        full.Provide(s);
    FrameState account = first;
    account.Provide(Subsystem::MessagingAccount);
    // Contact bases without the rest of the data sources: the document's
    // save command stays off.
    FrameState bases = first;
    bases.Provide(Subsystem::ContactBases);
    // Sales folders: "Fermer" only while one is open.
    FrameState folders = first;
    folders.Provide(Subsystem::SalesFolders);
    FrameState folderOpen = folders;
    folderOpen.salesFolderOpen = true;
    // The directory edition as the program runs it, without and with a base.
    FrameState qozProgram = qoz;
    for (Subsystem s : {Subsystem::DirectoryExtras, Subsystem::ContactBases})
        qozProgram.Provide(s);
    FrameState qozWithBase = qozProgram;
    qozWithBase.contactBaseLoaded = true;
    FrameState firstWithBase = bases;
    firstWithBase.contactBaseLoaded = true;
    firstWithBase.Provide(Subsystem::DirectoryExtras);

    // Each row gives a command id, the state it is asked in, and the expected enabled and checked
    // flags.
    struct Case {
        int id;
        const FrameState* state;
        bool enabled, checked;
    } cases[] = {
        {cmd::kMapOptions, &first, true, true},
        {cmd::kAddressSearch, &first, true, false},
        {cmd::kContacts, &first, true, false},
        {cmd::kRoutePlanning, &first, true, false},
        {cmd::kRoutePlanning, &qoz, false, false},
        {cmd::kHelp, &qoz, true, false},
        {cmd::kDrawSettings, &first, true, false},
        {cmd::kAbout, &first, true, false},
        {cmd::kAbout, &qoz, false, false}, // without its own about box
        {cmd::kAbout, &qozProgram, true, false},
        {cmd::kRoutePlanning, &qozProgram, false, false},
        {cmd::kExportBaseCsv, &qozProgram, false, false}, // no base loaded
        {cmd::kExportBaseCsv, &qozWithBase, true, false},
        {cmd::kExportBaseCsv, &firstWithBase, false, false},
        // Subsystems not part of the build stay disabled.
        {cmd::kSendSms, &first, false, false},
        {cmd::kSubscription, &first, false, false},
        {cmd::kLoadContactBase, &first, false, false},
        {cmd::kPrint, &first, false, false},
        {cmd::kZoomIn, &first, false, false},
        {cmd::kExportBaseCsv, &qoz, false, false},
        {cmd::kSendSms, &full, true, false},
        {cmd::kSubscription, &full, false, false},
        {cmd::kSendTracking, &account, true, false},
        {cmd::kSubscription, &account, true, false},
        {cmd::kSendFax, &account, false, false},
        {cmd::kLoadContactBase, &full, true, false},
        {cmd::kLoadContactBase, &bases, true, false},
        {cmd::kCloseContactBase, &bases, false, false}, // no base loaded
        {cmd::kCloseContactBase, &firstWithBase, true, false},
        {cmd::kCloseContactBase, &first, false, false},
        {cmd::kSave, &bases, false, false},
        {cmd::kOpenSalesFolder, &first, false, false},
        {cmd::kOpenSalesFolder, &folders, true, false},
        {cmd::kImportSalesCsv, &folders, true, false},
        {cmd::kCloseSalesFolder, &folders, false, false},
        {cmd::kCloseSalesFolder, &folderOpen, true, false},
        {cmd::kHandTool, &full, true, true},
        {cmd::kZoomTool, &full, true, false},
        {cmd::kViewToolbar, &first, true, true},
        {12345, &full, false, false},
    };
    for (const Case& c : cases) {
        // An id unknown to the rules, such as 12345, comes back neither enabled nor checked.
        CommandState s = GetCommandState(c.id, *c.state);
        // The failure is labelled with the id because the same command appears in several rows.
        EXPECT_EQ(s.enabled, c.enabled) << c.id;
        EXPECT_EQ(s.checked, c.checked) << c.id;
    }
    FrameState hidden = first;
    hidden.visiblePage = -1;
    // With no page visible (-1), kMapOptions loses the check it has in "first".
    EXPECT_FALSE(GetCommandState(cmd::kMapOptions, hidden).checked);
}

// A desktop launcher passes the file alone; the "<base>" form comes first.
// The path ends where its argument ends, whatever the name holds.
TEST(StartupArgs, TheBaseIsNamedAfterBaseOrAsAPlainPath)
{
    using Args = std::vector<std::string>;
    // A path of 400 characters after the marker must come back whole.
    const std::string longPath = "/" + std::string(400, 'x') + ".qvt";
    // nullopt means no base was named at all; an empty string means "<base>" was given with no
    // path after it.
    struct Case {
        Args args;
        std::optional<std::string> path;
    } cases[] = {
        {{}, std::nullopt},
        {{"-Embedding"}, std::nullopt},
        {{"/Automation", "--screenshot", "/tmp/x.png"}, std::nullopt},
        {{"base.qvt"}, "base.qvt"},
        {{"-Embedding", "/home/l\xC3\xA9" "a/ma base.QVT"}, "/home/l\xC3\xA9" "a/ma base.QVT"},
        {{"--screenshot", "/tmp/x.png", "/data/b.csv", "/data/c.qvt"}, "/data/b.csv"},
        {{"/data/\"b\".qvt"}, "/data/\"b\".qvt"},
        {{"/data/a.qvt", "<base>/data/b.qvt"}, "/data/b.qvt"},
        {{"<base>/data/b.qvt", "-Embedding"}, "/data/b.qvt"},
        {{"<base>/data/ma base.qvt  "}, "/data/ma base.qvt  "},
        {{"<base>/data/\"b\" <c>.qvt"}, "/data/\"b\" <c>.qvt"},
        {{"<base>/data/a<b.qvt", "<autre>"}, "/data/a<b.qvt"},
        {{"<base>", "/data/b.qvt"}, "/data/b.qvt"},
        {{"<base>" + longPath}, longPath}, // a cut path would name another file
        {{"<base>"}, ""}, // "<base>" alone: the loaded base is closed
        {{"<base>", "-Embedding"}, ""},
    };
    // Traced from the rows: the value after "--screenshot" is skipped, so "/data/b.csv" is the
    // first plain path and wins over the later one. A "<base>" argument wins over an earlier plain
    // path, and a bare "<base>" takes the next argument as its path unless that argument is
    // "-Embedding".
    for (const Case& c : cases)
        EXPECT_EQ(StartupBasePath(c.args), c.path) << (c.args.empty() ? "" : c.args[0]);
}

TEST(StartupArgs, SplashAndScreenshot)
{
    EXPECT_TRUE(SplashAllowed({}));
    // A lone "-" does not turn the splash off; an embedding argument, or an automation one in any
    // position, does.
    EXPECT_TRUE(SplashAllowed({"<base>/x.qvt", "-"}));
    EXPECT_FALSE(SplashAllowed({"-Embedding"}));
    EXPECT_FALSE(SplashAllowed({"x", "/automation"}));
    EXPECT_EQ(ScreenshotRequest({"--screenshot", "/tmp/a.png"}), "/tmp/a.png");
    // "--screenshot" with no path after it asks for no screenshot and gives an empty string.
    EXPECT_EQ(ScreenshotRequest({"--screenshot"}), "");
}

TEST(MachineSettings, WrittenAtEveryStart)
{
    auto store = std::make_shared<tvsettings::MemorySettingsStore>();
    CRegistrySettings reg(store);
    // Under the local-machine key named after the edition, this writes the executable folder, a
    // map folder of that folder plus "/Mirelune" when none is set, and the version. It returns the
    // map folder.
    EXPECT_EQ(PrepareMachineSettings(reg, kFirstEdition, "/opt/tv"), "/opt/tv/Mirelune");

    // A second reader over the same store sees what the first one wrote.
    CRegistrySettings check(store);
    check.SetKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Dravelin\\Trevolunde");
    EXPECT_EQ(check.GetString("Settings", "CheminExe", "?"), "/opt/tv");
    EXPECT_EQ(check.GetString("Mirelune\\Settings", "DossierCarto", "?"), "/opt/tv/Mirelune");
    EXPECT_EQ(check.GetString(nullptr, "Version", "?"), "5.0");

    // A map folder that is set stays; the version follows the edition.
    check.SetString("Mirelune\\Settings", "DossierCarto", "/cartes");
    check.SetString(nullptr, "Version", "4.2");
    // On a later start the map folder already stored is kept and returned, while the executable
    // path and the version are written again.
    EXPECT_EQ(PrepareMachineSettings(reg, kFirstEdition, "/usr/lib/tv"), "/cartes");
    EXPECT_EQ(check.GetString("Settings", "CheminExe", "?"), "/usr/lib/tv");
    EXPECT_EQ(check.GetString(nullptr, "Version", "?"), "5.0");

    // The other edition writes under its own key.
    PrepareMachineSettings(reg, kDirectoryEdition, "/q");
    check.SetKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Dravelin\\QOZ-PLORANDIS");
    EXPECT_EQ(check.GetString(nullptr, "Version", "?"), "1.0");
}

TEST(SidePanel, AppPageTexts)
{
    struct Case {
        const char* text;
        int page;
    } cases[] = {{"5", 5}, {"0", 0}, {"3", 3}, {"7", 0}, {"-1", 0}, {"abc", 0}, {" 2x", 2}, {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ParseAppPage(c.text), c.page) << c.text;
    EXPECT_EQ(FormatAppPage(4), "4");
    // Button ids do not follow page order: 1207 opens page 4 and 1206 opens page 5; an id that is
    // not a page button gives -1.
    EXPECT_EQ(PageOfButton(1207), 4);
    EXPECT_EQ(PageOfButton(1206), 5);
    EXPECT_EQ(PageOfButton(1), -1);
}

TEST(SidePanel, SelectingPages)
{
    // The argument is false here and true in the directory-edition test below, which is the only
    // case that refuses the route page.
    CSidePanelState panel(false);
    auto c = panel.Start(5);
    EXPECT_EQ(c.show, 5);
    EXPECT_EQ(panel.Current(), 5);

    // In the returned change, show and hide are page indices, and -1 means there is nothing to
    // show or hide.
    c = panel.SelectPage(5); // the same page: only the looks
    EXPECT_TRUE(c.applied);
    EXPECT_EQ(c.show, -1);
    EXPECT_EQ(c.hide, -1);

    c = panel.SelectPage(4);
    EXPECT_EQ(c.show, 4);
    EXPECT_EQ(c.hide, 5);
    EXPECT_TRUE(panel.ButtonSelected(4));
    EXPECT_FALSE(panel.ButtonSelected(5));

    // An index outside the pages is refused, and the current page stays 4.
    c = panel.SelectPage(9); // out of range: nothing
    EXPECT_FALSE(c.applied);
    EXPECT_EQ(panel.Current(), 4);

    c = panel.SelectPage(3);
    EXPECT_EQ(c.show, 3);
}

TEST(SidePanel, DirectoryEditionRefusesTheRoutePage)
{
    CSidePanelState panel(true);
    panel.Start(1);
    // The directory edition refuses page 3 when asked for it, and Start(3) falls back to page 0.
    auto c = panel.SelectPage(3);
    EXPECT_FALSE(c.applied);
    EXPECT_EQ(panel.Current(), 1);
    EXPECT_EQ(panel.Start(3).show, 0);
}

} // namespace
