/*
 * Paints the interface pictures (panels, buttons, icons, toggles, bars and cards) with cairo and
 * hands them out by name. A table built on first use maps each "ui/" name to a function that
 * paints the picture at a requested scale, together with an optional nine-slice border. The public
 * functions at the end only look things up in that table, and a picture is painted anew on each
 * request. Shapes are written as small path lambdas so that the same outline can serve for shadow,
 * fill, clip and line. Order matters throughout, since later paint covers earlier paint: shadow or
 * ink outline first, then fills, then highlights and marks.
 */
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/art/Families.h"
#include "content/art/Paint.h"

namespace content::art {

namespace {

const Rgba kWhite = Rgba::Hex(0xFFFFFF);
const Rgba kNavy = Rgba::Hex(0x26306A);
const Rgba kGold = Rgba::Hex(0xF7C744);

// One row yields four table entries. The row "green", for example, gives ui/button/green/active,
// ui/button/green/disable and the same pair under ui/round. The name becomes part of the key, so
// renaming a row changes what callers must ask for. The face is a plain number rather than an Rgba
// so that the array can be constexpr.
struct ButtonColour {
    const char* name;
    uint32_t face;
};
constexpr ButtonColour kButtonColours[] = {{"green", 0x3CC153}, {"blue", 0x3A8DF0},   {"orange", 0xFF9A1F},
                                           {"red", 0xF0464F},   {"purple", 0x9A5BE8}, {"yellow", 0xFFC928}};

// A pressable face: top surface, darker bottom edge, gloss, navy outline.
void ButtonFace(cairo_t* cr, double x, double y, double w, double h, double r, const Rgba& c, double lip) {
    // The two shapes share their top edge, but the face is shorter by lip. With h = 132 and lip =
    // 16 the face is 116 high, and the last 16 units of the darker body stay visible as the bottom
    // edge.
    auto body = [=](cairo_t* k) { RoundedRect(k, x, y, w, h, r); };
    auto face = [=](cairo_t* k) { RoundedRect(k, x, y, w, h - lip, r); };
    SoftShadow(cr, body, kInk.WithAlpha(0.35), 4, 0, 5);
    Fill(cr, body, c.Shade(0.38));
    // cairo adds to the current path until it is cleared, so leftovers must be dropped before the
    // face is added. Gradient fills are written out like this throughout, because Fill is given
    // one plain colour.
    cairo_new_path(cr);
    face(cr);
    // The gradient ends at the bottom of the face, not of the body, so both end colours are
    // reached within the visible surface.
    LinearSource(cr, 0, y, 0, y + h - lip, {{0, c.Lighter(0.18)}, {1, c.Shade(0.06)}});
    cairo_fill(cr);
    // Gloss on the upper half.
    Fill(
        cr, [=](cairo_t* k) { RoundedRect(k, x + r * 0.4, y + 6, w - r * 0.8, (h - lip) * 0.42, r * 0.6); },
        kWhite.WithAlpha(0.22));
    // The light line is inset by 4 on every side and its radius is reduced by the same 4, which
    // keeps its corners parallel to those of the face. It needs r above 4 and h above lip + 8.
    Stroke(
        cr, [=](cairo_t* k) { RoundedRect(k, x + 4, y + 4, w - 8, h - lip - 8, r - 4); },
        kWhite.WithAlpha(0.35), 2.5);
    // Stroked last and around the whole body, so the line frames face and lip as one piece and
    // covers the edges of the fills.
    Stroke(cr, body, kNavy.WithAlpha(0.85), 5);
}

// Same layering as ButtonFace, but the lip is a fixed 8 units: the base is the face circle moved
// down. The drawing therefore reaches r + 8 below cy, plus half the line width, and the canvas has
// to leave room for that.
void RoundButton(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    auto base = [=](cairo_t* k) { Circle(k, cx, cy + 8, r); };
    auto face = [=](cairo_t* k) { Circle(k, cx, cy, r); };
    SoftShadow(cr, base, kInk.WithAlpha(0.35), 4, 0, 4);
    Fill(cr, base, c.Shade(0.38));
    cairo_new_path(cr);
    face(cr);
    LinearSource(cr, 0, cy - r, 0, cy + r, {{0, c.Lighter(0.22)}, {1, c.Shade(0.05)}});
    cairo_fill(cr);
    // The gloss stays inside the upper half of the face. With r = 62 it runs from about 50 to
    // about 6 units above the centre.
    Fill(
        cr, [=](cairo_t* k) { Ellipse(k, cx, cy - r * 0.45, r * 0.68, r * 0.36); }, kWhite.WithAlpha(0.22));
    // Outlines the silhouette of both circles: the whole face, plus the lower half of the base.
    // Angles 0 to pi pass through the bottom because y grows downwards in cairo.
    Stroke(
        cr,
        [=](cairo_t* k) {
            Circle(k, cx, cy, r);
            // Without a new sub-path, cairo_arc would first draw a straight line from the current
            // point to the start of the arc.
            cairo_new_sub_path(k);
            cairo_arc(k, cx, cy + 8, r, 0, M_PI);
        },
        kNavy.WithAlpha(0.85), 5);
}

// Icons: drawn on a 112 canvas, centred at (56, 56).
void IconGear(cairo_t* cr) {
    // Under cairo's default winding rule a hole appears only where the inner circle runs against
    // the outer shape, hence cairo_arc_negative for the hub.
    auto gear = [](cairo_t* k) {
        StarPath(k, 56, 56, 8, 46, 36, M_PI / 8, 0.28);
        cairo_new_sub_path(k);
        cairo_arc_negative(k, 56, 56, 15, 2 * M_PI, 0);
    };
    // The ink outline comes before the fill, so whatever part of it falls inside the shape is
    // covered again. The other icons rely on the same order.
    InkOutline(cr, {gear}, 5, 0.8);
    cairo_new_path(cr);
    gear(cr);
    LinearSource(cr, 0, 10, 0, 102, {{0, Rgba::Hex(0xD9E2EE)}, {1, Rgba::Hex(0x8D9BB0)}});
    cairo_fill(cr);
    Stroke(
        cr, [](cairo_t* k) { Circle(k, 56, 56, 26); }, Rgba::Hex(0x7A879C), 4);
}

// The pages are the cover's shape moved 8 to the right and slightly down. As the cover is painted
// over them, only a strip on the right and a thin one at the bottom stay visible.
void IconAlbum(cairo_t* cr) {
    auto pages = [](cairo_t* k) { RoundedRect(k, 24, 18, 70, 82, 8); };
    auto cover = [](cairo_t* k) { RoundedRect(k, 16, 12, 70, 84, 10); };
    InkOutline(cr, {pages, cover}, 5, 0.8);
    Fill(cr, pages, Rgba::Hex(0xFFF8E6));
    // Page edges in the visible strip: the cover ends at x = 86 and the pages at 94, so the
    // strokes run from 88 to 92, at y = 26, 44, 62 and 80.
    for (int i = 0; i < 4; ++i)
        Stroke(
            cr,
            [i](cairo_t* k) {
                cairo_move_to(k, 88, 26 + i * 18);
                cairo_line_to(k, 92, 26 + i * 18);
            },
            Rgba::Hex(0xD8CBA8), 2);
    cairo_new_path(cr);
    cover(cr);
    LinearSource(cr, 0, 12, 0, 96, {{0, Rgba::Hex(0xF0565C)}, {1, Rgba::Hex(0xB8283A)}});
    cairo_fill(cr);
    Fill(
        cr, [](cairo_t* k) { cairo_rectangle(k, 16, 12, 12, 84); }, Rgba::Hex(0x8E1A2C).WithAlpha(0.6));
    Fill(
        cr, [](cairo_t* k) { StarPath(k, 56, 52, 5, 22, 10, 0, 0.2); }, kGold);
    Stroke(
        cr, [](cairo_t* k) { StarPath(k, 56, 52, 5, 22, 10, 0, 0.2); }, Rgba::Hex(0xB8741A), 2.5);
}

// The sheet is a zigzag with folds at x = 40 and x = 70. The darker middle panel repeats the
// sheet's corner points at those folds, so both must be changed together or the shading leaves the
// fold lines.
void IconMap(cairo_t* cr) {
    auto sheet = [](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, 12, 26);
        cairo_line_to(k, 40, 16);
        cairo_line_to(k, 70, 26);
        cairo_line_to(k, 100, 16);
        cairo_line_to(k, 100, 88);
        cairo_line_to(k, 70, 98);
        cairo_line_to(k, 40, 88);
        cairo_line_to(k, 12, 98);
        cairo_close_path(k);
    };
    InkOutline(cr, {sheet}, 5, 0.8);
    Fill(cr, sheet, Rgba::Hex(0xFBEBC0));
    Fill(
        cr,
        [](cairo_t* k) {
            cairo_new_sub_path(k);
            cairo_move_to(k, 40, 16);
            cairo_line_to(k, 70, 26);
            cairo_line_to(k, 70, 98);
            cairo_line_to(k, 40, 88);
            cairo_close_path(k);
        },
        Rgba::Hex(0xE8D29A));
    Fill(
        cr,
        [](cairo_t* k) {
            SmoothClosed(k, {{20, 50}, {34, 40}, {52, 46}, {62, 60}, {48, 74}, {28, 72}});
        },
        Rgba::Hex(0x7DC46A));
    // The route ends at (84, 66), next to the pin's tip at (82, 62). The pin is painted later and
    // so sits on top of the route's end.
    Stroke(
        cr,
        [](cairo_t* k) {
            cairo_move_to(k, 30, 84);
            cairo_curve_to(k, 50, 70, 60, 90, 84, 66);
        },
        Rgba::Hex(0xE0334A), 3);
    // Pin.
    auto pin = [](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, 82, 62);
        cairo_curve_to(k, 70, 48, 66, 42, 66, 36);
        // The arc starts at (66, 36), where the curve before it ends, and passes over the top to
        // (98, 36), where the next curve takes over. Moving the centre or radius means moving both
        // curves as well.
        cairo_arc(k, 82, 36, 16, M_PI, 2 * M_PI);
        cairo_curve_to(k, 98, 42, 94, 48, 82, 62);
        cairo_close_path(k);
    };
    InkOutline(cr, {pin}, 4, 0.8);
    Fill(cr, pin, Rgba::Hex(0xF0464F));
    Fill(
        cr, [](cairo_t* k) { Circle(k, 82, 36, 6); }, kWhite);
}

