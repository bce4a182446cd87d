#pragma once

struct FT_FaceRec_;

namespace engine {

// The default font file (FontLibrary::DefaultFontPath()) opened with FreeType,
// for drawing code where fonts cannot be found by name: a build without a
// font configuration (the browser's). Null where fonts are found by name, or
// when the file cannot be read. Opened once; it lives until the process ends.
FT_FaceRec_* DefaultFontFace();

} // namespace engine
