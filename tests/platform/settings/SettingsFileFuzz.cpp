// Feeds any bytes to the settings file reader; what it reads must come back
// unchanged from the text the writer makes of it.
#include "platform/settings/SettingsFile.h"

#include <cstdint>
#include <cstdlib>

using namespace tvsettings;

static bool SameTree(const Key& a, const Key& b)
{
    if (a.values.size() != b.values.size() || a.subkeys.size() != b.subkeys.size())
        return false;
    for (auto ia = a.values.begin(), ib = b.values.begin(); ia != a.values.end(); ++ia, ++ib)
        if (ia->first != ib->first || !(ia->second == ib->second))
            return false;
    for (auto ia = a.subkeys.begin(), ib = b.subkeys.begin(); ia != a.subkeys.end(); ++ia, ++ib)
        if (ia->first != ib->first || !SameTree(ia->second, ib->second))
            return false;
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Key root, back;
    KeptLines kept, keptBack;
    ParseSettingsText(std::string_view(reinterpret_cast<const char*>(data), size), root, kept);
    ParseSettingsText(FormatSettingsText(root, kept), back, keptBack);
    if (!SameTree(root, back) || kept != keptBack)
        std::abort();
    return 0;
}