void IconCalendar(cairo_t* cr) {
    auto page = [](cairo_t* k) { RoundedRect(k, 14, 20, 84, 80, 12); };
    InkOutline(cr, {page}, 5, 0.8);
    Fill(cr, page, kWhite);
    // The header band has square corners, so it is clipped to the page, whose corners are rounded
    // by 12. The save and restore pair limits the clip to this one fill.
    cairo_save(cr);
    cairo_new_path(cr);
    page(cr);
    cairo_clip(cr);
    Fill(
        cr, [](cairo_t* k) { cairo_rectangle(k, 14, 20, 84, 24); }, Rgba::Hex(0xF0464F));
    cairo_restore(cr);
    // The binding rings start at y = 12, above the page's top edge at 20, so they have to be drawn
    // after the clip is lifted.
    for (double x : {34.0, 78.0}) {
        Fill(
            cr, [x](cairo_t* k) { RoundedRect(k, x - 5, 12, 10, 20, 5); }, Rgba::Hex(0x8D9BB0));
        Stroke(
            cr, [x](cairo_t* k) { RoundedRect(k, x - 5, 12, 10, 20, 5); }, kNavy.WithAlpha(0.7), 2);
    }
    // Day cells have their centres at x = 26, 46, 66, 86 and y = 54, 69, 84.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            double x = 26 + c * 20, y = 54 + r * 15;
            // Row 1, column 2 gives the centre (66, 69). The green ring drawn after the loop has
            // that point written in directly, so a change to the grid or to the chosen day must be
            // carried over there.
            bool today = r == 1 && c == 2;
            Fill(
                cr, [=](cairo_t* k) { RoundedRect(k, x - 6, y - 5, 12, 10, 3); },
                today ? Rgba::Hex(0x3CC153) : Rgba::Hex(0xC9D2E3));
        }
    Stroke(
        cr, [](cairo_t* k) { Circle(k, 66, 69, 12); }, Rgba::Hex(0x2FA83A), 3);
}

