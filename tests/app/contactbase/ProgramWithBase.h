#pragma once
// The running program with a contact base made by qvttool from a CSV: the
// program started over a map folder, the document's file dialogs answered
// with the base, the progress dialog's last counters recorded, and probes of
// the map's pixels and of the hover bubble.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <strings.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <wx/glcanvas.h>
#include <wx/stattext.h>

#include "editions/EditionSettings.h"
#include "app/ui/FrameGeocoding.h"
#include "app/ui/GeocodeProgressDialog.h"
#include "app/ui/MainFrame.h"
#include "app/ui/SidePanel.h"
#include "app/ui/TibravelApp.h"
#include "panels/ui/contacts/ContactsPanel.h"
#include "panels/ui/contacts/ContactsTree.h"
#include "shell/view/TibravelDoc.h"
#include "shell/framecore/CommandIds.h"
#include "shell/view/MapTooltipDialog.h"
#include "shell/view/TibravelView.h"
#include "sources/contactbase/BaseFileProblem.h"
#include "sources/contactbase/ContactBase.h"
#include "tests/support/BackBufferPixel.h"
#include "tests/support/BadBaseFiles.h"
#include "tests/support/DemoMapFolder.h"
#include "tests/support/GeoTestMap.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/RunningApp.h"
#include "tests/support/TestSupport.h"
#include "tools/mapres/Markers.h"
#include "tools/qvttool/QvtTool.h"

namespace basetest {

using tvtest::Pump;

struct QuietSink : CMessageSink {
    // While set, the messages a test expects are kept there instead.
    std::vector<std::string>* kept = nullptr;
    void ShowMessage(const std::string& text) override
    {
        if (kept)
            kept->push_back(text);
        else
            ADD_FAILURE() << text;
    }
    bool AskYesNo(const std::string& text) override
    {
        ADD_FAILURE() << text;
        return false;
    }
};

using Counters = std::array<std::string, kPrecisionLevelCount>;

// The geocoder's small map of Dijon with the marker bitmaps and a style
// sheet of its own.
inline bool WriteProgramMap(const std::string& root)
{
    if (!geotest::WriteGeoTestMap(root))
        return false;
    std::filesystem::create_directories(root + "/Format/Res");
    for (const auto& [name, bytes] : mapres::BuildMarkerFiles())
        tvtest::WriteFileBytes(root + "/Format/Res/" + name, bytes);
    // One layer the map does not have: a sheet must describe a layer, and
    // nothing of the map is drawn under the markers.
    tvtest::WriteFileBytes(root + "/Format/1essai.txt",
                           "[FORMAT MIRELUNE 1.0]\n<TITRE>\nEssai\n<ECHELLE>\n0\n\nID:9999\nTYPE:0\n[FIN]\n");
    return true;
}

// A company of a fixture's CSV and the precision it must reach.
struct Company {
    const char* name;
    const char* phone;
    int level;
};

class ProgramWithBase : public ::testing::Test {
protected:
    // Settings in dir for the map folder (user values of the map key added),
    // the caches in dir/donnees, dir/base.csv written and made into
    // dir/base.qvt by qvttool, then the program started; beforeStart sees
    // the application object before it starts.
    static void Start(const std::string& map, const std::string& userValues, const std::string& csv,
                      const std::function<void(CTibravelApp&)>& beforeStart = {})
    {
        tvtest::UseTestProfile(s_dir->str(), map, "[Software\\Dravelin\\Trevolunde\\Mirelune]\n" + userValues);
        tvtest::WriteFileBytes(s_dir->file("base.csv"), csv);
        std::ostringstream out, err;
        s_qvtMade = RunQvtTool({"csv2qvt", s_dir->file("base.csv"), s_dir->file("base.qvt")}, out, err) == 0;
        s_app = new CTibravelApp;
        s_app->SetMessageSink(&s_sink);
        if (beforeStart)
            beforeStart(*s_app);
        s_started = tvtest::StartApp(s_app);
    }

    // The user values of a program over the geocoder's small map (Dijon at
    // 5 m per pixel, both countries shown) whose address book is the vCard
    // folder cards.
    static std::string DijonWithCards(const std::string& cards)
    {
        return "\"Position2D\"=\"0,WGS84,5.0000,+5.015000,+47.310000\"\n\"Format2D\"=\"0\"\n"
               "\"EtatPays\"=\"1,0,1,1,\"\n[Software\\Dravelin\\Trevolunde\\Settings]\n\"DossierContacts\"=\"" +
               cards + "\"\n";
    }

