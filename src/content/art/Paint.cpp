/*
 * Wraps cairo for the picture code: a canvas that draws straight into an image's memory, path and
 * colour helpers, shadows and outlines, and centred text. Cairo works on premultiplied colour in
 * native 32-bit words while engine images hold straight RGBA bytes, so pixels are converted
 * whenever they cross that border. Path helpers such as RoundedRect append to the current path,
 * and Fill, Stroke, InkOutline and the shadows take such paths as functions so they can build them
 * again when needed. The lookup table, the font face and the family name are made once on first
 * use and shared by later calls.
 */
#include "content/art/Paint.h"

#include <cairo-ft.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/FontFile.h"

namespace content::art {

namespace {

// unpremultiply[a][c] = c * 255 / a, rounded; a == 0 maps to 0.
const std::array<uint8_t, 256 * 256>& UnpremultiplyTable() {
    // Initialised once even when several threads arrive together, then just read.
    static const auto table = [] {
        std::array<uint8_t, 256 * 256> t{};
        for (int a = 1; a < 256; ++a)
            for (int c = 0; c < 256; ++c)
                t[a * 256 + c] = static_cast<uint8_t>(std::min(255, (c * 255 + a / 2) / a));
        return t;
    }();
    return table;
}

// Averages one line of samples `step` bytes apart by sliding a sum along it, so the cost doesn't
// grow with the radius. Past the ends the border sample repeats. Radius 1 turns 0 0 9 into 0 3 6.
// `count` must be at least 1.
void BoxBlurLine(uint8_t* data, int count, int step, int radius, std::vector<int>& tmp) {
    tmp.resize(count);
    // The line is overwritten as it goes, and samples already replaced are still needed when they
    // leave the window, so they are read from this copy.
    for (int i = 0; i < count; ++i)
        tmp[i] = data[i * step];
    int window = radius * 2 + 1;
    int sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += tmp[std::clamp(i, 0, count - 1)];
    for (int i = 0; i < count; ++i) {
        data[i * step] = static_cast<uint8_t>((sum + window / 2) / window);
        int out = std::clamp(i - radius, 0, count - 1);
        int in = std::clamp(i + radius + 1, 0, count - 1);
        sum += tmp[in] - tmp[out];
    }
}

} // namespace

Canvas::Canvas(double width, double height, double scale) : scale_(scale) {
    // Even a tiny size yields one pixel, so the surface and its buffer aren't empty.
    pw_ = std::max(1, static_cast<int>(std::lround(width * scale)));
    ph_ = std::max(1, static_cast<int>(std::lround(height * scale)));
    // The image buffer has no padding between rows, so cairo must accept exactly four bytes per
    // pixel. The test also catches widths cairo refuses, for which it returns -1.
    if (cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, pw_) != pw_ * 4) throw std::bad_alloc();
    pixels_ = engine::Image(pw_, ph_);
    // The surface borrows the memory of `pixels_`, so that buffer must not be resized or moved
    // while the surface is in use.
    surface_ = cairo_image_surface_create_for_data(pixels_.rgba.data(), CAIRO_FORMAT_ARGB32, pw_, ph_, pw_ * 4);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        // The destructor doesn't run when a constructor throws, so the surface is released here.
        cairo_surface_destroy(surface_);
        throw std::bad_alloc();
    }
    cr_ = cairo_create(surface_);
    // From here on drawing is in reference units, and line widths scale along with the shapes.
    cairo_scale(cr_, scale, scale);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