void IconCharacter(cairo_t* cr) {
    auto head = [](cairo_t* k) { Circle(k, 50, 40, 22); };
    auto body = [](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, 14, 100);
        cairo_curve_to(k, 14, 72, 30, 64, 50, 64);
        cairo_curve_to(k, 70, 64, 86, 72, 86, 100);
        cairo_close_path(k);
    };
    // Both shapes are outlined in one call before either is filled, so the outline of one can't
    // end up on top of the other's fill.
    InkOutline(cr, {head, body}, 5, 0.8);
    Fill(cr, body, Rgba::Hex(0x3A5FB8));
    Fill(
        cr,
        [](cairo_t* k) {
            cairo_new_sub_path(k);
            cairo_move_to(k, 42, 65);
            cairo_line_to(k, 58, 65);
            cairo_line_to(k, 50, 90);
            cairo_close_path(k);
        },
        kWhite);
    // The tie lies within the white shirt front and has to be painted after it.
    Fill(
        cr,
        [](cairo_t* k) {
            cairo_new_sub_path(k);
            cairo_move_to(k, 47, 68);
            cairo_line_to(k, 53, 68);
            cairo_line_to(k, 54, 84);
            cairo_line_to(k, 50, 88);
            cairo_line_to(k, 46, 84);
            cairo_close_path(k);
        },
        Rgba::Hex(0xE0334A));
    Fill(cr, head, Rgba::Hex(0xF7CBA4));
    Fill(
        cr,
        [](cairo_t* k) {
            cairo_new_sub_path(k);
            // The hair arc goes over the top of the head from just above the left side to just
            // above the right. Its radius is one unit more than the head's, so it covers the
            // head's edge, and the curve that follows comes back across the forehead as the
            // fringe.
            cairo_arc(k, 50, 38, 23, M_PI * 1.05, M_PI * 1.95);
            cairo_curve_to(k, 62, 28, 40, 30, 28, 36);
            cairo_close_path(k);
        },
        Rgba::Hex(0x4A3023));
    // Level-up arrow.
    auto arrow = [](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, 88, 30);
        cairo_line_to(k, 106, 52);
        cairo_line_to(k, 95, 52);
        cairo_line_to(k, 95, 74);
        cairo_line_to(k, 81, 74);
        cairo_line_to(k, 81, 52);
        cairo_line_to(k, 70, 52);
        cairo_close_path(k);
    };
    // The arrow gets its own outline after the figure is finished, so its dark rim stays visible
    // where it crosses the shoulder.
    InkOutline(cr, {arrow}, 4, 0.8);
    Fill(cr, arrow, Rgba::Hex(0x4CD964));
}

void IconTime(cairo_t* cr) {
    auto knob = [](cairo_t* k) { RoundedRect(k, 48, 8, 16, 14, 4); };
    auto face = [](cairo_t* k) { Circle(k, 56, 62, 42); };
    InkOutline(cr, {knob, face}, 5, 0.8);
    Fill(cr, knob, Rgba::Hex(0xF0464F));
    cairo_new_path(cr);
    face(cr);
    LinearSource(cr, 0, 20, 0, 104, {{0, Rgba::Hex(0xFF7A6E)}, {1, Rgba::Hex(0xD32F3F)}});
    cairo_fill(cr);
    Fill(
        cr, [](cairo_t* k) { Circle(k, 56, 62, 32); }, kWhite);
    for (int i = 0; i < 12; ++i) {
        // Steps of 30 degrees, starting at three o'clock and going clockwise. Every third mark, at
        // i = 0, 3, 6 and 9, is drawn thicker, which falls on 3, 6, 9 and 12 o'clock.
        double a = i * M_PI / 6;
        Stroke(
            cr,
            [a](cairo_t* k) {
                // The marks run from radius 25 to 29, inside the white dial of radius 32.
                cairo_move_to(k, 56 + std::cos(a) * 25, 62 + std::sin(a) * 25);
                cairo_line_to(k, 56 + std::cos(a) * 29, 62 + std::sin(a) * 29);
            },
            kNavy.WithAlpha(0.6), i % 3 == 0 ? 3.5 : 2);
    }
    // The long hand points at twelve, the short one to about four o'clock. Each begins with its
    // own move to the centre, and the red hub painted next hides the joint.
    Stroke(
        cr,
        [](cairo_t* k) {
            cairo_move_to(k, 56, 62);
            cairo_line_to(k, 56, 40);
            cairo_move_to(k, 56, 62);
            cairo_line_to(k, 72, 70);
        },
        kNavy, 5);
    Fill(
        cr, [](cairo_t* k) { Circle(k, 56, 62, 5); }, Rgba::Hex(0xF0464F));
}

// The stack is drawn from the bottom up, at y = 88, 74, 60 and 46, so that each coin overlaps the
// one beneath it. The smaller coin comes after them and lies in front.
void IconIncome(cairo_t* cr) {
    for (int i = 0; i < 4; ++i)
        DrawCoin(cr, 42, 88 - i * 14, 28);
    DrawCoin(cr, 62, 90, 18);
    auto arrow = [](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, 86, 14);
        cairo_line_to(k, 106, 40);
        cairo_line_to(k, 94, 40);
        cairo_line_to(k, 94, 70);
        cairo_line_to(k, 78, 70);
        cairo_line_to(k, 78, 40);
        cairo_line_to(k, 66, 40);
        cairo_close_path(k);
    };
    InkOutline(cr, {arrow}, 4, 0.8);
    Fill(cr, arrow, Rgba::Hex(0x4CD964));
    // The highlight spans x = 80 to 85, within the arrow's shaft of 78 to 94.
    Fill(
        cr, [](cairo_t* k) { cairo_rectangle(k, 80, 42, 5, 26); }, kWhite.WithAlpha(0.4));
}

