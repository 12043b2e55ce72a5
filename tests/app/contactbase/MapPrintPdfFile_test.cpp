// The map printed to the toolkit's file printer as a PDF file: the page is
// written away from the window's thread while the print's work runs (the
// toolkit's printer wrote it on the window's thread once the page was
// drawn), the file holds the very page the toolkit's printer writes (the
// same image, the same rendering), the dialog's choices are kept as after
// the toolkit's print, and a file that cannot be written is told in French.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include <wx/cmndata.h>

#include "tests/app/contactbase/MapPrintOnDesktop.h"
#include "tests/support/PdfPrinting.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/WxPump.h"

namespace {

namespace fs = std::filesystem;
using tvtest::Pump;

// The choices the print dialog started from and kept after a print.
struct KeptChoices {
    wxString printer;
    std::string uri;
    wxPrintOrientation orientation = wxPORTRAIT;
    wxPaperSize paper = wxPAPER_NONE;
    bool operator==(const KeptChoices&) const = default;
};

class MapPrintPdfFileTest : public basetest::MapPrintOnDesktop {
protected:
    // Restores the view's default work runner, PDF writer and message sink, since every test in
    // the suite drives the same program and view.
    void TearDown() override
    {
        view->SetWorkRunner({});
        view->SetToolkitWritesPdfFiles(false);
        view->SetMessageSink(nullptr);
    }

    // "Imprimer" to the file printer writing pdf, the dialog answered
    // "Imprimer"; whether the dialog was answered.
    bool PrintTo(const std::string& pdf)
    {
        // A failure here is only an expectation, so the print still runs and the test reports both
        // problems.
        EXPECT_TRUE(tvtest::ChoosePdfFile(view->PrintChoices(), pdf));
        // The accepter must exist before the command so that it is in place when the dialog opens.
        // PrintTo is true only when Accepted() reports exactly 1.
        tvtest::PrintDialogAccepter accepter;
        Command(cmd::kPrint);
        Pump(200);
        return accepter.Accepted() == 1;
    }

    KeptChoices Kept()
    {
        wxPrintData& data = view->PrintChoices().GetPrintData();
        // The cast yields null when the print data's native part is not GTK's; the uri then stays
        // empty.
        auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
        KeptChoices kept{data.GetPrinterName(), {}, data.GetOrientation(), data.GetPaperId()};
        // The function is looked up at run time with dlsym rather than called directly. If the
        // symbol is not found, get is null and the uri stays empty.
        const auto get = reinterpret_cast<const char* (*)(void*, const char*)>(
            dlsym(RTLD_DEFAULT, "gtk_print_settings_get"));
        const char* uri = native && get ? get(native->GetPrintConfig(), "output-uri") : nullptr;
        kept.uri = uri ? uri : "";
        return kept;
    }

    tvtest::TempDir folder;
};

// The comparison test needs both poppler tools; each must run with -v.
bool HavePoppler()
{
    return tvtest::RunPdfTool({"pdftoppm", "-v"}) && tvtest::RunPdfTool({"pdfimages", "-v"});
}

// The files a poppler tool wrote under prefix, in name order, as bytes.
std::vector<std::string> WrittenUnder(const fs::path& folder, const std::string& prefix)
{
    // Only entries whose file name starts with prefix are kept. For example, prefix "image-view-0"
    // matches "image-view-0-000.ppm".
    std::vector<fs::path> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind(prefix, 0) == 0)
            names.push_back(e.path());
    // Sorting puts both sides in the same name order, so their byte vectors compare file by file.
    std::sort(names.begin(), names.end());
    std::vector<std::string> bytes;
    for (const fs::path& n : names)
        bytes.push_back(tvtest::ReadFileBytes(n.string()));
    return bytes;
}

TEST_F(MapPrintPdfFileTest, ThePageIsWrittenAwayFromTheWindowWhileThePrintsWorkRuns)
{
    const std::string pdf = folder.file("carte.pdf");
    const std::thread::id window = std::this_thread::get_id();
    // The flag is atomic because it is set on the work's thread and read on the window's thread.
    std::atomic<bool> writtenByTheWork{false};
    std::thread::id workThread;
    // The wrapper delegates to the view's own runner. Once the work has returned, still on the
    // work's thread, it records that thread and whether the file already holds more than 1000
    // bytes, which is only true when the file was written during the work.
    const StoppableWorkRunner runner = view->WorkRunner();
    view->SetWorkRunner([&](const std::string& caption, const std::function<void(CWorkProgress&)>& work) {
        return runner(caption, [&](CWorkProgress& progress) {
            work(progress);
            workThread = std::this_thread::get_id();
            writtenByTheWork = tvtest::ReadFileBytes(pdf).size() > 1000;
        });
    });
    ASSERT_TRUE(PrintTo(pdf)) << "the print dialog did not show";
    EXPECT_TRUE(writtenByTheWork) << "the PDF file was written after the print's work, on the window's thread";
    EXPECT_NE(workThread, window);
    EXPECT_FALSE(view->IsPrintStopped());
    EXPECT_EQ(tvtest::ReadFileBytes(pdf).substr(0, 5), "%PDF-");
}

