/*
 * Turns whatever shapes the drawings into a cache folder name, and a president's figure into a
 * cache entry and back. ArtCacheKey pushes its inputs through one chained checksum and prints the
 * sum as hex. FigureEntry packs the rig and the picture names into the entry's meta bytes and puts
 * the pixels beside them in the same order; FigureFromEntry reads the fields back in that order
 * and gives nothing when they do not fit. The bytes carry no field names, so the two functions
 * must change together.
 */
#include "content/art/ArtDiskCache.h"

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "content/art/ArtCatalog.h"
#include "content/art/President.h"
#include "platform/render/Text.h"
#include "presidium/ArtSources.h"

namespace content::art {
namespace {

// Feeds values into one checksum, each with its length so that no two lists read alike.
struct Digest {
    // The sum so far, handed to the next Checksum call as its start, so the order of the feeds
    // matters too.
    std::uint64_t sum = 0;
    void Bytes(const void* p, std::size_t n) {
        const std::uint64_t size = n;
        sum = engine::PictureCache::Checksum(&size, sizeof size, sum);
        sum = engine::PictureCache::Checksum(p, n, sum);
    }
    void Text(std::string_view s) { Bytes(s.data(), s.size()); }
    void Number(double v) { Bytes(&v, sizeof v); }
    void Number(std::uint64_t v) { Bytes(&v, sizeof v); }
    void Colour(const std::optional<Rgba>& c) {
        // The presence flag keeps an absent colour apart from black: the first feeds just 0, the
        // second feeds 1 and then four channels.
        Number(std::uint64_t{c.has_value()});
        if (c) {
            Number(c->r);
            Number(c->g);
            Number(c->b);
            Number(c->a);
        }
    }
    void Maybe(const std::optional<std::string>& s) {
        Number(std::uint64_t{s.has_value()});
        if (s) Text(*s);
    }
    void Maybe(const std::optional<double>& v) {
        Number(std::uint64_t{v.has_value()});
        if (v) Number(*v);
    }
};

// Little binary writer and reader of the figure's description.
struct Writer {
    std::string out;
    void Raw(const void* p, std::size_t n) { out.append(static_cast<const char*>(p), n); }
    void U32(std::uint32_t v) { Raw(&v, sizeof v); }
    void I32(std::int32_t v) { Raw(&v, sizeof v); }
    void F32(float v) { Raw(&v, sizeof v); }
    void Str(const std::string& s) {
        U32(static_cast<std::uint32_t>(s.size()));
        Raw(s.data(), s.size());
    }
};

// Mirror of Writer over bytes it does not own. The first read that runs past the end clears ok for
// good and later reads give zero or empty text, so a caller can read a whole record and test once.
struct Reader {
    std::string_view in;
    bool ok = true;
    bool Raw(void* p, std::size_t n) {
        if (!ok || in.size() < n) return ok = false;
        std::memcpy(p, in.data(), n);
        in.remove_prefix(n);
        return true;
    }
    std::uint32_t U32() {
        std::uint32_t v = 0;
        Raw(&v, sizeof v);
        return v;
    }
    std::int32_t I32() {
        std::int32_t v = 0;
        Raw(&v, sizeof v);
        return v;
    }
    float F32() {
        float v = 0;
        Raw(&v, sizeof v);
        return v;
    }
    std::string Str() {
        const std::uint32_t n = U32();
        // The length is checked against the bytes left before the string is made, so a damaged
        // length cannot ask for a huge allocation.
        if (!ok || in.size() < n) {
            ok = false;
            return {};
        }
        std::string s(in.substr(0, n));
        in.remove_prefix(n);
        return s;
    }
};

} // namespace

std::string ArtCacheKey(const ArtCatalog& catalog, double scale) {
    Digest d;
    d.Text(PRESIDIUM_ART_SOURCES);
    d.Text(cairo_version_string());
    d.Number(scale);
    const std::string& font = engine::FontLibrary::DefaultFontPath();
    d.Text(font);
    // With an error code a missing font file counts as size 0 and time 0 instead of throwing.
    std::error_code ec;
    const auto size = std::filesystem::file_size(font, ec);
    d.Number(std::uint64_t{ec ? 0 : size});
    const auto time = std::filesystem::last_write_time(font, ec);
    d.Number(static_cast<std::uint64_t>(ec ? 0 : time.time_since_epoch().count()));
    // Counts go in before their lists, so a name moved from the end of one list to the start of
    // the next changes what is summed.
    d.Number(static_cast<std::uint64_t>(catalog.themes.size()));
    for (const ThemeEntry& t : catalog.themes) {
        d.Text(t.id);
        d.Text(t.name);
        d.Number(static_cast<std::uint64_t>(t.presidents.size()));
        for (const std::string& p : t.presidents)
            d.Text(p);
        d.Number(static_cast<std::uint64_t>(t.areas.size()));
        for (const AreaSpec& a : t.areas) {
            d.Text(a.name);
            d.Text(a.mood);
            // Widening through a signed type keeps negative values distinct, and the unsigned type
            // picks the whole-number overload of Number.
            d.Number(static_cast<std::uint64_t>(static_cast<std::int64_t>(a.min)));
            d.Number(static_cast<std::uint64_t>(static_cast<std::int64_t>(a.max)));
        }
        const ThemeArtKeys& k = t.art;
        for (const auto* c : {&k.primary, &k.secondary, &k.accent, &k.land, &k.sea})
            d.Colour(*c);
        d.Maybe(k.palette);
        d.Maybe(k.skyline);
        d.Maybe(k.hat);
        d.Maybe(k.mapX);
        d.Maybe(k.mapY);
        d.Number(std::uint64_t{k.seed.has_value()});
        d.Number(k.seed.value_or(0));
    }
    d.Number(static_cast<std::uint64_t>(static_cast<std::int64_t>(catalog.plates)));
    for (const auto* list : {&catalog.dailySprites, &catalog.questIcons}) {
        d.Number(static_cast<std::uint64_t>(list->size()));
        for (const std::string& s : *list)
            d.Text(s);
    }
    static const char* digits = "0123456789abcdef";
    std::string key = "art-";
    // Highest four bits first, zeros included, so the name is 20 characters long whatever the sum.
    for (int shift = 60; shift >= 0; shift -= 4)
        key += digits[(d.sum >> shift) & 15];
    return key;
}

engine::PictureCache::Entry FigureEntry(const PresidentModel& model) {
    Writer w;
    const PresidentRig& rig = model.rig;
    w.F32(rig.height);
    w.U32(static_cast<std::uint32_t>(rig.bones.size()));
    for (const RigBone& b : rig.bones) {
        w.Str(b.name);
        w.Str(b.parent);
        w.F32(b.x);
        w.F32(b.y);
    }
    w.U32(static_cast<std::uint32_t>(rig.parts.size()));
    for (const RigPart& p : rig.parts) {
        w.Str(p.name);
        w.Str(p.image);
        w.Str(p.bone);
        w.I32(p.order);
        w.F32(p.left);
        w.F32(p.top);
        w.I32(p.width);
        w.I32(p.height);
        w.F32(p.pivotX);
        w.F32(p.pivotY);
        w.U32(p.visible ? 1 : 0);
    }
    engine::PictureCache::Entry entry;
    w.U32(static_cast<std::uint32_t>(model.images.size()));
    for (const auto& [name, image] : model.images) {
        // Name i in meta belongs to image i of the entry; this position is the sole link between
        // them.
        w.Str(name);
        entry.images.push_back(image);
    }
    entry.meta = std::move(w.out);
    return entry;
}

std::optional<PresidentModel> FigureFromEntry(engine::PictureCache::Entry entry) {
    Reader r{entry.meta};
    PresidentModel model;
    PresidentRig& rig = model.rig;
    rig.height = r.F32();
    const std::uint32_t bones = r.U32();
    // Testing ok here stops a damaged count at the first failed read instead of looping up to four
    // billion times.
    for (std::uint32_t i = 0; r.ok && i < bones; ++i) {
        RigBone b;
        b.name = r.Str();
        b.parent = r.Str();
        b.x = r.F32();
        b.y = r.F32();
        rig.bones.push_back(std::move(b));
    }
    const std::uint32_t parts = r.U32();
    for (std::uint32_t i = 0; r.ok && i < parts; ++i) {
        RigPart p;
        p.name = r.Str();
        p.image = r.Str();
        p.bone = r.Str();
        p.order = r.I32();
        p.left = r.F32();
        p.top = r.F32();
        p.width = r.I32();
        p.height = r.I32();
        p.pivotX = r.F32();
        p.pivotY = r.F32();
        p.visible = r.U32() != 0;
        rig.parts.push_back(std::move(p));
    }
    const std::uint32_t images = r.U32();
    if (!r.ok || images != entry.images.size()) return std::nullopt;
    for (std::uint32_t i = 0; i < images; ++i) {
        std::string name = r.Str();
        // A repeated name would make emplace drop a picture silently, so the entry is refused.
        if (!r.ok || model.images.count(name)) return std::nullopt;
        model.images.emplace(std::move(name), std::move(entry.images[i]));
    }
    // Bytes left over mean the entry does not have this layout.
    if (!r.in.empty()) return std::nullopt;
    return model;
}

} // namespace content::art
