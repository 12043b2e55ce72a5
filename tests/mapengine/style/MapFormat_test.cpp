/*
 * Tests CMapFormat, which reads a style sheet as a header of tag and value lines followed by layer
 * records that each end with [FIN], and refuses text that is not a complete sheet. The tests cover
 * defaults, refusal reasons, lookup of styles by position, layer and key, the per-key accessors,
 * and point visibility by scale. Prepare is driven through FakeResources, which logs every request
 * as a string, so the order in which textures and fonts are asked for can be compared as a whole.
 * The last test builds the folder list through CMapSettings and reads it with LoadFormats.
 */
#include "mapengine/style/MapFormat.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "mapengine/foundation/RegistrySettings.h"
#include "mapengine/settings/MapSettings.h"
#include "mapengine/style/MapFormatFolder.h"
#include "tests/support/FileFaults.h"
#include "tests/support/TestSupport.h"

namespace {

// Every accepted sheet must begin with exactly this line: a trailing space, lower case, extra
// bytes before it or a blank line in front all make loading fail.
const std::string kHead = "[FORMAT MIRELUNE 1.0]\n";

// Records what a format asks of the texture store and the fonts.
class FakeResources : public IStyleResources {
public:
    // Keeps the request it was built from, so RequestOf can hand back the height, weight and
    // italic flag that Prepare asked for.
    struct Font : CStyleFont {
        explicit Font(FontRequest r) : request(std::move(r)) {}
        FontRequest request;
    };

    void CreateTextures() override { calls.push_back("create"); }
    void SetTextureFolder(const std::string& folder) override { calls.push_back("folder " + folder); }
    int FindOrLoadFont(const std::string& file) override
    {
        calls.push_back("font " + file);
        // Every font file reports slot 0, which matches what the GL store gives its default font.
        return 0;
    }
    int FindOrLoad(const std::string& file) override
    {
        calls.push_back("texture " + file);
        // Absent.bmp fails with -1 and takes no slot; any other file gets the next slot counting
        // from 1. So with Ville, Absent and Bois loaded in that order, Ville gets 1 and Bois gets
        // 2.
        return file == "Absent.bmp" ? -1 : nextSlot++;
    }
    std::unique_ptr<CStyleFont> CreateFont(const FontRequest& request) override
    {
        calls.push_back("make font " + request.face);
        return std::make_unique<Font>(request);
    }

    std::vector<std::string> calls;
    int nextSlot = 1;
};

// Casts without checking, so it is valid only for fonts built by FakeResources::CreateFont.
const FontRequest& RequestOf(const std::unique_ptr<CStyleFont>& font)
{
    return static_cast<const FakeResources::Font&>(*font).request;
}

} // namespace

TEST(MapFormat, HeaderDefaults)
{
    CMapFormat f;
    // Only the head, one blank line and a single record are given, so every header field keeps its
    // default. formatId stays -1 because only LoadFormats numbers a sheet, and prepared stays 0
    // until Prepare runs.
    ASSERT_TRUE(f.LoadText("plan.txt", kHead + "\nID:1\n[FIN]\n"));
    EXPECT_EQ(f.title, "");
    EXPECT_EQ(f.showClients, 1);
    EXPECT_EQ(f.showClientNames, 0);
    EXPECT_EQ(f.showClientCircles, 1);
    EXPECT_EQ(f.showContacts, 1);
    EXPECT_EQ(f.showContactNames, 0);
    EXPECT_EQ(f.showScaleBar, 1);
    EXPECT_EQ(f.showGrid, 0);
    EXPECT_EQ(f.statIds[0], 0);
    EXPECT_EQ(f.statIds[1], 0);
    EXPECT_EQ(f.showStatTitle, 0);
    EXPECT_EQ(f.showStatText, 0);
    EXPECT_EQ(f.showStatLegend, 0);
    EXPECT_EQ(f.formatId, -1);
    EXPECT_EQ(f.prepared, 0);
    EXPECT_EQ(f.GetStyleCount(), 1);
}