// Converts the pixels in place and moves them out, avoiding the second buffer that ToImage needs.
// The canvas is spent afterwards: its context and surface are null, which the destructor allows
// for.
engine::Image Canvas::TakeImage() {
    // Finished, the surface lets go of the pixels even if a pattern still holds it.
    cairo_destroy(cr_);
    cairo_surface_finish(surface_);
    cairo_surface_destroy(surface_);
    cr_ = nullptr;
    surface_ = nullptr;
    const auto& lut = UnpremultiplyTable();
    uint8_t* px = pixels_.rgba.data();
    const size_t count = static_cast<size_t>(pw_) * ph_;
    for (size_t i = 0; i < count; ++i, px += 4) {
        uint32_t p;
        // The four bytes are read as one word before any of them is overwritten. Alpha is the top
        // byte of the word, followed by red, green and blue.
        std::memcpy(&p, px, 4);
        const uint32_t a = p >> 24;
        if (a == 255) {
            px[0] = static_cast<uint8_t>(p >> 16);
            px[1] = static_cast<uint8_t>(p >> 8);
            px[2] = static_cast<uint8_t>(p);
        } else if (a != 0) {
            // The table row for this alpha undoes the premultiplication without dividing: at alpha
            // 128 a stored 64 becomes 128.
            const uint8_t* t = lut.data() + a * 256;
            px[0] = t[(p >> 16) & 0xFF];
            px[1] = t[(p >> 8) & 0xFF];
            px[2] = t[p & 0xFF];
        } else {
            std::memset(px, 0, 4);
            continue;
        }
        px[3] = static_cast<uint8_t>(a);
    }
    return std::move(pixels_);
}

// Writes a vertical gradient over the full width of all rows, replacing what was there. y0 and y1
// are in reference units and must differ; the stops must be in ascending order, with at least one
// given. The context's clip and transform play no part.
void Canvas::FillOpaqueRows(double y0, double y1, std::initializer_list<std::pair<double, Rgba>> stops) {
    // Pending drawing must reach the memory before it is written directly, and cairo must be told
    // of the change at the end.
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    std::vector<std::pair<double, Rgba>> st(stops);
    for (int y = 0; y < ph_; ++y) {
        // Samples at the pixel's centre: at scale 2 with y0 = 0 and y1 = 100, row 0 lies at 0.25
        // and gets t = 0.0025. Rows outside y0 to y1 take the end values.
        double t = std::clamp(((y + 0.5) / scale_ - y0) / (y1 - y0), 0.0, 1.0);
        Rgba c = st.front().second;
        for (size_t i = 1; i < st.size(); ++i) {
            if (t <= st[i].first) {
                double span = st[i].first - st[i - 1].first;
                // Two stops at the same position have no span to divide by, so the later colour is
                // used.
                c = st[i - 1].second.Mix(st[i].second, span > 0 ? (t - st[i - 1].first) / span : 1.0);
                break;
            }
            c = st[i].second;
        }
        auto ch = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
        // With full alpha, premultiplied and straight colour are equal, so the channels need no
        // multiplication.
        uint32_t v = 0xFF000000u | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        std::fill(row, row + pw_, v);
    }
    cairo_surface_mark_dirty(surface_);
}

