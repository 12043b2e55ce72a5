#include "sources/contactbase/ColumnTitles.h"

#include "mapengine/foundation/TextHelpers.h"

std::string ColumnTitleKey(std::string_view title)
{
    std::string key;
    key.reserve(title.size());
    for (char c : title) {
        char first = 0, second = 0;
        const int n = FoldCharToAscii(c, &first, &second);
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
