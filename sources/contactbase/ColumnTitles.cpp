/*
 * Builds comparison keys for column titles by folding each byte with FoldCharToAscii and keeping
 * only capitals and digits. Two titles match when their keys are equal. Also builds the French
 * note that lists the titles left unused.
 */
#include "sources/contactbase/ColumnTitles.h"

#include "mapengine/foundation/TextHelpers.h"

std::string ColumnTitleKey(std::string_view title)
{
    std::string key;
    key.reserve(title.size());
    for (char c : title) {
        char first = 0, second = 0;
        const int n = FoldCharToAscii(c, &first, &second);
        // A byte may fold to one or two characters. When n is 1, the second slot becomes NUL,
        // which the filter below drops along with every other non-capital, non-digit.
        for (char folded : {first, n > 1 ? second : '\0'})
            if ((folded >= 'A' && folded <= 'Z') || (folded >= '0' && folded <= '9'))
                key += folded;
    }
    return key;
}

bool SameColumnTitle(std::string_view a, std::string_view b)
{
    return ColumnTitleKey(a) == ColumnTitleKey(b);
}

std::string UnusedColumnsText(const std::vector<std::string>& titles)
{
    if (titles.empty())
        return {};
    constexpr std::size_t kNamedLength = 40;
    std::string text = titles.size() == 1 ? "colonne non reconnue, laiss\xE9" "e de c\xF4t\xE9 : "
                                          : "colonnes non reconnues, laiss\xE9" "es de c\xF4t\xE9 : ";
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (i > 0)
            text += i + 1 == titles.size() ? " et " : ", ";
        const std::string& title = titles[i];
        // A title longer than 40 bytes keeps only its first 40 bytes, followed by "...".
        text += "\xAB " + (title.size() > kNamedLength ? title.substr(0, kNamedLength) + "..." : title) + " \xBB";
    }
    return text;
}
