/*
 * Turns strings into textures and keeps the results, so an unchanged label is served from its
 * earlier picture. A request goes from TextCache::Get to RenderText, which takes a font from
 * FontLibrary, breaks the text into lines with LayOut, rasterises each line to a coverage mask and
 * blends the masks into one image. FitText runs the same layout at several scales without making a
 * picture. The font library and the cache both live in the render state. Cached entries sit in a
 * list ordered by last use, which a map indexes by key, and EndFrame trims it from the old end.
 */
#include "platform/render/Text.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <fmt/format.h>

#include "platform/core/Image.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/RenderState.h"
#include "platform/render/Texture.h"

namespace engine {
namespace {

constexpr const char* kQuicksandBold = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

const std::string& FontPath(const TextStyle& style) {
    return style.font.empty() ? FontLibrary::DefaultFontPath() : style.font;
}

// Coverage of a rendered string: one byte per pixel.
struct Coverage {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;
};

// One line, without wrapping.
Coverage Rasterise(TTF_Font* font, const std::string& line) {
    const SDL_Color white{255, 255, 255, 255};
    Coverage c;
    if (line.empty()) return c;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, line.c_str(), white);
    if (!s) return c;
    // In ARGB8888 the alpha is the top byte of each 32-bit value, which is what the shift by 24
    // below takes out. A surface already in that format is used directly, so argb may be s itself
    // and must then be freed only once.
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb) {
        c.width = argb->w;
        c.height = argb->h;
        c.alpha.resize(static_cast<size_t>(c.width) * c.height);
        SDL_LockSurface(argb);
        for (int y = 0; y < c.height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                static_cast<size_t>(y) * argb->pitch);
            for (int x = 0; x < c.width; ++x)
                c.alpha[static_cast<size_t>(y) * c.width + x] = row[x] >> 24;
        }
        SDL_UnlockSurface(argb);
        if (argb != s) SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(s);
    return c;
}