TEST(MapFormat, EveryHeaderTagRoundTrips)
{
    CMapFormat f;
    // Each header tag is read from the line after it. A line with no tag is skipped. The first
    // empty line ends the header, so the final <ECHELLE> 1 belongs to the record part and
    // showScaleBar keeps the earlier 0. Flags become 0 or 1: "2", " 3" and "-1" all give 1, while
    // "non" gives 0. <IDGRAPHE> takes two integers split by ';'.
    ASSERT_TRUE(f.LoadText("plan.txt", kHead +
                                            "<TITRE>\nCarte routi\xE8re\n"
                                            "une ligne sans balise\n"
                                            "<ECHELLE>\n0\n<CARROYAGE>\n2\n<IDGRAPHE>\n17;42\n"
                                            "<TITREGRAPHE>\n1\n<COULEURGRAPHE>\n-1\n<STATEXT>\n 3\n"
                                            "<CLIENT>\nnon\n<NOMCLIENT>\n1\n<CERCLECLIENT>\n0\n"
                                            "<CONTACT>\n0\n<NOMCONTACT>\n1\n"
                                            "\n"
                                            "<ECHELLE>\n1\nID:1\n[FIN]\n"));
    EXPECT_EQ(f.title, "Carte routi\xE8re");
    EXPECT_EQ(f.showScaleBar, 0); // the tag after the empty line belongs to no header
    EXPECT_EQ(f.showGrid, 1);
    EXPECT_EQ(f.statIds[0], 17);
    EXPECT_EQ(f.statIds[1], 42);
    EXPECT_EQ(f.showStatTitle, 1);
    EXPECT_EQ(f.showStatLegend, 1);
    EXPECT_EQ(f.showStatText, 1);
    EXPECT_EQ(f.showClients, 0);
    EXPECT_EQ(f.showClientNames, 1);
    EXPECT_EQ(f.showClientCircles, 0);
    EXPECT_EQ(f.showContacts, 0);
    EXPECT_EQ(f.showContactNames, 1);
}

TEST(MapFormat, AnEmptyTitleEndsTheHeader)
{
    CMapFormat f;
    // The empty title line is itself the empty line that ends the header, so <CARROYAGE> is never
    // read as a tag and showGrid keeps its 0, yet the record after it still loads.
    ASSERT_TRUE(f.LoadText("plan.txt", kHead + "<TITRE>\n\n<CARROYAGE>\n1\nID:5\n[FIN]\n"));
    EXPECT_EQ(f.title, "");
    EXPECT_EQ(f.showGrid, 0);
    ASSERT_EQ(f.GetStyleCount(), 1);
    EXPECT_EQ(f.GetStyle(0)->layerId, 5);
}

TEST(MapFormat, OnlyTheExactFirstLineMakesASheet)
{
    const char* bad[] = {"", "[FORMAT MIRELUNE 1.0] \n", "[format mirelune 1.0]\n", "\xEF\xBB\xBF[FORMAT MIRELUNE 1.0]\n",
                         "\n[FORMAT MIRELUNE 1.0]\n"};
    for (const char* text : bad) {
        CMapFormat f;
        EXPECT_FALSE(f.LoadText("x", text)) << text;
    }
    CMapFormat f;
    // CRLF line ends are accepted, and so is a final [FIN] with no newline after it.
    EXPECT_TRUE(f.LoadText("x", "[FORMAT MIRELUNE 1.0]\r\n\nID:1\r\n[FIN]\r\n"));
    EXPECT_TRUE(f.LoadText("x", "[FORMAT MIRELUNE 1.0]\n\nID:1\n[FIN]"));
}

