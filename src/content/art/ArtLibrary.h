#pragma once
// Every picture of the game, drawn by our own code with cairo and handed out as
// straight-alpha RGBA images. Pictures are rendered on first request and kept,
// so start-up pays only for what the first screen shows; with a budget set, only
// the most recently asked for are kept within it and the rest are drawn again. The same catalog and
// scale always give the same pixels: nothing depends on time or on the game's
// random state; each picture seeds its own generator from its ids.
//
// Not thread-safe: use one library from one thread (the main thread). Prefetch()
// spreads the drawing of many pictures over worker threads of its own and
// returns when they are all kept.
//
// ---- Picture ids ------------------------------------------------------------
// Sizes are at the 1080 x 1920 reference (scale 1); <t> is a theme id, <l> a
// 0-based piece level, <n> a 0-based index.
//
//   theme/<t>/icon        480 x 360  the theme on the world map: its landmass in its palette on the sea
//   theme/<t>/emblem      256 x 256  round crest of the nation (album section titles, popups)
//   theme/<t>/ribbon      340 x 150  title ribbon in the theme colour; nine-slice (a narrow middle: it stretches)
//   president/<t>/<l>/icon           256 x 256 flat portrait in a frame coloured by tier
//   president/<t>/<l>/pose           the figure put together, eyes open
//   president/<t>/<l>/pose_blink     the same with the eyes closed
//   president/<t>/<l>/part/<part>    one skeleton part (see PresidentRig.h and Rig())
//   area/<t>/<n>/bg       1080 x 1920 scene background of area n (sky, skyline, ground)
//   area/<t>/<n>/board    1000 x 1320 backing of the 4 x 4 board (translucent middle)
//   area/<t>/<n>/tile     232 x 232  cell tile: a 200 px rounded square with shadow and highlight
//   area/<t>/<n>/tile_glow           the same tile, pressed: warm glow (same size and placement)
//   area/<t>/<n>/logo     640 x 420  badge with the area's name, for the new-area popup
//   plate/<n>             230 x 70   name plate under a piece; colours repeat after 8.
//                                    A number disc sits at the left (centre x 35); the name goes in x 70..220
//   fx/star 96, fx/coin 96, fx/sparkle 64, fx/ring 256, fx/glow 256, fx/rays 512, fx/puff 128
//                                    effect sprites (ring, glow, rays and puff are white, to be tinted)
//   curtain/left, curtain/right      540 x 1920 each: the two halves of the screen transition
//   map/background        1080 x 1920 the world map popup's sea with muted lands
//   daily/<name>          200 x 200  daily reward picture; "coins<k>" draws a pile growing with k,
//                                    any other name a gift box
//   quest/<name>          160 x 160  quest medal; the motif follows the name (coin, merge, level, star...)
//   ui/panel              nine-slice cream panel, navy outline, soft shadow
//   ui/panel_inset        nine-slice inset field inside a panel (list entries)
//   ui/ribbon             nine-slice title ribbon in a neutral blue
//   ui/tooltip            nine-slice dark bubble
//   ui/coin_pill          nine-slice dark pill behind the coin counter
//   ui/button/<c>/active, ui/button/<c>/disable      nine-slice big button, c = green blue orange red purple
//   yellow ui/round/<c>/active, ui/round/<c>/disable        140 x 148 round button for the icon row ui/close
//   120, ui/coin 128, ui/lock 120 x 140, ui/marker_current 120 x 140, ui/badge_new 60, ui/level_badge 160,
//   ui/check 96, ui/hand 160, ui/toggle_on 200 x 100, ui/toggle_off 200 x 100 ui/xp_back, ui/xp_fill  440 x
//   52  experience bar (fill is cropped by the fill amount, left to right) ui/card_active, ui/card_lock 240 x
//   300 album cards (reached / not reached) ui/icon/<name>        112 x 112  settings album map calendar
//   character time income sound music star
//
// Nine-slice images state their border sizes through Border().
//
// ---- The theme's "art" object in themes.json ----------------------------------
// Every key is optional; defaults come from the theme's position in the list
// (warm, cool, green, desert, violet, teal, rose, slate, then again with a hue turn).
//   "palette"   warm | cool | green | desert | violet | teal | tropical | rose | slate
//               picks the preset the other keys fall back to
//   "primary"   "#RRGGBB"  the nation's colour: ribbons, board rim, sashes, icon backdrops
//   "secondary" "#RRGGBB"  second colour: every other sash, cockades, map details
//   "accent"    "#RRGGBB"  highlight colour (default gold)
//   "land"      "#RRGGBB"  the landmass on the world map
//   "sea"       "#RRGGBB"  the sea around it
//               (the five colours may also sit in a nested "palette" object)
//   "skyline"   columns | towers | windmills | pyramids | domes | pagodas | castles | mountains
//   "hat"       crown | bicorne | tophat | tricorne | laurel | shako   (worn by the top tier;
//               the last president always wears the grand crown)
//   "mapX", "mapY"  0..1  where the nation lies on the world map
//   "seed"      integer   reshuffles the presidents' looks
// Each area of "backgroundDatas" may carry "name" (drawn on its logo) and "mood":
// dawn | day | dusk | night | gala (default: in that order by the area's position).
#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/art/ArtCatalog.h"
#include "content/art/PresidentRig.h"
#include "platform/core/Image.h"

namespace engine {
class PictureCache;
}

namespace content::art {

// Border sizes of a nine-slice image, in its pixels.
struct NineSlice {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const NineSlice&) const = default;
};

// Thrown for an id that names no picture of the catalog; the message quotes it.
class UnknownArtId : public std::invalid_argument {
  public:
    explicit UnknownArtId(const std::string& id, const std::string& why = "");
    const std::string& id() const { return id_; }

