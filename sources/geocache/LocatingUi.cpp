#include "sources/geocache/LocatingUi.h"

ILocatingUi& NullLocatingUi()
{
    // One shared instance whose every method keeps ILocatingUi's do-nothing default.
    static ILocatingUi none;
    return none;
}
