// The map's page written to the file printer's PDF file by the view: the
// file replaced as the toolkit's file printer replaces it (a new file with
// the default mode, a replaced one keeping its own), nothing written once
// "Annuler" was pressed or when the file cannot be made, and the reason
// given back.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include <glib.h>
#include <wx/image.h>

#include "platform/work/WorkProgress.h"
#include "shell/view/PdfPageFile.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// A small picture on a sheet of 100 by 140 points.
PdfPageFile SheetFor(const std::string& path)
{
    PdfPageFile file;
    char* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    file.uri = uri;
    g_free(uri);
    file.widthPt = 100;
    file.heightPt = 140;
    cairo_matrix_init_translate(&file.paint.matrix, 10, 20);
    return file;
}

CPagePicture Picture()
{
    wxImage image(8, 6);
    image.SetRGB(wxRect(0, 0, 8, 6), 200, 30, 40);
    return CPagePicture(image);
}

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

mode_t DefaultMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

TEST(PdfPageFile, TheFileIsReplacedAsTheFilePrinterReplacesIt)
{
    tvtest::TempDir dir;
    const struct {
        const char* name;
        bool existing;      // a file of mode 0640 is there before
        bool stopped;       // "Annuler" pressed while the page was made
        const char* folder; // "" : the run's folder
        PdfPageWritten::Outcome outcome;
        int error;
    } cases[] = {
        {"a new file", false, false, "", PdfPageWritten::Written, 0},
        {"a file replaced", true, false, "", PdfPageWritten::Written, 0},
        {"stopped before a new file", false, true, "", PdfPageWritten::Stopped, 0},
        {"stopped before replacing a file", true, true, "", PdfPageWritten::Stopped, 0},
        {"a folder that does not exist", false, false, "absent/", PdfPageWritten::Failed, ENOENT},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.folder + std::string("page") + std::to_string(n++) + ".pdf");
        if (c.existing) {
            tvtest::WriteFileBytes(path, "avant");
            ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
        }
        CWorkProgress progress;
        if (c.stopped)
            progress.Stop();
        const PdfPageWritten written = WritePdfPage(SheetFor(path), Picture(), progress);
        EXPECT_EQ(written.outcome, c.outcome);
        EXPECT_EQ(written.error, c.error);
        EXPECT_EQ(written.path, path);
        const std::string bytes = tvtest::ReadFileBytes(path);
        if (c.outcome == PdfPageWritten::Written) {
            EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
            EXPECT_NE(bytes.find("/MediaBox [ 0 0 100 140 ]"), std::string::npos) << "the sheet's size";
            EXPECT_EQ(ModeOf(path), c.existing ? 0640 : DefaultMode());
        } else if (c.existing) {
            EXPECT_EQ(bytes, "avant") << "the file there was changed";
            EXPECT_EQ(ModeOf(path), 0640);
        } else {
            EXPECT_FALSE(fs::exists(path)) << "a file was made";
        }
    }
    // Nothing else left in the folder (no temporary file of the replacement).
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 3u); // the two written and the one left as it was
}

} // namespace
