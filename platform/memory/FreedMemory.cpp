#include "platform/memory/FreedMemory.h"

#include <malloc.h>

namespace tvplatform {

void GiveFreedMemoryBack()
{
    malloc_trim(0);
}

} // namespace tvplatform
