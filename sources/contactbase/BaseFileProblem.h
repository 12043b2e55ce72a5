#pragma once
// Why a file gave no contact base, and the one message that tells the user.
#include <string>
#include <utility>
#include <vector>

struct BaseFileProblem {
    enum Kind {
        kNone,
        kMissing,        // no such file
        kNotPermitted,   // the user may not read it
        kFolder,
        kNotRegular,     // a pipe, a device...
        kReadError,
        kEmpty,          // no byte at all
        kNotABase,       // neither a .qvt of a variant taken nor a CSV of contacts
        kWrongType,      // a name that ends neither in .qvt nor (first edition) in .csv
        kCutShort,       // a .qvt whose records do not all lie in the file
        kNoCompany,      // a base that holds no company
        kMissingColumns, // a CSV whose first line lacks required columns
        kNotText,        // a "CSV" of binary bytes (another program's file renamed)
        kNotSemicolon,   // a CSV whose first line holds no ";"
        kLongHeader,     // a CSV whose first line reaches the line length limit
        kUnknownCharset, // a CSV of 8-bit text in no character set the import reads
        kBlank,          // a CSV of blanks, separators and line ends only
    };
    BaseFileProblem() = default;
    BaseFileProblem(Kind k, std::vector<std::string> columns = {}) : kind(k), missingColumns(std::move(columns)) {}

    Kind kind = kNone;
    std::vector<std::string> missingColumns; // kMissingColumns: their names, in the import's order
    char separator = 0; // kNotSemicolon: the one the first line seems to use (0: none found)
    std::string notes;  // what the reading of a CSV's rows left out, told after the reason

    explicit operator bool() const { return kind != kNone; }
    bool operator==(const BaseFileProblem&) const = default;
};

// The problem of a file that could not be opened for reading (errno of
// tvsettings::OpenRegularFile or ReadRegularFile).
BaseFileProblem::Kind OpenProblemOf(int error);

// "il manque la colonne 'Ville'", "il manque les colonnes 'Nom' et 'Ville'".
std::string MissingColumnsText(const std::vector<std::string>& columns);

// "ses colonnes ne sont pas séparées par des points-virgules mais, semble-t-il,
// par des tabulations", and the reasons of the other CSV problems, as a
// sentence of its own (capitalised, no final stop) for the import's own
// message; empty for a problem that is not the CSV import's.
std::string CsvProblemSentence(const BaseFileProblem& problem);

// "Le fichier <path> n'a pas pu être chargé : <why>.", then the notes on
// their own lines. productName names the
// bases this edition opens ("ce fichier n'est pas une base de contacts
// Qoz-Plorandis"); the directory edition opens .qvt files only. path is in
// the file system's encoding; the text is Windows-1252.
std::string BaseFileProblemText(const std::string& path, const BaseFileProblem& problem, const char* productName,
                                bool directoryEdition);
