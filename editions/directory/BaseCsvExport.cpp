#include "editions/directory/BaseCsvExport.h"

#include <cstring>

#include "platform/settings/AtomicFile.h"
#include "sources/contactbase/ContactBase.h"
#include "sources/contactbase/ContactBaseRecord.h"
#include "sources/contactbase/ContactCsvForms.h"

namespace {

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
    static const std::string header = ExportCsvHeader();
    return header;
}

std::string ContactBaseCsvLine(const ContactBaseRecord& record)
{
    std::string line;
    for (int field = 0; field < kContactFieldCount; ++field)
        line += ExportCsvField(field, SlotText(record, field)) + ';';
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