// Imitates a blurred shadow with eight outline rings that grow and fade, which needs no mask or
// blur pass.
void RoundedRectShadow(cairo_t* cr, double x, double y, double w, double h, double r, const Rgba& c,
                       double blur, double dy) {
    cairo_save(cr);
    // Only outside the shape: a shadow must not darken translucent glass above it.
    cairo_new_path(cr);
    cairo_rectangle(cr, x - blur * 3, y - blur * 3, w + blur * 6, h + blur * 6 + dy);
    RoundedRect(cr, x, y, w, h, r);
    // The outer box and the shape together, under the even-odd rule, leave just the area around
    // the shape.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    const int rings = 8;
    double step = blur * 1.6 / rings;
    // Half a unit wider than the spacing, so neighbouring rings overlap and leave no gaps.
    cairo_set_line_width(cr, step + 0.5);
    for (int i = 0; i < rings; ++i) {
        // With blur 10 the step is 2 and the rings grow by 0, 2 and so on up to 14. Their strength
        // falls with the square of the distance, from about 88 percent to under 1.
        double t = (i + 0.5) / rings, grow = t * blur * 1.6 - step / 2;
        cairo_new_path(cr);
        RoundedRect(cr, x - grow, y - grow + dy, w + 2 * grow, h + 2 * grow, r + grow);
        SetColor(cr, c.WithAlpha(c.a * (1 - t) * (1 - t)));
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    // The solid core shows just where `dy` moves it out from under the clipped shape.
    RoundedRect(cr, x, y + dy, w, h, r);
    SetColor(cr, c);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Glow(cairo_t* cr, double cx, double cy, double r0, double r1, const Rgba& c) {
    cairo_new_path(cr);
    cairo_rectangle(cr, cx - r1, cy - r1, 2 * r1, 2 * r1);
    // The colour drops to 45 percent strength at about a third of the way and reaches zero at r1,
    // so the corners of the filled square stay invisible.
    RadialSource(cr, cx, cy, r0, r1, {{0, c}, {0.35, c.WithAlpha(c.a * 0.45)}, {1, c.WithAlpha(0)}});
    cairo_fill(cr);
}

// Copies the pixels and leaves the canvas ready for more drawing, unlike TakeImage.
engine::Image Canvas::ToImage() const {
    return ImageFromSurface(surface_, {0, 0, pw_, ph_});
}
engine::Image Canvas::ToImage(PixelRect r) const {
    return ImageFromSurface(surface_, r);
}

// Finds the smallest box, in pixels, that holds everything drawn, and returns an empty one for a
// blank canvas. It trims rows from top and bottom first, then looks for the left and right ends in
// the rows that remain.
PixelRect Canvas::AlphaBounds() const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    // Premultiplied: a clear pixel is all zero, so whole rows can be tested as words.
    auto clear = [&](int x, int y) {
        uint32_t p;
        std::memcpy(&p, data + static_cast<size_t>(y) * stride + x * 4, 4);
        return p == 0;
    };
    auto rowClear = [&](int y) {
        const unsigned char* row = data + static_cast<size_t>(y) * stride;
        size_t bytes = static_cast<size_t>(pw_) * 4, i = 0;
        // Tests two pixels at a time. With an odd width the last pixel is left for the byte loop
        // below.
        for (; i + 8 <= bytes; i += 8) {
            uint64_t v;
            std::memcpy(&v, row + i, 8);
            if (v) return false;
        }
        for (; i < bytes; ++i)
            if (row[i]) return false;
        return true;
    };
    int y0 = 0, y1 = ph_ - 1;
    while (y0 < ph_ && rowClear(y0))
        ++y0;
    if (y0 == ph_) return {};
    while (y1 > y0 && rowClear(y1))
        --y1;
    // Each row is searched just up to the best ends found so far. If the first row of a 10 pixel
    // canvas has ink from 4 to 6, the next one tests at most 0 to 3 and 9 down to 7.
    int x0 = pw_, x1 = -1;
    for (int y = y0; y <= y1; ++y) {
        int a = 0;
        while (a < x0 && clear(a, y))
            ++a;
        x0 = std::min(x0, a);
        int b = pw_ - 1;
        while (b > x1 && clear(b, y))
            --b;
        x1 = std::max(x1, b);
    }
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Copies a rectangle of an ARGB32 image surface into a new straight-alpha image. Nothing is
// clipped, so `r` must lie inside the surface.
engine::Image ImageFromSurface(cairo_surface_t* surface, PixelRect r) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const auto& lut = UnpremultiplyTable();
    engine::Image out(r.w, r.h);
    for (int y = 0; y < r.h; ++y) {
        const unsigned char* row =
            data + static_cast<size_t>(y + r.y) * stride + static_cast<size_t>(r.x) * 4;
        uint8_t* dst = out.pixel(0, y);
        for (int x = 0; x < r.w; ++x) {
            uint32_t p;
            std::memcpy(&p, row + x * 4, 4);
            uint32_t a = p >> 24;
            if (a == 255) { // opaque: nothing to undo (most of a background)
                dst[0] = static_cast<uint8_t>(p >> 16);
                dst[1] = static_cast<uint8_t>(p >> 8);
                dst[2] = static_cast<uint8_t>(p);
                dst[3] = 255;
            } else if (a == 0) {
                dst[0] = dst[1] = dst[2] = dst[3] = 0;
            } else {
                const uint8_t* t = lut.data() + a * 256;
                dst[0] = t[(p >> 16) & 0xFF];
                dst[1] = t[(p >> 8) & 0xFF];
                dst[2] = t[p & 0xFF];
                dst[3] = static_cast<uint8_t>(a);
            }
            dst += 4;
        }
    }
    return out;
}

// Makes a premultiplied copy of the image, which the caller must destroy. An empty image gives a
// clear surface of one pixel, as the loops then do nothing.
cairo_surface_t* SurfaceFromImage(const engine::Image& image) {
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, image.width), std::max(1, image.height));
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < image.height; ++y) {
        unsigned char* row = data + static_cast<size_t>(y) * stride;
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.pixel(x, y);
            uint32_t a = p[3];
            // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100.
            auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
            uint32_t v = (a << 24) | (pm(p[0]) << 16) | (pm(p[1]) << 8) | pm(p[2]);
            std::memcpy(row + x * 4, &v, 4);
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

void SetColor(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Draws a closed curve through all the points, with the direction at a point taken from its two
// neighbours. For the square (0,0) (6,0) (6,6) (0,6) the first side gets control points (1,-1) and
// (5,-1), so it bows outwards. Fewer than three points add nothing.
void SmoothClosed(cairo_t* cr, const std::vector<Point>& p) {
    size_t n = p.size();
    if (n < 3) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    for (size_t i = 0; i < n; ++i) {
        const Point& p0 = p[(i + n - 1) % n];
        const Point& p1 = p[i];
        const Point& p2 = p[(i + 1) % n];
        const Point& p3 = p[(i + 2) % n];
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                       p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
    cairo_close_path(cr);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is held to half the shorter side, or the corner arcs would cross: a 100 x 20 box
    // asked for 30 gets 10.
    r = std::max(0.0, std::min({r, w / 2, h / 2}));
    // Starts apart from whatever is already in the path; otherwise a line would join the two.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero radius would make the matrix impossible to invert and put the context into an error
    // state.
    if (rx <= 0 || ry <= 0) return;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // Restoring the matrix before the caller strokes keeps the line width even; the path has
    // already been transformed.
    cairo_set_matrix(cr, &m);
}

void Circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

// Alternates outer and inner corners, so five points make ten vertices. With rotation 0 the first
// tip points up.
void StarPath(cairo_t* cr, double cx, double cy, int points, double outer, double inner, double rotation,
              double roundness) {
    int n = points * 2;
    std::vector<std::pair<double, double>> v(n);
    for (int i = 0; i < n; ++i) {
        double ang = rotation - M_PI / 2 + i * M_PI / points;
        double rad = i % 2 == 0 ? outer : inner;
        v[i] = {cx + rad * std::cos(ang), cy + rad * std::sin(ang)};
    }
    cairo_new_sub_path(cr);
    if (roundness <= 0) {
        for (int i = 0; i < n; ++i)
            cairo_line_to(cr, v[i].first, v[i].second);
        cairo_close_path(cr);
        return;
    }
    // Each corner is cut back by `roundness` of its edges and joined by a curve
    // through the corner's control point.
    auto lerp = [](std::pair<double, double> a, std::pair<double, double> b, double t) {
        return std::pair<double, double>{a.first + (b.first - a.first) * t,
                                         a.second + (b.second - a.second) * t};
    };
    // At one half the cuts from both ends of an edge meet in its middle; more would make them
    // cross.
    double t = std::clamp(roundness, 0.0, 0.5);
    auto start = lerp(v[0], v[1], t);
    cairo_move_to(cr, start.first, start.second);
    // Starts at corner 1 and handles corner 0 last, whose curve ends exactly at the starting
    // point.
    for (int i = 1; i <= n; ++i) {
        auto prev = v[(i - 1) % n], cur = v[i % n], next = v[(i + 1) % n];
        auto a = lerp(cur, prev, t), b = lerp(cur, next, t);
        cairo_line_to(cr, a.first, a.second);
        cairo_curve_to(cr, cur.first, cur.second, cur.first, cur.second, b.first, b.second);
    }
    cairo_close_path(cr);
}

void LinearSource(cairo_t* cr, double x0, double y0, double x1, double y1,
                  std::initializer_list<std::pair<double, Rgba>> stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    for (const auto& [t, c] : stops)
        cairo_pattern_add_color_stop_rgba(p, t, c.r, c.g, c.b, c.a);
    // The context keeps its own reference, so the pattern can be released here. Its coordinates
    // follow the transform in force at this moment.
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void RadialSource(cairo_t* cr, double cx, double cy, double r0, double r1,
                  std::initializer_list<std::pair<double, Rgba>> stops) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    for (const auto& [t, c] : stops)
        cairo_pattern_add_color_stop_rgba(p, t, c.r, c.g, c.b, c.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void Fill(cairo_t* cr, const PathFn& path, const Rgba& c) {
    cairo_new_path(cr);
    path(cr);
    SetColor(cr, c);
    cairo_fill(cr);
}

void Stroke(cairo_t* cr, const PathFn& path, const Rgba& c, double width) {
    cairo_new_path(cr);
    path(cr);
    SetColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Lays ink under a figure made of several shapes, to be covered by the coloured parts afterwards.
// The shapes are drawn opaque into a group and blended once, so overlaps don't come out darker.
void InkOutline(cairo_t* cr, std::initializer_list<PathFn> silhouettes, double width, double alpha) {
    cairo_save(cr);
    // Limit the group to the strokes' extents: groups as large as a full-screen
    // canvas would cost more than the drawing.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    // Half of a stroke falls inside the shape, so doubling it leaves `width` visible outside. It
    // must be set before the extents are measured.
    cairo_set_line_width(cr, width * 2);
    for (const auto& p : silhouettes) {
        cairo_new_path(cr);
        p(cr);
        double a, b, c, d;
        cairo_stroke_extents(cr, &a, &b, &c, &d);
        // An empty silhouette reports zero extents, which would pull the box towards the origin.
        if (c > a && d > b) {
            x0 = std::min(x0, a);
            y0 = std::min(y0, b);
            x1 = std::max(x1, c);
            y1 = std::max(y1, d);
        }
    }
    cairo_new_path(cr);
    if (x1 <= x0) {
        cairo_restore(cr);
        return;
    }
    cairo_rectangle(cr, x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2);
    cairo_clip(cr);
    cairo_push_group(cr);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, width * 2);
    for (const auto& p : silhouettes) {
        cairo_new_path(cr);
        p(cr);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// Shades the part of the shape that its own copy, moved by dx, dy, leaves uncovered. Moving it by
// -4, -4 leaves a band along the right and bottom edges.
void ShadeInside(cairo_t* cr, const PathFn& path, const Rgba& shade, double dx, double dy) {
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    cairo_clip(cr);
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    cairo_new_path(cr);
    cairo_rectangle(cr, x0 - 2, y0 - 2, x1 - x0 + 4, y1 - y0 + 4);
    // Cairo transforms points as they are added, so the shift affects the copy but not the
    // rectangle before it.
    cairo_translate(cr, dx, dy);
    path(cr);
    cairo_identity_matrix(cr);
    // Rectangle and copy cancel where they overlap, which leaves the area outside the copy; the
    // clip confines that to the original shape.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    SetColor(cr, shade);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Draws the path into an alpha mask in device pixels, blurs it and paints the colour through it.
// The mask covers just the path and its margin, so the cost follows the shape's size.
void SoftShadow(cairo_t* cr, const PathFn& path, const Rgba& c, double blur, double dx, double dy) {
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    double ux0, uy0, ux1, uy1;
    cairo_path_extents(cr, &ux0, &uy0, &ux1, &uy1);
    cairo_new_path(cr);
    if (ux1 <= ux0 || uy1 <= uy0) {
        cairo_restore(cr);
        return;
    }
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Length of the x axis after the transform, which gives the scale even under rotation.
    double sx = std::sqrt(m.xx * m.xx + m.yx * m.yx);
    double dblur = blur * sx;
    // Device-space box of the path.
    double xs[4] = {ux0, ux1, ux0, ux1}, ys[4] = {uy0, uy0, uy1, uy1};
    double dx0 = 1e9, dy0 = 1e9, dx1 = -1e9, dy1 = -1e9;
    // All four corners are needed: under rotation any of them may be the outermost.
    for (int i = 0; i < 4; ++i) {
        double x = xs[i], y = ys[i];
        cairo_user_to_device(cr, &x, &y);
        dx0 = std::min(dx0, x);
        dy0 = std::min(dy0, y);
        dx1 = std::max(dx1, x);
        dy1 = std::max(dy1, y);
    }
    // Leaves room for the blur. At scale 2 a blur of 10 becomes 20 pixels and radius 10; three
    // passes spread it by 30, and the margin is 32.
    int margin = static_cast<int>(std::ceil(dblur * 1.5)) + 2;
    int ox = static_cast<int>(std::floor(dx0)) - margin, oy = static_cast<int>(std::floor(dy0)) - margin;
    int w = static_cast<int>(std::ceil(dx1)) + margin - ox,
        h = static_cast<int>(std::ceil(dy1)) + margin - oy;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* mcr = cairo_create(mask);
    // The shift comes before the path's transform, so it acts in device pixels and brings the
    // mask's corner to the origin.
    cairo_translate(mcr, -ox, -oy);
    cairo_transform(mcr, &m);
    path(mcr);
    cairo_set_source_rgba(mcr, 0, 0, 0, 1);
    cairo_fill(mcr);
    cairo_destroy(mcr);
    BlurSurface(mask, std::max(1, static_cast<int>(std::lround(dblur / 2))));
    double ddx = dx, ddy = dy;
    // Converts the offset as a distance, without the translation a position would get.
    cairo_user_to_device_distance(cr, &ddx, &ddy);
    cairo_identity_matrix(cr);
    SetColor(cr, c);
    cairo_mask_surface(cr, mask, ox + ddx, oy + ddy);
    cairo_surface_destroy(mask);
    cairo_restore(cr);
}

// Three box blurs in a row come close to a Gaussian. Each pass treats the channels separately and
// repeats the pixels at the border.
void BlurSurface(cairo_surface_t* surface, int radius) {
    if (radius <= 0) return;
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int channels = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8 ? 1 : 4;
    int rowBytes = w * channels;
    int window = radius * 2 + 1;
    std::vector<int> tmp;
    std::vector<uint8_t> copy(static_cast<size_t>(rowBytes) * h);
    // One running sum for each byte of a row. After a row is written, the row entering the window
    // is added and the one leaving it is subtracted, both taken from the unblurred copy.
    std::vector<int> sums(rowBytes);
    for (int pass = 0; pass < 3; ++pass) {
        for (int ch = 0; ch < channels; ++ch)
            for (int y = 0; y < h; ++y)
                BoxBlurLine(data + static_cast<size_t>(y) * stride + ch, w, channels, radius, tmp);
        // Vertical pass row by row over all columns at once: it walks memory in order.
        for (int y = 0; y < h; ++y)
            std::memcpy(copy.data() + static_cast<size_t>(y) * rowBytes,
                        data + static_cast<size_t>(y) * stride, rowBytes);
        auto row = [&](int y) {
            return copy.data() + static_cast<size_t>(std::clamp(y, 0, h - 1)) * rowBytes;
        };
        std::fill(sums.begin(), sums.end(), 0);
        for (int y = -radius; y <= radius; ++y) {
            const uint8_t* r = row(y);
            for (int i = 0; i < rowBytes; ++i)
                sums[i] += r[i];
        }
        for (int y = 0; y < h; ++y) {
            unsigned char* out = data + static_cast<size_t>(y) * stride;
            const uint8_t* in = row(y + radius + 1);
            const uint8_t* gone = row(y - radius);
            for (int i = 0; i < rowBytes; ++i) {
                out[i] = static_cast<uint8_t>((sums[i] + window / 2) / window);
                sums[i] += in[i] - gone[i];
            }
        }
    }
    cairo_surface_mark_dirty(surface);
}

// Pulls colours towards grey, leaving alpha alone: `keep` 0 gives plain grey and 1 leaves the
// image as it is. Pure red has a lightness of 76, raised to 102.5, so with 0 each channel becomes
// 102.
void Desaturate(engine::Image& image, double keep) {
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        uint8_t* p = &image.rgba[i];
        double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        l = 40 + l * 0.82; // a lighter, flatter grey reads as "not available"
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<uint8_t>(std::clamp(l + (p[c] - l) * keep, 0.0, 255.0));
    }
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Cairo's font caches and fontconfig's configuration live until the process
// ends and the leak checker counts them. Sanitizer builds hand them back at
// exit; fontconfig is reached through cairo's own dependency, so nothing more
// is linked.
void ReleaseFontCaches() {
    cairo_debug_reset_static_data();
    // Looked up at run time; when the symbol isn't found the call is skipped.
    if (auto fini = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "FcFini"))) fini();
}
#endif

} // namespace

namespace {

// The default font opened from its file, where cairo cannot find fonts by
// name (its named faces are then a built-in stroke font); null elsewhere.
cairo_font_face_t* FileFontFace() {
    // Created once and shared by later calls; a null result is remembered too.
    static cairo_font_face_t* face = [] {
        FT_Face ft = engine::DefaultFontFace();
        return ft ? cairo_ft_font_face_create_for_ft_face(ft, 0) : nullptr;
    }();
    return face;
}

} // namespace

// Tells whether the preferred family is really installed. Cairo silently substitutes another font
// for an unknown name, so the name of the face it actually opened is compared.
const char* FontFamily() {
    static const std::string family = [] {
#if defined(__SANITIZE_ADDRESS__)
        std::atexit(ReleaseFontCaches);
#endif
        std::string found = "DejaVu Sans";
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cairo_t* cr = cairo_create(s);
        cairo_select_font_face(cr, "Quicksand", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_scaled_font_t* sf = cairo_get_scaled_font(cr);
        if (sf && cairo_scaled_font_get_type(sf) == CAIRO_FONT_TYPE_FT) {
            FT_Face face = cairo_ft_scaled_font_lock_face(sf);
            if (face && face->family_name && std::strcmp(face->family_name, "Quicksand") == 0)
                found = "Quicksand";
            // The face may be used just while locked, so the comparison comes first, and a
            // successful lock needs its unlock.
            if (face) cairo_ft_scaled_font_unlock_face(sf);
        }
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        return found;
    }();
    return family.c_str();
}

void SelectFont(cairo_t* cr, double size) {
    if (cairo_font_face_t* face = FileFontFace())
        cairo_set_font_face(cr, face);
    else
        cairo_select_font_face(cr, FontFamily(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
}

// Adds the text to the path, centred on cx by its advance width. The font must be selected first,
// as both measuring and drawing use the current one.
void CenteredTextPath(cairo_t* cr, std::string_view text, double cx, double cy) {
    std::string s(text);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // Centre on the cap height rather than the ink box, so names with and without
    // descenders sit on the same line.
    double capMiddle = fe.ascent * 0.36;
    cairo_move_to(cr, cx - e.x_advance / 2, cy + capMiddle);
    cairo_text_path(cr, s.c_str());
}

// Shrinks the size until the text fits, but doesn't enlarge it. Near size 6 it gives up, so very
// long text can still be too wide. The font left selected may not have the returned size, so
// select it again before drawing.
double FitFontSize(cairo_t* cr, std::string_view text, double size, double maxWidth) {
    std::string s(text);
    for (int i = 0; i < 40 && size > 6; ++i) {
        SelectFont(cr, size);
        cairo_text_extents_t e;
        cairo_text_extents(cr, s.c_str(), &e);
        if (e.x_advance <= maxWidth) break;
        // Width isn't exactly proportional to size, so it measures again after each step. 200 wide
        // for a limit of 140 turns size 30 into 21. Each step takes off at least 3 percent, so a
        // near miss can't stall.
        size *= std::max(0.5, std::min(0.97, maxWidth / e.x_advance));
    }
    return size;
}

void OutlinedText(cairo_t* cr, std::string_view text, double cx, double cy, double size, const Rgba& fill,
                  const Rgba& rim, double rimWidth) {
    cairo_save(cr);
    SelectFont(cr, size);
    cairo_new_path(cr);
    // A first rim set slightly lower makes the edge heavier below the letters.
    CenteredTextPath(cr, text, cx, cy + rimWidth * 0.35);
    SetColor(cr, rim);
    cairo_set_line_width(cr, rimWidth * 2);
    cairo_stroke(cr);
    cairo_new_path(cr);
    CenteredTextPath(cr, text, cx, cy);
    SetColor(cr, rim);
    cairo_set_line_width(cr, rimWidth * 2);
    cairo_stroke_preserve(cr);
    // Filling after the rim covers the inner half of the stroke, so the letters keep their full
    // weight.
    SetColor(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace content::art
