/*
 * Converts core texts between Windows-1252 and wx strings through one shared converter, and sets
 * the process locale and wx's message catalogue at start-up.
 */
#include "app/ui/FrameText.h"

#include <clocale>

#include <wx/strconv.h>
#include <wx/translation.h>

namespace {
wxCSConv& Cp1252()
{
    static wxCSConv conv(wxFONTENCODING_CP1252);
    return conv;
}
} // namespace

wxString FromCp1252(const std::string& text)
{
    return wxString(text.data(), Cp1252(), text.size());
}

std::string ToCp1252(const wxString& text)
{
    const wxCharBuffer buf = text.mb_str(Cp1252());
    // When the conversion fails and the buffer's data is null, the result is an empty string.
    return buf.data() ? std::string(buf.data(), buf.length()) : std::string();
}

void UseDesktopLocale()
{
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
}

void UseFrenchTranslations()
{
    auto* translations = new wxTranslations;
    translations->SetLanguage(wxLANGUAGE_FRENCH);
    translations->AddStdCatalog();
    wxTranslations::Set(translations);
}
