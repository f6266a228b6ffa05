#pragma once
#include <cstddef>

namespace platform {

// A large block that grows, in pages of its own straight from the system: it grows by remapping
// them, never by copying, and outside the heap, whose lock the program's threads share (a save
// on a worker that grew its text by copying megabytes under that lock held the window thread up
// for as long). `bytes` is always the size the block was last given.
class MappedBlock {
public:
    // Sizes from which a block is worth pages of its own.
    static constexpr size_t kFrom = size_t(1) << 20;

    // The block grown to `newBytes` (a new one when `block` is null and `bytes` 0), its content
    // kept; null when the system refuses, the block then unchanged.
    static void* grow(void* block, size_t bytes, size_t newBytes);
    static void release(void* block, size_t bytes);
};

} // namespace platform
