/*
 * Draws the effect sprites, curtain halves, plates, daily reward icons and quest medals as cairo
 * vector art. The image-returning functions open a Canvas of fixed design size, paint on its cairo
 * context from back to front, and hand the result over with TakeImage. Shapes are mostly lambdas
 * that add a path, so that one outline can be reused for ink, fill and shading and the layers line
 * up. DrawCoin and Sparkle are building blocks shared by the sprites and the icons. Colours that
 * depend on a name come from HashText, so a name keeps its colour between runs.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "content/art/Dice.h"
#include "content/art/Families.h"
#include "content/art/Paint.h"

namespace content::art {

namespace {

const Rgba kWhite = Rgba::Hex(0xFFFFFF);
const Rgba kGold = Rgba::Hex(0xF7C744);

// The star path serves the ink outline, the gradient and the inner shading, so moving or resizing
// it moves all three together. The outline goes first, and the two translucent white highlights go
// last, on top of the shading. All offsets are fractions of r, which keeps the look the same at
// any size.
void GoldStar(cairo_t* cr, double cx, double cy, double r) {
    auto star = [=](cairo_t* c) { StarPath(c, cx, cy + r * 0.06, 5, r, r * 0.48, 0, 0.22); };
    InkOutline(cr, {star}, r * 0.07, 0.75);
    // The current path belongs to the cairo context and cairo_fill paints all of it, so it is
    // emptied before the star is added again.
    cairo_new_path(cr);
    star(cr);
    LinearSource(cr, 0, cy - r, 0, cy + r,
                 {{0, Rgba::Hex(0xFFF08A)}, {0.55, Rgba::Hex(0xFFC93A)}, {1, Rgba::Hex(0xF29A1C)}});
    cairo_fill(cr);
    ShadeInside(cr, star, Rgba::Hex(0xE5861A), -r * 0.1, -r * 0.1);
    Fill(
        cr, [=](cairo_t* c) { StarPath(c, cx - r * 0.08, cy - r * 0.02, 5, r * 0.5, r * 0.24, 0, 0.3); },
        kWhite.WithAlpha(0.35));
    Fill(
        cr, [=](cairo_t* c) { Ellipse(c, cx - r * 0.28, cy - r * 0.3, r * 0.14, r * 0.09); },
        kWhite.WithAlpha(0.85));
}

// Three white layers: a soft halo, a thin four-pointed star, then a half-size star turned by 45
// degrees so that its points fall between the long ones.
void Sparkle(cairo_t* cr, double cx, double cy, double r) {
    SoftShadow(
        cr, [=](cairo_t* c) { Circle(c, cx, cy, r * 0.45); }, kWhite.WithAlpha(0.8), r * 0.35);
    Fill(
        cr, [=](cairo_t* c) { StarPath(c, cx, cy, 4, r, r * 0.18, 0); }, kWhite);
    Fill(
        cr, [=](cairo_t* c) { StarPath(c, cx, cy, 4, r * 0.5, r * 0.12, M_PI / 4); }, kWhite.WithAlpha(0.8));
}

// Each ray fills 45 percent of its slice of the circle. With count 16 a slice is 22.5 degrees, the
// ray about 10.1 and the gap about 12.4. A count of zero or less draws nothing, because the loop
// that divides by it never runs.
void Rays(cairo_t* cr, double cx, double cy, double r, int count, double alpha) {
    for (int i = 0; i < count; ++i) {
        double a = i * 2 * M_PI / count;
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        // cairo_arc first draws a line from the current point to the start of the arc. Together
        // with the move to the centre and the closing line this makes a wedge.
        cairo_arc(cr, cx, cy, r, a - M_PI / count * 0.45, a + M_PI / count * 0.45);
        cairo_close_path(cr);
        // The fade is measured along the ray from r * 0.08 to r, so with r 254 the half-strength
        // stop lies about 160 from the centre and the tip is fully transparent.
        RadialSource(
            cr, cx, cy, r * 0.08, r,
            {{0, kWhite.WithAlpha(alpha)}, {0.6, kWhite.WithAlpha(alpha * 0.5)}, {1, kWhite.WithAlpha(0)}});
        cairo_fill(cr);
    }
}

// Five overlapping circles go into one path and are filled once, so a single gradient runs over
// the whole cloud and no seams show between the lobes.
void Puff(cairo_t* cr, double cx, double cy, double r) {
    auto cloud = [=](cairo_t* c) {
        Circle(c, cx, cy - r * 0.1, r * 0.52);
        Circle(c, cx - r * 0.45, cy + r * 0.12, r * 0.38);
        Circle(c, cx + r * 0.45, cy + r * 0.1, r * 0.4);
        Circle(c, cx - r * 0.1, cy + r * 0.3, r * 0.4);
        Circle(c, cx + r * 0.2, cy + r * 0.32, r * 0.36);
    };
    cairo_new_path(cr);
    cloud(cr);
    // Under the even-odd rule the places where two circles overlap would become holes. The winding
    // rule keeps them solid.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    RadialSource(cr, cx - r * 0.2, cy - r * 0.3, r * 0.1, r * 1.1, {{0, kWhite}, {1, Rgba::Hex(0xDDE4F2)}});
    cairo_fill(cr);
}

// A velvet stage curtain: vertical folds lit from the front.
void Velvet(cairo_t* cr, double x0, double w, double h, double folds, double phase) {
    const Rgba deep = Rgba::Hex(0x5E0A1C), lit = Rgba::Hex(0xD93447);
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x0 + w, 0);
    // Eight colour stops per fold approximate the cosine below. 5.5 folds give 44 steps and 45
    // stops, counting both ends. folds must be at least 0.125, or stops becomes 0 and the division
    // for t has no valid result.
    int stops = static_cast<int>(folds * 8);
    for (int i = 0; i <= stops; ++i) {
        double t = static_cast<double>(i) / stops;
        // A raised cosine between 0 and 1, with one full wave per fold. The phase decides whether
        // the left edge starts on a crest (0) or in a valley (pi).
        double v = 0.5 + 0.5 * std::cos(2 * M_PI * folds * t + phase);
        // The power lifts the middle tones and leaves 0 and 1 alone: 0.5 becomes about 0.62.
        // Crests get broader and valleys narrower than in a plain cosine.
        v = std::pow(v, 0.7);
        Rgba c = deep.Mix(lit, v);
        cairo_pattern_add_color_stop_rgba(p, t, c.r, c.g, c.b, 1);
    }
    cairo_rectangle(cr, x0, 0, w, h);
    // The context takes its own reference to the pattern, so the destroy call after the fill only
    // gives up the one held here.
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Shadow toward the top and the floor.
    cairo_rectangle(cr, x0, 0, w, h);
    LinearSource(cr, 0, 0, 0, h,
                 {{0, Rgba::Hex(0x1A0008).WithAlpha(0.45)},
                  {0.25, Rgba::Hex(0x1A0008).WithAlpha(0)},
                  {0.85, Rgba::Hex(0x1A0008).WithAlpha(0)},
                  {1, Rgba::Hex(0x1A0008).WithAlpha(0.4)}});
    cairo_fill(cr);
}

// True if any of the words occurs anywhere in the text, ignoring the case of the text. The words
// themselves are not lowered, so they must be written in lower case. Parts of longer words count
// too: "up" is found in "group".
bool Contains(const std::string& text, std::initializer_list<const char*> words) {
    std::string lower = text;
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (const char* w : words)
        if (lower.find(w) != std::string::npos) return true;
    return false;
}

} // namespace

// The coin's thickness comes from a second disc of the same radius, set r * 0.09 lower, so the
// drawing reaches further below cy than above it. Callers that want it centred must allow for
// that.
void DrawCoin(cairo_t* cr, double cx, double cy, double r) {
    auto rim = [=](cairo_t* c) { Circle(c, cx, cy, r); };
    auto edge = [=](cairo_t* c) { Circle(c, cx, cy + r * 0.09, r); };
    // Line widths scale with r but have a floor, so small coins keep a visible outline: r 16 would
    // give 1.12 and gets 1.5, while r 68 gives 4.76.
    InkOutline(cr, {rim, edge}, std::max(1.5, r * 0.07), 0.7);
    Fill(cr, edge, Rgba::Hex(0xC87412));
    cairo_new_path(cr);
    rim(cr);
    LinearSource(cr, 0, cy - r, 0, cy + r,
                 {{0, Rgba::Hex(0xFFE98A)}, {0.5, Rgba::Hex(0xFFC63A)}, {1, Rgba::Hex(0xEC9A1A)}});
    cairo_fill(cr);
    auto face = [=](cairo_t* c) { Circle(c, cx, cy, r * 0.76); };
    cairo_new_path(cr);
    face(cr);
    // This gradient runs from dark to light, the reverse of the rim's, which makes the face look
    // sunken inside the rim.
    LinearSource(cr, 0, cy - r, 0, cy + r, {{0, Rgba::Hex(0xF0A522)}, {1, Rgba::Hex(0xFFDB6A)}});
    cairo_fill(cr);
    Stroke(cr, face, Rgba::Hex(0xD98614), std::max(1.0, r * 0.05));
    // The embossed star: a dark shadow below, a light edge above.
    auto star = [=](double dx, double dy) {
        // The inner lambda copies the offsets and the coin's geometry, so the returned path
        // function stays valid after this call has ended.
        return [=](cairo_t* c) { StarPath(c, cx + dx, cy + dy + r * 0.03, 5, r * 0.47, r * 0.21, 0, 0.2); };
    };
    // The order makes the relief: the dark and the light star go down first, and the unshifted
    // star then covers all but their thin edges. At r 40 the dark one is shifted by 1.6 and 2, the
    // light one by 1.2 up and to the left.
    Fill(cr, star(r * 0.04, r * 0.05), Rgba::Hex(0xC8730F));
    Fill(cr, star(-r * 0.03, -r * 0.03), Rgba::Hex(0xFFF3B0));
    Fill(cr, star(0, 0), Rgba::Hex(0xFFCB45));
    // Shine.
    Stroke(
        cr, [=](cairo_t* c) { cairo_arc(c, cx, cy, r * 0.88, M_PI * 1.1, M_PI * 1.45); },
        kWhite.WithAlpha(0.85), std::max(1.0, r * 0.1));
    Fill(
        cr, [=](cairo_t* c) { Circle(c, cx + r * 0.5, cy - r * 0.55, r * 0.07); }, kWhite.WithAlpha(0.9));
}

// Must be kept in step with the branches of DrawEffect: a name listed here without a branch there
// would yield no image.
std::vector<std::string> EffectNames() {
    return {"star", "coin", "sparkle", "ring", "glow", "rays", "puff"};
}

// Names are matched exactly, including case, and an unknown name returns nullopt instead of a
// substitute picture. Coordinates are in design units and do not change with scale, which is only
// passed on to the Canvas.
std::optional<engine::Image> DrawEffect(const std::string& name, double scale) {
    if (name == "star") {
        Canvas c(96, 96, scale);
        GoldStar(c.cr(), 48, 48, 42);
        return c.TakeImage();
    }
    if (name == "coin") {
        Canvas c(96, 96, scale);
        // The centre sits 2 above the middle to make room for the coin's lower edge: the body
        // spans 6 to 89.6 of the 96 units, before the outline.
        DrawCoin(c.cr(), 48, 46, 40);
        return c.TakeImage();
    }
    if (name == "sparkle") {
        Canvas c(64, 64, scale);
        Sparkle(c.cr(), 32, 32, 30);
        return c.TakeImage();
    }
    if (name == "ring") {
        Canvas c(256, 256, scale);
        // A band between radii 112 and 92, used for the glow. The inner circle is traced
        // backwards, so that under the winding rule it cancels a forward outer circle and leaves
        // the middle open. The solid ring is stroked at 102, halfway between the two.
        auto ring = [](cairo_t* k) {
            Circle(k, 128, 128, 112);
            // Starting a new subpath keeps the arc from being joined to the outer circle by a
            // stray line.
            cairo_new_sub_path(k);
            cairo_arc_negative(k, 128, 128, 92, 2 * M_PI, 0);
        };
        SoftShadow(c.cr(), ring, kWhite.WithAlpha(0.8), 10);
        Stroke(
            c.cr(), [](cairo_t* k) { Circle(k, 128, 128, 102); }, kWhite, 8);
        return c.TakeImage();
    }
    if (name == "glow") {
        Canvas c(256, 256, scale);
        // The gradient reaches zero alpha at 128, just where the circle touches the sides of the
        // square, so the edges of the rectangle do not show.
        cairo_rectangle(c.cr(), 0, 0, 256, 256);
        RadialSource(c.cr(), 128, 128, 0, 128,
                     {{0, kWhite},
                      {0.3, kWhite.WithAlpha(0.7)},
                      {0.65, kWhite.WithAlpha(0.2)},
                      {1, kWhite.WithAlpha(0)}});
        cairo_fill(c.cr());
        return c.TakeImage();
    }
    if (name == "rays") {
        Canvas c(512, 512, scale);
        Rays(c.cr(), 256, 256, 254, 16, 0.75);
        return c.TakeImage();
    }
    if (name == "puff") {
        Canvas c(128, 128, scale);
        Puff(c.cr(), 64, 62, 60);
        return c.TakeImage();
    }
    return std::nullopt;
}

// Paints one half of the curtain: folds first, then braid, hem and fringe, then the valance, and
// the seal on top. The halves differ in where the inner edge lies, and in the side of the braid
// and the phase of the folds that go with it.
engine::Image DrawCurtain(bool left, double scale) {
    const double W = 540, H = 1920;
    Canvas canvas(W, H, scale);
    cairo_t* cr = canvas.cr();
    const double inner = left ? W : 0; // the edge that meets the other half
    // With 5.5 folds, phase 0 ends in a valley at the right edge and phase pi starts in one at the
    // left edge, so the dark folds of both halves meet at the join. Changing the fold count means
    // working out the phases again.
    Velvet(cr, 0, W, H, 5.5, left ? 0.0 : M_PI);
    // Gold braid along the meeting edge and the hem.
    double bx = left ? W - 26 : 0;
    cairo_rectangle(cr, bx, 0, 26, H);
    LinearSource(cr, bx, 0, bx + 26, 0,
                 {{0, Rgba::Hex(0xB87A14)}, {0.5, Rgba::Hex(0xFFE07A)}, {1, Rgba::Hex(0xB87A14)}});
    cairo_fill(cr);
    // Slanted stitches, one every 28 units. The last starts at 1916 and runs to 1930, past the
    // bottom of the image; the hem painted next covers the lowest ones.
    for (double y = 12; y < H; y += 28)
        Stroke(
            cr,
            [&](cairo_t* c) {
                cairo_move_to(c, bx + 3, y);
                cairo_line_to(c, bx + 23, y + 14);
            },
            Rgba::Hex(0xA86A0C).WithAlpha(0.7), 3);
    cairo_rectangle(cr, 0, H - 60, W, 60);
    LinearSource(cr, 0, H - 60, 0, H, {{0, Rgba::Hex(0xFFE07A)}, {1, Rgba::Hex(0xB87A14)}});
    cairo_fill(cr);
    for (double x = 8; x < W; x += 18)
        Stroke(
            cr,
            [&](cairo_t* c) {
                cairo_move_to(c, x, H - 60);
                cairo_line_to(c, x, H - 8);
            },
            Rgba::Hex(0xC98B1E), 4);
    // Valance: a scalloped pelmet with a gold edge.
    auto valance = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, 0, 0);
        cairo_line_to(c, W, 0);
        cairo_line_to(c, W, 170);
        // The lower edge is drawn from right to left because the path has just come down the right
        // side. Each of the three scallops is 180 wide; the first runs from x 540 to 360. The
        // control points at 250 only pull the curve, whose lowest point is 170 + 0.75 * 80 = 230.
        double sw = W / 3;
        for (int i = 0; i < 3; ++i) {
            double x1 = W - i * sw, x0 = x1 - sw;
            cairo_curve_to(c, x1 - sw * 0.1, 250, x0 + sw * 0.1, 250, x0, 170);
        }
        cairo_close_path(c);
    };
    // The shadow has to come before the valance is filled, so that only the part falling on the
    // folds below stays visible.
    SoftShadow(cr, valance, Rgba::Hex(0x1A0008).WithAlpha(0.55), 14, 0, 12);
    cairo_new_path(cr);
    valance(cr);
    LinearSource(cr, 0, 0, 0, 250, {{0, Rgba::Hex(0x8E1428)}, {1, Rgba::Hex(0xC42A3E)}});
    cairo_fill(cr);
    Stroke(cr, valance, Rgba::Hex(0xF7C744), 10);
    Stroke(
        cr,
        [&](cairo_t* c) {
            cairo_move_to(c, 0, 40);
            cairo_line_to(c, W, 40);
        },
        Rgba::Hex(0xF7C744), 8);
    // Half of the seal that closes in the middle of the screen.
    double sy = 960, sr = 150;
    // The seal is centred on the inner edge, at x 540 or 0, so half of it lies outside this image
    // and is clipped away. Both halves use the same height and radius and so complete one disc
    // when they meet. The restore at the end removes the clip.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, W, H);
    cairo_clip(cr);
    SoftShadow(
        cr, [&](cairo_t* c) { Circle(c, inner, sy, sr); }, Rgba::Hex(0x1A0008).WithAlpha(0.5), 14, 0, 10);
    Fill(
        cr, [&](cairo_t* c) { StarPath(c, inner, sy, 36, sr, sr - 10, 0, 0.4); }, Rgba::Hex(0xF7C744));
    cairo_new_path(cr);
    Circle(cr, inner, sy, sr - 24);
    // The highlight is offset from the seal's centre by the same amount in both halves, even where
    // that point lies outside the image. Mirroring it for one side would break the shading at the
    // join.
    RadialSource(cr, inner - 30, sy - 40, 10, sr, {{0, Rgba::Hex(0xFFE89A)}, {1, Rgba::Hex(0xE29A22)}});
    cairo_fill(cr);
    Stroke(
        cr, [&](cairo_t* c) { Circle(c, inner, sy, sr - 24); }, Rgba::Hex(0xB8741A), 5);
    Fill(
        cr, [&](cairo_t* c) { StarPath(c, inner, sy + 6, 5, sr * 0.55, sr * 0.24, 0, 0.2); },
        Rgba::Hex(0xFFF4C0));
    Stroke(
        cr, [&](cairo_t* c) { StarPath(c, inner, sy + 6, 5, sr * 0.55, sr * 0.24, 0, 0.2); },
        Rgba::Hex(0xC27E18), 4);
    cairo_restore(cr);
    return canvas.TakeImage();
}

engine::Image DrawPlate(int index, double scale) {
    static const uint32_t kColours[] = {0x3F7FE0, 0x2FA35B, 0x8A4FD8, 0xF08A24,
                                        0x1FA6A0, 0xE0508C, 0xD9383F, 0xD99A14};
    // The remainder of a negative number is negative in C++, so 8 is added and the remainder taken
    // again: index -1 gives 7, the last colour, and 9 gives 1. The 8 must match the length of the
    // table.
    Rgba c = Rgba::Hex(kColours[((index % 8) + 8) % 8]);
    // Tall enough for a name on two lines at full size beside the number disc.
    const double W = 230, H = 96, R = 26;
    Canvas canvas(W, H, scale);
    cairo_t* cr = canvas.cr();
    // The pill ends at y 90 and the face at y 85 with the same top, so a strip of the darker pill
    // stays visible as a lower lip, 5 units high.
    auto pill = [=](cairo_t* k) { RoundedRect(k, 4, 4, W - 8, H - 10, R); };
    auto face = [=](cairo_t* k) { RoundedRect(k, 4, 4, W - 8, H - 15, R); };
    InkOutline(cr, {pill}, 3.5);
    Fill(cr, pill, c.Shade(0.35));
    cairo_new_path(cr);
    face(cr);
    LinearSource(cr, 0, 4, 0, H - 11, {{0, c.Lighter(0.22)}, {1, c}});
    cairo_fill(cr);
    Stroke(
        cr,
        [=](cairo_t* k) {
            cairo_move_to(k, 30, 11);
            cairo_line_to(k, W - 30, 11);
        },
        kWhite.WithAlpha(0.45), 4);
    // The number disc, centred on the face.
    auto disc = [=](cairo_t* k) { Circle(k, 35, (H - 11) / 2 + 2, 23); };
    // The disc's centre height is (96 - 11) / 2 + 2 = 44.5, the middle of the face from 4 to 85,
    // not of the whole image.
    Fill(cr, disc, c.Shade(0.45));
    Stroke(cr, disc, kWhite.WithAlpha(0.85), 3);
    return canvas.TakeImage();
}

// Names that begin with "coins" show a picture that grows with the number after it: loose coins
// for 1 to 3, a bag for 4, a chest from 5 on. Other names get the gift box. k stays 0 only for
// those, which is how the two cases are told apart.
engine::Image DrawDaily(const std::string& name, double scale) {
    const double S = 200;
    Canvas canvas(S, S, scale);
    cairo_t* cr = canvas.cr();
    int k = 0;
    if (name.rfind("coins", 0) == 0) {
        // std::stoi throws when no number follows or when it does not fit an int, and both then
        // count as 1. It ignores trailing text, so "coins3x" gives 3. Zero and negative numbers
        // are raised to 1 afterwards, which keeps them out of the gift box case.
        try {
            k = std::stoi(name.substr(5));
        } catch (...) {
            k = 1;
        }
        k = std::max(1, k);
    }
    if (k > 0) {
        SoftShadow(
            cr, [](cairo_t* c) { Ellipse(c, 100, 172, 80, 14); }, kInk.WithAlpha(0.3), 6);
        if (k >= 5) {
            // A chest spilling coins.
            auto box = [](cairo_t* c) { RoundedRect(c, 30, 92, 140, 78, 10); };
            auto lid = [](cairo_t* c) {
                cairo_new_sub_path(c);
                cairo_move_to(c, 30, 96);
                cairo_curve_to(c, 30, 40, 170, 40, 170, 96);
                cairo_close_path(c);
            };
            // These coins are drawn before the chest, so the box hides their lower parts and they
            // seem to stick out of it.
            for (int i = 0; i < 5; ++i)
                DrawCoin(cr, 56 + i * 22, 84 - (i % 2) * 8, 20);
            InkOutline(cr, {box}, 4);
            Fill(cr, box, Rgba::Hex(0x9A5A2A));
            ShadeInside(cr, box, Rgba::Hex(0x6E3C18), -8, -8);
            Fill(
                cr, [](cairo_t* c) { cairo_rectangle(c, 30, 112, 140, 12); }, kGold);
            Fill(
                cr, [](cairo_t* c) { RoundedRect(c, 88, 104, 24, 30, 5); }, kGold.Shade(0.1));
            Fill(
                cr, [](cairo_t* c) { Circle(c, 100, 116, 4); }, Rgba::Hex(0x3A2410));
            cairo_save(cr);
            // The rotation turns about the origin, not the lid's own middle, so it also shifts the
            // lid. Its lower left corner (30, 96) lands near (41, 62) and the right one (170, 96)
            // near (180, 45), which leaves the lid raised and tilted open. Changing the angle
            // means adjusting the translation too.
            cairo_translate(cr, 0, -30);
            cairo_rotate(cr, -0.12);
            InkOutline(cr, {lid}, 4);
            Fill(cr, lid, Rgba::Hex(0xB06A32));
            ShadeInside(cr, lid, Rgba::Hex(0x7E461C), -6, -6);
            Stroke(
                cr,
                [](cairo_t* c) {
                    cairo_move_to(c, 30, 94);
                    cairo_line_to(c, 170, 94);
                },
                kGold, 8);
            // Without this the coins and gems drawn next would be tilted and shifted along with
            // the lid.
            cairo_restore(cr);
            DrawCoin(cr, 48, 160, 20);
            DrawCoin(cr, 154, 156, 18);
            // Bigger rewards spill more: gems, then a second heap of coins.
            if (k >= 6) {
                const uint32_t gems[] = {0x2F8CE0, 0xE0334A, 0x2FBF6B};
                for (int i = 0; i < 3; ++i) {
                    // The middle gem sits 10 higher than its neighbours: (70, 72), (100, 62),
                    // (130, 72).
                    double gx = 70 + i * 30, gy = 72 - (i == 1 ? 10 : 0);
                    auto gem = [=](cairo_t* c) {
                        cairo_new_sub_path(c);
                        cairo_move_to(c, gx - 10, gy);
                        cairo_line_to(c, gx - 5, gy - 8);
                        cairo_line_to(c, gx + 5, gy - 8);
                        cairo_line_to(c, gx + 10, gy);
                        cairo_line_to(c, gx, gy + 12);
                        cairo_close_path(c);
                    };
                    InkOutline(cr, {gem}, 2.5);
                    Fill(cr, gem, Rgba::Hex(gems[i]));
                    Fill(
                        cr, [=](cairo_t* c) { Circle(c, gx - 3, gy - 3, 2); }, kWhite.WithAlpha(0.85));
                }
            }
            // The steps add up: 7 also has the gems of 6. Larger numbers look the same as 7.
            if (k >= 7) {
                DrawCoin(cr, 100, 168, 20);
                DrawCoin(cr, 24, 130, 16);
                DrawCoin(cr, 178, 128, 16);
            }
        } else if (k == 4) {
            // A money bag.
            auto bag = [](cairo_t* c) {
                cairo_new_sub_path(c);
                cairo_move_to(c, 78, 62);
                cairo_curve_to(c, 20, 96, 24, 172, 100, 172);
                cairo_curve_to(c, 176, 172, 180, 96, 122, 62);
                cairo_close_path(c);
                Ellipse(c, 100, 50, 26, 16);
            };
            InkOutline(cr, {bag}, 4.5);
            Fill(cr, bag, Rgba::Hex(0xC99A5A));
            ShadeInside(cr, bag, Rgba::Hex(0x9A6E38), -12, -8);
            Stroke(
                cr,
                [](cairo_t* c) {
                    cairo_move_to(c, 76, 64);
                    cairo_curve_to(c, 90, 70, 110, 70, 124, 64);
                },
                Rgba::Hex(0xD8343F), 7);
            DrawCoin(cr, 100, 124, 32);
            DrawCoin(cr, 160, 160, 18);
        } else {
            // Only 1, 2 and 3 get here, and the value merely selects the layout below.
            int coins = k == 1 ? 1 : k == 2 ? 3 : 6;
            if (coins == 1) {
                DrawCoin(cr, 100, 98, 68);
            } else if (coins == 3) {
                DrawCoin(cr, 70, 118, 46);
                DrawCoin(cr, 132, 118, 46);
                DrawCoin(cr, 100, 82, 50);
            } else {
                // The pile is built from the bottom, y 160, up to 104, so each coin covers the one
                // under it except for a strip at its lower edge.
                for (int i = 0; i < 5; ++i)
                    DrawCoin(cr, 62, 160 - i * 14, 40);
                DrawCoin(cr, 138, 128, 44);
                DrawCoin(cr, 112, 70, 36);
            }
        }
        Sparkle(cr, 160, 40, 18);
        return canvas.TakeImage();
    }
    // Anything else: a gift box in a colour of its own.
    static const uint32_t kBoxes[] = {0xE0508C, 0x3F7FE0, 0x2FA35B, 0x8A4FD8, 0xF08A24};
    // The hash gives each name a fixed colour, though different names can share one. The 5 must
    // match the length of the table.
    Rgba c = Rgba::Hex(kBoxes[HashText(name) % 5]);
    SoftShadow(
        cr, [](cairo_t* k2) { Ellipse(k2, 100, 176, 76, 12); }, kInk.WithAlpha(0.3), 6);
    auto box = [](cairo_t* k2) { RoundedRect(k2, 36, 86, 128, 88, 12); };
    auto lid = [](cairo_t* k2) { RoundedRect(k2, 28, 66, 144, 32, 10); };
    InkOutline(cr, {box, lid}, 4.5);
    Fill(cr, box, c);
    ShadeInside(cr, box, c.Shade(0.35), -10, -6);
    Fill(cr, lid, c.Lighter(0.12));
    ShadeInside(cr, lid, c.Shade(0.3), -6, -6);
    Fill(
        cr, [](cairo_t* k2) { cairo_rectangle(k2, 88, 66, 24, 108); }, kGold);
    // Both loops of the bow use one path, mirrored about x 100 by the sign s. They start and end
    // at (100, 66), where the knot drawn afterwards hides the join.
    for (double s : {-1.0, 1.0}) {
        auto loop = [s](cairo_t* k2) {
            cairo_new_sub_path(k2);
            cairo_move_to(k2, 100, 66);
            cairo_curve_to(k2, 100 + s * 20, 26, 100 + s * 56, 34, 100 + s * 44, 58);
            cairo_curve_to(k2, 100 + s * 36, 68, 100 + s * 16, 68, 100, 66);
            cairo_close_path(k2);
        };
        InkOutline(cr, {loop}, 3.5);
        Fill(cr, loop, kGold);
        ShadeInside(cr, loop, kGold.Shade(0.35), 0, 5);
    }
    Fill(
        cr, [](cairo_t* k2) { Circle(k2, 100, 64, 9); }, kGold.Shade(0.15));
    Sparkle(cr, 162, 44, 16);
    return canvas.TakeImage();
}

// Builds a medal on two ribbon tails and puts an emblem on it, chosen by words in the name. The
// ribbon colour comes from a hash of the exact name, so two spellings that differ only in case get
// the same emblem but may differ in colour.
engine::Image DrawQuest(const std::string& name, double scale) {
    const double S = 160, cx = 80, cy = 94, r = 54;
    Canvas canvas(S, S, scale);
    cairo_t* cr = canvas.cr();
    static const uint32_t kRibbons[] = {0xD8343F, 0x3F7FE0, 0x2FA35B, 0x8A4FD8};
    Rgba rib = Rgba::Hex(kRibbons[HashText(name) % 4]);
    // The tails come first because the medal, whose top is at y 40, has to cover their lower ends,
    // which reach down to 70. The right one is shaded to set it apart from the left.
    for (double s : {-1.0, 1.0}) {
        auto tail = [=](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_move_to(c, cx + s * 8, 10);
            cairo_line_to(c, cx + s * 40, 10);
            cairo_line_to(c, cx + s * 22, 70);
            cairo_line_to(c, cx - s * 4, 60);
            cairo_close_path(c);
        };
        InkOutline(cr, {tail}, 3.5);
        Fill(cr, tail, s < 0 ? rib : rib.Shade(0.2));
    }
    auto medal = [=](cairo_t* c) { StarPath(c, cx, cy, 24, r, r - 6, 0, 0.4); };
    InkOutline(cr, {medal}, 4);
    cairo_new_path(cr);
    medal(cr);
    LinearSource(cr, 0, cy - r, 0, cy + r, {{0, Rgba::Hex(0xFFE98A)}, {1, Rgba::Hex(0xE8951C)}});
    cairo_fill(cr);
    Fill(
        cr, [=](cairo_t* c) { Circle(c, cx, cy, r - 14); }, rib.Lighter(0.1));
    Stroke(
        cr, [=](cairo_t* c) { Circle(c, cx, cy, r - 14); }, Rgba::Hex(0xC27E18), 3);
    // The first matching group wins, so the order of these tests matters: "merge_gold" shows a
    // coin, not the merge arrows. A name without any of the words, even an empty one, gets the
    // plain star.
    if (Contains(name, {"greed", "coin", "gold", "rich", "money", "income"})) {
        DrawCoin(cr, cx, cy, 26);
    } else if (Contains(name, {"merge", "combine", "match"})) {
        for (double s : {-1.0, 1.0})
            Fill(
                cr,
                [=](cairo_t* c) {
                    // Two triangles point inward from either side and stop 6 units from the
                    // centre; the dot of radius 7 drawn afterwards covers their tips.
                    cairo_new_sub_path(c);
                    cairo_move_to(c, cx + s * 26, cy - 12);
                    cairo_line_to(c, cx + s * 6, cy);
                    cairo_line_to(c, cx + s * 26, cy + 12);
                    cairo_close_path(c);
                },
                kWhite);
        Fill(
            cr, [=](cairo_t* c) { Circle(c, cx, cy, 7); }, kGold.Lighter(0.4));
    } else if (Contains(name, {"level", "up", "grow", "upgrade"})) {
        // The word "up" also matches inside longer words, so this arrow catches more names than
        // the list suggests. A new group that must take priority has to be tested earlier.
        Fill(
            cr,
            [=](cairo_t* c) {
                cairo_new_sub_path(c);
                cairo_move_to(c, cx, cy - 26);
                cairo_line_to(c, cx + 22, cy - 2);
                cairo_line_to(c, cx + 9, cy - 2);
                cairo_line_to(c, cx + 9, cy + 24);
                cairo_line_to(c, cx - 9, cy + 24);
                cairo_line_to(c, cx - 9, cy - 2);
                cairo_line_to(c, cx - 22, cy - 2);
                cairo_close_path(c);
            },
            kWhite);
    } else if (Contains(name, {"president", "collect", "album", "unlock"})) {
        Fill(
            cr,
            [=](cairo_t* c) {
                Circle(c, cx, cy - 10, 13);
                cairo_new_sub_path(c);
                cairo_move_to(c, cx - 24, cy + 26);
                cairo_curve_to(c, cx - 24, cy + 4, cx + 24, cy + 4, cx + 24, cy + 26);
                cairo_close_path(c);
            },
            kWhite);
    } else {
        Fill(
            cr, [=](cairo_t* c) { StarPath(c, cx, cy + 2, 5, 28, 12, 0, 0.2); }, kWhite);
    }
    // Cairo's angles run clockwise from the right because y points down, so 1.1 pi to 1.45 pi, or
    // 198 to 261 degrees, puts the shine at the upper left. It is drawn last to lie over the
    // medal's rim.
    Stroke(
        cr, [=](cairo_t* c) { cairo_arc(c, cx, cy, r - 5, M_PI * 1.1, M_PI * 1.45); }, kWhite.WithAlpha(0.8),
        4);
    return canvas.TakeImage();
}

} // namespace content::art