void IconSound(cairo_t* cr) {
    auto speaker = [](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, 14, 42);
        cairo_line_to(k, 34, 42);
        cairo_line_to(k, 60, 18);
        cairo_line_to(k, 60, 94);
        cairo_line_to(k, 34, 70);
        cairo_line_to(k, 14, 70);
        cairo_close_path(k);
    };
    InkOutline(cr, {speaker}, 5, 0.8);
    Fill(cr, speaker, Rgba::Hex(0x3A8DF0));
    // Two sound waves of radius 18 and 34 around (62, 56), each opening about 46 degrees up and
    // down from the horizontal.
    for (int i = 0; i < 2; ++i) {
        double r = 18 + i * 16;
        // A wide dark stroke under a narrower white one gives the wave an outline: 11 against 6
        // leaves 2.5 units of navy on each side. The close cross, the shackle and the tick use the
        // same method.
        Stroke(
            cr, [r](cairo_t* k) { cairo_arc(k, 62, 56, r, -0.8, 0.8); }, kNavy.WithAlpha(0.6), 11);
        Stroke(
            cr, [r](cairo_t* k) { cairo_arc(k, 62, 56, r, -0.8, 0.8); }, kWhite, 6);
    }
}

void IconMusic(cairo_t* cr) {
    // Heads, stems and beam overlap within a single path, so one fill joins them into one
    // silhouette and hides any outline drawn across the inside.
    auto note = [](cairo_t* k) {
        Ellipse(k, 32, 84, 16, 12);
        Ellipse(k, 80, 74, 16, 12);
        cairo_rectangle(k, 42, 22, 9, 62);
        cairo_rectangle(k, 90, 12, 9, 62);
        cairo_new_sub_path(k);
        // The beam goes right, down and back left, the same way round as cairo_rectangle.
        // Reversing it would let the winding cancel and leave holes where the beam crosses the
        // stems.
        cairo_move_to(k, 42, 22);
        cairo_line_to(k, 99, 12);
        cairo_line_to(k, 99, 30);
        cairo_line_to(k, 42, 40);
        cairo_close_path(k);
    };
    InkOutline(cr, {note}, 5, 0.8);
    Fill(cr, note, Rgba::Hex(0x9A5BE8));
    Fill(
        cr, [](cairo_t* k) { Ellipse(k, 27, 80, 5, 3); }, kWhite.WithAlpha(0.6));
}

void IconStar(cairo_t* cr) {
    auto star = [](cairo_t* k) { StarPath(k, 56, 60, 5, 48, 23, 0, 0.22); };
    InkOutline(cr, {star}, 5, 0.8);
    cairo_new_path(cr);
    star(cr);
    LinearSource(cr, 0, 10, 0, 104, {{0, Rgba::Hex(0xFFF08A)}, {1, Rgba::Hex(0xF29A1C)}});
    cairo_fill(cr);
    Fill(
        cr, [](cairo_t* k) { Ellipse(k, 44, 42, 8, 5); }, kWhite.WithAlpha(0.8));
}

// Only adds the path; the caller fills or strokes it. A radius of half the height makes both ends
// full semicircles, so w should be at least h.
void Pill(cairo_t* cr, double x, double y, double w, double h) {
    RoundedRect(cr, x, y, w, h, h / 2);
}

// 220 x 120: the whole picture is the touch target.
engine::Image Toggle(bool on, double scale) {
    Canvas c(220, 120, scale);
    cairo_t* cr = c.cr();
    Rgba track = on ? Rgba::Hex(0x3CC153) : Rgba::Hex(0xAEB6C4);
    auto t = [](cairo_t* k) { Pill(k, 10, 18, 200, 84); };
    InkOutline(cr, {t}, 4.5, 0.85);
    cairo_new_path(cr);
    t(cr);
    // Darker at the top than at the bottom, the reverse of the buttons, so the track looks sunken
    // rather than raised.
    LinearSource(cr, 0, 18, 0, 102, {{0, track.Shade(0.25)}, {1, track.Lighter(0.1)}});
    cairo_fill(cr);
    // The track spans x = 10 to 210 and the knob has radius 40. Centres at 162 and 58 therefore
    // leave the same gap of 8 at whichever end the knob rests.
    double kx = on ? 162 : 58;
    SoftShadow(
        cr, [=](cairo_t* k) { Circle(k, kx, 64, 40); }, kInk.WithAlpha(0.4), 4, 0, 3);
    Fill(
        cr, [=](cairo_t* k) { Circle(k, kx, 60, 40); }, kWhite);
    Fill(
        cr, [=](cairo_t* k) { Ellipse(k, kx, 48, 26, 14); }, Rgba::Hex(0xEEF2F8));
    Stroke(
        cr, [=](cairo_t* k) { Circle(k, kx, 60, 40); }, kNavy.WithAlpha(0.6), 3);
    // A mark in the free half of the track.
    if (on)
        Stroke(
            cr,
            [](cairo_t* k) {
                // With the knob on the right its left edge is at 122, so the tick, from 46 to 86,
                // stays clear of it.
                cairo_move_to(k, 46, 60);
                cairo_line_to(k, 60, 74);
                cairo_line_to(k, 86, 46);
            },
            kWhite, 9);
    else
        Stroke(
            cr,
            [](cairo_t* k) {
                // With the knob on the left its right edge is at 98, so the cross, from 144 to
                // 172, stays clear of it.
                cairo_move_to(k, 144, 46);
                cairo_line_to(k, 172, 74);
                cairo_move_to(k, 172, 46);
                cairo_line_to(k, 144, 74);
            },
            kWhite.WithAlpha(0.9), 9);
    return c.TakeImage();
}

// One picture of the table. A std::function is needed because many entries capture something: a
// face colour, another draw function, a card state or an icon.
struct UiEntry {
    std::function<engine::Image(double)> draw;
    // Set for the pieces that can be stretched, and empty for those that are used whole. The
    // numbers don't vary with the scale passed to draw.
    std::optional<NineSlice> border;
};

