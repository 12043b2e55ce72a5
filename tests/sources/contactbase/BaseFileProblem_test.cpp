// Files that give no contact base: each is refused with its reason, in one
// message naming it, and the base loaded before stays as it was.
#include "sources/contactbase/BaseFileProblem.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "sources/contactbase/ContactBase.h"
#include "tests/support/BadBaseFiles.h"
#include "tests/support/GeoTestMapFolder.h"
#include "tests/support/LocatingFixtures.h"
#include "tests/support/TestSupport.h"

namespace {

using P = BaseFileProblem;

TEST(BaseFileProblem, EachFileIsRefusedWithItsReasonAndTheLoadedBaseStays)
{
    // work holds the refused files and the good base; data is the folder each CContactBase is
    // given, kept apart from the files it loads.
    tvtest::TempDir work, data;
    const std::vector<contacttest::BadBaseFile> bad = contacttest::WriteBadBaseFiles(work);
    tvtest::WriteFileBytes(work.file("bonne.qvt"), contacttest::TwoCompanyQvt("QOZ"));
    tvtest::CountingGeocoder geocoder(tvtest::GeoTestMapFolder());
    // Both editions run against the same files, and each BadBaseFile carries one expected problem
    // per edition, so a file may be refused by one edition and opened by the other.
    for (const bool directory : {false, true}) {
        SCOPED_TRACE(directory ? "directory edition" : "first edition");
        CContactBase base(data.path(), directory);
        ASSERT_TRUE(base.Load(work.file("bonne.qvt").c_str(), geocoder, NullLocatingUi()));
        // The generation, first record and geocoder calls are read after the good load, so each
        // refusal below can be checked against them.
        const uint64_t generation = base.GetGeneration();
        const ContactBaseRecord first = *base.GetRecord(0);
        const int calls = geocoder.Calls();
        for (const contacttest::BadBaseFile& f : bad) {
            const P& expected = directory ? f.directory : f.first;
            if (!expected)
                continue; // a file this edition opens
            tvtest::RecordingLocatingUi ui;
            P problem;
            EXPECT_FALSE(base.Load(f.path.c_str(), geocoder, ui, &problem)) << f.label;
            EXPECT_EQ(problem, expected) << f.label;
            // A refused file must be caught before any locating pass starts, so begun stays 0.
            EXPECT_EQ(ui.begun, 0) << f.label << ": no locating pass";
            EXPECT_EQ(ui.sink.messages, std::vector<std::string>{}) << f.label << ": the caller says why";

            // An unchanged generation together with the same count, first record, name and kind
            // shows the earlier base was never replaced or freed.
            EXPECT_EQ(base.GetGeneration(), generation) << f.label;
            ASSERT_EQ(base.GetCount(), 2) << f.label;
            EXPECT_TRUE(contacttest::SameRecord(*base.GetRecord(0), first)) << f.label;
            EXPECT_EQ(base.GetFileName(), "bonne.qvt") << f.label;
            EXPECT_EQ(base.GetKind(), CContactBase::kKindQvt) << f.label;
        }
        // Checked once after every bad file of the edition: no refusal reached the geocoder.
        EXPECT_EQ(geocoder.Calls(), calls);
    }
}

// The read of a base's file on its own thread: "Annuler" passed on to it
// stops it (no base, nothing to tell), and a whole read counts every record.
TEST(BaseFileProblem, AStoppedReadGivesNoBaseAndNothingToTell)
{
    tvtest::TempDir work, data;
    tvtest::WriteFileBytes(work.file("bonne.qvt"), contacttest::TwoCompanyQvt("QOZ"));
    tvtest::WriteFileBytes(work.file("bonne.csv"), "Nom;Adresse;CP;Ville\r\nGare;;21000;Dijon\r\nPoste;;21000;Dijon\r\n");
    // ReadFile is called on a const base, so reading a file into a ContactBaseFile does not touch
    // the base's own records.
    const CContactBase base(data.path());
    for (const char* name : {"bonne.qvt", "bonne.csv"}) {
        const std::string path = work.file(name);
        ContactBaseFile file;
        P problem;
        CBaseFileReading stopped;
        // Stop is called before the read starts, so both the .qvt and the .csv read must notice it
        // at once.
        stopped.Stop();
        EXPECT_FALSE(base.ReadFile(path.c_str(), file, problem, nullptr, &stopped)) << name;
        // A default P means no problem: the stopped read returns false, yet the caller has no
        // reason to show.
        EXPECT_EQ(problem, P()) << name;
        EXPECT_TRUE(file.records.empty()) << name;
        CBaseFileReading reading;
        EXPECT_TRUE(base.ReadFile(path.c_str(), file, problem, nullptr, &reading)) << name;
        EXPECT_EQ(file.records.size(), 2u) << name;
        // Thousandths counts progress out of 1000, and a whole read of both records ends at
        // exactly 1000.
        EXPECT_EQ(reading.Thousandths(), 1000) << name;
    }
}

TEST(BaseFileProblem, OneMessageNamesTheFileAndTheReason)
{
    // The expected message holds the path as single bytes (é as 0xE9), so BaseFileProblemText
    // converts the UTF-8 path before placing it in the text.
    const std::string path = "/home/l\xC3\xA9" "a/bases/clients.qvt"; // the file system's UTF-8
    // Every expected text starts with this prefix and adds its reason after " : ".
    const std::string file = "Le fichier /home/l\xE9" "a/bases/clients.qvt n'a pas pu \xEAtre charg\xE9 : ";
    // kMissingColumns carries its column names: one gives "la colonne 'Ville'", three are joined
    // with commas and "et" before the last. Notes from NoCompanyWithNotes follow the reason after
    // a newline.
    struct Case {
        P problem;
        bool directory;
        std::string text;
    } cases[] = {
        {{P::kMissing}, false, file + "il n'existe pas."},
        {{P::kNotPermitted}, false, file + "sa lecture n'est pas permise."},
        {{P::kFolder}, false, file + "c'est un dossier."},
        {{P::kNotRegular}, false, file + "ce n'est pas un fichier ordinaire."},
        {{P::kReadError}, false, file + "sa lecture a \xE9" "chou\xE9."},
        {{P::kEmpty}, false, file + "le fichier est vide."},
        {{P::kNotABase}, true, file + "ce fichier n'est pas une base de contacts Qoz-Plorandis."},
        {{P::kWrongType}, true,
         file + "ce fichier n'est pas une base de contacts Qoz-Plorandis (les bases Qoz-Plorandis sont des "
                "fichiers .qvt)."},
        {{P::kWrongType}, false,
         file + "ce fichier n'est pas une base de contacts Venturalis (les bases Venturalis sont des fichiers "
                ".qvt ou .csv)."},
        {{P::kCutShort}, false,
         file + "le fichier est tronqu\xE9 : il ne contient pas toutes les entreprises de la base."},
        {{P::kNoCompany}, false, file + "la base ne contient aucune entreprise."},
        {{P::kMissingColumns, {"Ville"}}, false, file + "il manque la colonne 'Ville'."},
        {{P::kMissingColumns, {"Nom", "Code Postal", "Adresse"}}, false,
         file + "il manque les colonnes 'Nom', 'Code Postal' et 'Adresse'."},
        {{P::kNotText}, false, file + "ce n'est pas un fichier CSV : il ne contient pas du texte."},
        {contacttest::SeparatorProblem(','), false,
         file + "ses colonnes ne sont pas s\xE9par\xE9" "es par des points-virgules mais, semble-t-il, par des "
                "virgules."},
        {{P::kLongHeader}, false,
         file + "sa premi\xE8re ligne, qui nomme les colonnes, compte 1200 caract\xE8res ou plus."},
        {contacttest::NoCompanyWithNotes("Guillemet non ferm\xE9 : 1 ligne du fichier mise de c\xF4t\xE9 (ligne 2)."),
         false,
         file + "la base ne contient aucune entreprise.\nGuillemet non ferm\xE9 : 1 ligne du fichier mise de c\xF4t\xE9 "
                "(ligne 2)."},
    };
    for (const Case& c : cases) {
        // The product name follows the edition, and kWrongType also names the extensions that
        // edition takes: .qvt alone for the directory edition, .qvt or .csv for the first.
        const char* product = c.directory ? "Qoz-Plorandis" : "Venturalis";
        EXPECT_EQ(BaseFileProblemText(path, c.problem, product, c.directory), c.text);
    }
}

TEST(BaseFileProblem, OpenErrorsGiveTheirProblem)
{
    // ENOENT and ENOTDIR both mean the file is missing, and EACCES and EPERM both mean it is not
    // permitted.
    const std::pair<int, P::Kind> cases[] = {{ENOENT, P::kMissing}, {ENOTDIR, P::kMissing},
                                             {EACCES, P::kNotPermitted}, {EPERM, P::kNotPermitted},
                                             {EISDIR, P::kFolder},       {EINVAL, P::kNotRegular},
                                             {EIO, P::kReadError}};
    for (const auto& [error, kind] : cases)
        EXPECT_EQ(OpenProblemOf(error), kind) << error;
}

} // namespace