TEST_F(MapPrintPdfFileTest, TheFileHoldsThePageTheToolkitsPrinterWrites)
{
    if (!HavePoppler())
        GTEST_SKIP() << "pdftoppm and pdfimages (poppler-utils) are not installed";
    const struct {
        const char* name;
        wxPrintOrientation orientation;
        wxPaperSize paper;
    } cases[] = {
        {"A4 en portrait", wxPORTRAIT, wxPAPER_A4},
        {"A4 en paysage", wxLANDSCAPE, wxPAPER_A4},
        {"Letter en portrait", wxPORTRAIT, wxPAPER_LETTER},
    };
    // i numbers the cases, so each case's files differ: case 1 writes toolkit-1.pdf and
    // view-1.pdf.
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string n = std::to_string(i++);
        // The array is indexed by the bool: kept[true] is the toolkit's side and kept[false] is
        // the view's.
        KeptChoices kept[2];
        const auto side = [&](bool toolkit) { return std::string(toolkit ? "toolkit-" : "view-") + n; };
        for (bool toolkit : {true, false}) {
            const std::string pdf = folder.file(side(toolkit) + ".pdf");
            // Orientation and paper are set again before each side's print, so both sides print
            // from the same choices.
            view->PrintChoices().GetPrintData().SetOrientation(c.orientation);
            view->PrintChoices().GetPrintData().SetPaperId(c.paper);
            view->SetToolkitWritesPdfFiles(toolkit);
            ASSERT_TRUE(PrintTo(pdf)) << "the print dialog did not show";
            ASSERT_TRUE(fs::exists(pdf));
            kept[toolkit] = Kept();
            ASSERT_TRUE(tvtest::RunPdfTool({"pdfimages", pdf, folder.file("image-" + side(toolkit))}));
            // Rendering at 50 dpi keeps the pages small, and their bytes are compared whole.
            ASSERT_TRUE(tvtest::RunPdfTool({"pdftoppm", "-r", "50", pdf, folder.file("page-" + side(toolkit))}));
        }
        const std::vector<std::string> toolkitImages = WrittenUnder(folder.path(), "image-" + side(true));
        ASSERT_EQ(toolkitImages.size(), 1u) << "the toolkit's page holds one image";
        EXPECT_TRUE(WrittenUnder(folder.path(), "image-" + side(false)) == toolkitImages) << "the image differs";
        const std::vector<std::string> toolkitPage = WrittenUnder(folder.path(), "page-" + side(true));
        ASSERT_EQ(toolkitPage.size(), 1u);
        EXPECT_TRUE(WrittenUnder(folder.path(), "page-" + side(false)) == toolkitPage)
            << "the page renders otherwise at 50 dpi";
        EXPECT_EQ(kept[false].printer, kept[true].printer);
        EXPECT_EQ(kept[false].orientation, kept[true].orientation);
        EXPECT_EQ(kept[false].paper, kept[true].paper);
        // The printer, orientation and paper are compared with the toolkit's side; the uri is only
        // required to name the view's own file.
        EXPECT_NE(kept[false].uri.find(side(false) + ".pdf"), std::string::npos) << kept[false].uri;
    }
}

TEST_F(MapPrintPdfFileTest, AFileThatCannotBeWrittenIsToldInFrench)
{
    tvtest::RecordingSink sink;
    view->SetMessageSink(&sink);
    // The folder "absent" is never created inside the temporary folder, so the file cannot be
    // written.
    const std::string pdf = folder.file("absent/carte.pdf");
    ASSERT_TRUE(PrintTo(pdf)) << "the print dialog did not show";
    EXPECT_FALSE(fs::exists(pdf));
    ASSERT_EQ(sink.messages.size(), 1u);
    // The literal is split after \xE9 because a hex escape would otherwise also take the following
    // c as a hex digit.
    EXPECT_EQ(sink.messages[0], "Le fichier " + pdf + " n'a pas pu \xEAtre \xE9" "crit : son dossier n'existe pas.");
}

} // namespace