// A sheet that says nothing after its first line, or only junk, would draw
// an empty map; one that stops inside a layer would draw the map without the
// layers after it. Both are refused, each with its reason.
TEST(MapFormat, ASheetWithoutLayersOrCutInsideOneIsRefused)
{
    struct Case {
        const char* name;
        std::string text;
        FormatLoadProblem problem;
    } cases[] = {
        {"first line only", "[FORMAT MIRELUNE 1.0]", FormatLoadProblem::NoStyles},
        {"a header only", kHead + "<TITRE>\nPlan\n\n", FormatLoadProblem::NoStyles},
        {"junk after the first line", kHead + "\n\x01\x02garbage\nmore garbage\n", FormatLoadProblem::NoStyles},
        {"cut inside the first layer", kHead + "\nNOM:Routes\nID:201\nTYPE:0\nECHROUTE:0,0,", FormatLoadProblem::Cut},
        {"cut inside a later layer", kHead + "\nID:1\n[FIN]\nNOM:Routes\nID:201\n", FormatLoadProblem::Cut},
        {"comments after the last layer", kHead + "\nID:1\n[FIN]\n; fin du fichier\n\n", FormatLoadProblem::NoProblem},
    };
    for (const Case& c : cases) {
        CMapFormat f;
        // The result starts as a value that no case expects, so each check also proves that
        // LoadText writes the reason, including NoProblem when it succeeds.
        FormatLoadProblem problem = FormatLoadProblem::NotAFile;
        EXPECT_EQ(f.LoadText("x", c.text, &problem), c.problem == FormatLoadProblem::NoProblem) << c.name;
        EXPECT_EQ(problem, c.problem) << c.name;
        if (c.problem != FormatLoadProblem::NoProblem) {
            // A refused sheet keeps no partial styles, neither by position nor in the per-layer
            // index.
            EXPECT_EQ(f.GetStyleCount(), 0) << c.name;
            EXPECT_TRUE(f.StylesOfLayer(1).empty()) << c.name;
        }
    }
    // The file reader says the same.
    tvtest::TempDir dir;
    // The first record is complete; the second has no [FIN], so Load reports Cut just as LoadText
    // does.
    tvtest::WriteFileBytes(dir.file("Coupe.txt"), kHead + "\nID:1\n[FIN]\nID:2\nTYPE:0\n");
    CMapFormat f;
    FormatLoadProblem problem = FormatLoadProblem::NoProblem;
    EXPECT_FALSE(f.Load(dir.file("Coupe.txt"), &problem));
    EXPECT_EQ(problem, FormatLoadProblem::Cut);
}

// Styles are found by position, by layer and by key through indexes that
// follow the file order.
TEST(MapFormat, StylesByPositionLayerAndKey)
{
    CMapFormat f;
    // The layer ids are 7, 8, 7, 7 and the TYPE values are 1, 1, 1, 0. Layer 7's index therefore
    // holds a, c and d in file order, and the key (7, 1) matches both a and c.
    ASSERT_TRUE(f.LoadText("x", kHead + "\nID:7\nTYPE:1\nNOM:a\n[FIN]\nID:8\nTYPE:1\nNOM:b\n[FIN]\n"
                                        "ID:7\nTYPE:1\nNOM:c\n[FIN]\nID:7\nTYPE:0\nNOM:d\n[FIN]\n"));
    ASSERT_EQ(f.GetStyleCount(), 4);
    EXPECT_EQ(f.GetStyle(3)->name, "d");
    const auto& seven = f.StylesOfLayer(7);
    ASSERT_EQ(seven.size(), 3u);
    EXPECT_EQ(seven[0]->name, "a");
    EXPECT_EQ(seven[1]->name, "c");
    EXPECT_EQ(seven[2]->name, "d");
    EXPECT_TRUE(f.StylesOfLayer(9).empty());
    EXPECT_EQ(f.FindStyle(7, 1)->name, "a"); // the first of its key
    EXPECT_EQ(f.FindStyle(8, 0), nullptr);
}

TEST(MapFormat, RecordsInFileOrder)
{
    CMapFormat f;
    // Free text between a [FIN] and the next record is skipped, and TYPE becomes classIndex.
    ASSERT_TRUE(f.LoadText("x", kHead + "\nID:1\nTYPE:0\n[FIN]\ncomment between records\nID:1\nTYPE:2\n[FIN]\n"));
    ASSERT_EQ(f.GetStyleCount(), 2);
    EXPECT_EQ(f.GetStyle(0)->classIndex, 0);
    EXPECT_EQ(f.GetStyle(1)->classIndex, 2);
    EXPECT_EQ(f.GetStyle(2), nullptr);
    EXPECT_EQ(f.GetStyle(-1), nullptr);

    // A second load replaces the styles; a failed one leaves none.
    ASSERT_TRUE(f.LoadText("y", kHead + "\nID:3\n[FIN]\n"));
    EXPECT_EQ(f.GetStyleCount(), 1);
    EXPECT_FALSE(f.LoadText("z", "nothing"));
    EXPECT_EQ(f.GetStyleCount(), 0);
    EXPECT_EQ(f.filePath, "z");
}

