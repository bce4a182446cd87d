#pragma once
#include <cstddef>
#include <new>
#include <utility>

namespace engine {

// Storage of pictures. Pictures are single blocks of 64 kilobytes to
// megabytes that come and go with screens: each large one gets a mapping of
// its own, so that it goes back to the system when freed instead of leaving a
// hole in the heap between blocks still in use. Only pictures: the heap's own
// mapping threshold is left to adapt, since a process-wide low threshold
// makes every short-lived mid-sized buffer of a frame fault its pages in anew.
// Under AddressSanitizer every block comes from the heap, so it stays checked.
void* AllocatePixels(std::size_t bytes);
void FreePixels(void* p, std::size_t bytes) noexcept;
// Bytes of pictures in mappings of their own now.
std::size_t MappedPixelBytes() noexcept;
// Blocks from this size on are mapped on their own.
inline constexpr std::size_t kPixelsOwnMappingFrom = std::size_t{64} << 10;

template <class T> struct PixelAllocator {
    using value_type = T;
    PixelAllocator() noexcept = default;
    template <class U> PixelAllocator(const PixelAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocatePixels(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FreePixels(p, n * sizeof(T)); }
    // Elements made without a value are left as they are (resize(n) does not
    // clear): for pixels about to be written whole. Image(w, h) clears its own.
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U> bool operator==(const PixelAllocator<U>&) const noexcept { return true; }
};

} // namespace engine
