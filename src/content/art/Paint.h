#pragma once
// Drawing helpers shared by the picture families: a cairo canvas that hands out
// engine images, paths for the common shapes, the cartoon ink outline, two-tone
// shading, blurred shadows and text. Internal to the art folder.
#include <cairo.h>

#include <functional>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "content/art/ArtColor.h"
#include "platform/core/Image.h"

namespace content::art {

using PathFn = std::function<void(cairo_t*)>;

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

// An ARGB32 cairo surface with its context. Drawing code works in reference
// pixels; the canvas scales them to the requested output size. The surface
// draws into a picture's own block, so TakeImage() hands the finished pixels
// over where they lie: a picture is never held twice while it is converted.
class Canvas {
  public:
    Canvas(double width, double height, double scale = 1.0);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int pixelWidth() const { return pw_; }
    int pixelHeight() const { return ph_; }
    double scale() const { return scale_; }

    // Straight-alpha RGBA of the whole canvas or of one rectangle of it.
    engine::Image ToImage() const;
    engine::Image ToImage(PixelRect r) const;
    // The whole canvas as straight-alpha RGBA, converted in place: the same
    // pixels as ToImage() without a second block. The canvas is finished:
    // nothing may draw on it or read it afterwards.
    engine::Image TakeImage();
    // Smallest rectangle holding every pixel with alpha above zero.
    PixelRect AlphaBounds() const;
    // Fills the whole canvas with an opaque vertical gradient between y0 and y1,
    // row by row: much cheaper than a gradient fill for full-screen skies.
    void FillOpaqueRows(double y0, double y1, std::initializer_list<std::pair<double, Rgba>> stops);

  private:
    engine::Image pixels_; // what the surface draws into, premultiplied ARGB32
    cairo_surface_t* surface_;
    cairo_t* cr_;
    int pw_, ph_;
    double scale_;
};

// Premultiplied ARGB32 (native endian) to straight RGBA8.
engine::Image ImageFromSurface(cairo_surface_t* surface, PixelRect r);
// Straight RGBA8 back into a premultiplied surface (for composing finished parts).
cairo_surface_t* SurfaceFromImage(const engine::Image& image);

struct Point {
    double x, y;
};

void SetColor(cairo_t* cr, const Rgba& c);
// A closed Catmull-Rom curve through the points: smooth organic outlines.
void SmoothClosed(cairo_t* cr, const std::vector<Point>& points);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void Circle(cairo_t* cr, double cx, double cy, double r);
// A star with rounded tips (roundness 0 gives sharp points).
void StarPath(cairo_t* cr, double cx, double cy, int points, double outer, double inner, double rotation,
              double roundness = 0.0);

// Sets a linear gradient source from colour stops at offsets in [0, 1].
void LinearSource(cairo_t* cr, double x0, double y0, double x1, double y1,
                  std::initializer_list<std::pair<double, Rgba>> stops);
void RadialSource(cairo_t* cr, double cx, double cy, double r0, double r1,
                  std::initializer_list<std::pair<double, Rgba>> stops);

void Fill(cairo_t* cr, const PathFn& path, const Rgba& c);
void Stroke(cairo_t* cr, const PathFn& path, const Rgba& c, double width);

// The soft cartoon outline around a set of silhouettes: stroked behind their
// fills, so overlapping shapes share one outer contour and the 60 % ink never
// doubles up. Call before filling the shapes.
void InkOutline(cairo_t* cr, std::initializer_list<PathFn> silhouettes, double width = 5.0,
                double alpha = kInkAlpha);
// Two-tone shading: fills the part of `path` not covered by the same path moved by
// (dx, dy), a crescent on the side away from the light.
void ShadeInside(cairo_t* cr, const PathFn& path, const Rgba& shade, double dx, double dy);
// A soft blurred copy of the path's fill, moved by (dx, dy): drop shadows and glows.
void SoftShadow(cairo_t* cr, const PathFn& path, const Rgba& c, double blur, double dx = 0, double dy = 0);

// A soft shadow around a rounded rectangle, drawn only outside it, from rings
// rather than a blur: cheap for large panels.
void RoundedRectShadow(cairo_t* cr, double x, double y, double w, double h, double r, const Rgba& c,
                       double blur, double dy);
// A round glow fading from `c` at r0 to nothing at r1 (sun, moon, lamps).
void Glow(cairo_t* cr, double cx, double cy, double r0, double r1, const Rgba& c);
// Box blur of an A8 or ARGB32 surface (three passes, close to a Gaussian).
void BlurSurface(cairo_surface_t* surface, int radius);
// Turns a button face grey: keeps `keep` of the colour, lightens a little.
void Desaturate(engine::Image& image, double keep = 0.03);

// "Quicksand" bold when fontconfig has it, else "DejaVu Sans".
const char* FontFamily();
void SelectFont(cairo_t* cr, double size);
// Adds the path of `text` centred on cx with its visual middle on cy.
void CenteredTextPath(cairo_t* cr, std::string_view text, double cx, double cy);
// Largest size not above `size` at which `text` fits in `maxWidth`.
double FitFontSize(cairo_t* cr, std::string_view text, double size, double maxWidth);
// Light text with a dark rim, readable over any art.
void OutlinedText(cairo_t* cr, std::string_view text, double cx, double cy, double size, const Rgba& fill,
                  const Rgba& rim, double rimWidth);

} // namespace content::art
