/*
 * Caps glibc's malloc at a single arena through mallopt, which returns 1 on success; with another
 * C library it only returns false.
 */
#include "platform/shared_heap.h"

#include <QByteArray>
#include <QtGlobal>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

bool shareOneHeap()
{
#if defined(__GLIBC__)
    if (qEnvironmentVariableIsSet("MALLOC_ARENA_MAX") || qgetenv("GLIBC_TUNABLES").contains("glibc.malloc.arena_max"))
        return false;
    return mallopt(M_ARENA_MAX, 1) == 1;
#else
    return false;
#endif
}

} // namespace platform
