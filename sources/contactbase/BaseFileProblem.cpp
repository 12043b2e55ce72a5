#include "sources/contactbase/BaseFileProblem.h"

#include <cerrno>

#include "shell/controls/core/FileMessages.h"

BaseFileProblem::Kind OpenProblemOf(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return BaseFileProblem::kMissing;
    case EACCES:
    case EPERM: return BaseFileProblem::kNotPermitted;
    case EISDIR: return BaseFileProblem::kFolder;
    case EINVAL: return BaseFileProblem::kNotRegular; // what OpenRegularFile says of a pipe or a device
    default: return BaseFileProblem::kReadError;
    }
}

std::string MissingColumnsText(const std::vector<std::string>& columns)
{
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
        return "ce fichier n'est pas une base de contacts " + product + " (les bases " + product +
               (directoryEdition ? " sont des fichiers .qvt)" : " sont des fichiers .qvt ou .csv)");
    case BaseFileProblem::kCutShort:
        return "le fichier est tronqu\xE9 : il ne contient pas toutes les entreprises de la base";
    case BaseFileProblem::kNoCompany: return "la base ne contient aucune entreprise";
    case BaseFileProblem::kMissingColumns: return MissingColumnsText(problem.missingColumns);
    case BaseFileProblem::kNone: break;
    }
    return "sa lecture a \xE9" "chou\xE9";
}

} // namespace

std::string BaseFileProblemText(const std::string& path, const BaseFileProblem& problem, const char* productName,
                                bool directoryEdition)
{
    return FileLoadFailedText(path, Reason(problem, productName ? productName : "", directoryEdition));
}
