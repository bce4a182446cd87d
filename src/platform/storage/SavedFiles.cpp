#include "platform/storage/SavedFiles.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

namespace engine {

void KeepSavedFiles() {
#if defined(__EMSCRIPTEN__)
    // The page's script (web/pre.js) mounts the folder and does the writing.
    EM_ASM({
        if (Module.presidiumKeepSaved) Module.presidiumKeepSaved();
    });
#endif
}

} // namespace engine
