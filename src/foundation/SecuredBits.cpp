#include "foundation/SecuredBits.h"

#include "platform/core/Random.h"

namespace secured_detail {
namespace {
template <class U> U DrawBytes() {
    U key = 0;
    for (unsigned k = 0; k < sizeof(U); ++k) {
        const double r = engine::Random::value();
        // The integer part of r * 255: 255 only when r is exactly 1.
        const U byte = static_cast<U>(static_cast<unsigned>(r * 255.0));
        key += byte << (8 * k);
    }
    return key;
}
} // namespace

template <> uint32_t RandomKeyBits<uint32_t>() {
    return DrawBytes<uint32_t>();
}
template <> uint64_t RandomKeyBits<uint64_t>() {
    return DrawBytes<uint64_t>();
}

} // namespace secured_detail
