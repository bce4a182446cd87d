/*
 * Both calls tune glibc's malloc and compile to nothing under other C libraries.
 */
#include "platform/core/Heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void ReturnFreeHeap(std::size_t worthBytes) {
#if defined(__GLIBC__)
    // fordblks counts the free bytes inside the heap's arenas.
    if (worthBytes == 0 || mallinfo2().fordblks >= worthBytes) malloc_trim(0);
#else
    (void)worthBytes;
#endif
}

void MapBlocksFrom(std::size_t bytes) {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(bytes));
#else
    (void)bytes;
#endif
}

} // namespace engine
