/*
 * Gets, resizes and frees private pages on Linux, and uses the heap elsewhere. The block may move
 * as it grows, so the caller must drop its old pointer after a success.
 */
#include "platform/mapped_block.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {

void* MappedBlock::grow(void* block, size_t bytes, size_t newBytes)
{
#if defined(__linux__)
    void* p = block ? mremap(block, bytes, newBytes, MREMAP_MAYMOVE)
                    : mmap(nullptr, newBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // MAP_FAILED is not null, so it is translated.
    return p == MAP_FAILED ? nullptr : p;
#else
    (void)bytes;
    return std::realloc(block, newBytes);
#endif
}

void MappedBlock::release(void* block, size_t bytes)
{
    if (!block)
        return;
#if defined(__linux__)
    munmap(block, bytes);
#else
    (void)bytes;
    std::free(block);
#endif
}

} // namespace platform