TEST(MapFormat, AccessorsActOnTheFirstStyleOfAKey)
{
    CMapFormat f;
    // Both records share the key (4, 1); every getter and setter below reaches only the first, so
    // the second's VISIBLE:0 cannot be seen through the key.
    ASSERT_TRUE(f.LoadText("x", kHead + "\nID:4\nTYPE:1\nVISIBLE:1\n[FIN]\nID:4\nTYPE:1\nVISIBLE:0\n[FIN]\n"));
    uint8_t v = 9;
    f.GetStyleVisible(4, 1, v);
    EXPECT_EQ(v, 1);
    f.SetStyleVisible(4, 1, 0x200); // low byte 0
    f.GetStyleVisible(4, 1, v);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(f.GetStyle(1)->visible, 0); // the later record is untouched

    f.SetStyleLabels(4, 1, 1);
    f.SetStyleContour(4, 1, 7);
    EXPECT_EQ(f.GetStyle(0)->enabled[kStyleLabel], 1);
    EXPECT_EQ(f.GetStyle(0)->enabled[kStyleContour], 7);
    f.GetStyleLabels(4, 1, v);
    EXPECT_EQ(v, 1);
    f.GetStyleContour(4, 1, v);
    // The contour field keeps the raw 7 that was set, while GetStyleContour reports only whether
    // it is nonzero, giving 1.
    EXPECT_EQ(v, 1);

    // An unknown key changes nothing and reads 0.
    f.SetStyleVisible(5, 1, 1);
    v = 9;
    f.GetStyleVisible(5, 1, v);
    EXPECT_EQ(v, 0);
    f.GetStyleContour(4, 2, v);
    EXPECT_EQ(v, 0);
}

TEST(MapFormat, VisiblePointClassesFollowTheRanges)
{
    CMapFormat f;
    // Layer 2 has TYPE 0 to 3, 300 and -1, and layer 8 has TYPE 4. Only classes 0 and 1 are both
    // visible and given an ECHPOINT range on layer 2.
    ASSERT_TRUE(f.LoadText("x", kHead + "\n"
                                        "ID:2\nTYPE:0\nVISIBLE:1\nECHPOINT:0,0,0\n[FIN]\n"
                                        "ID:2\nTYPE:1\nVISIBLE:1\nECHPOINT:10,0,100\n[FIN]\n"
                                        "ID:2\nTYPE:2\nVISIBLE:0\nECHPOINT:0,0,0\n[FIN]\n"
                                        "ID:2\nTYPE:3\nVISIBLE:1\n[FIN]\n"
                                        "ID:2\nTYPE:300\nVISIBLE:1\nECHPOINT:0,0,0\n[FIN]\n"
                                        "ID:2\nTYPE:-1\nVISIBLE:1\nECHPOINT:0,0,0\n[FIN]\n"
                                        "ID:8\nTYPE:4\nVISIBLE:1\nECHPOINT:0,0,0\n[FIN]\n"));
    struct Case {
        float scale;
        uint8_t expected[6];
    } cases[] = {
        {5, {1, 0, 7, 7, 7, 7}},
        {10, {1, 1, 7, 7, 7, 7}},
        {100, {1, 1, 7, 7, 7, 7}},
        {101, {1, 0, 7, 7, 7, 7}},
    };
    for (const Case& c : cases) {
        // The entries start at 7 so the test can tell which ones the call writes. Class 2
        // (VISIBLE:0), class 3 (no ECHPOINT), class 4 (layer 8) and TYPE 300 or -1 (outside the
        // six slots) all leave theirs at 7. ECHPOINT 10,0,100 gives 1 for scales 10 through 100
        // and 0 at 5 and 101, while 0,0,0 gives 1 at every scale tried.
        uint8_t classes[6] = {7, 7, 7, 7, 7, 7};
        f.GetVisiblePointClasses(2, c.scale, classes, 6);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(classes[i], c.expected[i]) << "scale " << c.scale << " class " << i;
    }
}

