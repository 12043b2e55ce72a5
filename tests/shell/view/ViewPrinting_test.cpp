// The map view's printing, preview steps, clipboard copy and image export,
// driven in the running program on a generated map.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/generic/printps.h>
#include <wx/modalhook.h>
#include <wx/utils.h>

#include "platform/settings/FileMessages.h"
#include "app/ui/MainFrame.h"
#include "app/ui/TibravelApp.h"
#include "shell/view/MapPrintout.h"
#include "shell/view/TibravelView.h"
#include "shell/viewcore/MapImageExport.h"
#include "shell/viewcore/PrintLayout.h"
#include "tests/support/FileFaults.h"
#include "tests/support/JpegDecode.h"
#include "tests/support/RunningApp.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ViewTestMap.h"
#include "tests/support/WxPump.h"

namespace {

using tvtest::Pump;

// Records what is said and answers the questions as told.
struct AnsweringSink : CMessageSink {
    void ShowMessage(const std::string& text) override { said.push_back(text); }
    bool AskYesNo(const std::string& text) override
    {
        asked.push_back(text);
        return answer;
    }
    std::vector<std::string> said, asked;
    bool answer = false;
};

// Steps a page printing through the view receives, in order; its end steps
// clear its flag in the view, as the real pages do.
struct RecordingClient : IViewPrintClient {
    explicit RecordingClient(CTibravelView* v) : view(v) {}
    void ResetPagination() override { steps += "reset "; }
    void Paginate(wxDC&, ViewPrintInfo& info) override
    {
        steps += "paginate ";
        info.maxPage = 3;
    }
    void PrepareDC(wxDC&, ViewPrintInfo& info) override
    {
        steps += "prepare ";
        info.maxPage = 3;
    }
    void BeginPrinting(wxDC&, ViewPrintInfo& info) override
    {
        steps += "begin ";
        info.maxPage = 3;
    }
    void PrintPage(wxDC&, ViewPrintInfo& info) override { steps += "page" + std::to_string(info.currentPage) + " "; }
    void EndPrinting(ViewPrintInfo&) override
    {
        steps += "end ";
        view->SetRoadBookPrinting(nullptr);
    }
    void EndPrintPreview() override
    {
        steps += "preview-end ";
        view->SetRoadBookPrinting(nullptr);
    }
    CTibravelView* view;
    std::string steps;
};

struct FakeStatistic : IPrintedStatistic {
    std::string Name() const override { return "Chiffre d'affaires"; }
    std::string SecondTitle() const override { return ""; }
    std::string Unit() const override { return "\x80"; }
    int CountDisplayLines(int level) const override { return level == builtLevel ? static_cast<int>(lines.size()) : 0; }
    void BuildDisplayLines(int level) override { builtLevel = level; }
    std::string DisplayLine(int index) const override
    {
        return index >= 0 && index < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(index)] : "";
    }
    void FreeDisplayLines() override { builtLevel = -1; ++frees; }
    std::vector<std::string> lines;
    int builtLevel = -1;
    int frees = 0;
};

// A print job as a preview renders it.
struct PreviewPrintout : CMapPrintout {
    using CMapPrintout::CMapPrintout;
    bool IsPreview() const override { return true; }
};

// A printer page of 8.5 x 11 inches at 100 pixels per inch.
constexpr int kPageW = 850, kPageH = 1100, kPpi = 100;

struct Rgb {
    int r, g, b;
};

