/*
 * Renders the pictures of a catalog to PNG files, then composes mock game screens out of the same
 * pictures. WriteGallery first settles the target paths on the calling thread, then lets a pool of
 * threads take ids from a shared counter to render and write them, and rethrows a stored failure
 * once the threads have joined. The previews follow on the calling thread, one per area, and the
 * library is cleared after each. Inside a preview positions are worked out in reference units and
 * multiplied by the library's scale, because the pictures already have their final size in pixels.
 */
#include "content/art/Gallery.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "content/art/ArtLibrary.h"
#include "content/art/Families.h"
#include "content/art/Paint.h"

namespace content::art {

namespace {

// Cairo reports a failed write through its status, so the status is kept, the surface is released,
// and only then is the failure thrown. That order keeps the surface from leaking on the error
// path.
void WritePng(const engine::Image& image, const std::filesystem::path& file) {
    cairo_surface_t* s = SurfaceFromImage(image);
    cairo_status_t status = cairo_surface_write_to_png(s, file.c_str());
    cairo_surface_destroy(s);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("gallery: cannot write " + file.string() + ": " +
                                 cairo_status_to_string(status));
}

// Paints the picture with its top left corner at x, y in the current user space, so a scale set on
// `cr` stretches it. The surface can be destroyed right away because the context's source pattern
// holds its own reference.
void Blit(cairo_t* cr, const engine::Image& image, double x, double y) {
    cairo_surface_t* s = SurfaceFromImage(image);
    cairo_set_source_surface(cr, s, x, y);
    cairo_paint(cr);
    cairo_surface_destroy(s);
}

// A full screen at the reference size, laid out as the game lays it out, to
// judge the pictures together.
engine::Image Preview(ArtLibrary& lib, const ThemeEntry& theme, int area) {
    const double s = lib.scale();
    Canvas canvas(1080, 1920, s);
    cairo_t* cr = canvas.cr();
    cairo_identity_matrix(cr); // pictures are already at the library's scale
    std::string a = "area/" + theme.id + "/" + std::to_string(area);
    {
        // Drawn at a lower scale on large screens and stretched, as the game shows it.
        const double stretch = s / lib.ScaleOf(a + "/bg");
        // The stretch must not leak into the rest of the screen: the later pictures are placed in
        // plain pixels. If the background was drawn at half the library's scale, for instance,
        // stretch is 2.
        cairo_save(cr);
        cairo_scale(cr, stretch, stretch);
        Blit(cr, lib.Get(a + "/bg"), 0, 0);
        cairo_restore(cr);
    }
    Blit(cr, lib.Get(a + "/board"), 40 * s, 300 * s);
    const AreaSpec& entry = theme.areas[area];
    int levels = static_cast<int>(theme.presidents.size());
    // Tiles and figures first, then every name plate: a tall hat may reach the
    // row above, and the plates stay readable over it (the game sorts them so too).
    std::vector<std::pair<int, std::pair<double, double>>> plates;
    for (int i = 0; i < 16; ++i) {
        int col = i % 4, row = i / 4;
        // Cell centres lie 240 units apart across and 320 down, around the screen's middle: column
        // 0 is at 180 and column 3 at 900, row 0 at 480 and row 3 at 1440.
        double cx = (540 + (col - 1.5) * 240) * s, cy = (960 - (1.5 - row) * 320) * s;
        bool pressed = i == 6;
        const engine::Image& tile = lib.Get(a + (pressed ? "/tile_glow" : "/tile"));
        Blit(cr, tile, cx - tile.width / 2.0, cy - 40 * s - tile.height / 2.0);
        if (i == 13 || i == 10) continue; // a couple of free cells
        // Keeps the area's range inside the theme's list, and hi no lower than lo, so the span
        // below is at least 1 and can be divided by.
        int lo = std::clamp(entry.min, 0, std::max(0, levels - 1)),
            hi = std::clamp(entry.max, lo, std::max(0, levels - 1));
        int span = hi - lo + 1;
        // Walks through the range and shifts by one after each full turn, so equal figures don't
        // line up in columns. With lo 0 and span 4 the first row shows 0 1 2 3 and the second 1 2
        // 3 0, since i = 4 gives (4 + 1) % 4 = 1.
        int level = lo + (i + i / span) % span;
        const PresidentRig& rig = lib.Rig(theme.id, level);
        double feetX = cx, feetY = cy + 52 * s;
        for (const auto& part : rig.parts) {
            if (!part.visible) continue;
            // The part offsets are added without `s`, so they count pixels at the library's scale,
            // from the feet: left goes along x, while top is subtracted because it measures
            // upwards.
            Blit(cr, lib.Get(part.image), feetX + part.left, feetY - part.top);
        }
        plates.push_back({level, {cx, cy}});
    }
    for (const auto& [level, at] : plates) {
        // Plates repeat when there are more levels than plates. The lower bound of 1 avoids a
        // remainder by zero when the catalog has none.
        const engine::Image& plate =
            lib.Get("plate/" + std::to_string(level % std::max(1, lib.catalog().plates)));
        double px = at.first - plate.width / 2.0, py = at.second + 86 * s;
        Blit(cr, plate, px, py);
        cairo_save(cr);
        // Text sizes and offsets are in reference units, so the scale is put back for the text and
        // the plate's pixel position is divided by `s` to match.
        cairo_scale(cr, s, s);
        std::string name = theme.presidents[level];
        double size = FitFontSize(cr, name, 30, 140);
        OutlinedText(cr, name, px / s + 145, py / s + 30, size, Rgba::Hex(0xFFFFFF), kInk.WithAlpha(0.8),
                     3.5);
        OutlinedText(cr, std::to_string(level + 1), px / s + 35, py / s + 30, 28, Rgba::Hex(0xFFFFFF),
                     kInk.WithAlpha(0.8), 3.5);
        cairo_restore(cr);
    }
    // Interface: coin pill, level badge with its bar, the icon row, the upgrade buttons.
    auto text = [&](const std::string& t, double x, double y, double size) {
        cairo_save(cr);
        cairo_scale(cr, s, s);
        OutlinedText(cr, t, x, y, size, Rgba::Hex(0xFFFFFF), kInk.WithAlpha(0.85), 4);
        cairo_restore(cr);
    };
    auto nine = [&](const std::string& id, double x, double y, double w, double h) {
        // Draws a nine-slice picture stretched to w x h (reference units).
        const engine::Image& img = lib.Get(id);
        // The border is used without a check, so `id` must name a picture that has one.
        NineSlice b = *lib.Border(id);
        cairo_surface_t* src = SurfaceFromImage(img);
        double X = x * s, Y = y * s, W = w * s, H = h * s;
        double xs[4] = {0, (double)b.left, (double)img.width - b.right, (double)img.width};
        double ys[4] = {0, (double)b.top, (double)img.height - b.bottom, (double)img.height};
        // Borders have the same width in source and target, so corners map one to one, the edges
        // stretch along one axis and the middle along both.
        double xd[4] = {X, X + b.left, X + W - b.right, X + W};
        double yd[4] = {Y, Y + b.top, Y + H - b.bottom, Y + H};
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) {
                double sw = xs[k + 1] - xs[k], sh = ys[j + 1] - ys[j];
                double dw = xd[k + 1] - xd[k], dh = yd[j + 1] - yd[j];
                // A cell without area is skipped: it would divide by zero or give a scale cairo
                // can't invert. This happens to the middle when the borders fill the whole target.
                if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
                cairo_save(cr);
                cairo_rectangle(cr, xd[k], yd[j], dw, dh);
                cairo_clip(cr);
                cairo_translate(cr, xd[k], yd[j]);
                cairo_scale(cr, dw / sw, dh / sh);
                // Set after the scale, so the offset counts source pixels and brings the cell's
                // own corner to the origin. The clip hides the rest of the picture.
                cairo_set_source_surface(cr, src, -xs[k], -ys[j]);
                // Sampling past the picture's border repeats its last pixels. Without this a
                // stretched edge would fade into transparency.
                cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
                cairo_paint(cr);
                cairo_restore(cr);
            }
        cairo_surface_destroy(src);
    };
    nine("ui/coin_pill", 30, 50, 360, 100);
    Blit(cr, lib.Get("ui/coin"), 30 * s, 36 * s);
    text("12.5K", 250, 100, 64);
    Blit(cr, lib.Get("ui/xp_back"), 610 * s, 118 * s);
    const engine::Image& fill = lib.Get("ui/xp_fill");
    cairo_save(cr);
    // Shows the bar 62 percent full by clipping, which leaves its rounded start undistorted. The
    // fill's size is already in pixels and takes no `s`.
    cairo_rectangle(cr, 610 * s, 118 * s, fill.width * 0.62, fill.height);
    cairo_clip(cr);
    Blit(cr, fill, 610 * s, 118 * s);
    cairo_restore(cr);
    Blit(cr, lib.Get("ui/level_badge"), 900 * s, 20 * s);
    text("7", 980, 100, 64);
    text("LEVEL 7", 780, 86, 44);
    const char* nav[] = {"map", "album", "calendar", "settings"};
    const char* navColour[] = {"blue", "orange", "green", "purple"};
    for (int i = 0; i < 4; ++i) {
        double x = 40 + i * 150;
        Blit(cr, lib.Get(std::string("ui/round/") + navColour[i] + "/active"), x * s, 196 * s);
        Blit(cr, lib.Get(std::string("ui/icon/") + nav[i]), (x + 14) * s, 206 * s);
    }
    Blit(cr, lib.Get("ui/badge_new"), 272 * s, 192 * s);
    const char* up[] = {"character", "time", "income"};
    const char* upColour[] = {"green", "blue", "orange"};
    for (int i = 0; i < 3; ++i) {
        double x = 30 + i * 345;
        // The last button uses its disabled face, so both states can be compared on one screen.
        std::string face = std::string("ui/button/") + upColour[i] + (i == 2 ? "/disable" : "/active");
        nine(face, x, 1640, 330, 250);
        if (i == 0 && levels > 0)
            Blit(cr, lib.Get("president/" + theme.id + "/0/icon"), (x + 110) * s, 1650 * s);
        else
            Blit(cr, lib.Get(std::string("ui/icon/") + up[i]), (x + 109) * s, 1660 * s);
        text("LEVEL 3", x + 165, 1790, 40);
        Blit(cr, lib.Get("fx/coin"), (x + 60) * s, 1800 * s);
        text("1.2K", x + 200, 1846, 44);
    }
    return canvas.TakeImage();
}

} // namespace