int LineWidth(TTF_Font* font, const std::string& line) {
    int w = 0, h = 0;
    if (line.empty() || TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0;
    return w;
}

bool HasShadow(const TextStyle& style) {
    return (style.shadow.x != 0 || style.shadow.y != 0) && style.shadowColor.a > 0;
}

// The outline's width in pixels when the style draws one with this font.
int OutlinePad(const TextStyle& style) {
    // The same limits as in FontLibrary::Get, so the room the layout leaves matches the outline
    // the font really draws.
    return std::clamp(style.outline, 0, 64);
}

// Splits at newlines, then wraps each paragraph that is too wide by adding words while they fit.
// At least one line comes out, even for empty text, and text ending in a newline gets an empty
// last line: "a\n" gives "a" and "". Widths are of the fill alone; the outline and shadow are
// added to the total at the end.
TextLayout LayOut(TTF_Font* font, std::string_view text, const TextStyle& style) {
    TextLayout l;
    l.lineSkip = TTF_FontLineSkip(font);
    l.lineHeight = TTF_FontHeight(font);
    auto push = [&](std::string line) {
        l.widths.push_back(LineWidth(font, line));
        l.lines.push_back(std::move(line));
    };
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        std::string_view para =
            text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
        // Drops the carriage return of a Windows line ending, which would otherwise be measured
        // and drawn as a character.
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        if (style.wrapWidth <= 0 || LineWidth(font, std::string(para)) <= style.wrapWidth) {
            push(std::string(para));
        } else {
            std::string line;
            size_t w = 0;
            while (w < para.size()) {
                const size_t space = para.find(' ', w);
                const std::string_view word =
                    para.substr(w, space == std::string_view::npos ? para.size() - w : space - w);
                w = space == std::string_view::npos ? para.size() : space + 1;
                // Empty words come from runs of spaces, so a wrapped paragraph is rejoined with
                // single spaces. A paragraph that fits takes the other branch and keeps its
                // spacing.
                if (word.empty()) continue;
                std::string candidate = line;
                if (!candidate.empty()) candidate += ' ';
                candidate += word;
                // The first word of a line is accepted whatever its width, so a word wider than
                // wrapWidth stands whole on a line of its own and sticks out. Breaking before it
                // would only produce an empty line.
                if (line.empty() || LineWidth(font, candidate) <= style.wrapWidth) {
                    line = std::move(candidate);
                    continue;
                }
                push(std::move(line));
                line = std::string(word);
            }
            push(std::move(line));
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    int widest = 0;
    for (int w : l.widths)
        widest = std::max(widest, w);
    const int pad = OutlinePad(style);
    const bool shadow = HasShadow(style);
    // The outline adds its width on both sides, the shadow its offset on one side, whichever way
    // it points. A widest line of 100 with outline 2 and shadow x of -3 gives 100 + 4 + 3 = 107.
    l.width = widest + 2 * pad + (shadow ? std::abs(style.shadow.x) : 0);
    l.height = static_cast<int>(l.lines.size() - 1) * l.lineSkip + l.lineHeight + 2 * pad +
               (shadow ? std::abs(style.shadow.y) : 0);
    return l;
}

// std::lround for the non-negative values blended here, without the library
// call: a float widened to double gains the bits to add the half exactly.
inline uint8_t RoundByte(float v) {
    return static_cast<uint8_t>(static_cast<int>(static_cast<double>(v) + 0.5));
}

// Paints `c` in `color` over `img` at (ox, oy), straight alpha "over".
void Over(Image& img, const Coverage& c, const Color& color, int ox, int oy) {
    const float cr = std::clamp(color.r, 0.0f, 1.0f), cg = std::clamp(color.g, 0.0f, 1.0f);
    const float cb = std::clamp(color.b, 0.0f, 1.0f), ca = std::clamp(color.a, 0.0f, 1.0f);
    // Over a transparent pixel (and wherever the source is fully opaque) the
    // result depends on the coverage alone: one entry per coverage value,
    // worked out with the very expressions of the general case.
    uint8_t alone[256][4];
    bool none[256]; // coverage that paints nothing
    for (int a = 0; a < 256; ++a) {
        const float sa = static_cast<float>(a) / 255.0f * ca;
        none[a] = sa <= 0;
        const float oa = sa; // sa + 0 * (1 - sa)
        auto mix = [&](float s) { return none[a] ? uint8_t{0} : RoundByte((s * sa + 0.0f) / oa * 255.0f); };
        alone[a][0] = mix(cr);
        alone[a][1] = mix(cg);
        alone[a][2] = mix(cb);
        alone[a][3] = RoundByte(oa * 255.0f);
    }
    const bool opaqueAtFull = ca == 1.0f; // sa == 1 at full coverage: oa == 1 over anything
    for (int y = 0; y < c.height; ++y) {
        const int ty = y + oy;
        // Parts of the mask that fall outside the image are skipped, so a line may be placed
        // partly beyond its edges.
        if (ty < 0 || ty >= img.height) continue;
        const uint8_t* row = c.alpha.data() + static_cast<size_t>(y) * c.width;
        for (int x = 0; x < c.width; ++x) {
            const int tx = x + ox;
            if (tx < 0 || tx >= img.width) continue;
            const uint8_t a = row[x];
            if (none[a]) continue;
            uint8_t* p = img.pixel(tx, ty);
            if (p[3] == 0 || (a == 255 && opaqueAtFull)) {
                p[0] = alone[a][0], p[1] = alone[a][1], p[2] = alone[a][2], p[3] = alone[a][3];
                continue;
            }
            // The general case, both pixels partly visible. White at coverage 128 over opaque
            // black gives sa = 0.502, da = 1 and oa = 1, so each colour channel becomes 128 and
            // alpha stays 255. Dividing by oa returns to straight alpha; oa is above zero because
            // coverage that paints nothing was skipped above.
            const float sa = a / 255.0f * ca;
            const float da = p[3] / 255.0f;
            const float oa = sa + da * (1 - sa);
            auto mix = [&](float s, uint8_t d) {
                return RoundByte((s * sa + d / 255.0f * da * (1 - sa)) / oa * 255.0f);
            };
            p[0] = mix(cr, p[0]);
            p[1] = mix(cg, p[1]);
            p[2] = mix(cb, p[2]);
            p[3] = RoundByte(oa * 255.0f);
        }
    }
}

// The cache's key: every field of the style as it is stored, then the text.
// Built by copying bytes (a label asks for it on every change of its text).
std::string Key(std::string_view text, const TextStyle& s) {
    const std::string& font = FontPath(s);
    const float colours[12] = {s.fill.r,         s.fill.g,         s.fill.b,         s.fill.a,
                               s.outlineColor.r, s.outlineColor.g, s.outlineColor.b, s.outlineColor.a,
                               s.shadowColor.r,  s.shadowColor.g,  s.shadowColor.b,  s.shadowColor.a};
    const int numbers[6] = {s.size,     s.outline, s.shadow.x, s.shadow.y, static_cast<int>(s.align),
                            s.wrapWidth};
    // The zero byte ends the path, the numbers have a fixed size and the text comes last, so two
    // different requests cannot run together into one key. The path is the resolved one: a style
    // with no font and one naming the default font share an entry. A new style field that changes
    // the picture must be added here, or stale pictures would be returned.
    std::string key;
    key.reserve(font.size() + 1 + sizeof colours + sizeof numbers + text.size());
    key.append(font);
    key.push_back('\0');
    key.append(reinterpret_cast<const char*>(colours), sizeof colours);
    key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
    key.append(text);
    return key;
}

} // namespace

// ---------------------------------------------------------------------------

FontLibrary& FontLibrary::Instance() {
    return RuntimeParts::render().fonts;
}

// If SDL_ttf does not start, Get returns null from then on, and text is neither measured nor drawn
// instead of failing further in.
FontLibrary::FontLibrary() {
    ttfOpen_ = TTF_Init() == 0;
    if (!ttfOpen_) Log::Error(fmt::format("Cannot start the font renderer: {}", TTF_GetError()));
}

FontLibrary::~FontLibrary() {
    // The fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    Clear();
    if (ttfOpen_) TTF_Quit();
}

void FontLibrary::Clear() {
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    fonts_.clear();
    // Forgetting the failures lets a path that could not be opened be tried again. Font pointers
    // handed out by Get earlier are no longer valid after this.
    failed_.clear();
}

const std::string& FontLibrary::DefaultFontPath() {
    static const std::string path = [] {
        std::error_code ec;
        if (std::filesystem::exists(kQuicksandBold, ec)) return std::string(kQuicksandBold);
        if (std::filesystem::exists(kDejaVuBold, ec)) return std::string(kDejaVuBold);
        // With neither file present the first path is returned anyway, so that the error Get logs
        // names a file.
        return std::string(kQuicksandBold);
    }();
    return path;
}

// Returns a font the library keeps owning, or null. Each mix of path, size and outline has its own
// TTF_Font, because the outline is a setting of the font object: changing it on a shared one would
// alter the fill's drawing too.
TTF_Font* FontLibrary::Get(const std::string& path, int size, int outline) {
    if (!ttfOpen_) return nullptr;
    size = std::clamp(size, 1, 1024);
    outline = std::clamp(outline, 0, 64);
    const std::string key = fmt::format("{}|{}|{}", path, size, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // Failures are remembered by path alone, so a bad path is logged once and not reopened for
    // other sizes. Sizes opened before the failure are still found by the lookup above.
    if (failed_.count(path)) return nullptr;
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font) {
        Log::Error(fmt::format("Cannot open the font {}: {}", path, TTF_GetError()));
        failed_[path] = true;
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    fonts_[key] = font;
    return font;
}

TextLayout LayOutText(std::string_view text, const TextStyle& style) {
    TTF_Font* font = FontLibrary::Instance().Get(FontPath(style), style.size);
    if (!font || text.empty()) return {};
    return LayOut(font, text, style);
}

// Looks for the largest scale, in steps of 0.05 down to minScale, at which the text fits the box,
// and returns it with the line breaks written in. If nothing fits, the result at minScale is
// returned although it overflows. A height of zero or less means no limit on height.
FittedText FitText(std::string_view text, const TextStyle& style, float width, float height, int maxLines,
                   float minScale) {
    FittedText out;
    TTF_Font* font = FontLibrary::Instance().Get(FontPath(style), style.size);
    if (!font || text.empty() || width <= 0) {
        out.text = text;
        return out;
    }
    minScale = std::clamp(minScale, 0.05f, 1.0f);
    TextStyle s = style;
    TextLayout l;
    float scale = 1.0f;
    for (int step = 0;; ++step) {
        scale = std::max(minScale, 1.0f - 0.05f * static_cast<float>(step));
        // The font stays at full size and the box grows instead: at scale 0.8 a box 200 wide gives
        // lines room for 250 unscaled pixels. The wrap width is kept at 1 or more because 0 would
        // turn wrapping off.
        const float room = width / scale;
        s.wrapWidth = std::max(1, static_cast<int>(room));
        l = LayOut(font, text, s);
        const int widest = *std::max_element(l.widths.begin(), l.widths.end());
        // The width is checked even after wrapping, since a single long word can still be wider
        // than the room. The height includes the outline and shadow, scaled along with the text.
        const bool fits = static_cast<int>(l.lines.size()) <= std::max(1, maxLines) &&
                          static_cast<float>(widest) <= room &&
                          (height <= 0 || static_cast<float>(l.height) * scale <= height);
        if (fits || scale <= minScale) break;
    }
    for (size_t i = 0; i < l.lines.size(); ++i) {
        if (i > 0) out.text += '\n';
        out.text += l.lines[i];
    }
    out.scale = scale;
    return out;
}

std::shared_ptr<Texture> RenderText(std::string_view text, const TextStyle& style) {
    if (text.empty()) return nullptr;
    FontLibrary& lib = FontLibrary::Instance();
    const std::string& path = FontPath(style);
    TTF_Font* font = lib.Get(path, style.size);
    if (!font) return nullptr;
    const TextLayout layout = LayOut(font, text, style);
    if (layout.width <= 0 || layout.height <= 0) return nullptr;
    const int pad = OutlinePad(style);
    // When this font cannot be had, the outline pass is skipped and the shadow takes the fill's
    // shape.
    TTF_Font* outlineFont = pad > 0 ? lib.Get(path, style.size, pad) : nullptr;

    const int sx = style.shadow.x, sy = style.shadow.y;
    const bool hasShadow = HasShadow(style);
    // A shadow pointing left or up needs room before the text. With a shadow x of -3 the text
    // moves 3 to the right, and its shadow lands back at the edge of the image.
    const int bx = hasShadow && sx < 0 ? -sx : 0, by = hasShadow && sy < 0 ? -sy : 0;
    int widest = 0;
    for (int w : layout.widths)
        widest = std::max(widest, w);
    Image img(layout.width, layout.height);
    bool drawn = false;
    // Shadows first, then outlines, then fills, so that no line's outline
    // covers the fill of the line above it.
    for (int pass = 0; pass < 3; ++pass) {
        if (pass == 0 && !hasShadow) continue;
        if (pass == 1 && !outlineFont) continue;
        for (size_t i = 0; i < layout.lines.size(); ++i) {
            const std::string& line = layout.lines[i];
            if (line.empty()) continue;
            // Lines are aligned within the widest one: for a line of 60 beside one of 100, spare
            // is 40, so it starts at 20 when centred and at 40 when right-aligned.
            const int spare = widest - layout.widths[i];
            const int lx = style.align == TextAlign::Center  ? spare / 2
                           : style.align == TextAlign::Right ? spare
                                                             : 0;
            const int ly = static_cast<int>(i) * layout.lineSkip;
            // The outline's picture of a line is its fill's grown by the
            // outline on every side: the two share the line's place.
            const bool silhouetteIsOutline = outlineFont && pass != 2;
            const Coverage c = Rasterise(silhouetteIsOutline ? outlineFont : font, line);
            if (c.width <= 0) continue;
            // Centred on where the line's fill goes.
            const int x = bx + lx + pad + (layout.widths[i] - c.width) / 2;
            // With an outline the mask is taller than the line, and the halved difference cancels
            // the padding. For a line height of 30 and outline 2, (30 - 34) / 2 = -2 plus the pad
            // of 2 puts the outline at 0 and the fill at 2.
            const int y = by + ly + pad + (layout.lineHeight - c.height) / 2;
            if (pass == 0)
                Over(img, c, style.shadowColor, x + sx, y + sy);
            else
                Over(img, c, pass == 1 ? style.outlineColor : style.fill, x, y);
            // Only the fill pass counts. If no line gave a fill, the result is null rather than a
            // picture of shadows and outlines alone.
            drawn = drawn || pass == 2;
        }
    }
    if (!drawn) return nullptr;
    return Texture::Create(std::move(img));
}

// ---------------------------------------------------------------------------

TextCache& TextCache::Instance() {
    return RuntimeParts::render().text;
}

// Returns the cached picture or renders and stores one. A hit is stamped with the current frame,
// which keeps EndFrame from dropping it, and moves to the front of the list; splice leaves the
// map's iterators valid. A failed render is not stored, so the next call tries again.
std::shared_ptr<Texture> TextCache::Get(std::string_view text, const TextStyle& style) {
    if (text.empty()) return nullptr;
    std::string key = Key(text, style);
    if (auto it = entries_.find(key); it != entries_.end()) {
        ++hits_;
        it->second->frame = frame_;
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->texture;
    }
    ++misses_;
    std::shared_ptr<Texture> tex = RenderText(text, style);
    if (!tex) return nullptr;
    // The list takes a copy of the key, which is needed later to erase the map's entry; only then
    // is the key moved into the map.
    lru_.push_front({key, tex, frame_});
    entries_.emplace(std::move(key), lru_.begin());
    bytes_ += tex->byteSize();
    return tex;
}

// Gives the size of the text's picture without rendering it. A cached picture answers first,
// without counting as a hit or a use; wrapped or multi-line text goes through the layout, and a
// single line is measured directly with the outlined font.
glm::ivec2 TextCache::Measure(std::string_view text, const TextStyle& style) {
    if (text.empty()) return {0, 0};
    if (auto it = entries_.find(Key(text, style)); it != entries_.end())
        return {it->second->texture->width(), it->second->texture->height()};
    if (style.wrapWidth > 0 || text.find('\n') != std::string_view::npos) {
        const TextLayout l = LayOutText(text, style);
        return {l.width, l.height};
    }
    TTF_Font* font = FontLibrary::Instance().Get(FontPath(style), style.size, std::max(0, style.outline));
    if (!font) return {0, 0};
    int w = 0, h = 0;
    const std::string str(text);
    if (TTF_SizeUTF8(font, str.c_str(), &w, &h) != 0) return {0, 0};
    const bool hasShadow = (style.shadow.x != 0 || style.shadow.y != 0) && style.shadowColor.a > 0;
    if (hasShadow) {
        w += std::abs(style.shadow.x);
        h += std::abs(style.shadow.y);
    }
    return {w, h};
}

int TextCache::LineHeight(const TextStyle& style) {
    TTF_Font* font = FontLibrary::Instance().Get(FontPath(style), style.size);
    return font ? TTF_FontLineSkip(font) : style.size;
}

void TextCache::EndFrame() {
    // The back of the list is the entry used longest ago, so once it carries the current frame, so
    // do all the others and trimming stops. The cache can therefore stay over budget while one
    // frame needs that much.
    while (bytes_ > budget_ && !lru_.empty() && lru_.back().frame != frame_) {
        bytes_ -= lru_.back().texture->byteSize();
        // The map is erased first, because the key it is looked up by lives in the list entry
        // removed next.
        entries_.erase(lru_.back().key);
        lru_.pop_back();
    }
    ++frame_;
}

void TextCache::ReleaseUnused(size_t spare) {
    // A use count of 1 means the cache alone holds the texture. Dropping one that a label still
    // holds would free no memory and cause a second copy to be rendered on the next request.
    auto unused = [this](const Entry& e) { return e.frame != frame_ && e.texture.use_count() == 1; };
    size_t unusedBytes = 0;
    for (const Entry& e : lru_)
        if (unused(e)) unusedBytes += e.texture->byteSize();
    // Goes from the oldest entry to the newest until at most `spare` bytes of unused pictures
    // remain. erase returns the entry after the removed one, so the step back at the top of the
    // loop reaches its older-to-newer neighbour without skipping any.
    for (auto it = lru_.end(); it != lru_.begin() && unusedBytes > spare;) {
        --it;
        if (!unused(*it)) continue;
        unusedBytes -= it->texture->byteSize();
        bytes_ -= it->texture->byteSize();
        entries_.erase(it->key);
        it = lru_.erase(it);
    }
}

void TextCache::Clear() {
    // Textures still held elsewhere live on through their shared pointers; the hit and miss counts
    // are kept.
    entries_.clear();
    lru_.clear();
    bytes_ = 0;
}

} // namespace engine
