#pragma once

namespace engine {

// std::bit_cast, through the compiler builtin it is made of (some standard
// libraries this code builds with do not have std::bit_cast yet).
template <class To, class From> constexpr To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}

} // namespace engine
