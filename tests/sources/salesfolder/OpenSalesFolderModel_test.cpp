// The open-folder dialog's listing rules on a temporary partner tree, the
// browse start folder and the naming of a browsed folder.
#include "sources/salesfolder/OpenSalesFolderModel.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TestSupport.h"

namespace {

using Names = std::vector<std::string>;
const char* const kKey = "Trevolunde";
const char* const kProgramSettings = "SOFTWARE\\Dravelin\\Trevolunde\\Settings";

struct Tree {
    tvtest::TempDir root;
    std::shared_ptr<tvsettings::MemorySettingsStore> store = std::make_shared<tvsettings::MemorySettingsStore>();

    void Folder(const std::string& name, const std::string& file = "")
    {
        std::filesystem::create_directories(root.path() / name);
        if (!file.empty())
            tvtest::WriteFileBytes((root.path() / name / file).string(), "x");
    }
    // A folder of the six exchange tables (the model only looks for them).
    void TablesIn(const std::string& name)
    {
        for (const char* table : {"classif.ech", "CLIENTS.ECH", "commer.ech", "ventes.ech", "codeact.ech", "actions.ech"})
            Folder(name, table);
    }
    void Machine(const char* key, const char* name, const std::string& value)
    {
        store->SetValue(tvsettings::Root::LocalMachine, key, name, tvsettings::Value::String(value));
    }
    COpenSalesFolderModel Model(const std::string& programFolder = "/opt/prog")
    {
        COpenSalesFolderModel model(store, kKey, programFolder);
        model.Init();
        return model;
    }
};

TEST(OpenSalesFolderModel, ListsCompanyFoldersHoldingAnEgcFile)
{
    Tree tree;
    tree.Folder("Gamma", "g.egc");
    tree.Folder("Beta", "b.txt");
    tree.Folder("Alpha", "A.EGC"); // made on Windows: any case
    tree.Folder("Delta/sub.egc");  // a folder named like the pattern is no file
    tvtest::WriteFileBytes(tree.root.file("root.egc"), "x"); // a file of the root finds nothing
    tree.Machine("SOFTWARE\\Brumoz\\Common\\Settings", "FoldersBase", tree.root.str());
    COpenSalesFolderModel model = tree.Model();
    EXPECT_EQ(model.GetFolderNames(), (Names{"Alpha", "Gamma"}));
    EXPECT_EQ(model.GetSelectedIndex(), 0);
    EXPECT_TRUE(model.IsOkEnabled());
    model.Select(1);
    ASSERT_TRUE(model.OnOK());
    EXPECT_EQ(model.GetFolderName(), "Gamma");
    EXPECT_FALSE(model.IsBrowsed());
    EXPECT_EQ(model.GetTitleToOpen(), "Gamma");
    EXPECT_EQ(model.GetPathToOpen(), tree.root.str() + "/Gamma/Trevolunde");
    // The program's own pattern value is created with its default; the partner's are only read.
    EXPECT_EQ(tree.store->GetValue(tvsettings::Root::LocalMachine, kProgramSettings, "Extension"),
              tvsettings::Value::String("*.egc;"));
    EXPECT_FALSE(tree.store->GetValue(tvsettings::Root::LocalMachine, "SOFTWARE\\Brumoz\\Common", "Dossier"));
}

TEST(OpenSalesFolderModel, ExtensionPatternsAndTheDossierFallback)
{
    Tree tree;
    tree.Folder("Alpha", "a.egc");
    tree.Folder("Xeno", "x.xyz");
    tree.Folder("Short", "s.q");
    tree.Machine("SOFTWARE\\Brumoz\\Common", "Dossier", tree.root.str() + "\\\\");
    tree.Machine(kProgramSettings, "Extension", "*.egc;q;*.xyz;");
    COpenSalesFolderModel model = tree.Model();
    EXPECT_EQ(model.GetFolderNames(), (Names{"Alpha", "Xeno"})); // "q" is too short to be tried
    EXPECT_EQ(model.GetFoldersRoot(), tree.root.str() + "/");
}

TEST(OpenSalesFolderModel, NoRootOrNoCompanyLeavesTheListDisabled)
{
    for (const bool withRoot : {false, true}) {
        Tree tree;
        tree.Folder("Beta", "b.txt");
        if (withRoot)
            tree.Machine("SOFTWARE\\Brumoz\\Common\\Settings", "FoldersBase", tree.root.str());
        COpenSalesFolderModel model = tree.Model();
        EXPECT_TRUE(model.GetFolderNames().empty());
        EXPECT_EQ(model.GetSelectedIndex(), -1);
        EXPECT_FALSE(model.IsListEnabled());
        EXPECT_FALSE(model.IsOkEnabled());
        EXPECT_FALSE(model.OnOK());
    }
}

TEST(OpenSalesFolderModel, BrowsingNamesTheCompanyAndStartsWhereItLastEnded)
{
    Tree tree;
    COpenSalesFolderModel model = tree.Model("/opt/prog");
    EXPECT_EQ(model.GetBrowseStartFolder(), "/opt/prog/Exemples/Demo/Trevolunde/");
    EXPECT_EQ(model.GetBrowseCaption(), "Rechercher un dossier Trevolunde");
    EXPECT_EQ(model.GetBrowseInstruction(), "Le r\xE9pertoire Trevolunde s\xE9lectionn\xE9 doit contenir les fichiers "
                                            "g\xE9n\xE9r\xE9s par les applications Brumoz.");
    tree.TablesIn("Omega/Trevolunde");
    ASSERT_TRUE(model.OnBrowseAccepted(tree.root.file("Omega/Trevolunde")));
    EXPECT_EQ(model.GetFolderName(), "Omega");
    EXPECT_TRUE(model.IsBrowsed());
    EXPECT_EQ(model.GetPathToOpen(), tree.root.file("Omega/Trevolunde/"));
    // The second browse starts in the folder the first chose.
    COpenSalesFolderModel again = tree.Model("/opt/prog");
    EXPECT_EQ(again.GetBrowseStartFolder(), tree.root.file("Omega/Trevolunde"));
}

// A browsed folder that holds no sales folder would only fail once the dialog
// is gone: it is refused with the tables it lacks, the dialog's choice kept,
// and the next browse starts there.
TEST(OpenSalesFolderModel, ABrowsedFolderWithoutTheTablesIsRefused)
{
    Tree tree;
    tree.Folder("Alpha", "a.egc");
    tree.TablesIn("Alpha/Trevolunde");
    tree.Folder("Vide");
    tree.Folder("Partiel", "clients.ech");
    tree.Folder("Partiel", "ventes.ech");
    tree.Folder("Dossier/clients.ech"); // a folder in a table's place
    tree.Machine("SOFTWARE\\Brumoz\\Common\\Settings", "FoldersBase", tree.root.str());
    struct Case {
        const char* chosen;
        const char* missing;
    } cases[] = {
        {"Vide", "classif.ech, clients.ech, commer.ech, ventes.ech, codeact.ech, actions.ech"},
        {"Partiel", "classif.ech, commer.ech, codeact.ech, actions.ech"},
        {"Dossier", "classif.ech, clients.ech, commer.ech, ventes.ech, codeact.ech, actions.ech"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        COpenSalesFolderModel model = tree.Model();
        ASSERT_TRUE(model.OnOK());
        EXPECT_FALSE(model.OnBrowseAccepted(tree.root.file(c.chosen)));
        EXPECT_EQ(model.GetRefusalMessage("/mes dossiers/x"),
                  std::string("Le dossier /mes dossiers/x ne contient pas de gestion commerciale (fichiers "
                              "d'\xE9" "changes manquants : ") + c.missing + ").");
        EXPECT_FALSE(model.IsBrowsed());
        EXPECT_EQ(model.GetPathToOpen(), tree.root.file("Alpha/Trevolunde")) << "the listed choice stays";
        EXPECT_EQ(tree.Model().GetBrowseStartFolder(), tree.root.file(c.chosen));
    }
}

TEST(OpenSalesFolderModel, WithoutThePartnersRootTheDemoFoldersAreListed)
{
    // The demo folder as the build writes it under the program folder.
    Tree tree;
    const std::string demo = "prog/Exemples/Demo/Trevolunde";
    tree.Folder(demo + "/Societe Exemple", "Societe Exemple.egc");
    tree.Folder(demo + "/Societe Exemple/Trevolunde");
    tree.Folder(demo + "/CSV", "Client.csv");
    COpenSalesFolderModel model = tree.Model(tree.root.file("prog"));
    EXPECT_EQ(model.GetFolderNames(), (Names{"Societe Exemple"}));
    ASSERT_TRUE(model.OnOK());
    EXPECT_EQ(model.GetPathToOpen(), tree.root.file(demo) + "/Societe Exemple/Trevolunde");

    // The partner's root, when set, is the only one listed.
    tree.Folder("partenaire");
    tree.Machine("SOFTWARE\\Brumoz\\Common\\Settings", "FoldersBase", tree.root.file("partenaire"));
    EXPECT_TRUE(tree.Model(tree.root.file("prog")).GetFolderNames().empty());
}

TEST(OpenSalesFolderModel, ABrowsedCompanyFolderOpensItsProductKeyFolder)
{
    Tree tree;
    tree.TablesIn("Omega/TREVOLUNDE");        // made on Windows: any case
    tree.TablesIn("Sigma");                   // the tables right in the chosen folder
    tree.TablesIn("Tau/Trevolunde");          // the product-key folder chosen itself...
    tree.Folder("Tau/Trevolunde/Trevolunde"); // ...even with one of that name inside
    struct Case {
        const char* chosen;
        const char* name;
        const char* opened;
    } cases[] = {
        {"Omega", "Omega", "Omega/TREVOLUNDE/"},
        {"Omega/TREVOLUNDE", "Omega", "Omega/TREVOLUNDE/"},
        {"Sigma", "Sigma", "Sigma/"},
        {"Tau/Trevolunde", "Tau", "Tau/Trevolunde/"},
    };
    for (const Case& c : cases) {
        COpenSalesFolderModel model = tree.Model();
        ASSERT_TRUE(model.OnBrowseAccepted(tree.root.file(c.chosen))) << c.chosen;
        EXPECT_EQ(model.GetFolderName(), c.name) << c.chosen;
        EXPECT_EQ(model.GetPathToOpen(), tree.root.file(c.opened)) << c.chosen;
    }
}

TEST(OpenSalesFolderModel, BrowsedNamesNeverCutBlindly)
{
    struct Case {
        const char* chosen;
        const char* name;
    } cases[] = {
        {"/data/Omega/Trevolunde", "Omega"},
        {"/data/Omega/TREVOLUNDE/", "Omega"},
        {"C:\\Brumoz\\Omega\\Trevolunde", "Omega"},
        {"/data/Omega", "Omega"},          // not a product-key folder: its own name
        {"/a", "a"},                       // shorter than the product key
        {"/x/Alpha.2009", "Alpha"},        // without its extension
        {"/x/Trevolunde2", "Trevolunde2"}, // only the whole component counts
        {"/Trevolunde", ""},
        {"", ""},
        {"/", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BrowsedFolderName(c.chosen, kKey), c.name) << c.chosen;
}

} // namespace
