#pragma once
// Files a user may pick as a contact base that give none, one of each kind,
// with what each edition finds wrong in them. Header only; link
// tv_contactbase and tv_test_support.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "sources/contactbase/BaseFileProblem.h"
#include "sources/contactbase/QvtFile.h"
#include "tests/support/ContactFixtures.h"
#include "tests/support/TestSupport.h"

namespace contacttest {

struct BadBaseFile {
    const char* label;
    std::string path;
    BaseFileProblem first;     // what the first edition finds (kNone: it loads the file)
    BaseFileProblem directory; // what the directory edition finds
};

// The bytes of a .qvt of the variant tag holding two companies of Dijon.
inline std::string TwoCompanyQvt(const char* tag)
{
    QvtHeader header;
    std::memcpy(header.tag, tag, 4);
    return EncodeQvt(header, MakeRecords({{"Garage Carnot", "40 boulevard Carnot", "21000", "Dijon", "France"},
                                          {"Mairie", "", "21000", "Dijon", "France"}}));
}

// Bytes no program writes, the same at every run.
inline std::string RandomBytes(std::size_t size)
{
    std::string bytes(size, '\0');
    uint32_t state = 2463534242u;
    for (char& c : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        c = static_cast<char>(state);
    }
    return bytes;
}

inline BaseFileProblem SeparatorProblem(char separator)
{
    BaseFileProblem problem(BaseFileProblem::kNotSemicolon);
    problem.separator = separator;
    return problem;
}

// A CSV that gives no company because the reading of its rows left them all
// out, told after the reason.
inline BaseFileProblem NoCompanyWithNotes(const std::string& notes)
{
    BaseFileProblem problem(BaseFileProblem::kNoCompany);
    problem.notes = notes;
    return problem;
}

// Writes the files into dir. A file the user may not read cannot be made for
// root (who reads everything): that case is left out when run as root.
inline std::vector<BadBaseFile> WriteBadBaseFiles(const tvtest::TempDir& dir)
{
    using P = BaseFileProblem;
    const std::string qoz = TwoCompanyQvt("QOZ");
    std::string zero = qoz;
    zero.replace(272, 4, std::string(4, '\0'));
    const std::string longLine = std::string(5 << 20, 'a') + "\n";
    struct File {
        const char* label;
        const char* name;
        std::string bytes;
        P first, directory;
    } files[] = {
        {"an empty file", "vide.qvt", "", {P::kEmpty}, {P::kEmpty}},
        {"random bytes", "hasard.qvt", RandomBytes(4096), {P::kNotABase}, {P::kNotABase}},
        {"a .qvt cut in its header", "coupee-entete.qvt", qoz.substr(0, 100), {P::kCutShort}, {P::kCutShort}},
        {"a .qvt cut in its records", "coupee.qvt", qoz.substr(0, qoz.size() - 500), {P::kCutShort}, {P::kCutShort}},
        {"a .qvt of no company", "zero.qvt", zero, {P::kNoCompany}, {P::kNoCompany}},
        {"one 5 MB line", "ligne.qvt", longLine, {P::kNotABase}, {P::kNotABase}},
        {"the first edition's .qvt", "wub.qvt", TwoCompanyQvt("WUB"), {P::kNone}, {P::kNotABase}},
        {"a CSV without the required columns", "colonnes.csv", "Nom;Ville\nGarage Carnot;Dijon\n",
         {P::kMissingColumns, {"Code Postal", "Adresse"}}, {P::kWrongType}},
        {"random bytes as a CSV", "hasard.csv", RandomBytes(4096), {P::kNotText}, {P::kWrongType}},
        {"a .qvt renamed .csv", "base-qvt.csv", qoz, {P::kNotText}, {P::kWrongType}},
        {"a CSV separated by tabs", "tabulations.csv", "Nom\tAdresse\tCP\tVille\nMairie\t\t21000\tDijon\n",
         SeparatorProblem('\t'), {P::kWrongType}},
        {"one 5 MB line as a CSV", "ligne.csv", longLine, {P::kLongHeader}, {P::kWrongType}},
        {"an empty CSV", "vide.csv", "", {P::kEmpty}, {P::kWrongType}},
        {"a CSV of a header alone", "entete.csv", "Nom;Adresse;CP;Ville\r\n", {P::kNoCompany}, {P::kWrongType}},
        {"a CSV whose one row is too long", "longue.csv", "Nom;Adresse;CP;Ville\r\nA;" + std::string(1300, 'x') + "\r\n",
         NoCompanyWithNotes("La ligne 2 du fichier compte 1200 caract\xE8res ou plus : l'importation s'arr\xEAte \xE0 "
                            "la ligne pr\xE9" "c\xE9" "dente."),
         {P::kWrongType}},
        {"a CSV of rows with commas", "virgules.csv",
         "Nom;Adresse;CP;Ville\nMairie,1 place,21000,Dijon\nGarage,2 rue,21000,Dijon\n",
         NoCompanyWithNotes("Aucun point-virgule entre les colonnes : 2 lignes du fichier mises de c\xF4t\xE9 "
                            "(lignes 2 et 3)."),
         {P::kWrongType}},
        {"a CSV of blanks", "blancs.csv", " \r\n;;;\r\n\t\r\n", {P::kBlank}, {P::kWrongType}},
        {"a DOS (code page 850) CSV", "dos.csv", "Nom;Adresse;CP;Ville\r\nRen\x82;1 rue de l'\x90lys\x82" "e;75008;Paris\r\n",
         {P::kUnknownCharset}, {P::kWrongType}},
        {"a text file", "base.txt", "Nom;Adresse;CP;Ville\r\nMairie;;21000;Dijon\r\n", {P::kWrongType},
         {P::kWrongType}},
    };
    std::vector<BadBaseFile> bad;
    for (const File& f : files) {
        tvtest::WriteFileBytes(dir.file(f.name), f.bytes);
        bad.push_back({f.label, dir.file(f.name), f.first, f.directory});
    }
    ::mkfifo(dir.file("tube.qvt").c_str(), 0600);
    bad.push_back({"a named pipe", dir.file("tube.qvt"), {P::kNotRegular}, {P::kNotRegular}});
    std::filesystem::create_directories(dir.path() / "dossier.qvt");
    bad.push_back({"a folder", dir.file("dossier.qvt"), {P::kFolder}, {P::kFolder}});
    // A folder is a folder whatever its name ends with.
    std::filesystem::create_directories(dir.path() / "Bases");
    bad.push_back({"a folder without a file type", dir.file("Bases"), {P::kFolder}, {P::kFolder}});
    std::filesystem::create_directories(dir.path() / "dossier.csv");
    bad.push_back({"a folder named .csv", dir.file("dossier.csv"), {P::kFolder}, {P::kFolder}});
    bad.push_back({"a missing file", dir.file("absente.qvt"), {P::kMissing}, {P::kMissing}});
    if (::geteuid() != 0) {
        tvtest::WriteFileBytes(dir.file("interdite.qvt"), qoz);
        ::chmod(dir.file("interdite.qvt").c_str(), 0);
        bad.push_back({"an unreadable file", dir.file("interdite.qvt"), {P::kNotPermitted}, {P::kNotPermitted}});
    }
    return bad;
}

} // namespace contacttest