int WriteGallery(const std::filesystem::path& dir, const ArtCatalog& catalog, const GalleryOptions& options) {
    std::error_code ec;
    // The error code overload turns a failure into the runtime_error below, which names the
    // folder.
    std::filesystem::create_directories(dir, ec);
    if (ec) throw std::runtime_error("gallery: cannot create folder " + dir.string() + ": " + ec.message());
    ArtLibrary lib(catalog, options.scale);
    int written = 0;
    // Maps an id to its file and creates the folder: "president/aurelia/0/icon" gives
    // president/aurelia_0_icon.png. An id without a slash serves as both folder and name, because
    // npos + 1 wraps to 0.
    auto out = [&](const std::string& id) {
        std::string kind = id.substr(0, id.find('/'));
        std::string rest = id.substr(id.find('/') + 1);
        for (char& c : rest)
            if (c == '/') c = '_';
        std::filesystem::path folder = dir / kind;
        std::filesystem::create_directories(folder, ec);
        if (ec)
            throw std::runtime_error("gallery: cannot create folder " + folder.string() + ": " +
                                     ec.message());
        return folder / (rest + ".png");
    };
    // Pictures are independent: draw and write them on all cores.
    std::vector<std::string> ids = lib.Ids();
    // Paths are made before the threads start, as `out` creates folders and writes the shared
    // `ec`. The workers then just read this list, which matches `ids` index by index.
    std::vector<std::filesystem::path> files;
    for (const auto& id : ids)
        files.push_back(out(id));
    std::atomic<size_t> next{0};
    std::vector<std::exception_ptr> errors(ids.size());
    auto work = [&] {
        // fetch_add hands out each index once, so no two threads draw the same picture. Render
        // runs on one library from several threads at once and has to allow that.
        for (size_t i; (i = next.fetch_add(1)) < ids.size();) {
            try {
                WritePng(lib.Render(ids[i]), files[i]);
            } catch (...) {
                // An exception leaving a thread would end the program. Each index has its own
                // slot, so storing it needs no lock, and the worker goes on with the next picture.
                errors[i] = std::current_exception();
            }
        }
    };
    // hardware_concurrency may return 0, hence the minimum of 1. The calling thread works too, so
    // the pool holds n - 1 threads.
    unsigned n = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned i = 1; i < n; ++i)
        pool.emplace_back(work);
    work();
    for (auto& t : pool)
        t.join();
    // Read after the joins, when no thread writes any more. The failure lowest in id order is
    // reported, whichever thread met it first.
    for (auto& e : errors)
        if (e) std::rethrow_exception(e);
    written += static_cast<int>(ids.size());
    if (options.previews) {
        for (const auto& theme : catalog.themes)
            for (size_t a = 0; a < theme.areas.size(); ++a) {
                WritePng(Preview(lib, theme, static_cast<int>(a)),
                         out("preview/" + theme.id + "_" + std::to_string(a)));
                ++written;
                lib.Clear(); // full-screen pictures add up; keep one area's worth at a time
            }
    }
    return written;
}

} // namespace content::art