TEST(MapFormat, PrepareLoadsTexturesAndFontsFromTheResFolder)
{
    CMapFormat f;
    // The sheet sits directly in a Format folder, so its textures are looked for in the sibling
    // Res folder. Its first record names three textures and two fonts, and the record with ID:1
    // names none.
    ASSERT_TRUE(f.LoadText("/cartes/Format/Plan.txt",
                           kHead + "\n"
                                   "TEXPOINT:Ville.bmp\nTEXLIGNE:Absent.bmp\nTEXSURFACE:Bois.bmp,100\n"
                                   "GDEPOLICETOPO:Verdana,-20,1,1,0\nPOLICETOPOSORTIE:Arial\n[FIN]\n"
                                   "ID:1\n[FIN]\n"));
    FakeResources res;
    f.Prepare(res);
    // The order is fixed: create the store, set the folder, load the default font bitmap, load the
    // point, line and surface textures, then make the fonts named by the record.
    std::vector<std::string> expected = {"create", "folder /cartes/Format/Res/", "font Arial12.bmp",
                                         "texture Ville.bmp", "texture Absent.bmp", "texture Bois.bmp",
                                         "make font Verdana", "make font Arial"};
    EXPECT_EQ(res.calls, expected);
    EXPECT_EQ(f.prepared, 1);

    const CLayerStyle& s = *f.GetStyle(0);
    EXPECT_EQ(s.pointTextureSlot, 1);
    // The failed Absent.bmp leaves -1, and the contour slot, never named, is -1 as well.
    EXPECT_EQ(s.lineTextureSlot, -1);
    EXPECT_EQ(s.contourTextureSlot, -1);
    EXPECT_EQ(s.surfaceTextureSlot, 2);
    ASSERT_TRUE(s.fonts[kLargePlaceFont]);
    // GDEPOLICETOPO gives face, height, bold, italic and underline: height -20, bold 1 raised to
    // weight 700, and italic 1. POLICETOPOSORTIE names only a face and so gets the default height
    // -12. Font slots the sheet does not name stay empty.
    EXPECT_EQ(RequestOf(s.fonts[kLargePlaceFont]).height, -20);
    EXPECT_EQ(RequestOf(s.fonts[kLargePlaceFont]).weight, 700);
    EXPECT_TRUE(RequestOf(s.fonts[kLargePlaceFont]).italic);
    EXPECT_FALSE(s.fonts[kSmallPlaceFont]);
    EXPECT_FALSE(s.fonts[kRoadNumberFont]);
    ASSERT_TRUE(s.fonts[kExitFont]);
    EXPECT_EQ(RequestOf(s.fonts[kExitFont]).height, -12);

    // Once only.
    res.calls.clear();
    // The prepared flag makes a second Prepare do nothing.
    f.Prepare(res);
    EXPECT_TRUE(res.calls.empty());
}