  private:
    std::string id_;
};

struct PresidentModel;
struct ThemeStyle;

class ArtLibrary {
  public:
    // `scale` 1 draws at the reference size; 0.5 for a 540-wide screen, 2 for a gallery.
    explicit ArtLibrary(ArtCatalog catalog, double scale = 1.0);
    ~ArtLibrary();
    ArtLibrary(const ArtLibrary&) = delete;
    ArtLibrary& operator=(const ArtLibrary&) = delete;

    // The picture with this id, drawn on first request. The reference stays valid
    // until Clear() or the library's end; with a budget, only until the next call
    // that draws (Get, Take, Rig, Prefetch). Throws UnknownArtId.
    const engine::Image& Get(const std::string& id);
    // The picture as Get() gives it, handed over rather than kept: a kept copy
    // (from Prefetch or Get) moves out, else it is drawn (a president's figure
    // is kept, its parts and poses are copied from it). For callers that keep
    // the pixels themselves, so a picture is held once. Throws UnknownArtId.
    engine::Image Take(const std::string& id);
    // A fresh drawing that is not kept (gallery, tools). Touches nothing the
    // library keeps, so several threads may call it at once. Throws UnknownArtId.
    engine::Image Render(const std::string& id) const;
    // Whether `id` names a picture of this catalog (draws nothing).
    bool Has(const std::string& id) const;
    // Whether the picture `id` is kept now (Take hands it over without drawing).
    bool Holds(const std::string& id) const { return cache_.count(id) > 0; }
    // Draws every listed picture that is not kept yet, on up to `threads` threads
    // at once (0: one per core), and keeps them; the same pixels as Get().
    // President part, pose and icon ids draw the whole figure. Throws
    // UnknownArtId before drawing anything when an id is unknown.
    void Prefetch(const std::vector<std::string>& ids, unsigned threads = 0);
    // Border sizes when `id` is a nine-slice image.
    std::optional<NineSlice> Border(const std::string& id) const;

    // The skeleton of a president; draws (and keeps) all of its parts. Throws
    // UnknownArtId for a theme or level the catalog does not have.
    const PresidentRig& Rig(const std::string& themeId, int level);

    // Every id this catalog offers, in a stable order (themes, presidents, areas,
    // plates, effects, interface).
    std::vector<std::string> Ids() const;

    const ArtCatalog& catalog() const { return catalog_; }
    double scale() const { return scale_; }
    // The scale the picture `id` is drawn at: scale() but for the soft
    // pictures, drawn at most at kBackgroundScale and stretched where they are
    // shown: the scene backgrounds (skies and hazy skylines, nearly all under
    // the board and the interface) and the white glow and rays that effects
    // tint and turn. They look the same, at a quarter of the pixels on a large
    // screen. Throws UnknownArtId.
    double ScaleOf(const std::string& id) const;
    static constexpr double kBackgroundScale = 0.5;
    size_t cachedCount() const { return cache_.size() + models_.size(); }
    // Bytes of the pictures and figures kept.
    size_t cachedBytes() const { return keptBytes_; }
    // Keeps at most about `bytes` of pictures and figures, dropping the least
    // recently asked for first (the one just drawn always stays, and so does
    // what Prefetch drew until it is asked for); 0, the default, keeps everything.
    void SetBudget(size_t bytes);
    size_t budget() const { return budget_; }
    // Drops the least recently asked for until at most `bytes` are kept (the
    // budget stays as it is).
    void ReleaseDownTo(size_t bytes);
    void Clear();

    // Pictures and figures drawn through Get, Take, Rig and Prefetch are
    // first looked for in `cache` and stored there when drawn; the same
    // pixels either way. Null (the default) draws every time. Render() never
    // uses it. Not to be changed while a Prefetch runs.
    void SetDiskCache(std::shared_ptr<engine::PictureCache> cache);

  private:
    struct Request;
    Request Parse(const std::string& id) const;
    double ScaleOf(const Request& r) const;
    engine::Image Draw(const Request& r) const;
    // Draw and BuildModel through the disk cache, when there is one. Inside
    // Prefetch (which waits for its drawings anyway) what is drawn is written
    // before the call returns, so it is not copied for the cache's writer.
    engine::Image DrawKept(const Request& r, const std::string& id, bool inPrefetch = false) const;
    std::unique_ptr<PresidentModel> BuildModelKept(int theme, int level, bool inPrefetch = false) const;
    const PresidentModel& Model(int theme, int level);
    std::unique_ptr<PresidentModel> BuildModel(int theme, int level) const;

    ArtCatalog catalog_;
    double scale_;
    std::vector<std::unique_ptr<ThemeStyle>> styles_;
    std::vector<std::vector<int>> moods_; // resolved mood of every area, by theme
    // What is kept, least recently asked for last: a picture id, or a figure
    // as "#<theme>/<level>".
    void Touch(const std::string& key);
    void Kept(const std::string& key, size_t bytes);
    void Forget(const std::string& key);
    void Trim();
    void DropOldestWhile(size_t limit, size_t keep, bool spareWaiting);

    std::unordered_map<std::string, engine::Image> cache_;
    std::map<std::pair<int, int>, std::unique_ptr<PresidentModel>> models_;
    struct Use {
        std::list<std::string>::iterator at;
        size_t bytes = 0;
        bool waiting = false; // drawn by Prefetch, not asked for since
    };
    std::list<std::string> recent_;
    std::unordered_map<std::string, Use> uses_;
    size_t keptBytes_ = 0;
    size_t budget_ = 0;
    std::shared_ptr<engine::PictureCache> disk_;
};

} // namespace content::art
