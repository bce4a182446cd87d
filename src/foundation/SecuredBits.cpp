/*
 * Builds random scrambling keys one byte at a time, and splits "key@masked" text into its two
 * numbers without unscrambling them.
 */
#include "foundation/SecuredBits.h"

#include <charconv>
#include <string_view>

#include "foundation/SecuredNumber.h"
#include "platform/core/Random.h"

namespace secured_detail {
namespace {
template <class U> U DrawBytes() {
    U key = 0;
    for (unsigned k = 0; k < sizeof(U); ++k) {
        const double r = engine::Random::value();
        // The integer part of r * 255: 255 only when r is exactly 1.
        const U byte = static_cast<U>(static_cast<unsigned>(r * 255.0));
        // The byte is already as wide as U, so shifting it by up to 56 bits is valid; bytes never
        // overlap, so adding equals OR.
        key += byte << (8 * k);
    }
    return key;
}

bool ParseInt32(std::string_view s, int32_t& out) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    // from_chars does not accept a leading plus sign.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    // Leftover text, as in "12x", or a number beyond 32 bits fails.
    return res.ec == std::errc() && res.ptr == s.data() + s.size();
}
} // namespace

template <> uint32_t RandomKeyBits<uint32_t>() {
    return DrawBytes<uint32_t>();
}
template <> uint64_t RandomKeyBits<uint64_t>() {
    return DrawBytes<uint64_t>();
}

// The outputs are written only once both halves parse, so a failure leaves them untouched.
bool ParseKeyAndMask(std::string_view text, int32_t& key, int32_t& masked) {
    const size_t at = text.find('@');
    int32_t k = 0, m = 0;
    if (at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos ||
        !ParseInt32(text.substr(0, at), k) || !ParseInt32(text.substr(at + 1), m))
        return false;
    key = k;
    masked = m;
    return true;
}

} // namespace secured_detail