// The table is a local static, so it is built once, on the first call from any of the lookup
// functions, and C++ makes that initialisation thread-safe. Building it paints nothing; it only
// stores the functions. The reference stays valid until the program shuts down.
const std::map<std::string, UiEntry>& Table() {
    static const std::map<std::string, UiEntry> table = [] {
        // Entries are assigned by key, so a name used twice would silently replace the earlier
        // picture.
        std::map<std::string, UiEntry> t;
        t["ui/panel"] = {
            [](double s) {
                Canvas c(160, 160, s);
                cairo_t* cr = c.cr();
                auto body = [](cairo_t* k) { RoundedRect(k, 10, 8, 140, 138, 40); };
                SoftShadow(cr, body, kInk.WithAlpha(0.4), 6, 0, 6);
                cairo_new_path(cr);
                body(cr);
                LinearSource(cr, 0, 8, 0, 146, {{0, Rgba::Hex(0xFFFDF6)}, {1, Rgba::Hex(0xF5EBD3)}});
                cairo_fill(cr);
                Stroke(
                    cr, [](cairo_t* k) { RoundedRect(k, 17, 15, 126, 124, 34); }, kWhite.WithAlpha(0.9), 3);
                Stroke(cr, body, kNavy, 6);
                return c.TakeImage();
            },
            NineSlice{56, 56, 56, 60}};
        t["ui/panel_inset"] = {[](double s) {
                                   Canvas c(120, 120, s);
                                   cairo_t* cr = c.cr();
                                   auto body = [](cairo_t* k) { RoundedRect(k, 4, 4, 112, 112, 26); };
                                   Fill(cr, body, Rgba::Hex(0xEADFC4));
                                   // This gives an inner shadow along the top edge. The stroked
                                   // shape is the body moved down by 5 and clipped to the body:
                                   // its top line at y = 9 shows, while its bottom line, at 121,
                                   // falls outside the body's end at 116.
                                   cairo_save(cr);
                                   cairo_new_path(cr);
                                   body(cr);
                                   cairo_clip(cr);
                                   Stroke(
                                       cr, [](cairo_t* k) { RoundedRect(k, 4, 9, 112, 112, 26); },
                                       Rgba::Hex(0xB8A57E).WithAlpha(0.8), 6);
                                   cairo_restore(cr);
                                   // Drawn after the clip is lifted, otherwise the outer half of
                                   // the line would be cut off.
                                   Stroke(cr, body, Rgba::Hex(0xC9B48A), 2.5);
                                   return c.TakeImage();
                               },
                               NineSlice{36, 36, 36, 36}};
        // Both the picture and its border come from the shared ribbon code; only the colour is
        // chosen here.
        t["ui/ribbon"] = {[](double s) { return DrawRibbon(Rgba::Hex(0x3A8DF0), s); }, kRibbonBorder};
        t["ui/tooltip"] = {[](double s) {
                               Canvas c(160, 120, s);
                               auto body = [](cairo_t* k) { RoundedRect(k, 6, 6, 148, 106, 32); };
                               SoftShadow(c.cr(), body, kInk.WithAlpha(0.35), 5, 0, 4);
                               Fill(c.cr(), body, Rgba::Hex(0x1B2350).WithAlpha(0.92));
                               Stroke(c.cr(), body, kWhite.WithAlpha(0.8), 3);
                               return c.TakeImage();
                           },
                           NineSlice{44, 42, 44, 46}};
        // The pill begins at x = 6 and its ends have a radius of 40, so the curves finish at 46,
        // inside the side border of 50. Only the straight part is stretched.
        t["ui/coin_pill"] = {[](double s) {
                                 Canvas c(300, 100, s);
                                 auto body = [](cairo_t* k) { Pill(k, 6, 10, 288, 80); };
                                 Fill(c.cr(), body, Rgba::Hex(0x10153A).WithAlpha(0.55));
                                 Stroke(
                                     c.cr(), [](cairo_t* k) { Pill(k, 10, 14, 280, 72); },
                                     kWhite.WithAlpha(0.18), 3);
                                 Stroke(c.cr(), body, kNavy.WithAlpha(0.8), 4);
                                 return c.TakeImage();
                             },
                             NineSlice{50, 48, 50, 48}};
        for (const auto& bc : kButtonColours) {
            Rgba face = Rgba::Hex(bc.face);
            std::string base = std::string("ui/button/") + bc.name;
            // The colour is captured by value because the stored function runs long after the loop
            // variable is gone. The same holds for the other lambdas built in this loop.
            auto draw = [face](double s) {
                Canvas c(140, 150, s);
                // The body ends at y = 138 on a canvas 150 high, which leaves 12 units for the
                // outline and the shadow.
                ButtonFace(c.cr(), 8, 6, 124, 132, 44, face, 16);
                return c.TakeImage();
            };
            t[base + "/active"] = {draw, NineSlice{60, 60, 60, 72}};
            // Paints the coloured button and then takes the colour out, so both states have
            // exactly the same shape and size and can share one border.
            t[base + "/disable"] = {[draw](double s) {
                                        engine::Image img = draw(s);
                                        Desaturate(img);
                                        return img;
                                    },
                                    NineSlice{60, 60, 60, 72}};
            std::string round = std::string("ui/round/") + bc.name;
            // Round buttons have no border, since stretching would distort the circle. The base
            // reaches down to 66 + 8 + 62 = 136 of the canvas's 148 units.
            auto drawRound = [face](double s) {
                Canvas c(140, 148, s);
                RoundButton(c.cr(), 70, 66, 62, face);
                return c.TakeImage();
            };
            t[round + "/active"] = {drawRound, std::nullopt};
            t[round + "/disable"] = {[drawRound](double s) {
                                         engine::Image img = drawRound(s);
                                         Desaturate(img);
                                         return img;
                                     },
                                     std::nullopt};
        }
        t["ui/close"] = {[](double s) {
                             Canvas c(120, 120, s);
                             RoundButton(c.cr(), 60, 54, 48, Rgba::Hex(0xF0464F));
                             // The cross is centred on (60, 54), the centre given to RoundButton
                             // above; move both together.
                             auto x = [](cairo_t* k) {
                                 cairo_move_to(k, 42, 36);
                                 cairo_line_to(k, 78, 72);
                                 cairo_move_to(k, 78, 36);
                                 cairo_line_to(k, 42, 72);
                             };
                             Stroke(c.cr(), x, kNavy.WithAlpha(0.7), 20);
                             Stroke(c.cr(), x, kWhite, 13);
                             return c.TakeImage();
                         },
                         std::nullopt};
        t["ui/coin"] = {[](double s) {
                            Canvas c(128, 128, s);
                            DrawCoin(c.cr(), 64, 60, 54);
                            return c.TakeImage();
                        },
                        std::nullopt};
        t["ui/lock"] = {
            [](double s) {
                Canvas c(120, 140, s);
                cairo_t* cr = c.cr();
                // The arc runs over the top from (30, 56) to (90, 56) and continues into the right
                // leg; the left leg is a separate line. Both legs end at y = 70, below the lock
                // body's top edge at 64, so the body painted later hides their ends.
                auto shackle = [](cairo_t* k) {
                    cairo_arc(k, 60, 56, 30, M_PI, 2 * M_PI);
                    cairo_line_to(k, 90, 70);
                    cairo_move_to(k, 30, 70);
                    cairo_line_to(k, 30, 56);
                };
                Stroke(cr, shackle, kNavy.WithAlpha(0.75), 22);
                Stroke(cr, shackle, Rgba::Hex(0xB9C3D3), 13);
                Stroke(
                    cr, [](cairo_t* k) { cairo_arc(k, 60, 56, 30, M_PI * 1.15, M_PI * 1.45); },
                    kWhite.WithAlpha(0.8), 4);
                auto body = [](cairo_t* k) { RoundedRect(k, 16, 64, 88, 68, 16); };
                InkOutline(cr, {body}, 5, 0.8);
                cairo_new_path(cr);
                body(cr);
                LinearSource(cr, 0, 64, 0, 132, {{0, Rgba::Hex(0xFFDD66)}, {1, Rgba::Hex(0xE8941C)}});
                cairo_fill(cr);
                Fill(
                    cr, [](cairo_t* k) { RoundedRect(k, 24, 70, 72, 14, 7); }, kWhite.WithAlpha(0.3));
                // The keyhole is a circle and a wedge in one path. The wedge starts at y = 98,
                // above the circle's lower edge at 103, so the two join without a gap.
                Fill(
                    cr,
                    [](cairo_t* k) {
                        Circle(k, 60, 94, 9);
                        cairo_new_sub_path(k);
                        cairo_move_to(k, 55, 98);
                        cairo_line_to(k, 65, 98);
                        cairo_line_to(k, 63, 116);
                        cairo_line_to(k, 57, 116);
                        cairo_close_path(k);
                    },
                    Rgba::Hex(0x5A3A10));
                return c.TakeImage();
            },
            std::nullopt};
        t["ui/marker_current"] = {
            [](double s) {
                Canvas c(120, 140, s);
                cairo_t* cr = c.cr();
                SoftShadow(
                    cr, [](cairo_t* k) { Ellipse(k, 60, 128, 26, 7); }, kInk.WithAlpha(0.4), 4);
                auto pin = [](cairo_t* k) {
                    cairo_new_sub_path(k);
                    cairo_move_to(k, 60, 126);
                    // The curve arrives at (14, 54), which is where the arc of radius 46 around
                    // (60, 54) begins; the arc ends at (106, 54), the start of the curve back to
                    // the tip. The gradient's range of 8 to 126 is the pin's top and tip.
                    cairo_curve_to(k, 30, 88, 14, 72, 14, 54);
                    cairo_arc(k, 60, 54, 46, M_PI, 2 * M_PI);
                    cairo_curve_to(k, 106, 72, 90, 88, 60, 126);
                    cairo_close_path(k);
                };
                InkOutline(cr, {pin}, 5, 0.85);
                cairo_new_path(cr);
                pin(cr);
                LinearSource(cr, 0, 8, 0, 126, {{0, Rgba::Hex(0xFF6B6B)}, {1, Rgba::Hex(0xC8243A)}});
                cairo_fill(cr);
                Fill(
                    cr, [](cairo_t* k) { Circle(k, 60, 54, 30); }, kWhite);
                Fill(
                    cr, [](cairo_t* k) { StarPath(k, 60, 56, 5, 22, 10, 0, 0.2); }, kGold);
                Stroke(
                    cr, [](cairo_t* k) { StarPath(k, 60, 56, 5, 22, 10, 0, 0.2); }, Rgba::Hex(0xB8741A), 2.5);
                Fill(
                    cr, [](cairo_t* k) { Ellipse(k, 38, 30, 10, 6); }, kWhite.WithAlpha(0.5));
                return c.TakeImage();
            },
            std::nullopt};
        t["ui/badge_new"] = {
            [](double s) {
                Canvas c(60, 60, s);
                cairo_t* cr = c.cr();
                auto dot = [](cairo_t* k) { Circle(k, 30, 30, 24); };
                SoftShadow(cr, dot, kInk.WithAlpha(0.4), 3, 0, 2);
                cairo_new_path(cr);
                dot(cr);
                LinearSource(cr, 0, 6, 0, 54, {{0, Rgba::Hex(0xFF6A5E)}, {1, Rgba::Hex(0xD91F35)}});
                cairo_fill(cr);
                Stroke(cr, dot, kWhite, 4);
                Fill(
                    cr,
                    [](cairo_t* k) {
                        // An exclamation mark: the bar ends at y = 35 and the dot starts at 38.5,
                        // which leaves a narrow gap.
                        RoundedRect(k, 26, 14, 8, 21, 4);
                        Circle(k, 30, 43, 4.5);
                    },
                    kWhite);
                return c.TakeImage();
            },
            std::nullopt};
        t["ui/level_badge"] = {
            [](double s) {
                Canvas c(160, 160, s);
                cairo_t* cr = c.cr();
                auto rosette = [](cairo_t* k) { StarPath(k, 80, 80, 14, 74, 62, 0, 0.45); };
                SoftShadow(cr, rosette, kInk.WithAlpha(0.35), 5, 0, 5);
                InkOutline(cr, {rosette}, 5, 0.85);
                cairo_new_path(cr);
                rosette(cr);
                LinearSource(cr, 0, 6, 0, 154, {{0, Rgba::Hex(0xFFE27A)}, {1, Rgba::Hex(0xE8941C)}});
                cairo_fill(cr);
                cairo_new_path(cr);
                Circle(cr, 80, 80, 52);
                // The light centre sits up and to the left of the disc's own centre at (80, 80),
                // which makes the flat disc look domed.
                RadialSource(cr, 66, 62, 6, 60, {{0, Rgba::Hex(0x6FB5FF)}, {1, Rgba::Hex(0x2A5FC8)}});
                cairo_fill(cr);
                Stroke(
                    cr, [](cairo_t* k) { Circle(k, 80, 80, 52); }, kNavy.WithAlpha(0.7), 4);
                Fill(
                    cr, [](cairo_t* k) { Ellipse(k, 80, 52, 36, 16); }, kWhite.WithAlpha(0.2));
                return c.TakeImage();
            },
            std::nullopt};
        t["ui/check"] = {
            [](double s) {
                Canvas c(96, 96, s);
                cairo_t* cr = c.cr();
                auto dot = [](cairo_t* k) { Circle(k, 48, 46, 40); };
                InkOutline(cr, {dot}, 4, 0.85);
                cairo_new_path(cr);
                dot(cr);
                LinearSource(cr, 0, 6, 0, 86, {{0, Rgba::Hex(0x6BE07A)}, {1, Rgba::Hex(0x24A23A)}});
                cairo_fill(cr);
                auto tick = [](cairo_t* k) {
                    cairo_move_to(k, 28, 48);
                    cairo_line_to(k, 42, 62);
                    cairo_line_to(k, 68, 32);
                };
                Stroke(cr, tick, kNavy.WithAlpha(0.5), 17);
                Stroke(cr, tick, kWhite, 11);
                return c.TakeImage();
            },
            std::nullopt};
        t["ui/hand"] = {[](double s) {
                            Canvas c(160, 160, s);
                            cairo_t* cr = c.cr();
                            // A pointing glove; the fingertip is at about (44, 16).
                            cairo_translate(cr, 80, 84);
                            // The origin is moved first, so the turn happens around (80, 84), and
                            // the coordinates that follow are relative to that point. A negative
                            // angle turns counter-clockwise on screen and tips the finger to the
                            // left.
                            cairo_rotate(cr, -0.35);
                            auto hand = [](cairo_t* k) {
                                RoundedRect(k, -16, -76, 24, 80, 12); // index finger
                                RoundedRect(k, -30, -14, 76, 72, 26); // palm
                                RoundedRect(k, 8, -30, 22, 40, 11);   // folded fingers
                                RoundedRect(k, 26, -24, 22, 38, 11);
                                RoundedRect(k, -48, 0, 34, 22, 11); // thumb
                            };
                            SoftShadow(cr, hand, kInk.WithAlpha(0.35), 5, 4, 6);
                            InkOutline(cr, {hand}, 5, 0.85);
                            Fill(cr, hand, kWhite);
                            ShadeInside(cr, hand, Rgba::Hex(0xD5DCEA), -6, -6);
                            Stroke(
                                cr,
                                [](cairo_t* k) {
                                    cairo_move_to(k, 8, 0);
                                    cairo_line_to(k, 8, 8);
                                    cairo_move_to(k, 27, 4);
                                    cairo_line_to(k, 27, 10);
                                },
                                kNavy.WithAlpha(0.5), 3);
                            Fill(
                                cr, [](cairo_t* k) { RoundedRect(k, -30, 44, 76, 14, 7); },
                                Rgba::Hex(0x3A8DF0));
                            return c.TakeImage();
                        },
                        std::nullopt};
        t["ui/toggle_on"] = {[](double s) { return Toggle(true, s); }, std::nullopt};
        t["ui/toggle_off"] = {[](double s) { return Toggle(false, s); }, std::nullopt};
        // The pill starts at 3 with end radius 23, so each cap finishes at exactly 26, the
        // border's width. Two borders of 26 also add up to the full height of 52, so the piece is
        // meant to stretch in length only.
        t["ui/xp_back"] = {[](double s) {
                               Canvas c(440, 52, s);
                               auto body = [](cairo_t* k) { Pill(k, 3, 3, 434, 46); };
                               Fill(c.cr(), body, Rgba::Hex(0x10153A).WithAlpha(0.6));
                               Stroke(
                                   c.cr(), [](cairo_t* k) { Pill(k, 3, 7, 434, 46); },
                                   Rgba::Hex(0x000000).WithAlpha(0.25), 4);
                               Stroke(c.cr(), body, kNavy, 4);
                               return c.TakeImage();
                           },
                           NineSlice{26, 26, 26, 26}};
        // Same canvas size and border as ui/xp_back, but the bar starts at 8 instead of 3. Laid
        // over each other at the same place, the two leave an even margin of 5 around the fill.
        t["ui/xp_fill"] = {[](double s) {
                               Canvas c(440, 52, s);
                               cairo_t* cr = c.cr();
                               auto bar = [](cairo_t* k) { Pill(k, 8, 8, 424, 36); };
                               cairo_new_path(cr);
                               bar(cr);
                               LinearSource(cr, 0, 8, 0, 44,
                                            {{0, Rgba::Hex(0x8AF08A)},
                                             {0.5, Rgba::Hex(0x3CC153)},
                                             {1, Rgba::Hex(0x1F8F3A)}});
                               cairo_fill(cr);
                               // The slanted stripes and the gloss are trimmed to the bar's
                               // rounded shape by this clip.
                               cairo_save(cr);
                               cairo_new_path(cr);
                               bar(cr);
                               cairo_clip(cr);
                               // Each stripe is 14 wide and leans 20 to the right on its way up,
                               // repeating every 36 units. The loop starts left of the bar and
                               // runs past its right end so that no stripe is missing at either
                               // cap; the clip removes the excess.
                               for (double x = -20; x < 460; x += 36)
                                   Fill(
                                       cr,
                                       [x](cairo_t* k) {
                                           cairo_move_to(k, x, 44);
                                           cairo_line_to(k, x + 14, 44);
                                           cairo_line_to(k, x + 34, 8);
                                           cairo_line_to(k, x + 20, 8);
                                           cairo_close_path(k);
                                       },
                                       kWhite.WithAlpha(0.14));
                               Fill(
                                   cr, [](cairo_t* k) { Pill(k, 16, 11, 408, 10); }, kWhite.WithAlpha(0.4));
                               cairo_restore(cr);
                               return c.TakeImage();
                           },
                           NineSlice{26, 26, 26, 26}};
        // Returns the draw function for one state. Both states share all their main shapes and
        // differ in colours and window contents, so a card can switch from locked to active
        // without moving.
        auto card = [](bool active) {
            return [active](double s) {
                Canvas c(240, 300, s);
                cairo_t* cr = c.cr();
                auto body = [](cairo_t* k) { RoundedRect(k, 8, 6, 224, 282, 34); };
                SoftShadow(cr, body, kInk.WithAlpha(0.35), 5, 0, 5);
                cairo_new_path(cr);
                body(cr);
                if (active)
                    LinearSource(cr, 0, 6, 0, 288, {{0, Rgba::Hex(0xFFFFFF)}, {1, Rgba::Hex(0xE4F0FF)}});
                else
                    LinearSource(cr, 0, 6, 0, 288, {{0, Rgba::Hex(0x9AA4BA)}, {1, Rgba::Hex(0x6E7891)}});
                cairo_fill(cr);
                auto window = [](cairo_t* k) { RoundedRect(k, 22, 20, 196, 196, 26); };
                Fill(cr, window, active ? Rgba::Hex(0xCFE6FF) : Rgba::Hex(0x5C6680));
                if (!active) {
                    // The silhouette of who is still to come.
                    Fill(
                        cr,
                        [](cairo_t* k) {
                            Circle(k, 120, 100, 42);
                            cairo_new_sub_path(k);
                            // The shoulders end at y = 216, the window's bottom edge. Their base,
                            // from x = 52 to 188, stays within the straight part of that edge,
                            // which runs from 48 to 192 between the rounded corners, so no clip is
                            // needed.
                            cairo_move_to(k, 52, 216);
                            cairo_curve_to(k, 52, 160, 84, 146, 120, 146);
                            cairo_curve_to(k, 156, 146, 188, 160, 188, 216);
                            cairo_close_path(k);
                        },
                        Rgba::Hex(0x464E66));
                } else {
                    Fill(
                        cr, [](cairo_t* k) { Ellipse(k, 120, 60, 90, 44); }, kWhite.WithAlpha(0.5));
                }
                // The window's line follows its contents, so it also covers the lower edge of the
                // silhouette.
                Stroke(cr, window, (active ? Rgba::Hex(0x8FB8E8) : Rgba::Hex(0x3E465C)), 3);
                Stroke(
                    cr, [](cairo_t* k) { RoundedRect(k, 14, 12, 212, 270, 28); },
                    (active ? kGold : Rgba::Hex(0xB7BFD0)).WithAlpha(0.9), 4);
                Stroke(cr, body, kNavy, 5);
                return c.TakeImage();
            };
        };
        t["ui/card_active"] = {card(true), std::nullopt};
        t["ui/card_lock"] = {card(false), std::nullopt};
        // To add an icon, write a function that draws on the 112 canvas and list it here; the key
        // is added to "ui/icon/", so "map" becomes ui/icon/map. The functions get no scale, as the
        // Canvas made for them below takes it.
        const std::map<std::string, void (*)(cairo_t*)> icons = {
            {"settings", IconGear},     {"album", IconAlbum},         {"map", IconMap},
            {"calendar", IconCalendar}, {"character", IconCharacter}, {"time", IconTime},
            {"income", IconIncome},     {"sound", IconSound},         {"music", IconMusic},
            {"star", IconStar}};
        for (const auto& [name, fn] : icons) {
            // A plain copy of the function pointer for the lambda to capture, because structured
            // bindings can't be captured before C++20. It also keeps the entry independent of the
            // icons map, which is gone once the table is built.
            auto f = fn;
            t["ui/icon/" + name] = {[f](double s) {
                                        Canvas c(112, 112, s);
                                        f(c.cr());
                                        return c.TakeImage();
                                    },
                                    std::nullopt};
        }
        return t;
    }();
    return table;
}

} // namespace

// The names come out sorted, because the table is a std::map, and the caller gets its own copy of
// the list.
std::vector<std::string> UiNames() {
    std::vector<std::string> names;
    for (const auto& [k, v] : Table())
        names.push_back(k);
    return names;
}

// Needs the full name, including the "ui/" prefix, in exactly the same case. Nothing is painted.
bool HasUi(const std::string& name) {
    return Table().count(name) > 0;
}

// An unknown name gives an empty result rather than an error. Nothing is cached, so a caller that
// needs the same picture often should keep the image it gets.
std::optional<engine::Image> DrawUi(const std::string& name, double scale) {
    auto it = Table().find(name);
    if (it == Table().end()) return std::nullopt;
    return it->second.draw(scale);
}

// An empty result has two meanings: the name is unknown, or the picture has no border, as with
// ui/coin. Use HasUi to tell them apart.
std::optional<NineSlice> UiBorder(const std::string& name) {
    auto it = Table().find(name);
    if (it == Table().end()) return std::nullopt;
    return it->second.border;
}

} // namespace content::art
