#include <gtest/gtest.h>

#include <utility>

#include "platform/core/Image.h"
#include "platform/core/PixelAllocator.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kChecked = true;
#else
constexpr bool kChecked = false;
#endif
#else
constexpr bool kChecked = false;
#endif

// A large picture lives in a mapping of its own for exactly as long as the
// picture (moves keep the one block); a small one, and every picture under
// AddressSanitizer, comes from the heap.
TEST(PixelAllocator, LargePicturesHaveTheirOwnMappingForTheirLifetime) {
    const std::size_t before = engine::MappedPixelBytes();
    {
        engine::Image big(256, 256); // 256 KB
        big.pixel(255, 255)[3] = 7;
        const std::size_t bytes = kChecked ? 0 : big.rgba.size();
        EXPECT_EQ(engine::MappedPixelBytes(), before + bytes);

        engine::Image moved = std::move(big);
        EXPECT_EQ(moved.pixel(255, 255)[3], 7);
        EXPECT_EQ(engine::MappedPixelBytes(), before + bytes);

        engine::Image copy = moved;
        EXPECT_EQ(copy.pixel(255, 255)[3], 7);
        EXPECT_EQ(engine::MappedPixelBytes(), before + 2 * bytes);

        engine::Image small(16, 16);
        EXPECT_EQ(engine::MappedPixelBytes(), before + 2 * bytes);
    }
    EXPECT_EQ(engine::MappedPixelBytes(), before);
}

} // namespace
