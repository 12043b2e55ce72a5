// Compiled into each executable, never into a library: the definition
// TV_DIRECTORY_EDITION picks the edition of that program.
#include "editions/EditionSettings.h"

#ifndef TV_DIRECTORY_EDITION
#error "TV_DIRECTORY_EDITION must be defined to 0 or 1 for each program"
#endif

const EditionSettings& CurrentEdition()
{
#if TV_DIRECTORY_EDITION
    return kDirectoryEdition;
#else
    return kFirstEdition;
#endif
}
