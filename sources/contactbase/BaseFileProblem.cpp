/*
 * Turns a BaseFileProblem into the French text the user sees, in Windows-1252. OpenProblemOf maps
 * an errno to a kind. Reason picks the clause for each kind and passes the CSV-only kinds to
 * CsvReason, which CsvProblemSentence also uses alone. BaseFileProblemText places the clause in
 * FileLoadFailedText and adds the notes on the lines after it.
 */
#include "sources/contactbase/BaseFileProblem.h"

#include <cerrno>

#include "platform/settings/FileMessages.h"
#include "sources/contactbase/CsvCharset.h"

BaseFileProblem::Kind OpenProblemOf(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return BaseFileProblem::kMissing;
    case EACCES:
    case EPERM: return BaseFileProblem::kNotPermitted;
    case EISDIR: return BaseFileProblem::kFolder;
    case EINVAL: return BaseFileProblem::kNotRegular; // what OpenRegularFile says of a pipe or a device
    // Any errno not listed becomes a plain read failure.
    default: return BaseFileProblem::kReadError;
    }
}

std::string MissingColumnsText(const std::vector<std::string>& columns)
{
    // One column takes the singular wording. An empty list gives the plural opening with no name
    // after it.
    if (columns.size() == 1)
        return "il manque la colonne '" + columns[0] + "'";
    std::string text = "il manque les colonnes ";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0)
            text += i + 1 == columns.size() ? " et " : ", ";
        text += "'" + columns[i] + "'";
    }
    return text;
}

namespace {

// The separator a first line seems to use, named as a plural.
const char* SeparatorName(char separator)
{
    switch (separator) {
    case '\t': return "des tabulations";
    case ',': return "des virgules";
    case '|': return "des barres verticales";
    // Any other character, including 0 when none was found, gets no name.
    default: return nullptr;
    }
}

std::string NotSemicolonText(char separator)
{
    if (const char* name = SeparatorName(separator))
        return std::string("ses colonnes ne sont pas s\xE9par\xE9" "es par des points-virgules mais, semble-t-il, par ") +
               name;
    // Without a named separator, the text says instead that the first line has no semicolon.
    return "sa premi\xE8re ligne ne contient aucun point-virgule : les colonnes d'un fichier CSV y sont "
           "s\xE9par\xE9" "es par des points-virgules";
}

// The reasons only the CSV import gives; empty for the others.
std::string CsvReason(const BaseFileProblem& problem)
{
    switch (problem.kind) {
    case BaseFileProblem::kMissingColumns: return MissingColumnsText(problem.missingColumns);
    case BaseFileProblem::kNotText: return "ce n'est pas un fichier CSV : il ne contient pas du texte";
    case BaseFileProblem::kNotSemicolon: return NotSemicolonText(problem.separator);
    case BaseFileProblem::kLongHeader:
        return "sa premi\xE8re ligne, qui nomme les colonnes, compte 1200 caract\xE8res ou plus";
    case BaseFileProblem::kBlank:
        return "il ne contient que des blancs, sans m\xEAme la ligne des noms de colonnes";
    case BaseFileProblem::kUnknownCharset:
        return std::string(kUnknownCharsetReason) +
               " : enregistrez-le depuis le tableur au format \xAB CSV UTF-8 \xBB, avec le point-virgule pour "
               "s\xE9parateur";
    // The empty text tells CsvProblemSentence that the problem is not the CSV import's.
    default: return {};
    }
}

std::string Reason(const BaseFileProblem& problem, const std::string& product, bool directoryEdition)
{
    switch (problem.kind) {
    case BaseFileProblem::kMissing: return "il n'existe pas";
    case BaseFileProblem::kNotPermitted: return "sa lecture n'est pas permise";
    case BaseFileProblem::kFolder: return "c'est un dossier";
    case BaseFileProblem::kNotRegular: return "ce n'est pas un fichier ordinaire";
    case BaseFileProblem::kReadError: return "sa lecture a \xE9" "chou\xE9";
    case BaseFileProblem::kEmpty: return "le fichier est vide";
    case BaseFileProblem::kNotABase: return "ce fichier n'est pas une base de contacts " + product;
    case BaseFileProblem::kWrongType:
        // The directory edition lists only .qvt as the file type of a base.
        return "ce fichier n'est pas une base de contacts " + product + " (les bases " + product +
               (directoryEdition ? " sont des fichiers .qvt)" : " sont des fichiers .qvt ou .csv)");
    case BaseFileProblem::kCutShort:
        return "le fichier est tronqu\xE9 : il ne contient pas toutes les entreprises de la base";
    case BaseFileProblem::kNoCompany: return "la base ne contient aucune entreprise";
    case BaseFileProblem::kMissingColumns:
    case BaseFileProblem::kNotText:
    case BaseFileProblem::kNotSemicolon:
    case BaseFileProblem::kLongHeader:
    case BaseFileProblem::kUnknownCharset:
    case BaseFileProblem::kBlank: return CsvReason(problem);
    case BaseFileProblem::kNone: break;
    }
    // kNone, and any value outside the enum, falls back to the read-failure clause.
    return "sa lecture a \xE9" "chou\xE9";
}

} // namespace

std::string CsvProblemSentence(const BaseFileProblem& problem)
{
    std::string text = CsvReason(problem);
    // Only an ASCII lowercase first letter is raised; each CSV reason starts with one.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

std::string BaseFileProblemText(const std::string& path, const BaseFileProblem& problem, const char* productName,
                                bool directoryEdition)
{
    // A null product name is taken as empty.
    std::string text = FileLoadFailedText(path, Reason(problem, productName ? productName : "", directoryEdition));
    return problem.notes.empty() ? text : text + "\n" + problem.notes;
}