Rgb PixelOf(const wxImage& image, int x, int y)
{
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

bool IsWhite(const Rgb& c)
{
    return c.r > 245 && c.g > 245 && c.b > 245;
}

// The map's red square (200, 0, 0) at the centre, within a tolerance.
bool IsRed(const Rgb& c, int tolerance = 0)
{
    return std::abs(c.r - viewtest::kRed[0]) <= tolerance && c.g <= tolerance && c.b <= tolerance;
}

uint32_t U32(const std::string& b, size_t at)
{
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 | static_cast<uint8_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

class ViewPrintingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new tvtest::TempDir;
        // Centred on the red square at 1 m per pixel; frames presented by
        // swapping buffers, as the program does by default.
        viewtest::UseViewTestMap(*s_dir);
        s_app = new CTibravelApp;
        s_started = tvtest::StartApp(s_app);
        if (s_started) {
            s_app->MainFrame()->SetSize(0, 0, 1100, 800);
            Pump(800);
        }
    }
    static void TearDownTestSuite() { delete s_dir; }

    void SetUp() override
    {
        ASSERT_TRUE(s_started) << "the program did not start (run under xvfb-run)";
        frame = s_app->MainFrame();
        view = frame->ActiveView();
        ASSERT_NE(view, nullptr);
        ASSERT_GT(view->Window()->PaintCount(), 0) << "the GL map window never painted";
        view->SetMessageSink(&sink);
    }
    void TearDown() override
    {
        if (view)
            view->SetMessageSink(nullptr);
    }

    // The picture is one pixel smaller than the map rectangle each way.
    wxSize PictureSize() const
    {
        const int* r = view->MapRect(); // left, top, right, bottom
        return wxSize(r[2] - r[0], r[3] - r[1]);
    }

    // One page of a print job of the view on a white memory DC standing for
    // the printer's page.
    // A preview draws on the on-screen page, here half the printer's.
    wxImage PrintToImage(int page, int* maxPage, bool preview = false)
    {
        wxBitmap bitmap(preview ? kPageW / 2 : kPageW, preview ? kPageH / 2 : kPageH, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        std::unique_ptr<CMapPrintout> job =
            preview ? std::make_unique<PreviewPrintout>(view) : std::make_unique<CMapPrintout>(view);
        CMapPrintout& printout = *job;
        printout.SetDC(&dc);
        printout.SetPageSizePixels(kPageW, kPageH);
        printout.SetPPIPrinter(kPpi, kPpi);
        printout.SetPaperRectPixels(wxRect(0, 0, kPageW, kPageH));
        printout.OnPreparePrinting();
        int minP = 0, from = 0, to = 0;
        printout.GetPageInfo(&minP, maxPage, &from, &to);
        printout.OnBeginPrinting();
        EXPECT_TRUE(printout.OnBeginDocument(minP, *maxPage));
        EXPECT_TRUE(printout.OnPrintPage(page));
        printout.OnEndDocument();
        printout.OnEndPrinting();
        printout.SetDC(nullptr);
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }

    // The preview command's window, once it has rendered page 1.
    wxPreviewFrame* OpenPreview()
    {
        view->OnFilePrintPreview();
        EXPECT_TRUE(view->IsPreviewOpen());
        Pump(500);
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* p = dynamic_cast<wxPreviewFrame*>(w); p && p->IsShown())
                return p;
        return nullptr;
    }

    static inline tvtest::TempDir* s_dir = nullptr;
    static inline CTibravelApp* s_app = nullptr;
    static inline bool s_started = false;
    CMainFrame* frame = nullptr;
    CTibravelView* view = nullptr;
    AnsweringSink sink;
};

