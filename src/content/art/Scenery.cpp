/*
 * Paints a level's scenery with cairo: the full background, the board frame, the tile and the logo
 * medallion. The shape helpers mostly just append sub-paths to the current path, so one fill by
 * the caller turns a whole skyline layer into a single silhouette, while a few such as the
 * crescent and the firework paint at once. The Draw functions work back to front in fixed
 * reference units on a canvas that applies the scale, and take their colours from the theme and
 * the mood. Randomness comes from seeded dice, so the number and order of draws are part of the
 * picture.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "content/art/Dice.h"
#include "content/art/Families.h"
#include "content/art/Paint.h"

namespace content::art {

namespace {

// Size of the background in reference units. Positions below are in these units with y pointing
// down, and the scale passed to the canvas turns them into pixels.
constexpr double kW = 1080, kH = 1920;
// Where the sky ends and the ground begins. The sky takes rows 0 to 1655, which leaves 265 units
// for the ground.
constexpr double kHorizon = 1655;

// Also used for mountain peaks, where x and y are the summit itself rather than a top left corner,
// and w and h are the size of the whole mountain.
struct Block {
    double x, y, w, h; // a lit-window area
};

// ---- skyline elements: each adds closed sub-paths standing on `base` ---------

void Box(cairo_t* cr, double x, double base, double w, double h) {
    // The base is the bottom edge, so the rectangle starts h above it. The other skyline shapes
    // follow the same habit of standing on a base line.
    cairo_rectangle(cr, x, base - h, w, h);
}

// The total height is h plus roof, since the ridge is added on top of the walls. The new sub-path
// keeps cairo from tying this outline to the shape added before it.
void Gable(cairo_t* cr, double x, double base, double w, double h, double roof) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x, base);
    cairo_line_to(cr, x, base - h);
    cairo_line_to(cr, x + w / 2, base - h - roof);
    cairo_line_to(cr, x + w, base - h);
    cairo_line_to(cr, x + w, base);
    cairo_close_path(cr);
}

// With y down, going from pi to 2 pi runs from the left over the top to the right, giving the
// upper half. Without the new sub-path, cairo_arc would draw a line from the last point to the
// start of the arc.
void Dome(cairo_t* cr, double cx, double baseY, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, baseY, r, M_PI, 2 * M_PI);
    cairo_close_path(cr);
}

// Stands 2r tall. The first control point lies at 1.25r, outside the foot at r, which makes the
// sides swell a little before they draw in to the tip.
void Onion(cairo_t* cr, double cx, double baseY, double r) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - r, baseY);
    cairo_curve_to(cr, cx - r * 1.25, baseY - r * 0.9, cx - r * 0.3, baseY - r * 1.3, cx, baseY - r * 2.0);
    cairo_curve_to(cr, cx + r * 0.3, baseY - r * 1.3, cx + r * 1.25, baseY - r * 0.9, cx + r, baseY);
    cairo_close_path(cr);
}

// A plain triangle centred on cx. It doubles as cone roof, finial, obelisk and pine tier.
void Spire(cairo_t* cr, double cx, double baseY, double w, double h) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - w / 2, baseY);
    cairo_line_to(cr, cx, baseY - h);
    cairo_line_to(cr, cx + w / 2, baseY);
    cairo_close_path(cr);
}

// Trunk and crown overlap, so the path has to be filled with the winding rule, as even-odd would
// cut holes where the circles cross. The top circle ends at 0.92h, a little under the nominal
// height.
void Tree(cairo_t* cr, double cx, double base, double h) {
    cairo_rectangle(cr, cx - h * 0.05, base - h * 0.4, h * 0.1, h * 0.4);
    Circle(cr, cx, base - h * 0.62, h * 0.3);
    Circle(cr, cx - h * 0.18, base - h * 0.48, h * 0.22);
    Circle(cr, cx + h * 0.18, base - h * 0.48, h * 0.22);
}

void Pine(cairo_t* cr, double cx, double base, double h) {
    // Tiers start at 0.15h, 0.40h and 0.65h and get narrower, 0.42h, 0.32h and 0.22h wide. With
    // 0.45h of height for each, the last tip ends at 1.10h, so a pine is a tenth taller than the h
    // asked for.
    for (int i = 0; i < 3; ++i) {
        double y = base - h * 0.15 - i * h * 0.25, w = h * (0.42 - i * 0.1);
        Spire(cr, cx, y, w, h * 0.45);
    }
    // The trunk goes up to 0.16h, just past the lowest tier's base at 0.15h, so that no gap shows
    // between them.
    cairo_rectangle(cr, cx - h * 0.04, base - h * 0.16, h * 0.08, h * 0.16);
}

// The trunk leans right and its top is the point the leaves grow from. Its thickness is fixed at
// about 10 units, so it does not grow with h.
void Palm(cairo_t* cr, double cx, double base, double h) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - 5, base);
    cairo_curve_to(cr, cx - 2, base - h * 0.5, cx + h * 0.1, base - h * 0.8, cx + h * 0.08, base - h);
    cairo_line_to(cr, cx + h * 0.08 + 8, base - h);
    cairo_curve_to(cr, cx + h * 0.1 + 8, base - h * 0.8, cx + 6, base - h * 0.5, cx + 5, base);
    cairo_close_path(cr);
    double tx = cx + h * 0.08 + 4, ty = base - h;
    for (int i = 0; i < 5; ++i) {
        // Five leaves fan out over the upper half turn, from straight left to straight right. The
        // fan is squashed vertically and then lowered by 0.12h to make it droop: with h = 200 the
        // left leaf ends 84 units to the side and 24 below the crown.
        double a = -M_PI + i * M_PI / 4;
        double ex = tx + std::cos(a) * h * 0.42, ey = ty + std::sin(a) * h * 0.22 + h * 0.12;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, tx, ty);
        cairo_curve_to(cr, tx + (ex - tx) * 0.5, ty - h * 0.14, ex, ey - h * 0.06, ex, ey);
        cairo_curve_to(cr, ex - (ex - tx) * 0.2, ey - h * 0.02, tx + (ex - tx) * 0.4, ty - h * 0.04, tx,
                       ty + 6);
        cairo_close_path(cr);
    }
}

// The tower's cap ends at 0.82h, but the sails are 0.55h long around a hub at 0.74h. They can
// reach 1.29h at the top and stay 0.19h clear of the ground at the bottom. The turn is in radians.
void Windmill(cairo_t* cr, double cx, double base, double h, double turn) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - h * 0.16, base);
    cairo_line_to(cr, cx - h * 0.09, base - h * 0.72);
    cairo_line_to(cr, cx, base - h * 0.82);
    cairo_line_to(cr, cx + h * 0.09, base - h * 0.72);
    cairo_line_to(cr, cx + h * 0.16, base);
    cairo_close_path(cr);
    double hx = cx, hy = base - h * 0.74;
    for (int i = 0; i < 4; ++i) {
        double a = turn + i * M_PI / 2;
        // (ca, sa) points along the arm and (-sa, ca) across it. Each sail is built from these two
        // directions, so one outline serves all four angles.
        double ca = std::cos(a), sa = std::sin(a);
        double len = h * 0.55, bw = h * 0.07;
        cairo_new_sub_path(cr);
        // The arm is 3 units thick on one side of its axis, while the sail spreads bw to the other
        // side, from the tip back to a quarter of the length. Closing the path then tapers it to
        // the hub.
        cairo_move_to(cr, hx - sa * 3, hy + ca * 3);
        cairo_line_to(cr, hx + ca * len - sa * 3, hy + sa * len + ca * 3);
        cairo_line_to(cr, hx + ca * len + sa * bw, hy + sa * len - ca * bw);
        cairo_line_to(cr, hx + ca * len * 0.25 + sa * bw, hy + sa * len * 0.25 - ca * bw);
        cairo_close_path(cr);
    }
    Circle(cr, hx, hy, h * 0.04);
}

// The tip is cut flat over 6 percent of the width, so it never comes to a needle point.
void Pyramid(cairo_t* cr, double cx, double base, double w, double h) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - w / 2, base);
    cairo_line_to(cr, cx - w * 0.03, base - h);
    cairo_line_to(cr, cx + w * 0.03, base - h);
    cairo_line_to(cr, cx + w / 2, base);
    cairo_close_path(cr);
}

void Pagoda(cairo_t* cr, double cx, double base, double w, double h, int tiers) {
    // Height of one storey. The extra 0.6 shares out room for the roof, but the finial still rises
    // above h: 3 tiers at h = 96 give storeys of 26.7 and a tip at 4.1 storeys, about 109.
    double th = h / (tiers + 0.6);
    for (int i = 0; i < tiers; ++i) {
        // Each storey is 16 percent of w narrower than the one below it. That allows at most 7
        // tiers, since the factor for an eighth would be 1 - 7 * 0.16 = -0.12 and turn the storey
        // inside out.
        double y = base - i * th, tw = w * (1 - i * 0.16);
        cairo_rectangle(cr, cx - tw * 0.36, y - th, tw * 0.72, th);
        // Roof with upturned eaves.
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx - tw * 0.62, y - th * 0.88);
        cairo_curve_to(cr, cx - tw * 0.4, y - th * 0.82, cx - tw * 0.2, y - th * 1.1, cx, y - th * 1.28);
        cairo_curve_to(cr, cx + tw * 0.2, y - th * 1.1, cx + tw * 0.4, y - th * 0.82, cx + tw * 0.62,
                       y - th * 0.88);
        cairo_line_to(cr, cx + tw * 0.5, y - th * 0.72);
        cairo_line_to(cr, cx - tw * 0.5, y - th * 0.72);
        cairo_close_path(cr);
    }
    // Starts a fifth of a storey above the top walls, inside the last roof, which peaks at 0.28
    // above them, so the finial is joined to it.
    Spire(cr, cx, base - tiers * th - th * 0.2, w * 0.06, th * 0.9);
}

void CastleTower(cairo_t* cr, double x, double base, double w, double h, bool cone) {
    cairo_rectangle(cr, x, base - h, w, h);
    if (cone) {
        // The cone is a quarter wider than the tower, giving it eaves on both sides. The pole
        // above starts 2 units inside the tip, and pole and pennant have fixed sizes whatever the
        // tower's width.
        Spire(cr, x + w / 2, base - h, w * 1.25, w * 1.3);
        cairo_rectangle(cr, x + w / 2 - 1.5, base - h - w * 1.3 - 26, 3, 28);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x + w / 2 + 1.5, base - h - w * 1.3 - 26);
        cairo_line_to(cr, x + w / 2 + 26, base - h - w * 1.3 - 19);
        cairo_line_to(cr, x + w / 2 + 1.5, base - h - w * 1.3 - 12);
        cairo_close_path(cr);
    } else {
        // At least two battlements, however narrow the tower, so that there is a gap between them.
        int n = std::max(2, static_cast<int>(w / 16));
        // n battlements and n - 1 gaps of equal width fill the wall exactly. A width of 70 gives n
        // = 4 and mw = 10, so they start at 0, 20, 40 and 60 and the last ends at 70. They are
        // half a unit taller than they stick out, to sink into the wall without a seam.
        double mw = w / (2 * n - 1);
        for (int i = 0; i < n; ++i)
            cairo_rectangle(cr, x + i * 2 * mw, base - h - 14, mw, 14.5);
    }
}

// `peaks` (optional) collects where the summits are, for the snow.
void Mountain(cairo_t* cr, double cx, double base, double w, double h, Dice& d,
              std::vector<Block>* peaks = nullptr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - w / 2, base);
    // The summit is moved sideways by up to 8 percent of the width, so the peak list has to record
    // px and not cx. Recording it uses no dice, so the outline is the same with or without a list.
    double px = cx + d.Range(-w * 0.08, w * 0.08);
    if (peaks) peaks->push_back({px, base - h, w, h});
    cairo_line_to(cr, cx - w * 0.22, base - h * d.Range(0.45, 0.6));
    cairo_line_to(cr, cx - w * 0.12, base - h * d.Range(0.6, 0.72));
    cairo_line_to(cr, px, base - h);
    cairo_line_to(cr, cx + w * 0.14, base - h * d.Range(0.62, 0.75));
    cairo_line_to(cr, cx + w * 0.26, base - h * d.Range(0.4, 0.55));
    cairo_line_to(cr, cx + w / 2, base);
    cairo_close_path(cr);
}

// The ridge runs 20 units past both sides of the picture to keep its ends out of sight.
void Hills(cairo_t* cr, double base, double amplitude, double height, Dice& d) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -20, base + 10);
    // Two waves of unlike length, with weights 0.6 and 0.4, keep the ridge from looking regular.
    // The weights add up to 1, so it stays within the amplitude of its height: 60 with amplitude
    // 22 gives 38 to 82 above the base.
    double phase = d.Range(0, 6.28), phase2 = d.Range(0, 6.28);
    for (int x = -20; x <= 1100; x += 20) {
        double y = base - height -
                   amplitude * (0.6 * std::sin(x / 160.0 + phase) + 0.4 * std::sin(x / 67.0 + phase2));
        cairo_line_to(cr, x, y);
    }
    // The closing edge must lie below the lowest trough. The nearest layer, with height 16 and
    // amplitude 22, can dip 6 under the base, still above this line at 10.
    cairo_line_to(cr, 1100, base + 10);
    cairo_close_path(cr);
}

// One layer of the skyline; `depth` 0 is the farthest (tallest, palest).
void SkylineLayer(cairo_t* cr, Skyline kind, int depth, Dice& d, std::vector<Block>& blocks,
                  std::vector<Block>& peaks) {
    // Shapes stand 6 units below the horizon. The ground is painted later from the horizon down
    // and covers their feet, so no sky shows through at the join.
    double base = kHorizon + 6;
    double hs = depth == 0 ? 1.0 : depth == 1 ? 0.72 : 0.45; // height scale
    // Starting at a random point beyond the left edge lets the first shape be cut off by the
    // picture, so the row does not seem to begin there.
    double x = d.Range(-80, -20);
    // Shapes are set side by side until the row has passed the right edge. A branch must move x to
    // the right or the loop would not end; the smallest step in use is 36.
    while (x < kW + 40) {
        // These three are drawn before the switch even where a branch ignores them. Taking one
        // away, or adding one, shifts the dice for the rest of the row and changes the scenery a
        // known seed gives.
        double w = d.Range(70, 150) * (depth == 2 ? 0.9 : 1.0);
        double h = d.Range(220, 520) * hs;
        int pick = d.Int(0, 10);
        switch (kind) {
        case Skyline::Towers: {
            w = d.Range(70, 140);
            // Towers replace the common width and height with their own, since a city needs taller
            // blocks than the other themes.
            h = d.Range(260, 640) * hs;
            Box(cr, x, base, w, h);
            if (pick < 3) Box(cr, x + w * 0.2, base - h, w * 0.6, d.Range(30, 60) * hs);
            if (pick == 4) cairo_rectangle(cr, x + w / 2 - 2, base - h - 80 * hs, 4, 80 * hs);
            if (pick == 5) Spire(cr, x + w / 2, base - h, w * 0.5, 90 * hs);
            // The window area keeps 10 units from the sides, 24 from the roof and 16 from the
            // base. A tower of 100 by 300 gives an area of 80 by 260.
            blocks.push_back({x + 10, base - h + 24, w - 20, h - 40});
            // Neighbours may overlap by up to 10 units or leave a gap of up to 14.
            x += w + d.Range(-10, 14);
            break;
        }
        case Skyline::Columns: {
            // The nearest layer has no capitol, as it would be too large there. Its low picks fall
            // through to the obelisk instead.
            if (pick < 2 && depth < 2) {
                // A domed capitol.
                double cw = d.Range(220, 300);
                // The capitol is stacked by heights: wings to 0.42h, a drum to 0.62h, then a dome
                // whose radius is a fifth of the width. The mast on top starts 2 units inside the
                // dome.
                Box(cr, x, base, cw, h * 0.42);
                Gable(cr, x + cw * 0.28, base - h * 0.42, cw * 0.44, 20, 34 * hs);
                Box(cr, x + cw * 0.3, base - h * 0.42, cw * 0.4, h * 0.2);
                Dome(cr, x + cw / 2, base - h * 0.62, cw * 0.2);
                cairo_rectangle(cr, x + cw / 2 - 3, base - h * 0.62 - cw * 0.2 - 40, 6, 42);
                blocks.push_back({x + 12, base - h * 0.42 + 16, cw - 24, h * 0.42 - 30});
                x += cw + d.Range(10, 30);
            } else if (pick < 4) {
                Spire(cr, x + 20, base, 38, h * 1.1); // obelisk
                Box(cr, x + 5, base, 30, 18);
                x += 60;
            } else if (pick < 6) {
                // Trees shrink less than buildings from layer to layer. The factor goes from 1.1
                // at the back to about 0.83 in front, while the buildings drop from 1 to 0.45.
                Tree(cr, x + 40, base, d.Range(90, 150) * (0.6 + hs * 0.5));
                x += 80;
            } else {
                Gable(cr, x, base, w, h * 0.5, 40 * hs);
                blocks.push_back({x + 10, base - h * 0.5 + 14, w - 20, h * 0.5 - 24});
                x += w + d.Range(0, 16);
            }
            break;
        }
        case Skyline::Windmills: {
            if (pick < 3) {
                // A turn below 1.5 is enough variety, as four sails look the same again after a
                // quarter turn, about 1.57.
                Windmill(cr, x + 60, base, d.Range(240, 340) * hs, d.Range(0, 1.5));
                x += 130;
            } else if (pick < 6) {
                Gable(cr, x, base, w * 0.8, h * 0.28, 56 * hs);
                blocks.push_back({x + 12, base - h * 0.28 + 12, w * 0.8 - 24, h * 0.28 - 20});
                x += w * 0.8 + 10;
            } else {
                Tree(cr, x + 45, base, d.Range(110, 170) * (0.6 + hs * 0.4));
                x += 90;
            }
            break;
        }
        case Skyline::Pyramids: {
            if (pick < 3 && depth < 2) {
                double pw = d.Range(260, 420) * hs;
                Pyramid(cr, x + pw / 2, base, pw, pw * 0.62);
                // Moving on by 0.8 of the width makes the next shape overlap the pyramid's foot.
                x += pw * 0.8;
            } else if (pick < 6) {
                Palm(cr, x + 30, base, d.Range(150, 230) * (0.6 + hs * 0.4));
                x += 80;
            } else {
                Box(cr, x, base, w * 0.8, h * 0.3);
                Dome(cr, x + w * 0.4, base - h * 0.3, w * 0.22);
                blocks.push_back({x + 10, base - h * 0.3 + 12, w * 0.8 - 20, h * 0.3 - 20});
                x += w * 0.8 + 8;
            }
            break;
        }
        case Skyline::Domes: {
            if (pick < 3) {
                Box(cr, x, base, w, h * 0.45);
                Onion(cr, x + w / 2, base - h * 0.45, w * 0.36);
                // The onion is 0.72w tall and the finial starts at 0.7w, so they overlap. For w =
                // 100 the onion ends 72 above the roof and the finial runs from 70 to 110.
                Spire(cr, x + w / 2, base - h * 0.45 - w * 0.7, 8, 40);
                blocks.push_back({x + 10, base - h * 0.45 + 14, w - 20, h * 0.45 - 24});
                x += w + 6;
            } else if (pick < 5) {
                Box(cr, x, base, 26, h * 0.95);
                Onion(cr, x + 13, base - h * 0.95, 16);
                x += 50;
            } else {
                Box(cr, x, base, w, h * 0.32);
                Dome(cr, x + w / 2, base - h * 0.32, w * 0.3);
                blocks.push_back({x + 10, base - h * 0.32 + 12, w - 20, h * 0.32 - 20});
                x += w + 4;
            }
            break;
        }
        case Skyline::Pagodas: {
            if (pick < 4 && depth < 2) {
                double pw = d.Range(130, 180);
                // Pagodas add no window areas, so this skyline stays unlit in moods with lit
                // windows. The tier count stays under the limit of 7 that the shape can take.
                Pagoda(cr, x + pw / 2, base, pw, h * 0.95, d.Int(3, 6));
                x += pw + 10;
            } else if (pick < 7) {
                Tree(cr, x + 40, base, d.Range(100, 160) * (0.6 + hs * 0.4));
                x += 80;
            } else {
                Pagoda(cr, x + w / 2, base, w, h * 0.3, 1);
                x += w + 6;
            }
            break;
        }
        case Skyline::Castles: {
            if (pick < 4) {
                double tw = d.Range(50, 80);
                // The lowest picks get a cone roof and the next ones battlements. Towers and walls
                // move x by exactly their own width, so they join into one continuous castle.
                CastleTower(cr, x, base, tw, h * 0.8, pick < 2);
                blocks.push_back({x + 8, base - h * 0.8 + 20, tw - 16, h * 0.8 - 40});
                x += tw;
            } else if (pick < 7) {
                CastleTower(cr, x, base, w, h * 0.4, false);
                x += w;
            } else {
                Pine(cr, x + 40, base, d.Range(120, 200) * (0.6 + hs * 0.4));
                x += 70;
            }
            break;
        }
        case Skyline::Mountains: {
            // The farthest layer is nothing but mountains, with their own height range. They
            // advance by 0.6 of their width so that the slopes run into each other as a range.
            // This is also the one place that fills the peak list, so snow appears in this layer
            // alone.
            if (depth == 0) {
                double mw = d.Range(380, 560);
                Mountain(cr, x + mw / 2, base, mw, d.Range(420, 640), d, &peaks);
                x += mw * 0.6;
            } else if (pick < 6) {
                Pine(cr, x + 30, base, d.Range(110, 220) * (0.5 + hs * 0.5));
                x += d.Range(36, 70);
            } else {
                Gable(cr, x, base, w * 0.7, h * 0.24, 50 * hs);
                blocks.push_back({x + 10, base - h * 0.24 + 10, w * 0.7 - 20, h * 0.24 - 16});
                x += w * 0.7 + 10;
            }
            break;
        }
        }
    }
    // Open landscapes get rolling ground in the same path, which hides the feet of the shapes and
    // closes the gaps. It is lower in the nearer layers, and flatter for the pyramids. It comes
    // last, so its two draws do not disturb the row.
    if (kind == Skyline::Windmills || kind == Skyline::Mountains || kind == Skyline::Pagodas)
        Hills(cr, base, 22, depth == 0 ? 60 : depth == 1 ? 34 : 16, d);
    else if (kind == Skyline::Pyramids)
        Hills(cr, base, 14, depth == 0 ? 30 : 18, d);
}

// A disc with a bite taken out of it by a second disc at (dx, dy).
void Crescent(cairo_t* cr, double cx, double cy, double r, double dx, double dy, double bite, const Rgba& c) {
    // Clips to the disc, then fills a box with the second disc as an even-odd hole. Any part of
    // the bite that lies outside the box would count as filled, but the clip removes it. The
    // restore also undoes the clip and the fill rule.
    cairo_save(cr);
    cairo_new_path(cr);
    Circle(cr, cx, cy, r);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, cx - r - 1, cy - r - 1, 2 * r + 2, 2 * r + 2);
    Circle(cr, cx + dx, cy + dy, bite);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    SetColor(cr, c);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Adds the puffs to the path without filling them. Clouds are translucent, so they must be filled
// in one go: painted one by one, the overlaps would show as darker patches.
void Cloud(cairo_t* cr, double cx, double cy, double w, Dice& d) {
    int n = d.Int(3, 6);
    for (int i = 0; i < n; ++i) {
        double t = (i + 0.5) / n;
        // The sine makes the middle puffs the largest. With n = 4 the outer ones have a base
        // radius near 0.21w and the inner ones near 0.27w, before the random 15 percent either
        // way.
        double r = w * (0.16 + 0.12 * std::sin(t * M_PI)) * d.Range(0.85, 1.15);
        Circle(cr, cx - w / 2 + t * w, cy - r * 0.5, r);
    }
    // A flat rounded bar fills the dips between the puffs and gives the cloud its level underside.
    RoundedRect(cr, cx - w / 2 - w * 0.06, cy - w * 0.12, w * 1.12, w * 0.2, w * 0.1);
}

void Firework(cairo_t* cr, double cx, double cy, double r, const Rgba& c, Dice& d) {
    int rays = d.Int(14, 22);
    for (int i = 0; i < rays; ++i) {
        double a = i * 2 * M_PI / rays + d.Range(-0.05, 0.05);
        double r0 = r * 0.25, r1 = r * d.Range(0.8, 1.0);
        cairo_new_path(cr);
        cairo_move_to(cr, cx + std::cos(a) * r0, cy + std::sin(a) * r0);
        cairo_line_to(cr, cx + std::cos(a) * r1, cy + std::sin(a) * r1);
        // The gradient starts at the centre although the ray starts at a quarter of the radius, so
        // a ray is already faintly visible at its inner end and brightest at the tip.
        LinearSource(cr, cx, cy, cx + std::cos(a) * r1, cy + std::sin(a) * r1,
                     {{0, c.WithAlpha(0)}, {0.6, c.WithAlpha(0.7)}, {1, c.Lighter(0.5)}});
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        Fill(
            cr, [&](cairo_t* k) { Circle(k, cx + std::cos(a) * (r1 + 8), cy + std::sin(a) * (r1 + 8), 4); },
            c.Lighter(0.6));
    }
    // With a light colour and a wide blur the shadow helper works as a glow. It is painted after
    // the rays, so it lies over their inner ends.
    SoftShadow(
        cr, [&](cairo_t* k) { Circle(k, cx, cy, r * 0.3); }, c.WithAlpha(0.35), 30);
}

} // namespace

// Adds a small emblem of the skyline to the current path, centred on cx and standing on base. The
// caller does the filling, and needs the winding rule because the parts overlap.
void LandmarkGlyph(cairo_t* cr, Skyline kind, double cx, double base, double size) {
    // Makes the numbers below percentages of the size. Shapes with fixed details, such as the
    // pennants on the castle, do not follow it in full.
    double u = size / 100;
    // A fixed seed for each kind makes the emblem the same every time. The mountain is the one
    // case that draws from it.
    Dice d(static_cast<uint64_t>(kind) + 11);
    switch (kind) {
    case Skyline::Columns:
        Box(cr, cx - 50 * u, base, 100 * u, 36 * u);
        Box(cr, cx - 24 * u, base - 36 * u, 48 * u, 18 * u);
        Dome(cr, cx, base - 54 * u, 22 * u);
        cairo_rectangle(cr, cx - 2 * u, base - 96 * u, 4 * u, 22 * u);
        break;
    case Skyline::Towers:
        Box(cr, cx - 46 * u, base, 26 * u, 60 * u);
        Box(cr, cx - 16 * u, base, 32 * u, 96 * u);
        Box(cr, cx + 20 * u, base, 26 * u, 74 * u);
        break;
    case Skyline::Windmills:
        Windmill(cr, cx, base, 100 * u, 0.5);
        break;
    case Skyline::Pyramids:
        Pyramid(cr, cx, base, 110 * u, 70 * u);
        break;
    case Skyline::Domes:
        Box(cr, cx - 34 * u, base, 68 * u, 36 * u);
        Onion(cr, cx, base - 36 * u, 28 * u);
        Box(cr, cx + 40 * u, base, 12 * u, 70 * u);
        Onion(cr, cx + 46 * u, base - 70 * u, 9 * u);
        break;
    case Skyline::Pagodas:
        Pagoda(cr, cx, base, 70 * u, 96 * u, 3);
        break;
    case Skyline::Castles:
        CastleTower(cr, cx - 44 * u, base, 26 * u, 64 * u, true);
        CastleTower(cr, cx - 18 * u, base, 36 * u, 40 * u, false);
        CastleTower(cr, cx + 18 * u, base, 26 * u, 64 * u, true);
        break;
    case Skyline::Mountains:
        Mountain(cr, cx, base, 120 * u, 90 * u, d);
        break;
    }
}

// Paints the whole scene in layers: sky, stars, sun or moon, clouds, three skyline layers with
// haze, ground, lamps and finally the edge shading. Later steps count on covering earlier ones, as
// when the skyline hides the low sun of dawn and dusk.
engine::Image DrawBackground(const ThemeStyle& st, Mood mood, uint64_t seed, double scale) {
    Canvas canvas(kW, kH, scale);
    cairo_t* cr = canvas.cr();
    MoodColors mc = ColorsFor(mood, st);
    // Feeds the stars, the gala's fireworks and the clouds, in that order, so one more draw in an
    // early step moves everything after it. The skyline layers and the bushes have dice of their
    // own and are not affected.
    Dice d(seed);
    // Sand for the desert and the coast, snow for the mountains; the mood's light still tints it.
    if (st.skyline == Skyline::Pyramids || st.skyline == Skyline::Domes || st.skyline == Skyline::Towers) {
        Rgba sand = Rgba::Hex(st.skyline == Skyline::Towers ? 0xF2DDA4 : 0xE8C27E);
        mc.ground = sand.Mix(mc.ground, mood == Mood::Day ? 0.1 : 0.55);
    } else if (st.skyline == Skyline::Mountains) {
        mc.ground = Rgba::Hex(0xE4EEF6).Mix(mc.ground, mood == Mood::Day ? 0.1 : 0.55);
    }
    // Worked out after the ground colour is final, so that sand and snow darken to their own shade
    // and not to that of the mood's plain ground.
    mc.groundDark = mc.ground.Shade(0.45);

    // Sky.
    canvas.FillOpaqueRows(0, kHorizon, {{0, mc.skyTop}, {0.55, mc.skyMid}, {1, mc.skyBottom}});

    // Stars.
    if (mc.stars > 0) {
        // Scales with the mood's star value: 0.5 gives 70 stars.
        int count = static_cast<int>(140 * mc.stars);
        for (int i = 0; i < count; ++i) {
            double x = d.Range(0, kW), y = d.Range(0, kHorizon * 0.7);
            // Stars get smaller and fainter towards the horizon. Halfway down the sky the radius
            // has a factor of 0.7 and the opacity 0.5; at the lowest row used they are 0.58 and
            // 0.3.
            double r = d.Range(1.2, 3.2) * (1 - y / kHorizon * 0.6);
            double a = d.Range(0.4, 0.95) * (1 - y / kHorizon);
            // About one star in twelve becomes a larger four-pointed sparkle instead of a dot.
            if (d.Chance(0.08)) {
                Fill(
                    cr, [&](cairo_t* c) { StarPath(c, x, y, 4, r * 4, r * 0.9, 0); },
                    Rgba::Hex(0xFFFFFF).WithAlpha(a));
            } else {
                Fill(
                    cr, [&](cairo_t* c) { Circle(c, x, y, r); }, Rgba::Hex(0xFFFFFF).WithAlpha(a));
            }
        }
    }

    // Sun, moon or fireworks.
    switch (mood) {
    case Mood::Dawn: {
        double sx = 760, sy = 1260;
        SoftShadow(
            cr, [&](cairo_t* c) { Circle(c, sx, sy, 210); }, mc.sun.WithAlpha(0.55), 90);
        Fill(
            cr, [&](cairo_t* c) { Circle(c, sx, sy, 120); }, mc.sun);
        break;
    }
    case Mood::Day: {
        double sx = 880, sy = 190;
        // Moving the origin to the sun lets the rays and their gradient be written around (0, 0).
        cairo_save(cr);
        cairo_translate(cr, sx, sy);
        for (int i = 0; i < 16; ++i) {
            cairo_new_path(cr);
            cairo_move_to(cr, 0, 0);
            // Each ray is 9 degrees wide in steps of 22.5 degrees, which leaves 13.5 degrees of
            // open sky between them.
            cairo_arc(cr, 0, 0, 620, i * M_PI / 8, i * M_PI / 8 + M_PI / 20);
            cairo_close_path(cr);
            RadialSource(cr, 0, 0, 60, 620,
                         {{0, Rgba::Hex(0xFFFFFF).WithAlpha(0.22)}, {1, Rgba::Hex(0xFFFFFF).WithAlpha(0)}});
            cairo_fill(cr);
        }
        cairo_restore(cr);
        SoftShadow(
            cr, [&](cairo_t* c) { Circle(c, sx, sy, 130); }, mc.sun.WithAlpha(0.7), 60);
        Fill(
            cr, [&](cairo_t* c) { Circle(c, sx, sy, 82); }, mc.sun);
        Fill(
            cr, [&](cairo_t* c) { Circle(c, sx, sy, 66); }, Rgba::Hex(0xFFFFFF).WithAlpha(0.6));
        break;
    }
    case Mood::Dusk: {
        double sx = 300, sy = 1420;
        SoftShadow(
            cr, [&](cairo_t* c) { Circle(c, sx, sy, 260); }, mc.sun.WithAlpha(0.5), 110);
        cairo_new_path(cr);
        Circle(cr, sx, sy, 170);
        LinearSource(cr, 0, sy - 170, 0, sy + 170, {{0, mc.sun.Lighter(0.3)}, {1, Rgba::Hex(0xF2706A)}});
        cairo_fill(cr);
        // Bands across the lower half of the sun.
        for (int i = 0; i < 4; ++i) {
            // Bands in the sky's lower colour look like gaps in the sun. They start 20, 54, 88 and
            // 122 below its centre and grow from 6 to 15 thick, so the sun seems to dissolve
            // downwards.
            double y = sy + 20 + i * 34;
            Fill(
                cr, [&](cairo_t* c) { cairo_rectangle(c, sx - 180, y, 360, 6 + i * 3); }, mc.skyBottom);
        }
        break;
    }
    case Mood::Night: {
        double mx = 820, my = 240;
        SoftShadow(
            cr, [&](cairo_t* c) { Circle(c, mx, my, 120); }, mc.sun.WithAlpha(0.35), 70);
        // The bite is shifted up and to the right by about 40 units, so the crescent is thickest
        // at the lower left, about 50 units, and open at the upper right.
        Crescent(cr, mx, my, 76, 34, -22, 66, mc.sun);
        break;
    }
    case Mood::Gala: {
        const Rgba colours[] = {Rgba::Hex(0xFFD45C), Rgba::Hex(0xFF6FB5), Rgba::Hex(0x6FE3FF),
                                st.secondary.Lighter(0.2), Rgba::Hex(0xA7FF8A)};
        // Searchlights.
        for (int i = 0; i < 3; ++i) {
            // Beams start at x = 160, 540 and 920. The middle one points straight up and the outer
            // two lean outwards by 0.35 radians, about 20 degrees.
            double bx = 160 + i * 380, a = -M_PI / 2 + (i - 1) * 0.35;
            cairo_new_path(cr);
            cairo_move_to(cr, bx - 10, kHorizon);
            cairo_line_to(cr, bx + std::cos(a - 0.07) * 1800, kHorizon + std::sin(a - 0.07) * 1800);
            cairo_line_to(cr, bx + std::cos(a + 0.07) * 1800, kHorizon + std::sin(a + 0.07) * 1800);
            cairo_line_to(cr, bx + 10, kHorizon);
            cairo_close_path(cr);
            // The light fades from the ground to nothing at the top row, so the far ends of the
            // beams have no visible edge.
            LinearSource(cr, 0, kHorizon, 0, 0,
                         {{0, Rgba::Hex(0xFFFFFF).WithAlpha(0.22)}, {1, Rgba::Hex(0xFFFFFF).WithAlpha(0)}});
            cairo_fill(cr);
        }
        const double spots[][3] = {
            {170, 230, 120}, {880, 160, 100}, {620, 420, 80}, {90, 760, 90}, {990, 900, 110}};
        // Uses one index for both tables, so there must be a colour for every spot. The third
        // number of a spot is the radius, and the centre is moved by up to 30 units each way.
        for (int i = 0; i < 5; ++i)
            Firework(cr, spots[i][0] + d.Range(-30, 30), spots[i][1] + d.Range(-30, 30), spots[i][2],
                     colours[i], d);
        break;
    }
    }

    // Clouds.
    for (int i = 0; i < mc.clouds; ++i) {
        double cx = d.Range(60, kW - 60), cy = d.Range(150, 1150), w = d.Range(220, 400);
        // The first cloud is placed again near the top, so a mood with clouds has at least one
        // high in the sky. The extra draw is part of the dice order.
        if (i == 0) cy = d.Range(120, 260);
        double alpha = mood == Mood::Night ? 0.5 : 0.85;
        cairo_new_path(cr);
        Cloud(cr, cx, cy, w, d);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        LinearSource(cr, 0, cy - w * 0.4, 0, cy + w * 0.1,
                     {{0, mc.cloud.WithAlpha(alpha)}, {1, mc.cloud.Shade(0.12).WithAlpha(alpha * 0.9)}});
        cairo_fill(cr);
    }

    // Skyline, back to front, with haze between the layers.
    Rgba layerColors[3] = {mc.far, mc.mid, mc.near};
    // Goes from the farthest layer to the nearest, so nearer shapes cover those behind them.
    for (int depth = 0; depth < 3; ++depth) {
        std::vector<Block> blocks;
        // Mixes the depth into the seed to give each layer its own row of shapes. With seed 2 the
        // layers start from 263, 270 and 277.
        Dice layerDice(seed * 131 + depth * 7 + 1);
        std::vector<Block> peaks;
        cairo_new_path(cr);
        SkylineLayer(cr, st.skyline, depth, layerDice, blocks, peaks);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        Rgba c = layerColors[depth];
        LinearSource(cr, 0, kHorizon - 700, 0, kHorizon, {{0, c.Lighter(0.06)}, {1, c.Shade(0.1)}});
        // Keeps the silhouette as the current path, because the snow below uses it as its clip.
        cairo_fill_preserve(cr);
        // Snow on the peaks, kept inside the silhouette.
        if (!peaks.empty()) {
            cairo_save(cr);
            cairo_clip(cr);
            Rgba snow = Rgba::Hex(0xFFFFFF).Mix(mc.skyMid, 0.25).WithAlpha(0.9);
            for (const Block& p : peaks) {
                double x = p.x, y = p.y, w = p.w, h = p.h;
                // A cap with a ragged lower edge, reaching 0.3 of the way down. It is made wider
                // than the mountain is at that height, and the clip trims it to the slopes.
                Fill(
                    cr,
                    [=](cairo_t* k) {
                        cairo_new_sub_path(k);
                        cairo_move_to(k, x, y - 2);
                        cairo_line_to(k, x + w * 0.2, y + h * 0.3);
                        cairo_line_to(k, x + w * 0.08, y + h * 0.22);
                        cairo_line_to(k, x + w * 0.02, y + h * 0.3);
                        cairo_line_to(k, x - w * 0.05, y + h * 0.21);
                        cairo_line_to(k, x - w * 0.2, y + h * 0.3);
                        cairo_close_path(k);
                    },
                    snow);
            }
            cairo_restore(cr);
        }
        // Drops the silhouette kept by the fill. Restoring the state does not clear a path, so the
        // haze rectangle could otherwise be filled together with the whole skyline.
        cairo_new_path(cr);
        // Lit windows.
        if (mc.windowChance > 0 && depth > 0) {
            for (const Block& b : blocks) {
                // The nearest layer has slightly larger windows. The grid step is 20 by 24 units
                // in the middle layer and 24 by 28 in front.
                double ww = depth == 1 ? 10 : 12, wh = depth == 1 ? 14 : 16, gap = depth == 1 ? 10 : 12;
                // A window is drawn if it fits whole inside the area. An area 80 wide in the
                // middle layer takes four columns, at 0, 20, 40 and 60, and one smaller than a
                // window simply stays dark.
                for (double y = b.y; y + wh < b.y + b.h; y += wh + gap)
                    for (double x = b.x; x + ww < b.x + b.w; x += ww + gap)
                        if (layerDice.Chance(mc.windowChance))
                            Fill(
                                cr, [&](cairo_t* k) { cairo_rectangle(k, x, y, ww, wh); },
                                mc.windows.WithAlpha(depth == 1 ? 0.55 : 0.8));
            }
        }
        if (depth < 2) {
            // Haze lies over the two farther layers but not the nearest. The farthest gets it
            // twice and so looks palest. The box ends 20 below the horizon to cover the shapes'
            // sunken feet.
            cairo_rectangle(cr, 0, kHorizon - 500, kW, 520);
            LinearSource(cr, 0, kHorizon - 500, 0, kHorizon,
                         {{0, mc.skyBottom.WithAlpha(0)}, {1, mc.skyBottom.WithAlpha(0.28)}});
            cairo_fill(cr);
        }
    }

    // Ground with a row of bushes, lamp posts and a promenade.
    cairo_rectangle(cr, 0, kHorizon, kW, kH - kHorizon);
    LinearSource(cr, 0, kHorizon, 0, kH, {{0, mc.ground}, {1, mc.groundDark}});
    cairo_fill(cr);
    cairo_new_path(cr);
    {
        // Separate dice keep the bushes the same whatever the steps before have drawn.
        Dice bd(seed * 17 + 3);
        for (double x = -20; x < kW + 40;) {
            // The step is 1.3 times the radius, well under the diameter, so neighbouring bushes
            // overlap into a hedge. Their centres lie 10 below the horizon, which leaves roughly
            // the upper half standing out.
            double r = bd.Range(34, 58);
            Circle(cr, x, kHorizon + 10, r);
            x += r * 1.3;
        }
        LinearSource(cr, 0, kHorizon - 60, 0, kHorizon + 50,
                     {{0, mc.ground.Lighter(0.08)}, {1, mc.ground.Shade(0.3)}});
        cairo_fill(cr);
    }
    Rgba path = mc.ground.Lighter(0.35).Mix(Rgba::Hex(0xF3E3C0), 0.35);
    cairo_new_path(cr);
    // The promenade is a curved strip across the full width, 75 units deep at the left edge and 70
    // at the right.
    cairo_move_to(cr, 0, kHorizon + 150);
    cairo_curve_to(cr, 360, kHorizon + 120, 720, kHorizon + 180, kW, kHorizon + 140);
    cairo_line_to(cr, kW, kHorizon + 210);
    cairo_curve_to(cr, 720, kHorizon + 250, 360, kHorizon + 190, 0, kHorizon + 225);
    cairo_close_path(cr);
    SetColor(cr, path.WithAlpha(mood == Mood::Night ? 0.35 : 0.6));
    cairo_fill(cr);
    // The lamps stand 70 units from either side. The post's top is at 40 above the horizon and the
    // globe's lower edge at 39, so they just meet.
    for (double lx : {70.0, 1010.0}) {
        Fill(
            cr, [&](cairo_t* c) { RoundedRect(c, lx - 4, kHorizon - 40, 8, 150, 3); }, mc.near.Shade(0.3));
        // The glow is left out at dawn and by day, though the globe keeps its window colour then
        // too.
        if (mood == Mood::Night || mood == Mood::Gala || mood == Mood::Dusk)
            SoftShadow(
                cr, [&](cairo_t* c) { Circle(c, lx, kHorizon - 52, 26); }, mc.windows.WithAlpha(0.7), 18);
        Fill(
            cr, [&](cairo_t* c) { Circle(c, lx, kHorizon - 52, 13); }, mc.windows);
    }

    // Bunting across the top for the gala.
    if (mood == Mood::Gala) {
        const Rgba flags[] = {st.primary, Rgba::Hex(0xFFFFFF), st.secondary, st.accent};
        // The second string hangs 130 units below the first. Its colours start one flag later, so
        // flags above each other differ.
        for (int row = 0; row < 2; ++row) {
            double y0 = 40 + row * 130, sag = 60;
            Stroke(
                cr,
                [&](cairo_t* c) {
                    cairo_move_to(c, -10, y0);
                    cairo_curve_to(c, 300, y0 + sag * 1.3, 780, y0 + sag * 1.3, kW + 10, y0);
                },
                Rgba::Hex(0xFFFFFF).WithAlpha(0.6), 3);
            for (int i = 0; i < 14; ++i) {
                double t = (i + 0.5) / 14, x = -10 + t * (kW + 20);
                // Follows the sag of the curve above. Its two control points hang 78 below the
                // ends, and such a Bezier drops by 3t(1 - t) times that, which is what 4 * 0.75
                // comes to. At the middle both are 58.5 below y0, so change the curve and this
                // line together.
                double y = y0 + 4 * sag * 1.3 * 0.75 * t * (1 - t);
                Fill(
                    cr,
                    [&](cairo_t* c) {
                        cairo_new_sub_path(c);
                        cairo_move_to(c, x - 22, y);
                        cairo_line_to(c, x + 22, y);
                        cairo_line_to(c, x, y + 46);
                        cairo_close_path(c);
                    },
                    flags[(i + row) % 4]);
            }
        }
    }

    // A gentle darkening at the top and bottom keeps the eye on the board (and
    // under the interface's light text).
    const Rgba dusk = Rgba::Hex(0x0B1030);
    cairo_rectangle(cr, 0, 0, kW, 320);
    LinearSource(cr, 0, 0, 0, 320, {{0, dusk.WithAlpha(0.22)}, {1, dusk.WithAlpha(0)}});
    cairo_fill(cr);
    cairo_rectangle(cr, 0, kH - 260, kW, 260);
    LinearSource(cr, 0, kH - 260, 0, kH, {{0, dusk.WithAlpha(0)}, {1, dusk.WithAlpha(0.25)}});
    cairo_fill(cr);
    return canvas.TakeImage();
}

// Builds the frame around a translucent pane so that the background shows through. The order is
// shadow, rim, glass, lattice, inner shadow, edge lines and studs, each lying on the ones before.
engine::Image DrawBoard(const ThemeStyle& st, Mood mood, double scale) {
    const double W = 1000, H = 1320;
    Canvas canvas(W, H, scale);
    cairo_t* cr = canvas.cr();
    // The plate keeps 8 units free at the sides, 6 above and 16 below, with the larger margin
    // where its shadow falls.
    const double x = 8, y = 6, w = W - 16, h = H - 22, r = 58;
    auto outer = [=](cairo_t* c) { RoundedRect(c, x, y, w, h, r); };
    const double rim = 26;
    auto inner = [=](cairo_t* c) {
        // The inner corner radius is 58 - 15.6 = 42.4, rounder than the 32 a parallel edge would
        // have, so the rim is a little thicker at the corners.
        RoundedRect(c, x + rim, y + rim, w - 2 * rim, h - 2 * rim, r - rim * 0.6);
    };
    Rgba rimColor = st.primary.Shade(0.25);
    bool dark = mood == Mood::Night || mood == Mood::Gala;

    RoundedRectShadow(cr, x, y, w, h, r, kInk.WithAlpha(0.35), 8, 8);
    // Rim: a frame with an even-odd hole, so the middle stays see-through.
    cairo_new_path(cr);
    outer(cr);
    inner(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    LinearSource(cr, 0, y, 0, y + h, {{0, rimColor.Lighter(0.2)}, {1, rimColor.Shade(0.25)}});
    cairo_fill(cr);
    // Back to the default rule, since the fill rule stays set on the context and would carry over
    // to the fills that follow.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Translucent glass in the middle.
    Rgba glass = (dark ? Rgba::Hex(0x1B2350) : Rgba::Hex(0xFFFFFF)).Mix(st.primary, 0.12);
    cairo_new_path(cr);
    inner(cr);
    LinearSource(cr, 0, y + rim, 0, y + h - rim,
                 {{0, glass.WithAlpha(dark ? 0.42 : 0.5)}, {1, glass.WithAlpha(dark ? 0.55 : 0.62)}});
    cairo_fill(cr);
    // A faint diamond lattice on the glass.
    cairo_save(cr);
    cairo_new_path(cr);
    inner(cr);
    // Holds the lattice and the inner shadow inside the glass until the restore below.
    cairo_clip(cr);
    {
        // One diamond of the lattice, repeated over the glass.
        const double cell = 80;
        // An image needs a whole number of pixels. At a scale of 0.33 the 80 unit cell would be
        // 26.4 pixels and becomes 26; the lower limit keeps a tiny scale from giving an empty
        // tile.
        int pcell = std::max(2, static_cast<int>(std::lround(cell * scale)));
        cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pcell, pcell);
        cairo_t* tc = cairo_create(tile);
        // Uses the rounded size rather than the scale itself, so the diagonals end exactly in the
        // tile's corners and meet those of the next tile.
        cairo_scale(tc, pcell / cell, pcell / cell);
        // Two crossing diagonals in a square. Repeated side by side, they form the diamonds.
        cairo_move_to(tc, 0, 0);
        cairo_line_to(tc, cell, cell);
        cairo_move_to(tc, cell, 0);
        cairo_line_to(tc, 0, cell);
        SetColor(tc, (dark ? Rgba::Hex(0xFFFFFF) : st.primary).WithAlpha(0.06));
        cairo_set_line_width(tc, 3);
        cairo_stroke(tc);
        cairo_destroy(tc);
        cairo_pattern_t* pat = cairo_pattern_create_for_surface(tile);
        cairo_pattern_set_extend(pat, CAIRO_EXTEND_REPEAT);
        cairo_matrix_t pm;
        // A pattern matrix goes from user space to the pattern, so this multiplies by the pixels
        // per unit: x = 80 lands on the tile's last edge, where the next repeat starts.
        cairo_matrix_init_scale(&pm, pcell / cell, pcell / cell);
        cairo_pattern_set_matrix(pat, &pm);
        cairo_new_path(cr);
        inner(cr);
        cairo_set_source(cr, pat);
        cairo_fill(cr);
        // The context and the pattern hold their own references in cairo, so these two calls just
        // give up the ones made here.
        cairo_pattern_destroy(pat);
        cairo_surface_destroy(tile);
    }
    // Inner shadow under the rim's top edge.
    cairo_rectangle(cr, 0, y + rim, W, 40);
    LinearSource(cr, 0, y + rim, 0, y + rim + 40, {{0, kInk.WithAlpha(0.18)}, {1, kInk.WithAlpha(0)}});
    cairo_fill(cr);
    cairo_restore(cr);
    // Gold beading and the rim's light edge.
    Stroke(cr, inner, st.accent, 5);
    // A thin dark line down the middle of the wider gold one splits it into two fine beads.
    Stroke(cr, inner, kInk.WithAlpha(0.4), 1.5);
    Stroke(
        cr, [=](cairo_t* c) { RoundedRect(c, x + 5, y + 5, w - 10, h - 10, r - 4); },
        Rgba::Hex(0xFFFFFF).WithAlpha(0.35), 3);
    Stroke(cr, outer, kInk.WithAlpha(kInkAlpha), 6);
    // Studs in the corners and the middle of each side.
    const double studs[][2] = {{x + rim / 2 + 16, y + rim / 2 + 16},
                               {x + w - rim / 2 - 16, y + rim / 2 + 16},
                               {x + rim / 2 + 16, y + h - rim / 2 - 16},
                               {x + w - rim / 2 - 16, y + h - rim / 2 - 16},
                               {x + w / 2, y + rim / 2},
                               {x + w / 2, y + h - rim / 2}};
    // The corner studs sit 29 units in from both edges instead of at the rim's middle, 13. At 13
    // the point would be about 64 from the centre of the corner's curve, outside its radius of 58,
    // and so off the plate; at 29 it is about 41 away, still on the rim.
    for (const auto& s : studs) {
        Fill(
            cr, [&](cairo_t* c) { Circle(c, s[0], s[1], 11); }, st.accent.Shade(0.2));
        Fill(
            cr, [&](cairo_t* c) { StarPath(c, s[0], s[1] - 0.5, 5, 9, 4, 0); }, st.accent.Lighter(0.3));
        Stroke(
            cr, [&](cairo_t* c) { Circle(c, s[0], s[1], 11); }, kInk.WithAlpha(0.5), 2);
    }
    return canvas.TakeImage();
}

// Draws a raised tile: a slab in a darker colour with a shorter face on top, so the slab's lower
// edge shows as a lip. The glowing form swaps the palette and the shadow but keeps the shape, so
// either image can take the other's place.
engine::Image DrawTile(const ThemeStyle& st, Mood mood, bool glow, double scale) {
    // The 200 unit tile has margins of 16 at the sides, 12 above and 20 below, which give the
    // shadow or glow space to fade inside the image.
    const double S = 232, side = 200, ox = 16, oy = 12, r = side * 0.18, lip = 10;
    Canvas canvas(S, S, scale);
    cairo_t* cr = canvas.cr();
    auto slab = [=](cairo_t* c) { RoundedRect(c, ox, oy, side, side, r); };
    // Ends 10 units above the slab's bottom edge, and that strip is the visible lip.
    auto face = [=](cairo_t* c) { RoundedRect(c, ox, oy, side, side - lip, r); };
    bool dark = mood == Mood::Night || mood == Mood::Gala;
    Rgba top = Rgba::Hex(0xFFFFFF).Mix(st.primary, dark ? 0.22 : 0.12);
    Rgba bottom = top.Mix(st.primary, 0.18);
    Rgba lipColor = st.primary.Mix(Rgba::Hex(0xFFFFFF), 0.25).Shade(0.2);
    // The glow replaces the theme's colours with fixed warm ones and spreads evenly to all sides,
    // while the normal shadow is moved down by 6.
    if (glow) {
        top = Rgba::Hex(0xFFF4C8);
        bottom = Rgba::Hex(0xFFD36B);
        lipColor = Rgba::Hex(0xE69A2E);
        SoftShadow(cr, slab, Rgba::Hex(0xFFB52E).WithAlpha(0.95), 14);
    } else {
        SoftShadow(cr, slab, kInk.WithAlpha(0.4), 6, 0, 6);
    }
    Fill(cr, slab, lipColor);
    cairo_new_path(cr);
    face(cr);
    LinearSource(cr, 0, oy, 0, oy + side - lip, {{0, top}, {1, bottom}});
    cairo_fill(cr);
    // A watermark star and a soft light in the upper left.
    Fill(
        cr,
        [=](cairo_t* c) {
            StarPath(c, ox + side / 2, oy + side / 2 - 4, 5, side * 0.3, side * 0.13, 0, 0.25);
        },
        (glow ? Rgba::Hex(0xFFFFFF) : st.primary).WithAlpha(glow ? 0.35 : 0.07));
    // Clipping to the face keeps the light off the lip and outside the rounded corners.
    cairo_save(cr);
    cairo_new_path(cr);
    face(cr);
    cairo_clip(cr);
    Fill(
        cr, [=](cairo_t* c) { Ellipse(c, ox + side * 0.3, oy + side * 0.12, side * 0.5, side * 0.24); },
        Rgba::Hex(0xFFFFFF).WithAlpha(0.35));
    cairo_restore(cr);
    Stroke(
        cr, [=](cairo_t* c) { RoundedRect(c, ox + 5, oy + 5, side - 10, side - lip - 10, r - 5); },
        Rgba::Hex(0xFFFFFF).WithAlpha(glow ? 0.9 : 0.7), 3.5);
    Stroke(cr, slab, (glow ? Rgba::Hex(0xB8621A) : kInk).WithAlpha(glow ? 0.8 : kInkAlpha), 4.5);
    return canvas.TakeImage();
}

namespace {

// Paints the mood's sign in white around (cx, cy) at once, without leaving a path. Line widths and
// some offsets are fixed, so they suit a radius near the 100 the logo uses and do not follow r.
void MoodSymbol(cairo_t* cr, Mood mood, double cx, double cy, double r, const ThemeStyle& st) {
    Rgba white = Rgba::Hex(0xFFFFFF);
    switch (mood) {
    case Mood::Dawn:
    case Mood::Dusk: {
        // A sun rising over (or sinking under) a line of hills.
        double sy = cy + r * 0.2;
        // Nine rays in steps of 22.5 degrees cover the upper half, with the first and last lying
        // level.
        for (int i = 0; i < 9; ++i) {
            double a = M_PI + i * M_PI / 8;
            Stroke(
                cr,
                [&](cairo_t* c) {
                    cairo_move_to(c, cx + std::cos(a) * r * 0.62, sy + std::sin(a) * r * 0.62);
                    cairo_line_to(c, cx + std::cos(a) * r * 0.86, sy + std::sin(a) * r * 0.86);
                },
                white, 9);
        }
        cairo_save(cr);
        // The clip's lower edge is at cy + 0.2r, exactly the sun's centre, so half the disc
        // remains. With r = 100 both are 20 below cy.
        cairo_rectangle(cr, cx - r, cy - r, 2 * r, r * 1.2 + r * 0.0);
        cairo_clip(cr);
        Fill(
            cr, [&](cairo_t* c) { Circle(c, cx, sy, r * 0.48); }, white);
        cairo_restore(cr);
        Fill(
            cr, [&](cairo_t* c) { RoundedRect(c, cx - r * 0.8, sy + 4, r * 1.6, 12, 6); }, white);
        // Dawn and dusk share one sign; the opacity of this lower line is the one difference
        // between them.
        Fill(
            cr, [&](cairo_t* c) { RoundedRect(c, cx - r * 0.55, sy + 26, r * 1.1, 10, 5); },
            white.WithAlpha(mood == Mood::Dawn ? 0.8 : 0.6));
        break;
    }
    case Mood::Day:
        for (int i = 0; i < 12; ++i) {
            double a = i * M_PI / 6;
            Stroke(
                cr,
                [&](cairo_t* c) {
                    cairo_move_to(c, cx + std::cos(a) * r * 0.6, cy + std::sin(a) * r * 0.6);
                    cairo_line_to(c, cx + std::cos(a) * r * 0.84, cy + std::sin(a) * r * 0.84);
                },
                white, 9);
        }
        Fill(
            cr, [&](cairo_t* c) { Circle(c, cx, cy, r * 0.46); }, white);
        break;
    case Mood::Night: {
        // For r = 100 this is a disc of 60 with a bite of 50 moved about 32 to the upper right,
        // which leaves the crescent about 42 thick at its widest. The two stars fill the open
        // side.
        Crescent(cr, cx - r * 0.1, cy, r * 0.6, r * 0.28, -r * 0.16, r * 0.5, white);
        Fill(
            cr, [&](cairo_t* c) { StarPath(c, cx + r * 0.45, cy + r * 0.3, 5, r * 0.2, r * 0.09, 0, 0.2); },
            white);
        Fill(
            cr, [&](cairo_t* c) { StarPath(c, cx + r * 0.58, cy - r * 0.38, 5, r * 0.13, r * 0.06, 0, 0.2); },
            white);
        break;
    }
    case Mood::Gala:
        Fill(
            cr, [&](cairo_t* c) { StarPath(c, cx, cy + 4, 5, r * 0.72, r * 0.32, 0, 0.18); }, white);
        for (int i = 0; i < 4; ++i) {
            // Starts at -135 degrees and goes in quarter turns, so the four sparkles sit on the
            // diagonals.
            double a = -M_PI / 4 + i * M_PI / 2 - M_PI / 2;
            Fill(
                cr,
                [&](cairo_t* c) {
                    StarPath(c, cx + std::cos(a) * r * 0.85, cy + std::sin(a) * r * 0.85, 4, 14, 4, 0);
                },
                st.accent.Lighter(0.4));
        }
        break;
    }
}

} // namespace

// Paints the laurel, then the medallion with the mood's sign, then the ribbon. The ribbon must
// come last, as it covers the medallion's lower edge: that reaches down to 310, while the band
// begins at 300 and arches higher in the middle.
engine::Image DrawLogo(const ThemeStyle& st, Mood mood, const std::string& name, double scale) {
    const double W = 640, H = 420;
    Canvas canvas(W, H, scale);
    cairo_t* cr = canvas.cr();
    const double cx = W / 2, cy = 170, R = 140;
    const Rgba gold = Rgba::Hex(0xF5C542);
    const Rgba leaf = st.secondary.Mix(Rgba::Hex(0x3FA34D), 0.5);

    // Laurel branches around the medallion.
    for (double s : {-1.0, 1.0}) {
        for (int i = 0; i < 9; ++i) {
            // Angles count from straight down and s picks the side, with +1 on the left because y
            // points down. The nine leaves run from 0.5 to 2.58 radians, which leaves the bottom
            // open for the ribbon and a gap of about 32 degrees on either side of the top.
            double a = M_PI / 2 + s * (0.5 + i * 0.26);
            double rr = R + 34;
            double x = cx + std::cos(a) * rr, y = cy + 20 + std::sin(a) * rr * 0.95;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            // The leaf is drawn upright and turned so that its tip points halfway between outward
            // and onward along the branch. The two offsets make the sides mirror each other.
            cairo_rotate(cr, a + (s > 0 ? M_PI * 0.75 : M_PI * 0.25));
            auto lf = [](cairo_t* c) {
                cairo_new_sub_path(c);
                cairo_move_to(c, 0, -26);
                cairo_curve_to(c, 15, -12, 15, 12, 0, 26);
                cairo_curve_to(c, -15, 12, -15, -12, 0, -26);
                cairo_close_path(c);
            };
            InkOutline(cr, {lf}, 3.5);
            Fill(cr, lf, i % 2 ? leaf : leaf.Lighter(0.15));
            ShadeInside(cr, lf, leaf.Shade(0.35), -5, 0);
            // Without this the move and turn of one leaf would add to the next.
            cairo_restore(cr);
        }
    }
    // Medallion.
    auto ring = [=](cairo_t* c) { StarPath(c, cx, cy, 32, R, R - 9, 0, 0.4); };
    // The ring's notches go in to 131, so a disc of 118 leaves a gold band at least 13 wide all
    // round.
    auto disc = [=](cairo_t* c) { Circle(c, cx, cy, R - 22); };
    SoftShadow(cr, ring, kInk.WithAlpha(0.35), 8, 0, 6);
    InkOutline(cr, {ring}, 5);
    cairo_new_path(cr);
    ring(cr);
    LinearSource(cr, 0, cy - R, 0, cy + R, {{0, gold.Lighter(0.35)}, {1, gold.Shade(0.25)}});
    cairo_fill(cr);
    cairo_new_path(cr);
    disc(cr);
    // The bright centre lies up and to the left of the middle, which makes the flat disc look
    // domed.
    RadialSource(cr, cx - 30, cy - 40, 10, R, {{0, st.primary.Lighter(0.3)}, {1, st.primary.Shade(0.3)}});
    cairo_fill(cr);
    Stroke(cr, disc, kInk.WithAlpha(0.5), 4);
    Stroke(
        cr, [=](cairo_t* c) { Circle(c, cx, cy, R - 34); }, Rgba::Hex(0xFFFFFF).WithAlpha(0.35), 3);
    MoodSymbol(cr, mood, cx, cy - 6, R - 40, st);
    // Gloss.
    cairo_save(cr);
    cairo_new_path(cr);
    // Limits the gloss to the disc so that the gold ring keeps its own shading.
    disc(cr);
    cairo_clip(cr);
    Fill(
        cr, [=](cairo_t* c) { Ellipse(c, cx - 20, cy - R * 0.55, R * 0.8, R * 0.4); },
        Rgba::Hex(0xFFFFFF).WithAlpha(0.14));
    cairo_restore(cr);

    // Ribbon with the area's name.
    const double ry = 300, rh = 84, rw = 500;
    Rgba band = st.primary.Shade(0.15).Mix(st.secondary, 0.15);
    for (double s : {-1.0, 1.0}) {
        auto tail = [=](cairo_t* c) {
            // The tail starts 30 units inside the front band's end, where the band later covers
            // it, and reaches 56 beyond it. Multiplying by s mirrors it, so the outer edges are
            // 306 from the centre, within the 320 available.
            double x0 = cx + s * (rw / 2 - 30), x1 = cx + s * (rw / 2 + 56);
            cairo_new_sub_path(c);
            cairo_move_to(c, x0, ry + 18);
            cairo_line_to(c, x1, ry + 18);
            // Pulls the middle of the outer edge 24 units inwards, which cuts the swallowtail.
            cairo_line_to(c, x1 - s * 24, ry + 18 + rh / 2);
            cairo_line_to(c, x1, ry + 18 + rh);
            cairo_line_to(c, x0, ry + 18 + rh);
            cairo_close_path(c);
        };
        InkOutline(cr, {tail}, 4);
        Fill(cr, tail, band.Shade(0.3));
    }
    auto front = [=](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, cx - rw / 2, ry);
        // Both long edges arch by the same amount, so the band keeps its height. The control
        // points are 18 higher than the ends, which lifts the middle by 13.5.
        cairo_curve_to(c, cx - rw / 4, ry - 18, cx + rw / 4, ry - 18, cx + rw / 2, ry);
        cairo_line_to(c, cx + rw / 2, ry + rh);
        cairo_curve_to(c, cx + rw / 4, ry + rh - 18, cx - rw / 4, ry + rh - 18, cx - rw / 2, ry + rh);
        cairo_close_path(c);
    };
    InkOutline(cr, {front}, 4.5);
    cairo_new_path(cr);
    front(cr);
    LinearSource(cr, 0, ry - 14, 0, ry + rh, {{0, band.Lighter(0.15)}, {1, band.Shade(0.15)}});
    cairo_fill(cr);
    Stroke(
        cr,
        [=](cairo_t* c) {
            cairo_move_to(c, cx - rw / 2 + 8, ry + 9);
            cairo_curve_to(c, cx - rw / 4, ry - 8, cx + rw / 4, ry - 8, cx + rw / 2 - 8, ry + 9);
        },
        Rgba::Hex(0xFFFFFF).WithAlpha(0.35), 3);
    std::string label = name.empty() ? std::string("New Area") : name;
    // Fits the label to 430 units, the band less 35 at either end, starting from a size of 50.
    double size = FitFontSize(cr, label, 50, rw - 70);
    // The text is placed 8 units above the band's middle height, because the arch lifts the band
    // where the text stands: there it runs from 286.5 to 370.5.
    OutlinedText(cr, label, cx, ry + rh / 2 - 8, size, Rgba::Hex(0xFFFFFF), kInk.WithAlpha(0.85), 5);
    return canvas.TakeImage();
}

} // namespace content::art
