/*
 * Walks the text once, copying printable ASCII and well-formed UTF-8 sequences and escaping the
 * remaining bytes one by one.
 */
#include "platform/core/PrintableText.h"

#include <fmt/format.h>

namespace engine {

std::string PrintableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = byte(i);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // A whole UTF-8 sequence of a printable character passes as it is.
        std::size_t len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        if (len && i + len <= text.size()) {
            // The mask keeps the lead byte's payload bits: for C3 A9, 0xC3 & 0x1F is 3, and (3 <<
            // 6) | 0x29 gives 0xE9.
            char32_t cp = c & (0x7F >> len);
            for (std::size_t k = 1; k < len && len; ++k) {
                if ((byte(i + k) & 0xC0) != 0x80) len = 0;
                else cp = (cp << 6) | (byte(i + k) & 0x3F);
            }
            // Indexed by length; a smaller code point was encoded in too many bytes and is
            // refused.
            const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
            if (len && cp >= least[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF) && cp > 0x9F) {
                out.append(text.substr(i, len));
                i += len;
                continue;
            }
        }
        out += fmt::format("\\x{:02x}", c);
        // Only one byte is consumed, so those after a broken lead are judged afresh.
        ++i;
    }
    return out;
}

} // namespace engine