    // The geocoder's small map with the markers and one format in
    // s_dir/carto, then the program started over it: both countries shown,
    // France current, Dijon at 5 m per pixel. False when the map could not
    // be written.
    static bool StartOnTestMap(const std::string& csv)
    {
        const std::string map = s_dir->file("carto");
        const bool written = WriteProgramMap(map);
        Start(map,
              "\"Position2D\"=\"0,WGS84,5.0000,+5.015000,+47.310000\"\n\"Format2D\"=\"0\"\n\"EtatPays\"=\"1,0,1,1,\"\n",
              csv);
        return written;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_qvtMade) << "qvttool could not make the base";
        ASSERT_TRUE(s_started) << "the program did not start (run under xvfb-run)";
        frame = s_app->MainFrame();
        ASSERT_NE(frame, nullptr);
        view = frame->ActiveView();
        ASSERT_NE(view, nullptr);
        canvas = view->GLCanvas();
        ASSERT_NE(canvas, nullptr);
        frame->SetBaseFileChooser([this](std::string& path) {
            ++chooserCalls;
            path = s_dir->file("base.qvt");
            return true;
        });
        frame->LocatingPassUi().SetProgressWatcher([this](CGeocodeProgressDialog& dialog) {
            shownCaption = dialog.GetTitle().ToStdString();
            for (int level = 0; level < kPrecisionLevelCount; ++level)
                shownCounts[level] = dialog.Counter(level)->GetLabel().ToStdString();
            frameEnabledDuringPass = frame->IsEnabled();
            busyDuringPass = s_app->Services().busy;
        });
    }

    void Command(int id)
    {
        wxCommandEvent e(wxEVT_MENU, WxIdOf(id));
        frame->GetEventHandler()->ProcessEvent(e);
        Pump(200);
    }
    const ContactBaseRecord* Find(const char* name) const
    {
        const CContactBase* base = frame->ContactBase();
        for (int i = 0; base && i < base->GetCount(); ++i)
            if (std::string(base->GetRecord(i)->name) == name)
                return base->GetRecord(i);
        return nullptr;
    }
    // The canvas pixel (y downwards) of a map position.
    wxPoint PixelOf(float x, float y) const
    {
        float wx = 0, wy = 0;
        view->Engine().MapToScreen(x, y, wx, wy);
        return {static_cast<int>(std::lround(wx)), canvas->GetClientSize().y - 1 - static_cast<int>(std::lround(wy))};
    }
    // Whether a pixel of that colour lies within 3 pixels of p in the back
    // buffer, once the frame under way is shown.
    bool ColourNear(wxPoint p, mapres::Rgb c)
    {
        EXPECT_TRUE(tvtest::UntilFrameShown(*view)) << "the map's frame was not shown";
        return BackBufferColourNear(p, c);
    }
    // The same in the back buffer as it stands: a frame under way holds there
    // what its parts drew so far.
    bool BackBufferColourNear(wxPoint p, mapres::Rgb c)
    {
        EXPECT_TRUE(view->Engine().GetContext().MakeCurrent());
        uint8_t px[7 * 7 * 3] = {};
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(p.x - 3, canvas->GetClientSize().y - 1 - p.y - 3, 7, 7, GL_RGB, GL_UNSIGNED_BYTE, px);
        for (int i = 0; i < 49; ++i)
            if (px[3 * i] == c.r && px[3 * i + 1] == c.g && px[3 * i + 2] == c.b)
                return true;
        return false;
    }
    void Hover(wxPoint p)
    {
        wxMouseEvent move(wxEVT_MOTION);
        move.SetPosition(p);
        move.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(move);
    }

