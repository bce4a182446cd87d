/*
 * Opens the default font through FreeType in Emscripten builds and hands callers one shared face;
 * other builds get null.
 */
#include "platform/render/FontFile.h"

#if defined(__EMSCRIPTEN__)
#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/core/Log.h"
#include "platform/render/Text.h"
#endif

namespace engine {

FT_FaceRec_* DefaultFontFace() {
#if defined(__EMSCRIPTEN__)
    // The initialiser runs on the first call only, so a failure sticks too: later calls return
    // null without retrying or logging again.
    static FT_Face face = [] {
        FT_Library library = nullptr;
        FT_Face f = nullptr;
        const std::string& path = FontLibrary::DefaultFontPath();
        if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, path.c_str(), 0, &f) != 0) {
            Log::Warning("Cannot open the font " + path + " for drawing");
            return FT_Face{nullptr};
        }
        return f;
    }();
    return face;
#else
    return nullptr;
#endif
}

} // namespace engine
