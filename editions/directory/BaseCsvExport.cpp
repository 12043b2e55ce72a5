#include "editions/directory/BaseCsvExport.h"

#include <cstring>

#include "platform/settings/AtomicFile.h"
#include "sources/contactbase/ContactBase.h"
#include "sources/contactbase/ContactBaseRecord.h"

namespace {

// How each of the 21 fields is written, in file order: "_" before the text,
// and a blank after it (the creation date only).
struct ColumnForm {
    bool underscore;
    bool trailingBlank;
};

constexpr ColumnForm kForms[kContactFieldCount] = {
    {true, false},  // SIRET
    {false, false}, // Nom
    {false, false}, // Enseigne
    {false, false}, // Forme juridique
    {false, false}, // Capital social
    {true, true},   // Date création
    {false, false}, // Dirigeant
    {false, false}, // Complément d'adresse
    {false, false}, // Adresse
    {true, false},  // BP
    {true, false},  // CP
    {false, false}, // Ville
    {false, false}, // Pays
    {true, false},  // Tel
    {true, false},  // Fax
    {true, false},  // Mobile
    {true, false},  // E-mail
    {false, false}, // NAF
    {false, false}, // Label NAF
    {true, false},  // Effectif
    {true, false},  // Chiffre d'affaires
};

// A slot's text up to its NUL, never past the slot.
std::string_view SlotText(const ContactBaseRecord& record, int field)
{
    const char* text = ContactFieldText(record, field);
    const std::size_t width = static_cast<std::size_t>(ContactFieldAt(field).width);
    const void* nul = std::memchr(text, 0, width);
    return {text, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : width};
}

} // namespace

const std::string& ContactBaseCsvHeader()
{
    static const std::string header =
        "SIRET;Nom;Enseigne;Forme juridique;Capital social;Date cr\xE9" "ation;Dirigeant;Compl\xE9ment d'adresse;"
        " Adresse;BP;CP;Ville;Pays;Tel;Fax;Mobile;E-mail;NAF;Label NAF;Effectif;Chiffre d'affaires;\r\n";
    return header;
}

std::string ContactBaseCsvLine(const ContactBaseRecord& record)
{
    std::string line;
    for (int field = 0; field < kContactFieldCount; ++field) {
        if (kForms[field].underscore)
            line += '_';
        line += SlotText(record, field);
        if (kForms[field].trailingBlank)
            line += ' ';
        line += ';';
    }
    line += "\r\n";
    return line;
}

std::string ContactBaseCsvText(const CContactBase& base)
{
    std::string text = ContactBaseCsvHeader();
    for (int i = 0; i < base.GetCount(); ++i)
        text += ContactBaseCsvLine(*base.GetRecord(i));
    return text;
}

bool ExportBaseToCsv(const CContactBase& base, const std::filesystem::path& path, tvsettings::WriteFailure* failure)
{
    return tvsettings::WriteUserFile(path, ContactBaseCsvText(base), failure);
}