TEST(MapFormat, TextureFolderNeedsAFormatFolder)
{
    // The folder is the nearest ancestor whose name is exactly "Format" with "/Res/" added,
    // whatever separators the path uses. Thus "/a/Format/Formats/" resolves to "/a/Format/Res/",
    // while "format", "MyFormat" and a relative "Format" with nothing before it all give "".
    EXPECT_EQ(TextureFolderOf("C:\\Carto\\Format\\Plan.txt"), "C:\\Carto\\Format/Res/");
    EXPECT_EQ(TextureFolderOf("/a/Format/b/Format/Plan.txt"), "/a/Format/b/Format/Res/");
    EXPECT_EQ(TextureFolderOf("/a/Format/Formats/Plan.txt"), "/a/Format/Res/");
    EXPECT_EQ(TextureFolderOf("/a/format/Plan.txt"), "");
    EXPECT_EQ(TextureFolderOf("Format/Plan.txt"), "");
    EXPECT_EQ(TextureFolderOf("/a/MyFormat/Plan.txt"), "");

    // Such a sheet loads but is never prepared.
    CMapFormat f;
    // Under Styles there is no Format folder, so TextureFolderOf is empty and Prepare asks for
    // nothing and leaves prepared at 0.
    ASSERT_TRUE(f.LoadText("/a/Styles/Plan.txt", kHead + "\nTEXPOINT:Ville.bmp\n[FIN]\n"));
    FakeResources res;
    f.Prepare(res);
    EXPECT_TRUE(res.calls.empty());
    EXPECT_EQ(f.prepared, 0);
}

TEST(MapFormat, LoadsEverySheetOfTheFormatFolderInNameOrder)
{
    tvtest::TempDir dir;
    // Three real sheets and one text file that lacks the head, named so that name order differs
    // from the order of writing.
    std::filesystem::create_directories(dir.path() / "Format" / "Res");
    tvtest::WriteFileBytes(dir.file("Format/B-plan.txt"), kHead + "<TITRE>\nPlan\n\nID:1\n[FIN]\n");
    tvtest::WriteFileBytes(dir.file("Format/A-route.txt"), kHead + "<TITRE>\nRoutes\n\nID:2\n[FIN]\n");
    tvtest::WriteFileBytes(dir.file("Format/C-notes.txt"), "pas une feuille de style\n");
    tvtest::WriteFileBytes(dir.file("Format/D-relief.txt"), kHead + "<TITRE>\nRelief\n\nID:3\n[FIN]\n");

    // The engine settings list the map folder's Format folder.
    auto store = std::make_shared<tvsettings::MemorySettingsStore>();
    // The settings store points the map folder setting at the temp directory, so CMapSettings
    // lists the four .txt files of its Format folder.
    store->SetValue(tvsettings::Root::LocalMachine, "SOFTWARE\\Dravelin\\Trevolunde\\Mirelune\\Settings",
                    "DossierCarto", tvsettings::Value::String(dir.str()));
    CRegistrySettings::SetDefaultStore(store);
    CMapSettings settings;
    settings.Load("Dravelin", "Trevolunde", "5.0");
    ASSERT_EQ(settings.GetFormatCount(), 4);

    // The sheets come back in name order, A, B and D, since C is refused. formatId is the file's
    // index in the settings list, so dropping C leaves a gap and Relief gets 3.
    auto formats = LoadFormats(settings);
    ASSERT_EQ(formats.size(), 3u);
    EXPECT_EQ(formats[0]->title, "Routes");
    EXPECT_EQ(formats[0]->formatId, 0);
    EXPECT_EQ(formats[1]->title, "Plan");
    EXPECT_EQ(formats[1]->formatId, 1);
    EXPECT_EQ(formats[1]->GetStyleCount(), 1);
    EXPECT_EQ(formats[2]->title, "Relief");
    EXPECT_EQ(formats[2]->formatId, 3); // index 2 is no sheet and has no format
    EXPECT_EQ(formats[1]->filePath, dir.str() + "/Format/B-plan.txt");

    // A missing file yields no format from LoadFormats and false from Load.
    EXPECT_TRUE(LoadFormats(std::vector<std::string>{dir.file("absent.txt")}).empty());
    CMapFormat missing;
    EXPECT_FALSE(missing.Load(dir.file("absent.txt")));
    // A named pipe named like a style sheet: refused without waiting for a writer.
    tvtest::MakeFifo(dir.file("tube.txt"));
    bool loaded = true;
    // ReturnsWithoutWriter fails if the call blocks while the pipe has no writer, so Load must not
    // wait on opening or reading it.
    EXPECT_TRUE(tvtest::ReturnsWithoutWriter(dir.file("tube.txt"), [&] { loaded = CMapFormat().Load(dir.file("tube.txt")); }));
    EXPECT_FALSE(loaded);
}