TEST_F(ViewPrintingTest, ExportWritesTheMapAsBmpAndJpeg)
{
    const wxSize size = PictureSize();
    ASSERT_GT(size.x, 10);
    ASSERT_GT(size.y, 10);

    const std::string bmpPath = s_dir->file("carte.BMP");
    ASSERT_TRUE(view->ExportMapImageTo(bmpPath));
    const std::string bmp = tvtest::ReadFileBytes(bmpPath);
    const uint32_t stride = PictureRowBytes(size.x);
    const uint32_t imageSize = stride * static_cast<uint32_t>(size.y);
    ASSERT_EQ(bmp.size(), 54 + imageSize);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(U32(bmp, 2), 54 + imageSize);
    EXPECT_EQ(U32(bmp, 6), 0u);
    EXPECT_EQ(U32(bmp, 10), 54u);
    EXPECT_EQ(U32(bmp, 14), 40u);
    EXPECT_EQ(static_cast<int>(U32(bmp, 18)), size.x);
    EXPECT_EQ(static_cast<int>(U32(bmp, 22)), size.y);
    EXPECT_EQ(U32(bmp, 26), 1u | 24u << 16); // planes, bits
    EXPECT_EQ(U32(bmp, 30), 0u);
    EXPECT_EQ(U32(bmp, 34), imageSize);
    // Black frame, the map inside (BGR).
    auto bgr = [&](int x, int yFromBottom) {
        const size_t at = 54 + static_cast<size_t>(stride) * yFromBottom + 3 * x;
        return Rgb{static_cast<uint8_t>(bmp[at + 2]), static_cast<uint8_t>(bmp[at + 1]), static_cast<uint8_t>(bmp[at])};
    };
    for (const auto& [x, y] : {std::pair{0, 0}, {size.x - 1, size.y - 1}, {size.x / 2, 0}, {0, size.y / 2}}) {
        const Rgb c = bgr(x, y);
        EXPECT_EQ(c.r + c.g + c.b, 0) << x << "," << y;
    }
    // The red square in the middle, white map around it.
    EXPECT_TRUE(IsRed(bgr(size.x / 2, size.y / 2)));
    EXPECT_TRUE(IsWhite(bgr(size.x / 4, size.y / 4)));

    const std::string jpgPath = s_dir->file("carte.jpg");
    ASSERT_TRUE(view->ExportMapImageTo(jpgPath));
    tvtest::Decoded jpg;
    ASSERT_TRUE(tvtest::DecodeJpeg(jpgPath, jpg));
    EXPECT_EQ(jpg.width, size.x);
    EXPECT_EQ(jpg.height, size.y);
    ASSERT_EQ(jpg.components, 3);
    auto rgb = [&](int x, int yFromTop) {
        const uint8_t* p = &jpg.pixels[(static_cast<size_t>(yFromTop) * size.x + x) * 3];
        return Rgb{p[0], p[1], p[2]};
    };
    EXPECT_TRUE(IsRed(rgb(size.x / 2, size.y / 2), 8));
    EXPECT_TRUE(IsWhite(rgb(size.x / 4, size.y / 4)));
    EXPECT_TRUE(IsWhite(rgb(1, 1))) << "no frame in a JPEG";

    // Only ".bmp" and ".jpg" write; the attachment goes to a private folder.
    EXPECT_FALSE(view->ExportMapImageTo(s_dir->file("carte.jpeg")));
    EXPECT_FALSE(std::filesystem::exists(s_dir->file("carte.jpeg")));
    ASSERT_EQ(sink.said.size(), 1u);
    EXPECT_EQ(sink.said[0], kNotAnImageNameMessage);
    sink.said.clear();
    const std::string attachment = view->WriteMapImageAttachment();
    ASSERT_FALSE(attachment.empty());
    tvtest::Decoded mail;
    EXPECT_TRUE(tvtest::DecodeJpeg(attachment, mail));
    EXPECT_EQ(mail.width, size.x);
    EXPECT_EQ(std::filesystem::status(std::filesystem::path(attachment).parent_path()).permissions() &
                  (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    std::filesystem::remove(attachment);
    EXPECT_TRUE(sink.said.empty());

    // On a full disk both files stay as they were and each failure is told,
    // naming the file.
    const std::string oldBmp = tvtest::ReadFileBytes(bmpPath), oldJpg = tvtest::ReadFileBytes(jpgPath);
    {
        tvtest::FullDisk full(1000);
        EXPECT_FALSE(view->ExportMapImageTo(bmpPath));
        EXPECT_FALSE(view->ExportMapImageTo(jpgPath));
    }
    EXPECT_EQ(tvtest::ReadFileBytes(bmpPath), oldBmp);
    EXPECT_EQ(tvtest::ReadFileBytes(jpgPath), oldJpg);
    EXPECT_EQ(sink.said, (std::vector<std::string>{FileWriteFailedText(bmpPath, ENOSPC),
                                                   FileWriteFailedText(jpgPath, ENOSPC)}));
    sink.said.clear();

    // In a folder the user may not write, each failure names the file and
    // why, as on a full disk; the files there stay as they were.
    const std::string locked = s_dir->file("lecture-seule");
    std::filesystem::create_directories(locked);
    tvtest::WriteFileBytes(locked + "/carte.bmp", oldBmp);
    {
        tvtest::ReadOnlyFolder readOnly(locked);
        EXPECT_FALSE(view->ExportMapImageTo(locked + "/carte.bmp"));
        EXPECT_FALSE(view->ExportMapImageTo(locked + "/carte.jpg"));
    }
    EXPECT_EQ(tvtest::ReadFileBytes(locked + "/carte.bmp"), oldBmp);
    EXPECT_FALSE(std::filesystem::exists(locked + "/carte.jpg"));
    EXPECT_EQ(sink.said,
              (std::vector<std::string>{"Le fichier " + locked + "/carte.bmp n'a pas pu \xEAtre \xE9" "crit : l'\xE9"
                                        "criture n'est pas permise.",
                                        "Le fichier " + locked + "/carte.jpg n'a pas pu \xEAtre \xE9" "crit : l'\xE9"
                                        "criture n'est pas permise."}));
    sink.said.clear();
}

TEST_F(ViewPrintingTest, AChosenNameWithoutExtensionIsWrittenWithTheFilters)
{
    sink.said.clear();
    ASSERT_TRUE(view->ExportChosenFile(s_dir->file("sans-extension"), 1));
    EXPECT_EQ(tvtest::ReadFileBytes(s_dir->file("sans-extension.bmp")).substr(0, 2), "BM");
    ASSERT_TRUE(view->ExportChosenFile(s_dir->file("sans-extension"), 0));
    tvtest::Decoded jpg;
    EXPECT_TRUE(tvtest::DecodeJpeg(s_dir->file("sans-extension.jpg"), jpg));
    EXPECT_FALSE(std::filesystem::exists(s_dir->file("sans-extension")));
    EXPECT_TRUE(sink.said.empty());

    // The completed name was not the one the dialog asked about: replacing
    // it is asked here, and No keeps the file.
    const std::string before = tvtest::ReadFileBytes(s_dir->file("sans-extension.bmp"));
    std::filesystem::resize_file(s_dir->file("sans-extension.bmp"), 10);
    sink.answer = false;
    EXPECT_FALSE(view->ExportChosenFile(s_dir->file("sans-extension"), 1));
    ASSERT_EQ(sink.asked.size(), 1u);
    EXPECT_NE(sink.asked[0].find("sans-extension.bmp existe d\xE9j\xE0"), std::string::npos) << sink.asked[0];
    EXPECT_EQ(std::filesystem::file_size(s_dir->file("sans-extension.bmp")), 10u);
    sink.answer = true;
    EXPECT_TRUE(view->ExportChosenFile(s_dir->file("sans-extension"), 1));
    EXPECT_EQ(tvtest::ReadFileBytes(s_dir->file("sans-extension.bmp")), before);
    sink.asked.clear();

    // Any other extension writes nothing, and says so.
    EXPECT_FALSE(view->ExportChosenFile(s_dir->file("carte.png"), 0));
    EXPECT_FALSE(std::filesystem::exists(s_dir->file("carte.png")));
    EXPECT_FALSE(std::filesystem::exists(s_dir->file("carte.png.jpg")));
    ASSERT_EQ(sink.said.size(), 1u);
    EXPECT_EQ(sink.said[0], kNotAnImageNameMessage);
    sink.said.clear();
    for (const char* f : {"sans-extension.bmp", "sans-extension.jpg"})
        std::filesystem::remove(s_dir->file(f));
}

// Cancels the export's save dialog without showing it (GTK's dialog gives
// no path unless a person chose one) and notes how it was made.
struct SaveDialogCancel : wxModalDialogHook {
    SaveDialogCancel() { Register(); }
    int Enter(wxDialog* dialog) override
    {
        auto* file = dynamic_cast<wxFileDialog*>(dialog);
        if (!file)
            return wxID_NONE;
        title = file->GetMessage();
        wildcard = file->GetWildcard();
        style = file->GetWindowStyle();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
    wxString title, wildcard;
    long style = 0;
};

TEST_F(ViewPrintingTest, ExportCommandAsksForTheFileFirst)
{
    SaveDialogCancel dialog;
    const auto before = std::distance(std::filesystem::directory_iterator(s_dir->path()), {});
    view->OnExportMapImage();
    EXPECT_EQ(dialog.title, "Fichier image de la carte");
    EXPECT_EQ(dialog.wildcard, "Fichiers image jpeg (*.jpg)|*.jpg|Fichiers image bitmap (*.bmp)|*.bmp");
    EXPECT_TRUE(dialog.style & wxFD_SAVE);
    EXPECT_TRUE(dialog.style & wxFD_OVERWRITE_PROMPT);
    // Cancel: nothing written, nothing said.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(s_dir->path()), {}), before);
    EXPECT_TRUE(sink.said.empty());
}

TEST_F(ViewPrintingTest, PageOneHoldsThePictureFittedAndCentred)
{
    ASSERT_TRUE(view->CaptureMapImage());
    const wxSize size = PictureSize();
    EXPECT_EQ(view->MapImage().header.width, size.x);

    int maxPage = 0;
    const wxImage image = PrintToImage(1, &maxPage);
    EXPECT_EQ(maxPage, 1); // no statistic: the map only
    EXPECT_TRUE(view->MapImage().IsEmpty()) << "the end of printing frees the picture";

    const PagePlacement p = FitPictureOnPage(kPageW, kPageH, size.x, size.y);
    ASSERT_GT(p.width, 0);
    // The picture's black frame (shrunk with the picture) at its edges,
    // white paper around it.
    const int midY = p.y + p.height / 2, midX = p.x + p.width / 2;
    EXPECT_LT(PixelOf(image, p.x, midY).g, 160);
    EXPECT_LT(PixelOf(image, p.x + p.width - 1, midY).g, 160);
    EXPECT_LT(PixelOf(image, midX, p.y).g, 160);
    EXPECT_LT(PixelOf(image, midX, p.y + p.height - 1).g, 160);
    EXPECT_TRUE(IsWhite(PixelOf(image, p.x - 4, midY)));
    EXPECT_TRUE(IsWhite(PixelOf(image, midX, p.y + p.height + 4)));
    EXPECT_TRUE(IsRed(PixelOf(image, midX, midY), 8));

    // A preview draws the page in proportion on its smaller page, and keeps
    // the picture for its next page.
    const int beside = 40; // inside the red square at full size, outside at half
    ASSERT_TRUE(IsRed(PixelOf(image, midX + beside, midY), 8));
    ASSERT_TRUE(view->CaptureMapImage());
    const wxImage half = PrintToImage(1, &maxPage, true);
    EXPECT_FALSE(view->MapImage().IsEmpty());
    view->FreeMapImage();
    EXPECT_TRUE(IsRed(PixelOf(half, midX / 2, midY / 2), 8));
    EXPECT_TRUE(IsWhite(PixelOf(half, midX / 2 + beside, midY / 2)));
    EXPECT_TRUE(IsWhite(PixelOf(half, p.x / 2 - 3, midY / 2)));
}

TEST_F(ViewPrintingTest, PrintsOnePageToAPostScriptFile)
{
    const std::string path = s_dir->file("carte.ps");
    wxPrintData data;
    data.SetFilename(path);
    data.SetPrintMode(wxPRINT_MODE_FILE);
    wxPrintDialogData dialogData(data);
    dialogData.SetToPage(9999); // every page, as the print dialog's default
    wxPostScriptPrinter printer(&dialogData);
    ASSERT_TRUE(view->CaptureMapImage());
    CMapPrintout printout(view);
    ASSERT_TRUE(printer.Print(frame, &printout, false));
    const std::string ps = tvtest::ReadFileBytes(path);
    EXPECT_EQ(ps.rfind("%!PS-Adobe", 0), 0u);
    EXPECT_NE(ps.find("showpage"), std::string::npos);
    // The picture's pixels, not an empty page.
    EXPECT_NE(ps.find("colorimage"), std::string::npos);
    EXPECT_GT(ps.size(), 20000u);
    EXPECT_TRUE(view->MapImage().IsEmpty());
}

TEST_F(ViewPrintingTest, StatisticsSheetFollowsTheMap)
{
    FakeStatistic statistic;
    statistic.lines = {"#France:1234:100.00%", "Ain:234:18.96%", "", "sans deux-points", "Aisne:1000:81.04%"};
    view->SetPrintedStatistic(&statistic, true);
    const int format = view->GetFormatId();
    view->SetFormat(2); // a statistics format: level 2
    ASSERT_TRUE(view->CaptureMapImage());

    int maxPage = 0;
    const wxImage image = PrintToImage(2, &maxPage);
    view->SetPrintedStatistic(nullptr, false);
    view->SetFormat(format);

    // 279 mm: 47 lines a page, 5 lines: one sheet page after the map.
    EXPECT_EQ(maxPage, 2);
    EXPECT_EQ(statistic.builtLevel, -1);
    EXPECT_EQ(statistic.frees, 1);
    // The green title band from x = 800 twips, 1200 twips down.
    const int titleX = 800 * kPpi / 1440 + 3, titleY = 1200 * kPpi / 1440 + 4;
    bool green = false;
    for (int dx = 0; dx < 40 && !green; ++dx) {
        const Rgb c = PixelOf(image, titleX + dx, titleY);
        green = c.r == 0 && c.g == 128 && c.b == 0;
    }
    EXPECT_TRUE(green) << "no title band";
    // Text in each of the three columns of the first line, none left of the sheet.
    auto inked = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!IsWhite(PixelOf(image, x, y)))
                    return true;
        return false;
    };
    const int bodyTop = 1200 * kPpi / 1440 + 40;
    EXPECT_TRUE(inked(5000 * kPpi / 1440, 7000 * kPpi / 1440, bodyTop, kPageH / 2));
    EXPECT_TRUE(inked(7000 * kPpi / 1440, 9000 * kPpi / 1440, bodyTop, kPageH / 2));
    EXPECT_FALSE(inked(0, 800 * kPpi / 1440 - 2, 0, kPageH));
    EXPECT_FALSE(inked(0, kPageW, kPageH / 2, kPageH)) << "five lines fill the top of the page only";
}

TEST_F(ViewPrintingTest, PagesPrintingThroughTheViewGetEveryStep)
{
    RecordingClient roadBook(view);
    view->SetRoadBookPrinting(&roadBook);
    int maxPage = 0;
    PrintToImage(2, &maxPage);
    EXPECT_EQ(maxPage, 3);
    EXPECT_EQ(roadBook.steps, "begin prepare page2 end ");

    // A preview: each step once, the end steps when its window closes.
    roadBook.steps.clear();
    view->SetRoadBookPrinting(&roadBook);
    wxPreviewFrame* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    preview->Close();
    Pump(200);
    EXPECT_EQ(roadBook.steps, "reset begin prepare page1 end preview-end ");

    // The flag cleared, the map prints again.
    ASSERT_TRUE(view->CaptureMapImage());
    PrintToImage(1, &maxPage);
    EXPECT_EQ(maxPage, 1);
    EXPECT_EQ(roadBook.steps, "reset begin prepare page1 end preview-end ");
}

TEST_F(ViewPrintingTest, PreviewKeepsThePictureUntilItsWindowCloses)
{
    wxPreviewFrame* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    // Page 1 rendered, each render a print job of its own: the picture stays.
    EXPECT_FALSE(view->MapImage().IsEmpty());
    preview->Close();
    Pump(200);
    EXPECT_FALSE(view->IsPreviewOpen());
    EXPECT_TRUE(view->MapImage().IsEmpty());
}

TEST_F(ViewPrintingTest, SmallMapAsksBeforePrintingAndCopying)
{
    frame->SetSize(0, 0, 640, 400);
    Pump(400);
    const wxSize size = PictureSize();
    ASSERT_LT(size.y, 400);
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject("avant"));
        wxTheClipboard->Close();
    }
    sink.answer = false;
    view->OnFilePrint();
    view->OnCopyMapImage();
    ASSERT_EQ(sink.asked.size(), 2u);
    EXPECT_EQ(sink.asked[0], kSmallMapPrintQuestion);
    EXPECT_EQ(sink.asked[1], kSmallMapCopyQuestion);
    EXPECT_TRUE(view->MapImage().IsEmpty());
    if (wxTheClipboard->Open()) {
        EXPECT_FALSE(wxTheClipboard->IsSupported(wxDF_BITMAP)) << "No copies nothing";
        wxTheClipboard->Close();
    }
    frame->SetSize(0, 0, 1100, 800);
    Pump(400);
}

