/*
 * Paints four vector pictures with cairo: a nation's map card, its round emblem, a ribbon banner
 * and a tall sea chart with every given nation on it. Each function sets up a Canvas, paints from
 * back to front in fixed design units, hands the scale only to the Canvas, and returns its image.
 * Coast turns a seed into an outline and Island paints one, so a nation keeps the same shape on
 * card, emblem and chart because all three pass its own seed. Random details come from seeded
 * Dice, so the order of draws is part of the picture.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "content/art/Dice.h"
#include "content/art/Families.h"
#include "content/art/Paint.h"

namespace content::art {

namespace {

const Rgba kSand = Rgba::Hex(0xF5E3B0);
const Rgba kWhite = Rgba::Hex(0xFFFFFF);

// A nation's coastline: a wobbly closed curve, the same for the same seed.
std::vector<Point> Coast(uint64_t seed, double cx, double cy, double rx, double ry) {
    // All draws happen in a fixed order and none depends on centre or radii, so one seed gives the
    // same outline at any size. Adding or reordering a draw reshapes every coast.
    Dice d(seed);
    double amp[7], phase[7];
    // Waves start at two per turn, since a single one would mostly push the whole shape sideways.
    // Slots 0 and 1 stay unset and are never read. Higher waves are weaker: k = 5 is divided by 2.
    for (int k = 2; k < 7; ++k) {
        amp[k] = d.Range(0.03, 0.13) / std::sqrt(k - 1.0);
        phase[k] = d.Range(0, 2 * M_PI);
    }
    std::vector<Point> pts;
    const int n = 40;
    for (int i = 0; i < n; ++i) {
        double a = i * 2 * M_PI / n;
        double f = 1;
        for (int k = 2; k < 7; ++k)
            f += amp[k] * std::sin(k * a + phase[k]);
        // Small jitter per point on top of the smooth waves. With the largest amplitudes f still
        // stays between about 0.55 and 1.45, so the outline never folds through its centre.
        f += d.Range(-0.025, 0.025);
        pts.push_back({cx + std::cos(a) * rx * f, cy + std::sin(a) * ry * f});
    }
    return pts;
}

void Waves(cairo_t* cr, Dice& d, double w, double h, int count, const Rgba& c) {
    for (int i = 0; i < count; ++i) {
        // The two humps span three times s, up to 36 units, so a wave starting at w - 30 can run
        // slightly past the right edge.
        double x = d.Range(10, w - 30), y = d.Range(10, h - 10), s = d.Range(7, 12);
        Stroke(
            cr,
            [&](cairo_t* k) {
                cairo_move_to(k, x, y);
                cairo_curve_to(k, x + s * 0.5, y - s * 0.6, x + s, y - s * 0.6, x + s * 1.5, y);
                cairo_curve_to(k, x + s * 2, y - s * 0.6, x + s * 2.5, y - s * 0.6, x + s * 3, y);
            },
            c, 2.5);
    }
}

void Island(cairo_t* cr, const std::vector<Point>& coast, const Rgba& land, const Rgba& sea, double shore) {
    auto path = [&](cairo_t* c) { SmoothClosed(c, coast); };
    // Shallow water first, then the narrower beach, both centred on the coast. The land fill below
    // covers their inner halves, so a shore of 10 shows about 5 units of sand.
    Stroke(cr, path, sea.Lighter(0.35).WithAlpha(0.6), shore * 3.2);
    Stroke(cr, path, kSand, shore);
    InkOutline(cr, {path}, 3.5);
    // Finds the island's top and bottom so the land gradient spans its full height whatever its
    // size. This needs a non-empty coast, which Coast guarantees with its 40 points.
    double y0 = 1e9, y1 = -1e9;
    for (const auto& p : coast) {
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    cairo_new_path(cr);
    path(cr);
    LinearSource(cr, 0, y0, 0, y1, {{0, land.Lighter(0.18)}, {1, land.Shade(0.12)}});
    cairo_fill(cr);
    ShadeInside(cr, path, land.Shade(0.3), -8, -8);
}

} // namespace

engine::Image DrawThemeMap(const ThemeStyle& st, double scale) {
    const double W = 480, H = 360, R = 40;
    Canvas canvas(W, H, scale);
    cairo_t* cr = canvas.cr();
    // The altered seed keeps this sequence apart from the one Coast starts from st.seed. Waves,
    // hills and woods draw from it in turn, so changing the wave count also moves the hills and
    // trees.
    Dice d(st.seed ^ 0x4D4150);
    // Leaves 6 units free at the top and sides and 8 at the bottom, room for the border stroke and
    // the shadow.
    auto card = [=](cairo_t* c) { RoundedRect(c, 6, 6, W - 12, H - 14, R); };
    SoftShadow(cr, card, kInk.WithAlpha(0.35), 6, 0, 5);
    cairo_new_path(cr);
    card(cr);
    RadialSource(cr, W * 0.4, H * 0.35, 20, W * 0.75, {{0, st.sea.Lighter(0.25)}, {1, st.sea.Shade(0.2)}});
    cairo_fill(cr);
    // Everything up to the matching restore is cut to the rounded card. Cairo clips can only
    // shrink, so save and restore are the way to get the full canvas back.
    cairo_save(cr);
    cairo_new_path(cr);
    card(cr);
    cairo_clip(cr);
    Waves(cr, d, W, H, 16, kWhite.WithAlpha(0.3));
    // Neighbouring coasts at the edges, muted.
    Rgba far = st.land.Mix(st.sea, 0.55);
    // The centres of these two lie outside the canvas, so the card clip leaves just a piece of
    // each coast. The seed offsets give them outlines different from the nation's.
    Island(cr, Coast(st.seed + 91, -30, H * 0.85, 110, 80), far, st.sea, 6);
    Island(cr, Coast(st.seed + 92, W + 20, H * 0.1, 120, 70), far, st.sea, 6);
    // Small isles.
    Island(cr, Coast(st.seed + 93, W * 0.84, H * 0.72, 24, 16), st.land, st.sea, 5);
    Island(cr, Coast(st.seed + 94, W * 0.16, H * 0.2, 16, 12), st.land, st.sea, 5);
    // The nation itself.
    const double cx = W * 0.48, cy = H * 0.5;
    auto coast = Coast(st.seed, cx, cy, 150, 112);
    Island(cr, coast, st.land, st.sea, 10);
    // A second clip, nested in the card's, keeps hills, trees and river on the land even where the
    // random coast cuts in.
    cairo_save(cr);
    cairo_new_path(cr);
    SmoothClosed(cr, coast);
    cairo_clip(cr);
    // Hills and woods.
    Rgba hill = st.land.Shade(0.2);
    for (int i = 0; i < 3; ++i) {
        // Hills stand 36 apart but are 48 wide, so neighbours usually overlap into a range.
        double hx = cx - 100 + i * 36 + d.Range(-8, 8), hy = cy - 30 + d.Range(-10, 20);
        Fill(
            cr,
            [&](cairo_t* c) {
                cairo_new_sub_path(c);
                cairo_move_to(c, hx - 24, hy + 14);
                cairo_line_to(c, hx, hy - 18);
                cairo_line_to(c, hx + 24, hy + 14);
                cairo_close_path(c);
            },
            hill);
        Fill(
            cr,
            [&](cairo_t* c) {
                // The snow cap follows the hill's slope: 11 units below the peak the hill is 24 *
                // 11 / 32 = 8.25 wide on each side, and the cap uses 8.
                cairo_new_sub_path(c);
                cairo_move_to(c, hx - 8, hy - 7);
                cairo_line_to(c, hx, hy - 18);
                cairo_line_to(c, hx + 8, hy - 7);
                cairo_close_path(c);
            },
            kWhite.WithAlpha(0.9));
    }
    Rgba wood = Rgba::Hex(0x3E9A4C).Mix(st.land, 0.3);
    for (int i = 0; i < 6; ++i) {
        double tx = cx + 40 + d.Range(-30, 60), ty = cy + 30 + d.Range(-20, 40);
        // The radius is rolled inside the callback, so it is drawn after tx and ty, when Fill
        // builds the path.
        Fill(
            cr, [&](cairo_t* c) { Circle(c, tx, ty, d.Range(7, 11)); }, wood);
    }
    // A river.
    Stroke(
        cr,
        [&](cairo_t* c) {
            // Ends 140 below the centre, past the nominal radius of 112, so the clip normally ends
            // the river at the shore.
            cairo_move_to(c, cx - 40, cy - 20);
            cairo_curve_to(c, cx - 10, cy + 20, cx + 20, cy + 10, cx + 30, cy + 140);
        },
        st.sea.Lighter(0.2), 5);
    // Drops the coast clip but keeps the card's, so the landmark and star may reach over the
    // shoreline.
    cairo_restore(cr);
    // The capital: a landmark and a star.
    cairo_new_path(cr);
    LandmarkGlyph(cr, st.skyline, cx - 4, cy + 22, 74);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    SetColor(cr, st.primary.Shade(0.3));
    cairo_fill(cr);
    Fill(
        cr, [&](cairo_t* c) { StarPath(c, cx + 50, cy - 48, 5, 17, 7.5, 0, 0.2); }, st.accent);
    Stroke(
        cr, [&](cairo_t* c) { StarPath(c, cx + 50, cy - 48, 5, 17, 7.5, 0, 0.2); }, kInk.WithAlpha(0.6), 2.5);
    // Compass.
    double kx = W - 52, ky = H - 56;
    Fill(
        cr, [&](cairo_t* c) { Circle(c, kx, ky, 24); }, kWhite.WithAlpha(0.35));
    Fill(
        cr, [&](cairo_t* c) { StarPath(c, kx, ky, 4, 22, 6, 0); }, kWhite.WithAlpha(0.9));
    Fill(
        cr,
        [&](cairo_t* c) {
            cairo_move_to(c, kx, ky - 22);
            cairo_line_to(c, kx + 6, ky);
            cairo_line_to(c, kx - 6, ky);
            cairo_close_path(c);
        },
        Rgba::Hex(0xE0334A));
    // Gloss.
    cairo_rectangle(cr, 0, 0, W, H * 0.4);
    LinearSource(cr, 0, 0, 0, H * 0.4, {{0, kWhite.WithAlpha(0.2)}, {1, kWhite.WithAlpha(0)}});
    cairo_fill(cr);
    // The card clip must go before the border strokes, or it would cut off the outer half of the
    // edge line.
    cairo_restore(cr);
    Stroke(
        cr, [=](cairo_t* c) { RoundedRect(c, 13, 13, W - 26, H - 28, R - 6); }, kWhite.WithAlpha(0.7), 4);
    Stroke(cr, card, kInk.WithAlpha(kInkAlpha), 5);
    return canvas.TakeImage();
}

engine::Image DrawEmblem(const ThemeStyle& st, double scale) {
    const double S = 256, c = S / 2;
    Canvas canvas(S, S, scale);
    cairo_t* cr = canvas.cr();
    const Rgba gold = Rgba::Hex(0xF5C542);
    auto ring = [=](cairo_t* k) { Circle(k, c, c + 2, 116); };
    auto disc = [=](cairo_t* k) { Circle(k, c, c + 2, 96); };
    SoftShadow(cr, ring, kInk.WithAlpha(0.35), 6, 0, 5);
    InkOutline(cr, {ring}, 5);
    cairo_new_path(cr);
    ring(cr);
    LinearSource(cr, 0, 10, 0, S - 10, {{0, gold.Lighter(0.35)}, {1, gold.Shade(0.3)}});
    cairo_fill(cr);
    for (int i = 0; i < 24; ++i) {
        // Beads sit every 15 degrees at radius 106, midway between the disc at 96 and the ring at
        // 116.
        double a = i * M_PI / 12;
        Fill(
            cr, [&](cairo_t* k) { Circle(k, c + std::cos(a) * 106, c + 2 + std::sin(a) * 106, 3.2); },
            gold.Lighter(0.5));
    }
    cairo_new_path(cr);
    disc(cr);
    RadialSource(cr, c - 20, c - 30, 8, 110, {{0, st.primary.Lighter(0.3)}, {1, st.primary.Shade(0.3)}});
    cairo_fill(cr);
    Stroke(cr, disc, kInk.WithAlpha(0.5), 3);
    // Coast, landmark and sheen are cut to the inner disc so none of them spills onto the gold
    // ring.
    cairo_save(cr);
    cairo_new_path(cr);
    disc(cr);
    cairo_clip(cr);
    auto coast = Coast(st.seed, c, c + 14, 64, 50);
    auto land = [&](cairo_t* k) { SmoothClosed(k, coast); };
    Fill(cr, land, st.land.Lighter(0.35));
    ShadeInside(cr, land, st.land, -6, -6);
    Stroke(cr, land, kInk.WithAlpha(0.45), 3);
    cairo_new_path(cr);
    LandmarkGlyph(cr, st.skyline, c, c + 30, 52);
    SetColor(cr, st.primary.Shade(0.35));
    cairo_fill(cr);
    Fill(
        cr, [=](cairo_t* k) { Ellipse(k, c - 20, c - 52, 70, 32); }, kWhite.WithAlpha(0.14));
    // The star straddles the top of the ring, so it has to be drawn after the disc clip is lifted.
    cairo_restore(cr);
    Fill(
        cr, [=](cairo_t* k) { StarPath(k, c, 24, 5, 26, 11, 0, 0.2); }, gold.Lighter(0.2));
    Stroke(
        cr, [=](cairo_t* k) { StarPath(k, c, 24, 5, 26, 11, 0, 0.2); }, kInk.WithAlpha(0.6), 3);
    return canvas.TakeImage();
}

engine::Image DrawRibbon(const Rgba& colour, double scale) {
    const double W = 340, H = 150;
    Canvas canvas(W, H, scale);
    cairo_t* cr = canvas.cr();
    const double bx = 64, by = 18, bw = W - 128, bh = 96;
    Rgba back = colour.Shade(0.35), fold = colour.Shade(0.6);
    // Draws both tails with one set of formulas, s mirroring them. On the left, edge is 64, the
    // tail runs from x = 74 out to 6, and its notch cuts back to 28.
    for (double s : {-1.0, 1.0}) {
        double edge = s < 0 ? bx : bx + bw;
        auto tail = [=](cairo_t* c) {
            double x0 = edge - s * 10, x1 = edge + s * 58;
            cairo_new_sub_path(c);
            cairo_move_to(c, x0, by + 30);
            cairo_line_to(c, x1, by + 30);
            cairo_line_to(c, x1 - s * 22, by + 30 + bh / 2);
            cairo_line_to(c, x1, by + 30 + bh);
            cairo_line_to(c, x0, by + 30 + bh);
            cairo_close_path(c);
        };
        // The dark triangle joins the front's lower edge to the bottom of the tail, which hangs 30
        // lower, so the ribbon seems to fold behind.
        auto knot = [=](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_move_to(c, edge, by + bh);
            cairo_line_to(c, edge - s * 10, by + 30 + bh);
            cairo_line_to(c, edge - s * 10, by + bh);
            cairo_close_path(c);
        };
        InkOutline(cr, {tail}, 4);
        Fill(cr, tail, back);
        Fill(cr, knot, fold);
    }
    // Painted after the tails so it hides the 10 units of each that reach under it.
    auto front = [=](cairo_t* c) { RoundedRect(c, bx, by, bw, bh, 10); };
    SoftShadow(cr, front, kInk.WithAlpha(0.3), 5, 0, 5);
    InkOutline(cr, {front}, 4.5);
    cairo_new_path(cr);
    front(cr);
    LinearSource(cr, 0, by, 0, by + bh, {{0, colour.Lighter(0.2)}, {0.5, colour}, {1, colour.Shade(0.2)}});
    cairo_fill(cr);
    Stroke(
        cr,
        [=](cairo_t* c) {
            cairo_move_to(c, bx + 10, by + 10);
            cairo_line_to(c, bx + bw - 10, by + 10);
        },
        kWhite.WithAlpha(0.45), 4);
    Stroke(
        cr,
        [=](cairo_t* c) {
            cairo_move_to(c, bx + 6, by + bh - 12);
            cairo_line_to(c, bx + bw - 6, by + bh - 12);
        },
        colour.Shade(0.4).WithAlpha(0.5), 3);
    return canvas.TakeImage();
}

engine::Image DrawMapBackground(const std::vector<const ThemeStyle*>& styles, double scale) {
    const double W = 1080, H = 1920;
    Canvas canvas(W, H, scale);
    cairo_t* cr = canvas.cr();
    Rgba sea = Rgba::Hex(0x4AA8E0);
    cairo_rectangle(cr, 0, 0, W, H);
    LinearSource(cr, 0, 0, 0, H, {{0, sea.Lighter(0.2)}, {1, sea.Shade(0.25)}});
    cairo_fill(cr);
    // A fixed seed keeps the waves the same whichever nations are passed in.
    Dice d(0x574F524C44ull);
    Waves(cr, d, W, H, 120, kWhite.WithAlpha(0.16));
    // Latitude and longitude lines.
    cairo_new_path(cr);
    // The whole grid is one path with a single stroke, so the faint lines don't brighten where
    // they cross.
    for (double x = 90; x < W; x += 180) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, H);
    }
    for (double y = 120; y < H; y += 240) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, W, y);
    }
    SetColor(cr, kWhite.WithAlpha(0.08));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Each nation, muted so the entries on top stay readable, linked by a sea
    // route in the order the nations open (drawn first, so it runs under them).
    std::vector<Point> spots;
    // Treats mapX and mapY as fractions of the area inside the margins: 0.5 and 0.5 land at 540,
    // 960. Pointers must not be null, and spots keeps the order of styles because the island loop
    // indexes both.
    for (const ThemeStyle* st : styles)
        spots.push_back({80 + st->mapX * (W - 160), 160 + st->mapY * (H - 320)});
    if (spots.size() > 1) {
        cairo_new_path(cr);
        cairo_move_to(cr, spots[0].x, spots[0].y);
        for (size_t i = 1; i < spots.size(); ++i) {
            // Both control points are pushed sideways by a fifth of the leg's length, so the curve
            // bows by 15 percent at its middle: a 300-unit leg bends 45 units. The side depends on
            // the direction of travel.
            const Point& a = spots[i - 1];
            const Point& b = spots[i];
            // A gentle bow to one side of the straight line.
            double nx = -(b.y - a.y) * 0.2, ny = (b.x - a.x) * 0.2;
            cairo_curve_to(cr, a.x + (b.x - a.x) / 3 + nx, a.y + (b.y - a.y) / 3 + ny,
                           a.x + 2 * (b.x - a.x) / 3 + nx, a.y + 2 * (b.y - a.y) / 3 + ny, b.x, b.y);
        }
        double dash[] = {2, 22};
        cairo_set_dash(cr, dash, 2, 0);
        SetColor(cr, kWhite.WithAlpha(0.75));
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
        // Dashes stay set on the context, so without this reset later strokes such as the compass
        // circle would be dashed too.
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    for (size_t i = 0; i < styles.size(); ++i) {
        Rgba land = styles[i]->land.Mix(sea, 0.35);
        Island(cr, Coast(styles[i]->seed, spots[i].x, spots[i].y, 130, 100), land, sea, 9);
    }
    // Compass rose.
    double kx = 150, ky = H - 190;
    Fill(
        cr, [&](cairo_t* c) { Circle(c, kx, ky, 86); }, kWhite.WithAlpha(0.2));
    Stroke(
        cr, [&](cairo_t* c) { Circle(c, kx, ky, 86); }, kWhite.WithAlpha(0.5), 3);
    Fill(
        cr, [&](cairo_t* c) { StarPath(c, kx, ky, 8, 80, 14, M_PI / 8); }, kWhite.WithAlpha(0.35));
    Fill(
        cr, [&](cairo_t* c) { StarPath(c, kx, ky, 4, 80, 16, 0); }, kWhite.WithAlpha(0.85));
    Fill(
        cr,
        [&](cairo_t* c) {
            cairo_move_to(c, kx, ky - 80);
            cairo_line_to(c, kx + 16, ky);
            cairo_line_to(c, kx - 16, ky);
            cairo_close_path(c);
        },
        Rgba::Hex(0xE0334A));
    // Parchment edge.
    cairo_rectangle(cr, 0, 0, W, H);
    // The tint starts 672 units from the centre, beyond the side edges' midpoints at 540, and the
    // corners at about 1101 get roughly 0.21 alpha. The middle stays untouched.
    RadialSource(cr, W / 2, H / 2, H * 0.35, H * 0.72,
                 {{0, Rgba::Hex(0x000000).WithAlpha(0)}, {1, Rgba::Hex(0x0B2A55).WithAlpha(0.35)}});
    cairo_fill(cr);
    return canvas.TakeImage();
}

} // namespace content::art
