#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Color.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Texture;

enum class TextAlign : uint8_t { Left, Center, Right };

// How a string is rasterised. The fill is baked into the picture; drawing
// tints it, so the usual white fill takes any colour (and fades) for free
// while outline and shadow keep their own colours under a white tint.
struct TextStyle {
    std::string font; // font file; empty for the default font
    int size = 32;    // pixel size of the font
    Color fill = Color::white();
    int outline = 0; // outline width in pixels, 0 for none
    Color outlineColor = Color::Hex(0x1B2A4A);
    glm::ivec2 shadow{0, 0}; // shadow offset in pixels (x right, y down), 0 for none
    Color shadowColor = Color(0, 0, 0, 0.5f);
    TextAlign align = TextAlign::Left; // of the lines of a multi-line text
    int wrapWidth = 0;                 // wrap at this width in pixels; 0 wraps at line breaks only

    bool operator==(const TextStyle&) const = default;
};

// Fonts by file and size, opened once. The default font is Quicksand Bold,
// DejaVu Sans Bold when Quicksand is not installed.
class FontLibrary {
  public:
    static FontLibrary& Instance();
    ~FontLibrary();

    // The font, or null (logged once per file) when it cannot be opened.
    TTF_Font* Get(const std::string& path, int size, int outline = 0);
    static const std::string& DefaultFontPath();
    void Clear();

  private:
    friend struct RenderState;
    FontLibrary();
    std::unordered_map<std::string, TTF_Font*> fonts_;
    std::unordered_map<std::string, bool> failed_;
    bool ttfOpen_ = false;
};

// Strings rendered once and kept as textures, so labels redrawn or re-created
// every second cost a look-up. Least recently used entries are dropped at the
// end of a frame once the cache holds more than its budget; an entry used in
// the current frame is never dropped, and a texture still held by a label
// lives on with the label.
class TextCache {
  public:
    static TextCache& Instance();

    // The rendered string (null for an empty string or a missing font).
    std::shared_ptr<Texture> Get(std::string_view text, const TextStyle& style);
    // Size in pixels of the rendered string, without rendering it when it is not cached.
    glm::ivec2 Measure(std::string_view text, const TextStyle& style);
    // Height of one line of the style's font, in pixels.
    int LineHeight(const TextStyle& style);

    // Ends a frame: drops entries beyond the budget, oldest first.
    void EndFrame();
    // Drops the entries no label holds and this frame did not use, oldest
    // first, until those left take at most `spare` bytes (a screen closed:
    // its strings are rendered again when it opens again).
    void ReleaseUnused(size_t spare);
    void SetBudget(size_t bytes) { budget_ = bytes; }
    size_t budget() const { return budget_; }
    size_t bytes() const { return bytes_; }
    size_t size() const { return entries_.size(); }
    uint64_t hits() const { return hits_; }
    uint64_t misses() const { return misses_; }
    void Clear();

  private:
    struct Entry {
        std::string key;
        std::shared_ptr<Texture> texture;
        uint64_t frame = 0;
    };
    std::list<Entry> lru_; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> entries_;
    size_t budget_ = 32u << 20;
    size_t bytes_ = 0;
    uint64_t frame_ = 0;
    uint64_t hits_ = 0;
    uint64_t misses_ = 0;
};

// Where the lines of a text fall, in pixels of the style's font. Worked out
// once and used for the fill, the outline and the shadow alike, so all three
// always break at the same places.
// - Lines break at '\n' and, with a wrap width, between words only: a word
//   wider than the width keeps a line of its own and sticks out.
// - `width` and `height` include the outline and shadow padding, as the
//   rendered picture does.
struct TextLayout {
    std::vector<std::string> lines;
    std::vector<int> widths; // of each line's fill
    int lineSkip = 0;        // from one line's top to the next
    int lineHeight = 0;      // of one line's fill
    int width = 0, height = 0;
};
TextLayout LayOutText(std::string_view text, const TextStyle& style);

// A text fitted to a box: its lines joined by '\n' (so that it breaks at
// the same places at every raster size) and the scale to draw it at.
struct FittedText {
    std::string text;
    float scale = 1.0f;
};
// The largest scale from 1 down to `minScale`, in steps of 5 %, at which
// `text` wrapped over `width` pixels of the style's size takes at most
// `maxLines` lines, none wider than `width`, and at most `height` pixels
// (0: any height). At `minScale` the text is taken as it comes.
FittedText FitText(std::string_view text, const TextStyle& style, float width, float height, int maxLines,
                   float minScale = 0.5f);

// Renders a string to a new texture, bypassing the cache (null when nothing to draw).
std::shared_ptr<Texture> RenderText(std::string_view text, const TextStyle& style);

} // namespace engine