TEST_F(ViewPrintingTest, CopyPutsTheMapOnTheClipboardAsABitmap)
{
    const wxSize size = PictureSize();
    ASSERT_GE(size.x, 400);
    ASSERT_GE(size.y, 400);
    view->OnCopyMapImage();
    EXPECT_TRUE(sink.asked.empty());
    if (!wxTheClipboard->Open())
        GTEST_SKIP() << "this display offers no clipboard";
    wxBitmapDataObject data;
    const bool got = wxTheClipboard->IsSupported(wxDF_BITMAP) && wxTheClipboard->GetData(data);
    wxTheClipboard->Close();
    if (!got)
        GTEST_SKIP() << "the clipboard of this display does not give the bitmap back";
    const wxImage image = data.GetBitmap().ConvertToImage();
    ASSERT_EQ(image.GetWidth(), size.x);
    ASSERT_EQ(image.GetHeight(), size.y);
    EXPECT_EQ(PixelOf(image, 0, 0).g, 0);
    EXPECT_TRUE(IsRed(PixelOf(image, size.x / 2, size.y / 2)));
}

} // namespace

// The picture is taken from the frame the window shows, as its last full
// paint kept it, without drawing the map again; the same bytes as the map
// drawn again into the back buffer, which a change waiting for its paint
// still asks for.
TEST_F(ViewPrintingTest, PictureOfTheShownFrameIsTheMapDrawnAgain)
{
    view->RequestFullRender();
    ASSERT_TRUE(view->Engine().IsRestoreOnly());
    const int renders = view->FullRenderCount();
    const std::string shownPath = s_dir->file("shown.bmp");
    ASSERT_TRUE(view->ExportMapImageTo(shownPath));
    EXPECT_EQ(view->FullRenderCount(), renders) << "the map was drawn again for its picture";

    view->Engine().SetRestoreOnly(false);
    const std::string drawnPath = s_dir->file("drawn.bmp");
    ASSERT_TRUE(view->ExportMapImageTo(drawnPath));
    EXPECT_EQ(view->FullRenderCount(), renders + 1) << "a frame waiting for its paint was taken as it stood";
    const std::string shown = tvtest::ReadFileBytes(shownPath);
    ASSERT_GT(shown.size(), 54u);
    EXPECT_TRUE(shown == tvtest::ReadFileBytes(drawnPath)) << "the shown frame's picture differs from the map drawn again";
}