    // With a base loaded: each file of files that the edition refuses, picked
    // from the menu and given at start-up, is named in one message (said
    // records what the program says), and the loaded base, its page and the
    // title stay as they were.
    void ExpectEachRefusedAndTheBaseKept(const std::vector<contacttest::BadBaseFile>& files,
                                         const EditionSettings& edition, tvtest::RecordingSink& said)
    {
        CTibravelDoc* doc = frame->Document();
        const CContactBase* loaded = frame->ContactBase();
        ASSERT_TRUE(doc && doc->IsBaseLoaded() && loaded);
        const uint64_t generation = loaded->GetGeneration();
        const wxString title = frame->GetTitle();
        CContactsPanel* contacts = frame->SidePanel()->Contacts();
        ASSERT_NE(contacts, nullptr);
        const wxString label = contacts->Tree()->GetItemText(contacts->BaseNode());
        // A company selected in the page: a file refused by its type or
        // header (all but a CSV file's rows) leaves the page untouched.
        const wxTreeItemId selected = contacts->PointOf(0);
        const auto refusedAtOnce = [](const std::string& path) {
            return path.size() < 4 || strcasecmp(path.c_str() + path.size() - 4, ".csv") != 0;
        };
        for (const contacttest::BadBaseFile& f : files) {
            const BaseFileProblem& problem = edition.isDirectoryEdition ? f.directory : f.first;
            if (!problem)
                continue; // a file this edition opens
            const std::vector<std::string> expected{
                BaseFileProblemText(f.path, problem, edition.productName, edition.isDirectoryEdition)};
            for (const bool atStart : {false, true}) {
                const std::string what = std::string(f.label) + (atStart ? " at start-up" : " from the menu");
                said.messages.clear();
                contacts->Tree()->SelectItem(selected);
                ASSERT_EQ(contacts->Tree()->GetSelection(), selected) << what;
                if (atStart) {
                    EXPECT_TRUE(doc->OpenContactBase(f.path));
                    Pump(50);
                } else {
                    frame->SetBaseFileChooser([path = f.path](std::string& chosen) {
                        chosen = path;
                        return true;
                    });
                    Command(cmd::kLoadContactBase);
                }
                EXPECT_EQ(said.messages, expected) << what;
                EXPECT_TRUE(doc->IsBaseLoaded()) << what;
                EXPECT_EQ(frame->ContactBase(), loaded) << what;
                EXPECT_EQ(loaded->GetGeneration(), generation) << what;
                EXPECT_EQ(frame->GetTitle(), title) << what;
                EXPECT_EQ(contacts->Tree()->GetItemText(contacts->BaseNode()), label) << what;
                if (refusedAtOnce(f.path))
                    EXPECT_EQ(contacts->Tree()->GetSelection(), selected) << what;
            }
        }
    }

    // The company's record drawn in its level's colour once the view is
    // centred on it, and named with its phone by the hover bubble.
    void ExpectDrawnAndNamed(const Company& c, const ContactBaseRecord& r)
    {
        view->CenterOn(r.x, r.y);
        Pump(100);
        const wxPoint at = PixelOf(r.x, r.y);
        EXPECT_TRUE(ColourNear(at, mapres::LevelColour(c.level))) << c.name;
        Hover(at);
        ASSERT_NE(view->Bubble(), nullptr);
        EXPECT_TRUE(view->Bubble()->IsShown()) << c.name;
        EXPECT_EQ(view->Bubble()->GetLines().Lines(), (std::vector<std::string>{std::string(c.name) + " " + c.phone}));
        EXPECT_EQ(view->LastHover().company, &r);
        view->HideBubble();
    }

    // Every question answered "Oui" and counted; any other message fails.
    struct AnswerYes : CMessageSink {
        void ShowMessage(const std::string& text) override { ADD_FAILURE() << text; }
        bool AskYesNo(const std::string&) override { return ++asked, true; }
        int asked = 0;
    };

    // The program speaks to sink until the guard goes, then to the quiet one.
    using SinkGuard = std::unique_ptr<CTibravelApp, void (*)(CTibravelApp*)>;
    static SinkGuard SpeakTo(CMessageSink* sink)
    {
        s_app->SetMessageSink(sink);
        return SinkGuard(s_app, [](CTibravelApp* app) { app->SetMessageSink(&s_sink); });
    }

    static inline tvtest::TempDir* s_dir = nullptr;
    static inline CTibravelApp* s_app = nullptr;
    static inline bool s_started = false, s_qvtMade = false;
    static inline QuietSink s_sink;
    CMainFrame* frame = nullptr;
    CTibravelView* view = nullptr;
    wxGLCanvas* canvas = nullptr;
    int chooserCalls = 0;
    std::string shownCaption;
    Counters shownCounts;
    bool frameEnabledDuringPass = true, busyDuringPass = false;
};

} // namespace basetest
