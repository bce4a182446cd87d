/*
 * Moves the raw key and masked pair to and from text without changing the mask, so a loaded object
 * keeps the key it was saved with.
 */
#include "foundation/SecuredInt.h"

#include <charconv>

namespace {
bool ParseInt32(std::string_view s, int32_t& out) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    // All characters must be consumed, so "12x" fails; 2147483648 fails by range.
    return res.ec == std::errc() && res.ptr == s.data() + s.size();
}
} // namespace

SecuredInt::SecuredInt(std::string_view serializedString) {
    const size_t at = serializedString.find('@');
    int32_t k = 0, m = 0;
    if (at != std::string_view::npos && serializedString.find('@', at + 1) == std::string_view::npos &&
        ParseInt32(serializedString.substr(0, at), k) && ParseInt32(serializedString.substr(at + 1), m)) {
        // Assigned directly, since the two-argument constructor would mask m again. "3@6" gives 3
        // ^ 6 = 5.
        key = k;
        masked = m;
    } else {
        // Equal halves XOR to 0.
        key = masked = staticKey;
    }
}

std::string SecuredInt::ToSerializedString() const {
    return std::to_string(key) + "@" + std::to_string(masked);
}
