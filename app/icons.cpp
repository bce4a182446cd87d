// Draws the program's icon at the sizes a desktop asks for, with the game's
// own art code: the first nation's grandest president in his tier's frame.
//
//   presidium-icons ASSETS_DIR OUT_DIR NAME SIZE...
//
// writes OUT_DIR/<SIZE>x<SIZE>/apps/NAME.png for every SIZE.
#include <cairo.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "content/art/ArtCatalog.h"
#include "content/art/ArtLibrary.h"
#include "content/art/Paint.h"
#include "platform/core/Runtime.h"

namespace {

// The portrait's size at the reference scale.
constexpr double kPortrait = 256.0;

void WriteIcon(const content::art::ArtCatalog& catalog, int size, const std::filesystem::path& file) {
    const content::art::ThemeEntry& theme = catalog.themes.front();
    const int top = static_cast<int>(theme.presidents.size()) - 1;
    content::art::ArtLibrary library(catalog, size / kPortrait);
    const engine::Image& portrait =
        library.Get("president/" + theme.id + "/" + std::to_string(top) + "/icon");

    // Drawn at the icon's scale, the portrait is the icon's size give or take a
    // pixel of rounding: centred on a canvas of exactly that size.
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(out);
    cairo_surface_t* picture = content::art::SurfaceFromImage(portrait);
    const double k =
        std::min(static_cast<double>(size) / portrait.width, static_cast<double>(size) / portrait.height);
    cairo_translate(cr, (size - portrait.width * k) / 2.0, (size - portrait.height * k) / 2.0);
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(picture);
    std::filesystem::create_directories(file.parent_path());
    const cairo_status_t status = cairo_surface_write_to_png(out, file.c_str());
    cairo_surface_destroy(out);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + file.string() + ": " + cairo_status_to_string(status));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s ASSETS_DIR OUT_DIR NAME SIZE...\n", argv[0]);
        return 2;
    }
    engine::Runtime runtime;
    try {
        const content::art::ArtCatalog catalog = content::art::LoadArtCatalog(argv[1]);
        if (catalog.themes.empty() || catalog.themes.front().presidents.empty())
            throw std::runtime_error("themes.json holds no president to draw");
        for (int i = 4; i < argc; ++i) {
            const std::string text = argv[i];
            int size = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
            if (ec != std::errc() || end != text.data() + text.size() || size < 16 || size > 1024)
                throw std::runtime_error("'" + text + "' is not an icon size (16 to 1024)");
            const std::string dir = text + "x" + text;
            WriteIcon(catalog, size,
                      std::filesystem::path(argv[2]) / dir / "apps" / (std::string(argv[3]) + ".png"));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "presidium-icons: %s\n", e.what());
        return 1;
    }
    return 0;
}
