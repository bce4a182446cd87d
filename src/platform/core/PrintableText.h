#pragma once
#include <string>
#include <string_view>

namespace engine {

// `text` fit for a terminal line: control characters (C0, DEL, C1) and bytes
// that are not UTF-8 are written as \xNN; printable UTF-8 stays as it is.
// Whatever reaches the terminal from outside (a script, a saved value, an
// argument) goes through it, so no bytes of theirs can drive the terminal.
std::string PrintableText(std::string_view text);

} // namespace engine
