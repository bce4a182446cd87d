#include "platform/core/PixelAllocator.h"

#include <sys/mman.h>

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
#define PRESIDIUM_PIXELS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PRESIDIUM_PIXELS_FROM_HEAP 1
#endif
#endif

namespace engine {

namespace {
#ifdef MAP_POPULATE
constexpr int kPopulate = MAP_POPULATE;
#else
constexpr int kPopulate = 0;
#endif
// Pictures are made on worker threads too.
std::atomic<std::size_t> g_mapped{0};

// Decides by size alone and is asked again on freeing, so FreePixels needs the size given to
// AllocatePixels. With the limit at 65536, a block of 65535 bytes is from the heap.
bool OwnMapping(std::size_t bytes) {
#ifdef PRESIDIUM_PIXELS_FROM_HEAP
    (void)bytes;
    return false;
#else
    return bytes >= kPixelsOwnMappingFrom;
#endif
}
} // namespace

void* AllocatePixels(std::size_t bytes) {
    if (!OwnMapping(bytes)) return ::operator new(bytes);
    // Every picture is written whole at once (filled, drawn or read): its
    // pages are put in place in one go rather than one fault at a time.
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | kPopulate, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    g_mapped.fetch_add(bytes, std::memory_order_relaxed);
    return p;
}

void FreePixels(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    if (OwnMapping(bytes)) {
        munmap(p, bytes);
        g_mapped.fetch_sub(bytes, std::memory_order_relaxed);
    } else
        ::operator delete(p);
}

std::size_t MappedPixelBytes() noexcept {
    return g_mapped.load(std::memory_order_relaxed);
}

} // namespace engine
