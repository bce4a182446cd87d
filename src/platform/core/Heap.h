#pragma once
#include <cstddef>

namespace engine {

// Hands the heap's free pages back to the system when at least `worthBytes`
// of it lie free (0: whatever lies free). Where the allocator cannot give
// pages back (a browser's memory only grows), it does nothing.
void ReturnFreeHeap(std::size_t worthBytes = 0);

// Blocks of `bytes` and more get a mapping of their own, freed back to the
// system with them, where the allocator does that; elsewhere nothing changes.
void MapBlocksFrom(std::size_t bytes);

} // namespace engine
