// The --script parser: any text gives actions or one ScriptError naming a line,
// and every action it gives is within what the player accepts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/GameOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const auto actions = ParseScript(text);
        double last = 0;
        for (const ScriptAction& a : actions) {
            if (!std::isfinite(a.time) || a.time < last || a.line < 1) std::abort();
            last = a.time;
            if (a.kind == ScriptAction::Kind::Drag && (a.from < 0 || a.from > 15 || a.to < 0 || a.to > 15))
                std::abort();
        }
    } catch (const ScriptError& e) {
        if (e.line() < 1) std::abort();
    }
    return 0;
}
