/*
 * Draws a cartoon president with cairo, from a set of traits chosen for one level of a themed
 * chain, and delivers it as a posable sprite rig or as a framed icon. MakeLooks turns a style and
 * a level into a Looks value, and everything after it only reads that value. DrawPart paints a
 * single part in a shared figure frame with the feet at the origin and y pointing down.
 * RenderModel calls it once per part on small canvases, then converts the cropped boxes to rig
 * coordinates with y pointing up, which ComposePose flattens back into a single picture.
 * RenderIcon skips the rig and redraws the same parts as vectors inside a frame. The order of the
 * Part enumerators matters, because RenderModel walks them from back to front.
 */
#include "content/art/President.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "content/art/Dice.h"
#include "content/art/Paint.h"

namespace content::art {

namespace {

// Figure frame (reference pixels, y down, feet at the origin).
constexpr double kHeadX = 0, kHeadY = -140; // centre of the face
// Negative because the figure frame points down; RenderModel negates it, so at scale 1 the head
// bone sits 92 pixels above the feet.
constexpr double kNeckY = -92;              // the head bone's pivot
constexpr double kInkW = 4.5;               // outer outline width
constexpr double kLineW = 2.6;              // inner detail lines
// The canvas that holds any part of the figure, feet at (kOriginX, kOriginY).
constexpr double kPartW = 320, kPartH = 360, kOriginX = 160, kOriginY = 336;

// Where each part usually lies in the figure frame (x, y of the top-left, size).
struct PartRegion {
    // x and y are negative for parts above or left of the feet; RenderModel translates by -x and
    // -y to bring the region's corner to the canvas corner.
    double x, y, w, h;
};
// Gives the tight canvas that RenderModel tries first. A region that is a little too small costs
// only a second drawing, because a part touching the edge is redrawn on the full canvas. It must
// still overlap the part, though: a canvas that stays empty is skipped, not redrawn.
PartRegion RegionOf(Part p) {
    switch (p) {
    case Part::Shadow:
        return {-110, -40, 220, 70};
    case Part::Cape:
        return {-130, -104, 260, 116};
    case Part::HairBack:
        return {-95, -230, 190, 160};
    case Part::Body:
        return {-110, -122, 220, 134};
    case Part::Head:
        return {-90, -218, 180, 152};
    case Part::Beard:
        return {-90, -176, 180, 124};
    case Part::Mouth:
        return {-40, -130, 80, 48};
    case Part::EyesOpen:
    case Part::EyesClosed:
        return {-48, -162, 96, 44};
    case Part::Glasses:
        return {-80, -166, 160, 110};
    case Part::Hair:
        return {-100, -250, 200, 160};
    case Part::Hat:
        return {-110, -336, 220, 230};
    }
    // Reached only by a value that matches no case. The whole figure's area is returned, x from
    // -160 to 160 and y from -336 to 24, which are the same bounds RenderModel falls back to.
    return {-kOriginX, -kOriginY, kPartW, kPartH};
}

using Pt = Point;

// Mirrors the right half (listed top to bottom, x >= 0) into a closed outline.
std::vector<Pt> Mirror(const std::vector<Pt>& right) {
    // The right half is kept in order and then walked backwards with x negated, so the points run
    // round the outline without crossing it. Points with x up to 0.01 lie on the axis and are not
    // repeated, as a doubled point would pinch the smooth curve. Six points with the first and
    // last on the axis therefore give ten.
    std::vector<Pt> all = right;
    for (auto it = right.rbegin(); it != right.rend(); ++it)
        if (it->x > 0.01) all.push_back({-it->x, it->y});
    return all;
}

// Half-sizes in reference pixels, measured from the centre of the face: the widths go from the
// axis to one side and h goes from the centre to the top or the chin. Ears, hair, beards, hats and
// glasses are all placed from these numbers, so changing a face shape moves them too.
struct FaceGeom {
    double topW, midW, jawW, chinW, h;
};

// The values after the switch repeat the Round face, so an unexpected shape still yields a usable
// head.
FaceGeom Geom(FaceShape f) {
    switch (f) {
    case FaceShape::Round:
        return {54, 57, 52, 30, 57};
    case FaceShape::Oval:
        return {49, 53, 46, 25, 61};
    case FaceShape::Square:
        return {54, 57, 56, 40, 56};
    case FaceShape::Pear:
        return {45, 54, 59, 40, 58};
    case FaceShape::Heart:
        return {57, 58, 45, 17, 58};
    case FaceShape::Long:
        return {46, 49, 45, 28, 64};
    }
    return {54, 57, 52, 30, 57};
}

// Appends the head outline to the current path. For the Round face the right half passes through
// (43.2, -45.6), (57, -6.84), (48.36, 25.65) and (30, 49.02) around the centre, and the chin lands
// at y = -140 + 57 = -83. That is below the neck's top edge at -108, so the head overlaps the neck
// without a gap.
void FacePath(cairo_t* cr, const FaceGeom& g) {
    std::vector<Pt> right = {{0, -g.h},
                             {g.topW * 0.80, -g.h * 0.80},
                             {g.midW, -g.h * 0.12},
                             {g.jawW * 0.93, g.h * 0.45},
                             {g.chinW, g.h * 0.86},
                             {0, g.h}};
    auto pts = Mirror(right);
    for (auto& p : pts) {
        p.x += kHeadX;
        p.y += kHeadY;
    }
    SmoothClosed(cr, pts);
}

// The ear centres lie 2 pixels inside the widest part of the face, so the face, filled later,
// hides their inner halves. With midW 57 the right ear spans x from 44 to 66.
void EarPaths(cairo_t* cr, const FaceGeom& g) {
    Ellipse(cr, kHeadX - g.midW + 2, kHeadY + 2, 11, 15);
    Ellipse(cr, kHeadX + g.midW - 2, kHeadY + 2, 11, 15);
}

// The torso down to y = 1, with its shoulders at y = -82. DrawBody also uses it as the clip for
// the sash, so widening it lets more of the sash show.
void BodyPath(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -88, -4);
    cairo_line_to(cr, -89, -36);
    cairo_curve_to(cr, -90, -62, -74, -78, -44, -82);
    cairo_line_to(cr, 44, -82);
    cairo_curve_to(cr, 74, -78, 90, -62, 89, -36);
    cairo_line_to(cr, 88, -4);
    cairo_curve_to(cr, 88, 0, 86, 1, 82, 1);
    cairo_line_to(cr, -82, 1);
    cairo_curve_to(cr, -86, 1, -88, 0, -88, -4);
    cairo_close_path(cr);
}

// Spans y from -108 to -68. The lowest 14 pixels lie under the jacket, whose top is at -82, and
// the upper end disappears behind the chin.
void NeckPath(cairo_t* cr) {
    RoundedRect(cr, -18, -108, 36, 40, 8);
}

// Colour tables.
constexpr std::array<uint32_t, 7> kSkins = {0xFDE2CC, 0xF7CBA4, 0xE9B387, 0xD39868,
                                            0xB8784B, 0x8F5B3C, 0x6E4431};
// MakeLooks steps through this table by 3 per level, which reaches all eight entries because 3 and
// 8 share no factor. Adding a ninth colour would leave a level seeing only three of them unless
// the step changes too.
constexpr std::array<uint32_t, 8> kHairs = {0x2B2220, 0x4A3023, 0x7A4E2D, 0xA0482A,
                                            0xE3C16F, 0xD9772F, 0xA7A9B2, 0xEDEDEF};
// The step for suits is 4 per level. Any table size that shares a factor with 4 would shorten the
// cycle.
constexpr std::array<uint32_t, 11> kSuits = {0x2B3A67, 0x3A3F4B, 0x6B4A35, 0x2F5D46, 0x6E2737, 0x2D56A6,
                                             0x7A8290, 0x26282F, 0xE6DCC3, 0x245F66, 0x4D2F63};
constexpr std::array<uint32_t, 8> kTies = {0xD8343F, 0x2F6FD6, 0xE9B730, 0x2E9C55,
                                           0x8E44AD, 0xF07F2E, 0xE35D9A, 0x1FA5A0};
constexpr std::array<uint32_t, 5> kIris = {0x5B3A24, 0x3C6FB6, 0x3F8A4E, 0x7A5A2A, 0x46505E};
// Indexed directly by the tier, 0 to 4, so it needs one entry for each tier, from the lowest to
// the highest.
constexpr std::array<uint32_t, 5> kFrames = {0xCD8A4C, 0xB3BECC, 0xF2BE3A, 0xE0486A, 0x9A62EA};

// Measures how alike two colours look as the hue gap, scaled so that opposite hues count 1, plus
// the lightness gap. Saturation is ignored. The hue gap is taken the short way round the circle:
// 350 and 10 degrees differ by 340, which becomes 20 and adds about 0.11.
double HueDistance(const Rgba& a, const Rgba& b) {
    double ha, sa, la, hb, sb, lb;
    a.ToHsl(ha, sa, la);
    b.ToHsl(hb, sb, lb);
    double d = std::fabs(ha - hb);
    d = std::min(d, 360 - d);
    return d / 180.0 + std::fabs(la - lb);
}

} // namespace

// These strings serve as part names in the rig, as keys of the model's image map and as the tail
// of the image ids. ComposePose also compares against "eyes_open" and "eyes_closed" literally, so
// a rename has to be made there as well.
const char* PartName(Part p) {
    switch (p) {
    case Part::Shadow:
        return "shadow";
    case Part::Cape:
        return "cape";
    case Part::HairBack:
        return "hair_back";
    case Part::Body:
        return "body";
    case Part::Head:
        return "head";
    case Part::Beard:
        return "beard";
    case Part::Mouth:
        return "mouth";
    case Part::EyesOpen:
        return "eyes_open";
    case Part::EyesClosed:
        return "eyes_closed";
    case Part::Glasses:
        return "glasses";
    case Part::Hair:
        return "hair";
    case Part::Hat:
        return "hat";
    }
    return "";
}

// Inverts PartName by trying every value up to Hat, which relies on the enumerators being numbered
// without gaps from 0 and on Hat being the last. A name that matches none gives nullopt.
std::optional<Part> PartFromName(const std::string& name) {
    for (int i = 0; i <= static_cast<int>(Part::Hat); ++i)
        if (name == PartName(static_cast<Part>(i))) return static_cast<Part>(i);
    return std::nullopt;
}

// Tells whether a look carries a part at all; RenderModel and RenderIcon both ask before drawing.
// Hair falls under the default even for bald heads, since those still have tufts above the ears.
bool HasPart(const Looks& l, Part p) {
    switch (p) {
    case Part::Cape:
        return l.cape;
    case Part::HairBack:
        // Only these two styles hang behind the head. MakeLooks can turn a Bun into a Bob under a
        // hat, which makes this part appear.
        return l.hair == HairStyle::Bob || l.hair == HairStyle::Wavy;
    case Part::Beard:
        return l.beard != Beard::None;
    case Part::Glasses:
        return l.glasses != Glasses::None;
    case Part::Hat:
        return l.hat.has_value();
    default:
        return true;
    }
}

// Picks every trait for one level, and gives the same result for the same style, level and level
// count. One generator depends on the seed alone and supplies offsets shared by the whole chain;
// the other also depends on the level and varies the small details. Rank then decides sash,
// medals, epaulettes, cape and hat. Draws come in sequence, so inserting one changes the values of
// those after it.
Looks MakeLooks(const ThemeStyle& style, int level, int levels) {
    Dice theme(style.seed);
    // Each trait walks its table with a step that shares no factor with the
    // table size, so neighbouring levels never share a face, skin, hair or suit.
    int o[10];
    // Each slot is the starting offset of one trait's walk. Changing the size or the order of this
    // array gives existing styles different faces.
    for (int& v : o)
        v = theme.Int(0, 1000);
    Dice d(style.seed * 31 + static_cast<uint64_t>(level) * 0x9E3779B1ull + 7);
    Looks l;
    l.seed = style.seed ^ static_cast<uint64_t>(level);
    // A step of 5 through six shapes: with offset 0, levels 0 to 5 get shapes 0, 5, 4, 3, 2, 1,
    // and level 6 starts again at 0.
    l.face = static_cast<FaceShape>((o[0] + level * 5) % 6);
    l.skin = Rgba::Hex(kSkins[(o[1] + level * 3) % kSkins.size()]);
    l.hair = static_cast<HairStyle>((o[2] + level * 3) % 10);
    l.hairColor = Rgba::Hex(kHairs[(o[3] + level * 3) % kHairs.size()]);
    l.iris = Rgba::Hex(kIris[d.Int(0, static_cast<int>(kIris.size()))]);
    l.mouth = static_cast<MouthKind>((o[4] + level) % 4);
    l.nose = static_cast<NoseKind>((o[5] + level * 3) % 4);
    l.brows = static_cast<Brows>(d.Int(0, 4));
    // Long hair rules out a beard. For the rest, a beard falls on four of every nine levels: with
    // o[6] = 0, the test level * 4 % 9 < 4 passes for levels 0, 3, 5 and 7. This is worked out
    // before a hat can change the hair, and since Bun counts as long here, the Bob it may become
    // has no beard either.
    bool longHair = l.hair == HairStyle::Bob || l.hair == HairStyle::Bun || l.hair == HairStyle::Wavy;
    // Beards and glasses follow spread-out patterns rather than coin flips, so no
    // stretch of the chain is all beards or all glasses.
    if (!longHair && (o[6] + level * 4) % 9 < 4) l.beard = static_cast<Beard>(1 + (o[6] / 9 + level * 2) % 5);
    // Passes for three of every eight levels: with o[9] = 0 these are levels 0, 3 and 6. The kind
    // is drawn only when the test passes, so the colour draws that follow differ between levels
    // with and without glasses.
    if ((o[9] + level * 3) % 8 < 3) l.glasses = static_cast<Glasses>(1 + d.Int(0, 4));
    l.glassesColor = d.Chance(0.5) ? Rgba::Hex(0x2A2F45) : Rgba::Hex(0xC99A2E);
    l.suit = Rgba::Hex(kSuits[(o[7] + level * 4) % kSuits.size()]);
    l.shirt = d.Chance(0.75) ? Rgba::Hex(0xFFFFFF) : Rgba::Hex(0xDCEBFA);
    int tie = (o[8] + level * 3) % static_cast<int>(kTies.size());
    // Moves on to the next tie while the current one is too close to the suit, at most three
    // times; the third replacement is accepted without another test. For example, tie 0x2F6FD6 on
    // suit 0x2D56A6 has a distance of about 0.11, so the loop advances to 0xE9B730, at about 1.1.
    for (int k = 0; k < 3 && HueDistance(Rgba::Hex(kTies[tie]), l.suit) < 0.25; ++k)
        tie = (tie + 1) % kTies.size();
    l.tie = Rgba::Hex(kTies[tie]);

    // Keeps the divisions below valid when the level count is zero or negative.
    int n = std::max(1, levels);
    // Splits the chain into five ranks. With ten levels, levels 0 and 1 give tier 0, 2 and 3 give
    // tier 1, and 8 and 9 give tier 4. With seven levels the integer division gives 0, 0, 1, 2, 2,
    // 3, 4. A chain of one level goes straight to the top.
    l.tier = n <= 1 ? 4 : std::clamp(level * 5 / n, 0, 4);
    l.neckwear = l.tier >= 4 ? Neckwear::Cravat : (d.Chance(0.25) ? Neckwear::Bow : Neckwear::Tie);
    l.sash = l.tier >= 1;
    l.sashColor = (level % 2 == 0 ? style.primary : style.secondary).Saturate(1.1);
    // A sash that nearly matches the jacket would vanish against it, so the accent colour takes
    // over. The hats also use sashColor for their bands, plumes and cockades, and follow this
    // choice.
    if (HueDistance(l.sashColor, l.suit) < 0.2) l.sashColor = style.accent.Shade(0.1);
    // Medals grow within the tiers that carry them.
    int firstMedalLevel = (2 * n + 4) / 5;
    l.medals = l.tier >= 2 ? std::clamp(1 + (level - firstMedalLevel), 1, 4) : 0;
    l.epaulettes = l.tier >= 3;
    l.cape = l.tier >= 3;
    l.ermine = l.tier >= 4;
    // Set for every tier, although the cape itself is drawn only from tier 3. The shako also takes
    // its body colour from here.
    l.capeColor = l.tier >= 4 ? Rgba::Hex(level % 2 ? 0x7B2FBF : 0xC0283C) : style.primary.Shade(0.35);
    if (l.tier >= 4) {
        // The nation's hat and a crown take turns; the last president wears the grand crown.
        int firstHatLevel = (4 * n + 4) / 5;
        // If the nation's own hat is the crown, the laurel stands in as the alternate; otherwise
        // the two turns would show the same hat.
        Hat other = style.hat == Hat::Crown ? Hat::Laurel : Hat::Crown;
        // Counts from the first level of tier 4, so the nation's hat comes first. With ten levels,
        // level 8 wears it, and level 9, as the last one, is overridden by the grand crown below.
        l.hat = (level - firstHatLevel) % 2 == 0 ? style.hat : other;
        if (level == levels - 1) {
            l.hat = Hat::Crown;
            l.grandCrown = true;
        }
        // Tall hair would poke through a hat.
        if (l.hair == HairStyle::Pompadour || l.hair == HairStyle::FlatTop) l.hair = HairStyle::SidePart;
        // The bun stands above the skull, where the hat goes. The Bob keeps the hair long and
        // brings in the back hair part through HasPart.
        if (l.hair == HairStyle::Bun) l.hair = HairStyle::Bob;
    }
    l.frame = Rgba::Hex(kFrames[l.tier]);
    l.backdrop = style.primary.Lighter(0.35).Mix(style.secondary, 0.15);
    return l;
}

namespace {

// ---- parts -----------------------------------------------------------------

void DrawShadow(cairo_t* cr) {
    // A flattened, blurred ellipse just above the feet line. It has no ink outline and does not
    // depend on the looks, so every figure gets the same shadow.
    SoftShadow(
        cr, [](cairo_t* c) { Ellipse(c, 0, -3, 80, 13); }, kInk.WithAlpha(0.32), 7);
}

// Painted behind the body, so mainly the sides beyond the jacket remain visible. The cape runs
// from the shoulders at y = -86 to y = 4, slightly below the jacket.
void DrawCape(cairo_t* cr, const Looks& l) {
    auto cape = [](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, -42, -86);
        cairo_curve_to(c, -78, -84, -100, -60, -106, -24);
        cairo_curve_to(c, -110, -8, -112, 0, -114, 4);
        cairo_line_to(c, 114, 4);
        cairo_curve_to(c, 112, 0, 110, -8, 106, -24);
        cairo_curve_to(c, 100, -60, 78, -84, 42, -86);
        cairo_close_path(c);
    };
    // The outline comes before the fill because the fill has to cover the part of the stroke that
    // lies inside the shape. The other parts with an ink outline follow the same order.
    InkOutline(cr, {cape}, kInkW);
    // The shape functions only append to the current path, so it is cleared first; leftovers from
    // an earlier step would otherwise be filled too.
    cairo_new_path(cr);
    cape(cr);
    LinearSource(cr, 0, -90, 0, 4, {{0, l.capeColor.Lighter(0.12)}, {1, l.capeColor.Shade(0.2)}});
    cairo_fill(cr);
    // Moving the shape 12 left and 4 up uncovers a strip along its right and lower edges, and that
    // strip gets the dark colour. Most parts use negative offsets like these, which puts the light
    // at the upper left; a change of sign would move the shading to the other side.
    ShadeInside(cr, cape, l.capeColor.Shade(0.45), -12, -4);
    // Folds.
    cairo_save(cr);
    cairo_new_path(cr);
    cape(cr);
    cairo_clip(cr);
    // The two signs mirror one fold: the right one starts at x = 70.56 and ends at 93.1. The clip
    // set above stops the strokes at the cape's edge.
    for (double x : {-98.0, 98.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, x * 0.72, -60);
        cairo_curve_to(cr, x * 0.86, -36, x * 0.92, -16, x * 0.95, 4);
        SetColor(cr, l.capeColor.Shade(0.5).WithAlpha(0.6));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // Gold trim along the hem.
    cairo_new_path(cr);
    // Strokes the full outline while the clip is still active, so only the inner half of the 8
    // pixel line, 4 pixels, can show. The restore below removes the clip again.
    cape(cr);
    SetColor(cr, Rgba::Hex(0xF2C14E));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The hair behind the head for the Bob and Wavy styles. It reaches 12 pixels past the widest part
// of the face and 10 above the skull, and is filled darker than the front hair so the two layers
// stay distinct.
void DrawHairBack(cairo_t* cr, const Looks& l) {
    FaceGeom g = Geom(l.face);
    double w = g.midW + 12, top = kHeadY - g.h - 10;
    // y points down, so the Wavy back ends higher, at -118, than the other at -102.
    double bottom = l.hair == HairStyle::Wavy ? kHeadY + 22 : kHeadY + 38;
    auto back = [=](cairo_t* c) {
        std::vector<Pt> right = {
            {0, top},        {w * 0.85, top + 14}, {w + 3, kHeadY - 10}, {w + 2, bottom - 12},
            {w - 8, bottom}, {w - 26, bottom - 4}};
        std::vector<Pt> pts = right;
        // A single centre point 30 pixels above the lower edge makes a notch between the two sides
        // of the hair. Mirror is not used because this point has to go between the two halves: 6
        // points, this one, then 5 mirrored ones, as the top point lies on the axis.
        pts.push_back({0, bottom - 30});
        for (auto it = right.rbegin(); it != right.rend(); ++it)
            if (it->x > 0.01) pts.push_back({-it->x, it->y});
        SmoothClosed(c, pts);
    };
    InkOutline(cr, {back}, kInkW);
    Fill(cr, back, l.hairColor.Shade(0.25));
    ShadeInside(cr, back, l.hairColor.Shade(0.5), -8, -8);
}

// Layers the clothing from back to front: neck, jacket, shirt, collar, neckwear, lapels, buttons,
// then the signs of rank. Later layers hide the raw edges of earlier ones, so the order of the
// blocks is part of the drawing.
void DrawBody(cairo_t* cr, const Looks& l) {
    const Rgba gold = Rgba::Hex(0xF2C14E);
    // Both silhouettes go into one call so that they share an outer contour, with no ink line
    // where the neck enters the jacket.
    InkOutline(cr, {BodyPath, NeckPath}, kInkW);
    // Neck.
    Fill(cr, NeckPath, l.skin.Shade(0.12));
    // The shift is straight down, so the dark band lies along the top 12 pixels of the neck, from
    // y = -108 to -96, under the head.
    ShadeInside(cr, NeckPath, l.skin.Shade(0.4), 0, 12);
    // Jacket.
    cairo_new_path(cr);
    BodyPath(cr);
    LinearSource(cr, -60, -90, 60, 0, {{0, l.suit.Lighter(0.10)}, {1, l.suit}});
    cairo_fill(cr);
    ShadeInside(cr, BodyPath, l.suit.Shade(0.4), -16, -5);
    // Shirt opening.
    double vBottom = l.neckwear == Neckwear::Cravat ? -20 : -26;
    auto shirt = [vBottom](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, -27, -82);
        cairo_line_to(c, 27, -82);
        cairo_line_to(c, 3, vBottom - 2);
        cairo_curve_to(c, 1, vBottom, -1, vBottom, -3, vBottom - 2);
        cairo_close_path(c);
    };
    Fill(cr, shirt, l.shirt);
    ShadeInside(cr, shirt, l.shirt.Shade(0.18), 6, -4);
    // Collar points.
    auto collar = [](cairo_t* c) {
        // The factor s mirrors one shape to both sides; the same pattern recurs throughout the
        // figure. Each side starts its own sub-path, so no line joins the two.
        for (double s : {-1.0, 1.0}) {
            cairo_new_sub_path(c);
            cairo_move_to(c, s * 2, -80);
            cairo_line_to(c, s * 22, -86);
            cairo_line_to(c, s * 15, -64);
            cairo_close_path(c);
        }
    };
    Fill(cr, collar, l.shirt.Lighter(0.2));
    Stroke(cr, collar, kInk.WithAlpha(0.45), 2);
    // Neckwear.
    if (l.neckwear == Neckwear::Tie) {
        auto knot = [](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_move_to(c, -7, -79);
            cairo_line_to(c, 7, -79);
            cairo_line_to(c, 5, -69);
            cairo_line_to(c, -5, -69);
            cairo_close_path(c);
        };
        auto blade = [](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_move_to(c, -5, -69);
            cairo_line_to(c, 5, -69);
            cairo_line_to(c, 10, -36);
            cairo_line_to(c, 0, -25);
            cairo_line_to(c, -10, -36);
            cairo_close_path(c);
        };
        // The blade is painted before the knot, which then covers its flat upper edge.
        Fill(cr, blade, l.tie);
        cairo_save(cr);
        cairo_new_path(cr);
        blade(cr);
        cairo_clip(cr);
        // Gives stripes starting at y = -70, -59, -48, -37 and -26, each falling 8 pixels across
        // its width. They run from x = -12 to 12 while the blade is at most 10 to each side, so
        // the clip has to trim them.
        for (double y = -70; y < -20; y += 11) {
            cairo_new_path(cr);
            cairo_move_to(cr, -12, y);
            cairo_line_to(cr, 12, y + 8);
            SetColor(cr, l.tie.Lighter(0.35).WithAlpha(0.55));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
        ShadeInside(cr, blade, l.tie.Shade(0.35), -4, -2);
        Stroke(cr, blade, kInk.WithAlpha(0.5), 2);
        Fill(cr, knot, l.tie.Shade(0.1));
        Stroke(cr, knot, kInk.WithAlpha(0.5), 2);
    } else if (l.neckwear == Neckwear::Bow) {
        auto bow = [](cairo_t* c) {
            for (double s : {-1.0, 1.0}) {
                cairo_new_sub_path(c);
                cairo_move_to(c, 0, -76);
                cairo_curve_to(c, s * 8, -84, s * 20, -86, s * 21, -78);
                cairo_curve_to(c, s * 22, -70, s * 10, -68, 0, -74);
                cairo_close_path(c);
            }
        };
        Fill(cr, bow, l.tie);
        ShadeInside(cr, bow, l.tie.Shade(0.35), 0, -3);
        Stroke(cr, bow, kInk.WithAlpha(0.55), 2.2);
        Fill(
            cr, [](cairo_t* c) { RoundedRect(c, -5, -80, 10, 9, 3); }, l.tie.Shade(0.15));
    } else {
        // A lace cravat: three ruffled tiers.
        for (int i = 0; i < 3; ++i) {
            // The tiers start at y = -78, -64 and -50 with widths of 12, 16 and 20. Each reaches
            // nearly 17 pixels down but the next begins after 14, so going from top to bottom lets
            // every lower ruffle cover the edge of the one above.
            double y = -78 + i * 14, w = 12 + i * 4;
            auto ruffle = [y, w](cairo_t* c) {
                cairo_new_sub_path(c);
                cairo_move_to(c, -w * 0.6, y);
                cairo_line_to(c, w * 0.6, y);
                cairo_curve_to(c, w, y + 8, w * 0.5, y + 16, w * 0.25, y + 13);
                cairo_curve_to(c, 0, y + 18, 0, y + 18, -w * 0.25, y + 13);
                cairo_curve_to(c, -w * 0.5, y + 16, -w, y + 8, -w * 0.6, y);
                cairo_close_path(c);
            };
            Fill(cr, ruffle, Rgba::Hex(0xFFFDF6));
            ShadeInside(cr, ruffle, Rgba::Hex(0xE3DCCB), 0, -4);
            Stroke(cr, ruffle, kInk.WithAlpha(0.4), 1.8);
        }
    }
    // Lapels.
    auto lapels = [](cairo_t* c) {
        for (double s : {-1.0, 1.0}) {
            cairo_new_sub_path(c);
            cairo_move_to(c, s * 27, -82);
            cairo_line_to(c, s * 40, -78);
            cairo_line_to(c, s * 36, -62);
            cairo_line_to(c, s * 26, -60);
            cairo_line_to(c, s * 4, -27);
            cairo_close_path(c);
        }
    };
    // Painted after the neckwear so that the lapels cover whatever sticks out past the shirt
    // opening, such as the wide lower ruffle of the cravat.
    Fill(cr, lapels, l.suit.Shade(0.18));
    Stroke(cr, lapels, kInk.WithAlpha(0.45), 2);
    // Buttons.
    for (double y : {-16.0, -6.0}) {
        Fill(
            cr, [y](cairo_t* c) { Circle(c, 0, y, 3.2); }, l.suit.Shade(0.6));
        Fill(
            cr, [y](cairo_t* c) { Circle(c, -0.8, y - 0.8, 1.2); }, l.suit.Lighter(0.4));
    }
    // Only the two lowest tiers have the pocket handkerchief. On tier 1 the sash is painted
    // afterwards and covers part of it.
    if (l.tier < 2) {
        auto pocket = [](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_move_to(c, 40, -52);
            cairo_line_to(c, 46, -60);
            cairo_line_to(c, 50, -54);
            cairo_line_to(c, 55, -61);
            cairo_line_to(c, 58, -52);
            cairo_close_path(c);
        };
        Fill(cr, pocket, l.tie.Lighter(0.3));
        Stroke(
            cr,
            [](cairo_t* c) {
                cairo_move_to(c, 37, -52);
                cairo_line_to(c, 61, -52);
            },
            l.suit.Shade(0.5), 2.5);
    }
    // Sash: from the figure's left shoulder (viewer's right) to the opposite hip.
    if (l.sash) {
        auto band = [](cairo_t* c) {
            // The band is a thick line from a to b. The unit normal times the half width hw gives
            // the corner offsets: with dx = -154, dy = 82 and a length of about 174.5, nx is about
            // -6.1 and ny about -11.5, which makes a band 26 pixels wide.
            double ax = 70, ay = -80, bx = -84, by = 2, hw = 13;
            double dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
            double nx = -dy / len * hw, ny = dx / len * hw;
            cairo_new_sub_path(c);
            cairo_move_to(c, ax + nx, ay + ny);
            cairo_line_to(c, bx + nx, by + ny);
            cairo_line_to(c, bx - nx, by - ny);
            cairo_line_to(c, ax - nx, ay - ny);
            cairo_close_path(c);
        };
        // Two clips are nested here. The outer one keeps the sash on the jacket, as its ends reach
        // past the torso; the inner one limits the stripe and the gold edges to the band. The
        // inner restore drops only the second clip, so the shading that follows is still held to
        // the jacket.
        cairo_save(cr);
        cairo_new_path(cr);
        BodyPath(cr);
        cairo_clip(cr);
        Fill(cr, band, l.sashColor);
        cairo_save(cr);
        cairo_new_path(cr);
        band(cr);
        cairo_clip(cr);
        // A lighter middle stripe and gold edges.
        cairo_new_path(cr);
        cairo_move_to(cr, 70, -80);
        cairo_line_to(cr, -84, 2);
        SetColor(cr, l.sashColor.Lighter(0.3).WithAlpha(0.7));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        cairo_new_path(cr);
        band(cr);
        SetColor(cr, gold);
        // Centred on the band's border and clipped to its inside, so 3 pixels of gold remain along
        // each edge.
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        cairo_restore(cr);
        ShadeInside(cr, band, l.sashColor.Shade(0.35).WithAlpha(0.5), 0, -6);
        cairo_restore(cr);
        if (l.tier >= 2) {
            // Rosette where the sash meets the hip.
            for (int ring = 0; ring < 3; ++ring) {
                // Radii of 12, 8 and 4, drawn from large to small so each ring stays visible
                // around the next. The outline after the loop repeats the largest ring, with 9.6
                // being 12 * 0.8, and has to change along with it.
                double r = 12 - ring * 4;
                Rgba c = ring == 1 ? l.sashColor.Lighter(0.2) : gold;
                Fill(
                    cr, [r](cairo_t* cc) { StarPath(cc, -60, -12, 10, r, r * 0.8, 0, 0.3); }, c);
            }
            Stroke(
                cr, [](cairo_t* cc) { StarPath(cc, -60, -12, 10, 12, 9.6, 0, 0.3); }, kInk.WithAlpha(0.45),
                1.6);
        }
    }
    // Medals on the figure's right breast (viewer's left).
    for (int i = 0; i < l.medals; ++i) {
        // The medals hang at x = -58, -45, -32 and -19. The step of 13 equals the diameter of a
        // disc, so neighbours just touch, and a fifth medal would move past the middle of the
        // chest.
        double x = -58 + i * 13, y = -60;
        Rgba a = i % 2 ? Rgba::Hex(0x2F6FD6) : Rgba::Hex(0xD8343F);
        Fill(
            cr, [x, y](cairo_t* c) { cairo_rectangle(c, x - 5, y, 10, 12); }, a);
        Fill(
            cr, [x, y](cairo_t* c) { cairo_rectangle(c, x - 1.5, y, 3, 12); }, Rgba::Hex(0xFFFFFF));
        Stroke(
            cr, [x, y](cairo_t* c) { cairo_rectangle(c, x - 5, y, 10, 12); }, kInk.WithAlpha(0.45), 1.5);
        // The third medal is silver and the others are gold; the ribbons alternate between red and
        // blue.
        Rgba m = i == 2 ? Rgba::Hex(0xC9D2DE) : gold;
        Fill(
            cr, [x, y](cairo_t* c) { Circle(c, x, y + 19, 6.5); }, m);
        Fill(
            cr, [x, y](cairo_t* c) { StarPath(c, x, y + 19, 5, 4.2, 1.9, 0); }, m.Shade(0.3));
        Stroke(
            cr, [x, y](cairo_t* c) { Circle(c, x, y + 19, 6.5); }, kInk.WithAlpha(0.5), 1.6);
    }
    // The grand order star for the top tier.
    if (l.tier >= 4) {
        Fill(
            cr, [](cairo_t* c) { StarPath(c, 52, -40, 8, 17, 8, 0); }, Rgba::Hex(0xE8EEF5));
        Fill(
            cr, [](cairo_t* c) { StarPath(c, 52, -40, 8, 17, 8, 0); }, Rgba::Hex(0xE8EEF5));
        ShadeInside(
            cr, [](cairo_t* c) { StarPath(c, 52, -40, 8, 17, 8, 0); }, Rgba::Hex(0xAFBACB), -3, -3);
        Stroke(
            cr, [](cairo_t* c) { StarPath(c, 52, -40, 8, 17, 8, 0); }, kInk.WithAlpha(0.5), 1.8);
        Fill(
            cr, [](cairo_t* c) { Circle(c, 52, -40, 6.5); }, Rgba::Hex(0xD8343F));
        Fill(
            cr, [](cairo_t* c) { Circle(c, 50, -42, 2.2); }, Rgba::Hex(0xFFFFFF).WithAlpha(0.8));
    }
    // Epaulettes with a gold fringe.
    if (l.epaulettes) {
        for (double s : {-1.0, 1.0}) {
            // Each epaulette is drawn around its own origin, then placed and tilted. The sign of s
            // mirrors the angle, so both slope down toward the arms. The restore at the end of the
            // loop keeps one side's transform from carrying over to the next.
            cairo_save(cr);
            cairo_translate(cr, s * 68, -74);
            cairo_rotate(cr, s * 0.32);
            // Nine fringe strands from x = -16.8 to 16.8, spreading slightly toward the bottom.
            // They come before the pad, which hides their upper ends.
            for (int k = -4; k <= 4; ++k) {
                double fx = k * 4.2;
                Stroke(
                    cr,
                    [fx](cairo_t* c) {
                        cairo_move_to(c, fx, 2);
                        cairo_line_to(c, fx * 1.1, 16);
                    },
                    gold.Shade(0.25), 3.2);
            }
            auto pad = [](cairo_t* c) { Ellipse(c, 0, 0, 22, 9); };
            Fill(cr, pad, gold);
            ShadeInside(cr, pad, gold.Shade(0.35), -3, -3);
            Stroke(cr, pad, kInk.WithAlpha(0.5), 2);
            cairo_restore(cr);
        }
    }
    // Ermine stole over the shoulders (with the cape of the top tier).
    if (l.ermine) {
        auto stole = [](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_move_to(c, -90, -40);
            cairo_curve_to(c, -90, -70, -70, -86, -34, -90);
            cairo_line_to(c, 34, -90);
            cairo_curve_to(c, 70, -86, 90, -70, 90, -40);
            cairo_line_to(c, 70, -38);
            cairo_curve_to(c, 70, -62, 56, -72, 30, -74);
            cairo_line_to(c, -30, -74);
            cairo_curve_to(c, -56, -72, -70, -62, -70, -38);
            cairo_close_path(c);
        };
        // The stole lies on top of a finished jacket, so it needs its own, thinner outline instead
        // of sharing the one drawn at the start.
        InkOutline(cr, {stole}, 3.5);
        Fill(cr, stole, Rgba::Hex(0xFFFDF8));
        ShadeInside(cr, stole, Rgba::Hex(0xDCD6E6), -6, -6);
        for (const auto& [px, py] : std::array<std::pair<double, double>, 6>{
                 {{-80, -52}, {-60, -76}, {-20, -83}, {22, -83}, {60, -76}, {80, -52}}}) {
            Fill(
                cr,
                [x = px, y = py](cairo_t* c) {
                    cairo_new_sub_path(c);
                    cairo_move_to(c, x, y - 4);
                    cairo_curve_to(c, x + 3, y, x + 2, y + 4, x, y + 6);
                    cairo_curve_to(c, x - 2, y + 4, x - 3, y, x, y - 4);
                    cairo_close_path(c);
                },
                Rgba::Hex(0x1D1F2A));
        }
    } else if (l.cape) {
        // A gold chain holding the cape.
        Stroke(
            cr,
            [](cairo_t* c) {
                cairo_move_to(c, -44, -78);
                cairo_curve_to(c, -20, -62, 20, -62, 44, -78);
            },
            gold.Shade(0.2), 3.5);
        // The clasps sit at (44, -78) and its mirror image, exactly where the chain starts and
        // ends, and cover its tips.
        for (double s : {-1.0, 1.0}) {
            Fill(
                cr, [s](cairo_t* c) { Circle(c, s * 44, -78, 7); }, gold);
            Stroke(
                cr, [s](cairo_t* c) { Circle(c, s * 44, -78, 7); }, kInk.WithAlpha(0.5), 1.8);
        }
    }
}

// Draws the ears, face, cheeks, nose and brows. Eyes, mouth, beard and hair are separate parts, so
// the rig can switch or layer them.
void DrawHead(cairo_t* cr, const Looks& l) {
    FaceGeom g = Geom(l.face);
    auto face = [g](cairo_t* c) { FacePath(c, g); };
    auto ears = [g](cairo_t* c) { EarPaths(c, g); };
    InkOutline(cr, {face, ears}, kInkW);
    // Ears first, then the face over them, so the outline shared by both leaves no line where they
    // join.
    Fill(cr, ears, l.skin);
    ShadeInside(cr, ears, l.skin.Shade(0.3), 0, -4);
    for (double s : {-1.0, 1.0})
        Fill(
            cr, [g, s](cairo_t* c) { Ellipse(c, kHeadX + s * (g.midW + 1), kHeadY + 3, 5, 8); },
            l.skin.Shade(0.35));
    Fill(cr, face, l.skin);
    ShadeInside(cr, face, l.skin.Shade(0.3), -10, -8);
    // Soft light on the forehead.
    Fill(
        cr,
        [g](cairo_t* c) {
            Ellipse(c, kHeadX - g.topW * 0.35, kHeadY - g.h * 0.5, g.topW * 0.35, g.h * 0.22);
        },
        Rgba::Hex(0xFFFFFF).WithAlpha(0.18));
    // Cheeks.
    for (double s : {-1.0, 1.0})
        Fill(
            cr, [g, s](cairo_t* c) { Ellipse(c, kHeadX + s * g.midW * 0.56, kHeadY + 17, 10, 6.5); },
            Rgba::Hex(0xFF6F7D).WithAlpha(0.32));
    // Nose.
    Rgba nose = l.skin.Shade(0.16);
    // Every nose has to cover the spot 3 left of and 8 below the face centre, because the
    // highlight after the switch is drawn there for all kinds.
    switch (l.nose) {
    case NoseKind::Button:
        Fill(
            cr, [](cairo_t* c) { Ellipse(c, kHeadX, kHeadY + 11, 7, 6); }, nose);
        break;
    case NoseKind::Round:
        Fill(
            cr, [](cairo_t* c) { Ellipse(c, kHeadX, kHeadY + 10, 10, 8.5); }, nose);
        break;
    case NoseKind::Long:
        Fill(
            cr,
            [](cairo_t* c) {
                cairo_new_sub_path(c);
                cairo_move_to(c, kHeadX - 2, kHeadY - 6);
                cairo_curve_to(c, kHeadX - 4, kHeadY + 4, kHeadX - 10, kHeadY + 12, kHeadX - 6, kHeadY + 16);
                cairo_curve_to(c, kHeadX - 2, kHeadY + 19, kHeadX + 6, kHeadY + 19, kHeadX + 8, kHeadY + 14);
                cairo_curve_to(c, kHeadX + 9, kHeadY + 10, kHeadX + 4, kHeadY + 4, kHeadX + 3, kHeadY - 6);
                cairo_close_path(c);
            },
            nose);
        break;
    case NoseKind::Wide:
        Fill(
            cr, [](cairo_t* c) { Ellipse(c, kHeadX, kHeadY + 12, 12.5, 7); }, nose);
        break;
    }
    Fill(
        cr, [](cairo_t* c) { Ellipse(c, kHeadX - 3, kHeadY + 8, 3, 2.2); },
        Rgba::Hex(0xFFFFFF).WithAlpha(0.45));
    // Brows.
    Rgba brow = l.hair == HairStyle::Bald ? l.hairColor.Shade(0.3) : l.hairColor.Shade(0.35);
    // Very light hair such as 0xEDEDEF is darkened less, so the brows stay pale like the hair.
    // This also replaces the value chosen for bald heads.
    if (l.hairColor.Luma() > 0.8) brow = l.hairColor.Shade(0.25);
    double by = kHeadY - 19;
    for (double s : {-1.0, 1.0}) {
        // x0 is the end near the nose and x1 the outer end, 11 and 31 pixels from the centre.
        // Adding multiples of s moves away from the nose on either side, so each brow shape is
        // written once.
        double x0 = kHeadX + s * 11, x1 = kHeadX + s * 31;
        switch (l.brows) {
        case Brows::Arched:
            Stroke(
                cr,
                [=](cairo_t* c) {
                    cairo_move_to(c, x0, by + 1);
                    cairo_curve_to(c, x0 + s * 6, by - 7, x1 - s * 6, by - 7, x1, by);
                },
                brow, 5);
            break;
        case Brows::Straight:
            Stroke(
                cr,
                [=](cairo_t* c) {
                    cairo_move_to(c, x0, by - 2);
                    cairo_line_to(c, x1, by - 4);
                },
                brow, 5.5);
            break;
        case Brows::Bushy:
            Fill(
                cr,
                [=](cairo_t* c) {
                    cairo_new_sub_path(c);
                    cairo_move_to(c, x0, by + 1);
                    cairo_curve_to(c, x0 + s * 4, by - 9, x1, by - 10, x1 + s * 2, by - 2);
                    cairo_curve_to(c, x1 - s * 6, by - 3, x0 + s * 6, by - 2, x0, by + 1);
                    cairo_close_path(c);
                },
                brow);
            break;
        case Brows::Thin:
            Stroke(
                cr,
                [=](cairo_t* c) {
                    cairo_move_to(c, x0 + s * 1, by - 1);
                    cairo_curve_to(c, x0 + s * 7, by - 6, x1 - s * 5, by - 6, x1 - s * 1, by - 2);
                },
                brow, 3.4);
            break;
        }
    }
}

// Draws both eyes, either open or closed. The two states are separate parts, so a blink only
// changes which sprite is shown.
void DrawEyes(cairo_t* cr, const Looks& l, bool closed) {
    double ey = kHeadY + 0;
    for (double s : {-1.0, 1.0}) {
        double ex = kHeadX + s * 20;
        // The closed lid is a single curved stroke per side; the rest of the loop body applies to
        // open eyes only.
        if (closed) {
            Stroke(
                cr,
                [=](cairo_t* c) {
                    cairo_move_to(c, ex - 10, ey - 1);
                    cairo_curve_to(c, ex - 5, ey + 6, ex + 5, ey + 6, ex + 10, ey - 1);
                },
                kInk.WithAlpha(0.9), 4.2);
            continue;
        }
        auto white = [=](cairo_t* c) { Ellipse(c, ex, ey, 10.5, 12.5); };
        Fill(cr, white, Rgba::Hex(0xFFFFFF));
        ShadeInside(cr, white, Rgba::Hex(0xDCE3F0), 0, 3);
        // The s term moves the iris and pupil 1 pixel outward on each side. The highlights below
        // add a fixed offset instead, so both eyes catch the light at the same side.
        Fill(
            cr, [=](cairo_t* c) { Ellipse(c, ex + s * 1, ey + 2, 7.4, 8.6); }, l.iris);
        Fill(
            cr, [=](cairo_t* c) { Ellipse(c, ex + s * 1, ey + 2.5, 4.6, 5.4); }, Rgba::Hex(0x141826));
        Fill(
            cr, [=](cairo_t* c) { Circle(c, ex + s * 1 - 2.6, ey - 1.6, 2.8); }, Rgba::Hex(0xFFFFFF));
        Fill(
            cr, [=](cairo_t* c) { Circle(c, ex + s * 1 + 2.4, ey + 4.4, 1.2); },
            Rgba::Hex(0xFFFFFF).WithAlpha(0.9));
        Stroke(cr, white, kInk.WithAlpha(0.75), kLineW);
    }
}

void DrawMouth(cairo_t* cr, const Looks& l) {
    double my = kHeadY + 30;
    Rgba lip = Rgba::Hex(0x7A2431);
    switch (l.mouth) {
    case MouthKind::Smile:
        Stroke(
            cr,
            [=](cairo_t* c) {
                cairo_move_to(c, -15, my - 3);
                cairo_curve_to(c, -8, my + 7, 8, my + 7, 15, my - 3);
            },
            kInk.WithAlpha(0.85), 4);
        break;
    case MouthKind::Grin:
    case MouthKind::Open: {
        // Grin and Open share one shape: half width 17 and depth 13 for the grin, 13 and 15 for
        // the open mouth. The depth is that of the curve's control points, so the grin's lowest
        // point is about 8.75 below my, not 13.
        double w = l.mouth == MouthKind::Grin ? 17 : 13, d = l.mouth == MouthKind::Grin ? 13 : 15;
        auto m = [=](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_move_to(c, -w, my - 4);
            cairo_curve_to(c, -w * 0.6, my - 1, w * 0.6, my - 1, w, my - 4);
            cairo_curve_to(c, w * 0.8, my + d, -w * 0.8, my + d, -w, my - 4);
            cairo_close_path(c);
        };
        Fill(cr, m, lip);
        // Teeth and tongue are simple shapes larger than the mouth, cut to size by this clip. The
        // tongue's centre lies below the lower lip: for a grin at 11.05 against 8.75, so only its
        // rounded top shows.
        cairo_save(cr);
        cairo_new_path(cr);
        m(cr);
        cairo_clip(cr);
        if (l.mouth == MouthKind::Grin)
            Fill(
                cr, [=](cairo_t* c) { cairo_rectangle(c, -w, my - 6, 2 * w, 7); }, Rgba::Hex(0xFFFFFF));
        Fill(
            cr, [=](cairo_t* c) { Ellipse(c, 0, my + d * 0.85, w * 0.6, 6); }, Rgba::Hex(0xF0737F));
        cairo_restore(cr);
        // The rim is stroked after the clip is gone, so its full width shows and covers the cut
        // edges of the teeth and tongue.
        Stroke(cr, m, kInk.WithAlpha(0.85), 3);
        break;
    }
    case MouthKind::Smirk:
        Stroke(
            cr,
            [=](cairo_t* c) {
                cairo_move_to(c, -13, my + 1);
                cairo_curve_to(c, -4, my + 6, 8, my + 4, 15, my - 5);
            },
            kInk.WithAlpha(0.85), 4);
        Stroke(
            cr,
            [=](cairo_t* c) {
                cairo_move_to(c, 12, my - 7);
                cairo_line_to(c, 17, my - 3);
            },
            kInk.WithAlpha(0.6), 2.5);
        break;
    }
}

// Appends two mirrored halves that meet on the centre line between y - 3 and y + 3. Neither half
// crosses that line, so they do not overlap although they run in opposite directions.
void MoustachePath(cairo_t* c, bool handlebar) {
    double y = kHeadY + 20;
    for (double s : {-1.0, 1.0}) {
        cairo_new_sub_path(c);
        cairo_move_to(c, 0, y - 3);
        if (handlebar) {
            cairo_curve_to(c, s * 10, y - 8, s * 22, y - 4, s * 28, y + 2);
            cairo_curve_to(c, s * 33, y + 6, s * 36, y - 2, s * 33, y - 8);
            cairo_curve_to(c, s * 38, y - 4, s * 38, y + 10, s * 28, y + 8);
            cairo_curve_to(c, s * 18, y + 8, s * 8, y + 6, 0, y + 3);
        } else {
            cairo_curve_to(c, s * 10, y - 9, s * 24, y - 6, s * 26, y + 4);
            cairo_curve_to(c, s * 18, y + 7, s * 8, y + 6, 0, y + 3);
        }
        cairo_close_path(c);
    }
}

// Each beard combines up to two shapes, and the moustache belongs to every kind. Where there are
// two, both are outlined together and the moustache is filled last so that it lies over the other
// shape.
void DrawBeard(cairo_t* cr, const Looks& l) {
    FaceGeom g = Geom(l.face);
    Rgba hair = l.hairColor;
    std::vector<PathFn> shapes;
    auto moustache = [h = l.beard == Beard::Handlebar](cairo_t* c) { MoustachePath(c, h); };
    auto full = [g](cairo_t* c) {
        // Follows the jaw from ear to ear, with room left for the mouth.
        double top = kHeadY + 2;
        // The outer edge follows the jaw and ends 16 pixels below the chin; the inner edge comes
        // back at 44 below the face centre. The mouth is centred 30 below, so it stays on bare
        // skin.
        cairo_new_sub_path(c);
        cairo_move_to(c, kHeadX - g.midW + 1, top);
        cairo_curve_to(c, kHeadX - g.jawW - 2, kHeadY + g.h * 0.6, kHeadX - g.chinW - 14, kHeadY + g.h + 14,
                       kHeadX, kHeadY + g.h + 16);
        cairo_curve_to(c, kHeadX + g.chinW + 14, kHeadY + g.h + 14, kHeadX + g.jawW + 2, kHeadY + g.h * 0.6,
                       kHeadX + g.midW - 1, top);
        cairo_curve_to(c, kHeadX + g.midW - 10, kHeadY + 26, kHeadX + 22, kHeadY + 44, kHeadX, kHeadY + 44);
        cairo_curve_to(c, kHeadX - 22, kHeadY + 44, kHeadX - g.midW + 10, kHeadY + 26, kHeadX - g.midW + 1,
                       top);
        cairo_close_path(c);
    };
    // Starts 42 pixels below the face centre, just under the mouth, and hangs 14 pixels past the
    // chin whatever the length of the face.
    auto goatee = [g](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, -13, kHeadY + 42);
        cairo_curve_to(c, -12, kHeadY + g.h + 6, -4, kHeadY + g.h + 14, 0, kHeadY + g.h + 14);
        cairo_curve_to(c, 4, kHeadY + g.h + 14, 12, kHeadY + g.h + 6, 13, kHeadY + 42);
        cairo_curve_to(c, 6, kHeadY + 45, -6, kHeadY + 45, -13, kHeadY + 42);
        cairo_close_path(c);
    };
    auto chops = [g](cairo_t* c) {
        for (double s : {-1.0, 1.0}) {
            cairo_new_sub_path(c);
            cairo_move_to(c, kHeadX + s * (g.midW - 1), kHeadY - 18);
            cairo_curve_to(c, kHeadX + s * (g.midW + 2), kHeadY + 8, kHeadX + s * (g.jawW - 2), kHeadY + 30,
                           kHeadX + s * 24, kHeadY + 30);
            cairo_curve_to(c, kHeadX + s * 16, kHeadY + 30, kHeadX + s * 18, kHeadY + 18, kHeadX + s * 26,
                           kHeadY + 14);
            cairo_curve_to(c, kHeadX + s * (g.midW - 12), kHeadY + 8, kHeadX + s * (g.midW - 10), kHeadY - 8,
                           kHeadX + s * (g.midW - 9), kHeadY - 18);
            cairo_close_path(c);
        }
    };
    switch (l.beard) {
    case Beard::None:
        return;
    case Beard::Moustache:
    case Beard::Handlebar:
        InkOutline(cr, {moustache}, 3.5);
        Fill(cr, moustache, hair);
        ShadeInside(cr, moustache, hair.Shade(0.4), 0, -4);
        return;
    case Beard::Goatee:
        InkOutline(cr, {moustache, goatee}, 3.5);
        Fill(cr, goatee, hair);
        ShadeInside(cr, goatee, hair.Shade(0.4), -4, -4);
        Fill(cr, moustache, hair);
        ShadeInside(cr, moustache, hair.Shade(0.4), 0, -4);
        return;
    case Beard::Full:
        InkOutline(cr, {full, moustache}, 4);
        Fill(cr, full, hair);
        ShadeInside(cr, full, hair.Shade(0.4), -8, -8);
        // Slightly darker than the beard, so the moustache remains visible where the two overlap.
        Fill(cr, moustache, hair.Shade(0.08));
        ShadeInside(cr, moustache, hair.Shade(0.4), 0, -4);
        return;
    case Beard::Chops:
        InkOutline(cr, {chops, moustache}, 3.5);
        Fill(cr, chops, hair);
        ShadeInside(cr, chops, hair.Shade(0.4), -4, -4);
        Fill(cr, moustache, hair);
        ShadeInside(cr, moustache, hair.Shade(0.4), 0, -4);
        return;
    }
}

// Fills each lens with a faint tint, adds a glint, then strokes the rim over both. Bridge and side
// arms follow unless it is a monocle.
void DrawGlasses(cairo_t* cr, const Looks& l) {
    double ey = kHeadY;
    Rgba f = l.glassesColor;
    Rgba lens = Rgba::Hex(0xDDEEFF).WithAlpha(0.28);
    auto lensShape = [&](cairo_t* c, double ex) {
        switch (l.glasses) {
        case Glasses::Round:
        case Glasses::Monocle:
            Circle(c, ex, ey, 14.5);
            break;
        case Glasses::Square:
            RoundedRect(c, ex - 15, ey - 12, 30, 24, 6);
            break;
        case Glasses::Half:
            RoundedRect(c, ex - 15, ey - 5, 30, 17, 7);
            break;
        case Glasses::None:
            break;
        }
    };
    // A monocle uses only the eye on the viewer's right. The values match the eye centres in
    // DrawEyes, 20 pixels to each side, and have to move with them.
    std::vector<double> eyes =
        l.glasses == Glasses::Monocle ? std::vector<double>{20} : std::vector<double>{-20, 20};
    for (double ex : eyes) {
        Fill(
            cr, [&](cairo_t* c) { lensShape(c, ex); }, lens);
        // A glint across the lens.
        cairo_save(cr);
        cairo_new_path(cr);
        lensShape(cr, ex);
        cairo_clip(cr);
        Stroke(
            cr,
            [=](cairo_t* c) {
                cairo_move_to(c, ex - 12, ey + 2);
                cairo_line_to(c, ex - 2, ey - 12);
            },
            Rgba::Hex(0xFFFFFF).WithAlpha(0.7), 3);
        cairo_restore(cr);
        Stroke(
            cr, [&](cairo_t* c) { lensShape(c, ex); }, f, l.glasses == Glasses::Half ? 3.6 : 4);
    }
    // The cord starts at (32, ey + 8), which is 12 across and 8 down from the lens centre, about
    // 14.4 away, and so right on the rim of radius 14.5. Returning here skips the bridge and the
    // arms, which need two lenses.
    if (l.glasses == Glasses::Monocle) {
        Stroke(
            cr,
            [=](cairo_t* c) {
                cairo_move_to(c, 32, ey + 8);
                cairo_curve_to(c, 40, ey + 30, 44, ey + 46, 36, ey + 64);
            },
            Rgba::Hex(0xC99A2E), 2);
        return;
    }
    Stroke(
        cr,
        [=](cairo_t* c) {
            cairo_move_to(c, -6, ey - 2);
            cairo_curve_to(c, -3, ey - 6, 3, ey - 6, 6, ey - 2);
        },
        f, 3.5);
    FaceGeom g = Geom(l.face);
    for (double s : {-1.0, 1.0})
        Stroke(
            cr,
            [=](cairo_t* c) {
                // The arm runs from the outer edge of the lens to just inside the widest part of
                // the face, so its length follows the face shape.
                cairo_move_to(c, s * 34, ey - 3);
                cairo_line_to(c, s * (g.midW - 1), ey - 5);
            },
            f, 3.5);
}

// The hair cap over the top of the head, by style.
void HairPath(cairo_t* c, const Looks& l) {
    // Except for the bald tufts, each style is one closed curve that goes from left to right over
    // the skull and returns along the hairline. The offsets are relative to the face centre and
    // mostly built from the face sizes, so a style fits every face. A style that rises higher also
    // needs a matching allowance in RenderIcon.
    FaceGeom g = Geom(l.face);
    double cx = kHeadX, cy = kHeadY, h = g.h, w = g.midW, t = g.topW;
    auto at = [&](std::vector<Pt> pts) {
        for (auto& p : pts) {
            p.x += cx;
            p.y += cy;
        }
        SmoothClosed(c, pts);
    };
    switch (l.hair) {
    case HairStyle::Bald:
        // Tufts above the ears.
        for (double s : {-1.0, 1.0}) {
            std::vector<Pt> tuft = {{s * (w - 4), -34}, {s * (w + 3), -30}, {s * (w + 5), -20},
                                    {s * (w + 2), -12}, {s * (w - 1), -16}, {s * (w - 3), -26}};
            at(tuft);
        }
        return;
    case HairStyle::SidePart:
        at({{-w - 4, -10},
            {-w - 5, -40},
            {-t * 0.8, -h - 2},
            {-t * 0.2, -h - 12},
            {t * 0.6, -h - 8},
            {w + 5, -h * 0.55},
            {w + 4, -10},
            {w - 5, -22},
            {w - 8, -h * 0.45},
            {t * 0.2, -h * 0.62},
            {-t * 0.3, -h * 0.72},
            {-t * 0.45, -h * 0.64},
            {-w + 4, -h * 0.42},
            {-w + 3, -18}});
        return;
    case HairStyle::Pompadour:
        at({{-w - 4, -12},
            {-w - 5, -44},
            {-t * 0.7, -h - 12},
            {-t * 0.1, -h - 30},
            {t * 0.7, -h - 26},
            {w + 6, -h * 0.6},
            {w + 4, -12},
            {w - 5, -24},
            {w - 6, -h * 0.55},
            {t * 0.3, -h * 0.7},
            {-t * 0.2, -h * 0.66},
            {-w + 6, -h * 0.5},
            {-w + 3, -20}});
        return;
    case HairStyle::Curly: {
        // Fourteen points run along a half ellipse from the left side over the top to the right,
        // as angles from pi to 2 pi give negative y. Every second radius is 10 % larger, which
        // makes the curls. The five points after the loop bring the curve back along the hairline.
        std::vector<Pt> pts;
        int n = 13;
        for (int i = 0; i <= n; ++i) {
            double a = M_PI + M_PI * i / n;
            double rr = (i % 2 == 0) ? 1.0 : 1.1;
            pts.push_back({std::cos(a) * (w + 6) * rr, -6 + std::sin(a) * (h + 8) * rr});
        }
        pts.push_back({w - 6, -18});
        pts.push_back({t * 0.45, -h * 0.55});
        pts.push_back({t * 0.1, -h * 0.7});
        pts.push_back({-t * 0.3, -h * 0.56});
        pts.push_back({-w + 6, -18});
        at(pts);
        return;
    }
    case HairStyle::SlickBack:
        at({{-w - 3, -12},
            {-w - 3, -42},
            {-t * 0.7, -h - 4},
            {0, -h - 9},
            {t * 0.7, -h - 4},
            {w + 3, -42},
            {w + 3, -12},
            {w - 6, -26},
            {t * 0.55, -h * 0.74},
            {0, -h * 0.84},
            {-t * 0.55, -h * 0.74},
            {-w + 6, -26}});
        return;
    case HairStyle::Buzz:
        at({{-w - 2, -18},
            {-w - 2, -44},
            {-t * 0.7, -h - 1},
            {0, -h - 4},
            {t * 0.7, -h - 1},
            {w + 2, -44},
            {w + 2, -18},
            {w - 5, -30},
            {t * 0.5, -h * 0.68},
            {0, -h * 0.72},
            {-t * 0.5, -h * 0.68},
            {-w + 5, -30}});
        return;
    case HairStyle::Bob:
    case HairStyle::Wavy:
        // Fringe over the forehead; the long back is its own part.
        at({{-w - 8, 8},
            {-w - 9, -40},
            {-t * 0.7, -h - 8},
            {0, -h - 12},
            {t * 0.7, -h - 8},
            {w + 9, -40},
            {w + 8, 8},
            {w - 2, 0},
            {w - 4, -h * 0.35},
            {t * 0.45, -h * 0.5},
            {0, -h * 0.42},
            {-t * 0.3, -h * 0.58},
            {-w + 4, -h * 0.4},
            {-w + 2, 0}});
        return;
    case HairStyle::Bun:
        at({{-w - 3, -14},
            {-w - 3, -42},
            {-t * 0.7, -h - 4},
            {0, -h - 8},
            {t * 0.7, -h - 4},
            {w + 3, -42},
            {w + 3, -14},
            {w - 6, -28},
            {t * 0.5, -h * 0.7},
            {0, -h * 0.76},
            {-t * 0.5, -h * 0.7},
            {-w + 6, -28}});
        // The circle's lower edge reaches 1 pixel below the skull's top, so it merges with the
        // hair cap. Both are in one path and therefore share the outline.
        Circle(c, cx, cy - h - 18, 19);
        return;
    case HairStyle::FlatTop:
        at({{-w - 3, -14},
            {-w - 5, -50},
            {-t * 0.85, -h - 14},
            {-t * 0.3, -h - 20},
            {t * 0.3, -h - 20},
            {t * 0.85, -h - 14},
            {w + 5, -50},
            {w + 3, -14},
            {w - 6, -28},
            {t * 0.5, -h * 0.7},
            {0, -h * 0.74},
            {-t * 0.5, -h * 0.7},
            {-w + 6, -28}});
        return;
    }
}

// Fills the hair shape, then adds shine and strands inside a clip of the same shape so that
// neither spills onto the face.
void DrawHair(cairo_t* cr, const Looks& l) {
    auto hair = [&l](cairo_t* c) { HairPath(c, l); };
    InkOutline(cr, {hair}, kInkW);
    Fill(cr, hair, l.hairColor);
    ShadeInside(cr, hair, l.hairColor.Shade(0.42), -7, -8);
    FaceGeom g = Geom(l.face);
    // Shine.
    cairo_save(cr);
    cairo_new_path(cr);
    hair(cr);
    cairo_clip(cr);
    Stroke(
        cr,
        [g](cairo_t* c) {
            cairo_move_to(c, kHeadX - g.topW * 0.55, kHeadY - g.h * 0.72);
            cairo_curve_to(c, kHeadX - g.topW * 0.3, kHeadY - g.h * 0.98, kHeadX + g.topW * 0.1,
                           kHeadY - g.h - 2, kHeadX + g.topW * 0.3, kHeadY - g.h * 0.96);
        },
        l.hairColor.Lighter(0.45).WithAlpha(0.7), 4);
    // Strands, so short styles read as hair rather than a cap.
    if (l.hair != HairStyle::Bald && l.hair != HairStyle::Curly) {
        // A sweep of 1 slants the strands: the upper ends move 12 pixels left and the lower ends
        // 16 right. At 0 they just fan out from the middle.
        double sweep = l.hair == HairStyle::SidePart || l.hair == HairStyle::Pompadour ? 1 : 0;
        bool straightUp = l.hair == HairStyle::FlatTop;
        for (int i = -2; i <= 2; ++i) {
            double x0 = kHeadX + i * g.topW * 0.2 - sweep * 12, y0 = kHeadY - g.h - 4;
            double x1 = kHeadX + i * g.topW * 0.3 + sweep * 16, y1 = kHeadY - g.h * 0.62;
            if (straightUp) {
                // Equal x values at both ends, together with a sweep of 0, make the curve below a
                // straight vertical line. It starts 14 pixels above the skull, as this style
                // stands higher.
                x0 = x1 = kHeadX + i * g.topW * 0.28;
                y0 = kHeadY - g.h - 14;
            }
            Stroke(
                cr,
                [=](cairo_t* c) {
                    cairo_move_to(c, x0, y0);
                    cairo_curve_to(c, x0 + (x1 - x0) * 0.2 + sweep * 10, y0 + (y1 - y0) * 0.45,
                                   x1 - sweep * 4, y1 - (y1 - y0) * 0.3, x1, y1);
                },
                l.hairColor.Shade(0.38).WithAlpha(0.55), 2.6);
        }
    }
    if (l.hair == HairStyle::Curly) {
        // Nine small arcs along an inner ellipse, with angles from 1.1 pi to 1.98 pi, suggest
        // single curls.
        for (int i = 0; i < 9; ++i) {
            double a = M_PI * 1.1 + i * 0.11 * M_PI;
            double x = kHeadX + std::cos(a) * g.midW * 0.75, y = kHeadY - 6 + std::sin(a) * g.h * 0.85;
            Stroke(
                cr, [x, y](cairo_t* c) { cairo_arc(c, x, y, 5, 0.3, 2.6); }, l.hairColor.Shade(0.35), 2);
        }
    }
    cairo_restore(cr);
    // The gloss on a bald head lies on bare skin, outside the tufts, so it has to wait until the
    // clip is removed.
    if (l.hair == HairStyle::Bald)
        Fill(
            cr, [g](cairo_t* c) { Ellipse(c, kHeadX - g.topW * 0.3, kHeadY - g.h * 0.78, 14, 7); },
            Rgba::Hex(0xFFFFFF).WithAlpha(0.45));
}

// Dereferences the optional hat, so a hat must be set; DrawPart checks this before the call. Each
// case places its lower edge, by, 12 to 16 pixels below the top of the skull so that the hat sits
// on the head and does not float.
void DrawHat(cairo_t* cr, const Looks& l) {
    FaceGeom g = Geom(l.face);
    double top = kHeadY - g.h; // top of the skull
    const Rgba gold = Rgba::Hex(0xF5C542);
    Rgba dark = Rgba::Hex(0x23273A);
    switch (*l.hat) {
    case Hat::Crown: {
        double bw = l.grandCrown ? 50 : 44, by = top + 16, bh = 16;
        int points = 5;
        auto crown = [=](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_move_to(c, -bw, by);
            double peak = l.grandCrown ? 44 : 36;
            // Eleven vertices alternate between six tips at even i and five valleys at odd i. Tips
            // are pushed out by 6 % so the crown flares: with bw = 44 the first is at x = -46.64
            // instead of -44.
            for (int i = 0; i <= points * 2; ++i) {
                double x = -bw + 2 * bw * i / (points * 2.0);
                double y =
                    (i % 2 == 0) ? by - bh - peak * (i == points ? 1.05 : 0.85) : by - bh - peak * 0.25;
                cairo_line_to(c, x * (i % 2 == 0 ? 1.06 : 1.0), y);
            }
            cairo_line_to(c, bw, by);
            cairo_curve_to(c, bw * 0.5, by + 6, -bw * 0.5, by + 6, -bw, by);
            cairo_close_path(c);
        };
        auto velvet = [=](cairo_t* c) { Ellipse(c, 0, by - bh - 12, bw * 0.82, 24); };
        if (l.grandCrown) {
            // The velvet cap joins the outline and is filled before the gold, so it shows only
            // between and above the crown's points.
            InkOutline(cr, {crown, velvet}, kInkW);
            Fill(cr, velvet, Rgba::Hex(0xC0283C));
            ShadeInside(cr, velvet, Rgba::Hex(0x8A1628), -6, -6);
        } else {
            InkOutline(cr, {crown}, kInkW);
        }
        cairo_new_path(cr);
        crown(cr);
        LinearSource(cr, 0, by - 70, 0, by + 4, {{0, gold.Lighter(0.3)}, {1, gold.Shade(0.15)}});
        cairo_fill(cr);
        ShadeInside(cr, crown, gold.Shade(0.4), -7, -5);
        // Band with gems.
        auto band = [=](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_move_to(c, -bw, by - bh);
            cairo_curve_to(c, -bw * 0.5, by - bh + 5, bw * 0.5, by - bh + 5, bw, by - bh);
            cairo_line_to(c, bw, by);
            cairo_curve_to(c, bw * 0.5, by + 6, -bw * 0.5, by + 6, -bw, by);
            cairo_close_path(c);
        };
        Fill(cr, band, gold.Shade(0.12));
        Stroke(cr, band, kInk.WithAlpha(0.35), 1.6);
        const uint32_t gems[] = {0x2F8CE0, 0xE0334A, 0x2FBF6B, 0xE0334A, 0x2F8CE0};
        for (int i = 0; i < 5; ++i) {
            // Five gems spaced symmetrically about the centre: with bw = 44 they lie at -31.68,
            // -15.84, 0, 15.84 and 31.68. The middle one is drawn larger.
            double x = -bw * 0.72 + i * bw * 0.36, y = by - bh / 2 + 2;
            Rgba gc = Rgba::Hex(gems[i]);
            Fill(
                cr, [=](cairo_t* c) { Ellipse(c, x, y, i == 2 ? 7 : 5, i == 2 ? 6 : 4.5); }, gc);
            Fill(
                cr, [=](cairo_t* c) { Circle(c, x - 1.5, y - 1.5, 1.6); },
                Rgba::Hex(0xFFFFFF).WithAlpha(0.85));
        }
        // Pearls on the tips.
        double peak = l.grandCrown ? 44 : 36;
        // Steps by 2 to visit only the tips and repeats the position formula of the crown path, as
        // well as its peak height. The two places have to change together or the pearls leave
        // their tips.
        for (int i = 0; i <= points * 2; i += 2) {
            double x = (-bw + 2 * bw * i / (points * 2.0)) * 1.06;
            double y = by - bh - peak * (i == points ? 1.05 : 0.85);
            Fill(
                cr, [=](cairo_t* c) { Circle(c, x, y, 5); }, Rgba::Hex(0xFFF8E8));
            Stroke(
                cr, [=](cairo_t* c) { Circle(c, x, y, 5); }, kInk.WithAlpha(0.5), 1.8);
        }
        if (l.grandCrown) {
            // Orb and cross on top.
            double oy = by - bh - peak * 1.05 - 14;
            Fill(
                cr, [=](cairo_t* c) { Circle(c, 0, oy, 9); }, gold);
            ShadeInside(
                cr, [=](cairo_t* c) { Circle(c, 0, oy, 9); }, gold.Shade(0.4), -3, -3);
            Stroke(
                cr, [=](cairo_t* c) { Circle(c, 0, oy, 9); }, kInk.WithAlpha(0.6), 2.4);
            // The upright ends at oy - 8, 1 pixel inside the orb of radius 9, so no gap opens
            // between them.
            Fill(
                cr,
                [=](cairo_t* c) {
                    cairo_rectangle(c, -2.5, oy - 24, 5, 16);
                    cairo_rectangle(c, -7, oy - 19, 14, 5);
                },
                gold);
            Stroke(
                cr,
                [=](cairo_t* c) {
                    cairo_rectangle(c, -2.5, oy - 24, 5, 16);
                    cairo_rectangle(c, -7, oy - 19, 14, 5);
                },
                kInk.WithAlpha(0.5), 1.6);
        }
        return;
    }
    case Hat::Bicorne: {
        double by = top + 14;
        auto hat = [=](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_move_to(c, -86, by + 2);
            cairo_curve_to(c, -60, by - 10, -40, by - 54, 0, by - 56);
            cairo_curve_to(c, 40, by - 54, 60, by - 10, 86, by + 2);
            cairo_curve_to(c, 40, by - 8, -40, by - 8, -86, by + 2);
            cairo_close_path(c);
        };
        InkOutline(cr, {hat}, kInkW);
        Fill(cr, hat, dark);
        // Positive offsets with a lighter colour reverse the usual shading: they leave a bright
        // edge at the upper left of the dark felt. The top hat and the tricorne do the same.
        ShadeInside(cr, hat, dark.Lighter(0.15), 8, 8);
        cairo_save(cr);
        cairo_new_path(cr);
        hat(cr);
        cairo_clip(cr);
        Stroke(
            cr,
            [=](cairo_t* c) {
                cairo_move_to(c, -86, by + 2);
                cairo_curve_to(c, -40, by - 8, 40, by - 8, 86, by + 2);
            },
            gold, 7);
        cairo_restore(cr);
        // Cockade in the nation's colours.
        double cx = 26, cy = by - 20;
        Fill(
            cr, [=](cairo_t* c) { StarPath(c, cx, cy, 12, 13, 10.5, 0, 0.3); }, l.sashColor);
        Fill(
            cr, [=](cairo_t* c) { Circle(c, cx, cy, 7); }, Rgba::Hex(0xFFFFFF));
        Fill(
            cr, [=](cairo_t* c) { Circle(c, cx, cy, 3.5); }, l.sashColor.Shade(0.2));
        Stroke(
            cr, [=](cairo_t* c) { StarPath(c, cx, cy, 12, 13, 10.5, 0, 0.3); }, kInk.WithAlpha(0.5), 1.6);
        return;
    }
    case Hat::TopHat: {
        double by = top + 12;
        auto crownPart = [=](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_move_to(c, -34, by - 6);
            cairo_line_to(c, -38, by - 78);
            cairo_curve_to(c, -20, by - 84, 20, by - 84, 38, by - 78);
            cairo_line_to(c, 34, by - 6);
            cairo_close_path(c);
        };
        auto brim = [=](cairo_t* c) { Ellipse(c, 0, by - 4, 58, 11); };
        InkOutline(cr, {crownPart, brim}, kInkW);
        // The brim is filled first, and the tube then covers its middle, so the hat appears to
        // stand on the brim.
        Fill(cr, brim, dark);
        Fill(cr, crownPart, dark);
        ShadeInside(cr, crownPart, dark.Lighter(0.12), 10, 0);
        Fill(
            cr,
            [=](cairo_t* c) {
                cairo_new_sub_path(c);
                cairo_move_to(c, -35, by - 14);
                cairo_line_to(c, -36, by - 30);
                cairo_line_to(c, 36, by - 30);
                cairo_line_to(c, 35, by - 14);
                cairo_close_path(c);
            },
            l.sashColor);
        Stroke(
            cr,
            [=](cairo_t* c) {
                cairo_move_to(c, -24, by - 70);
                cairo_line_to(c, -22, by - 38);
            },
            Rgba::Hex(0xFFFFFF).WithAlpha(0.35), 5);
        Fill(
            cr, [=](cairo_t* c) { StarPath(c, 20, by - 22, 5, 7, 3, 0); }, gold);
        return;
    }
    case Hat::Tricorne: {
        double by = top + 14;
        auto hat = [=](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_move_to(c, -72, by - 14);
            cairo_curve_to(c, -50, by - 30, -40, by - 54, 0, by - 52);
            cairo_curve_to(c, 40, by - 54, 50, by - 30, 72, by - 14);
            cairo_curve_to(c, 50, by - 4, 20, by + 8, 0, by + 4);
            cairo_curve_to(c, -20, by + 8, -50, by - 4, -72, by - 14);
            cairo_close_path(c);
        };
        InkOutline(cr, {hat}, kInkW);
        Fill(cr, hat, Rgba::Hex(0x2A2340));
        ShadeInside(cr, hat, Rgba::Hex(0x3E3560), 6, 8);
        // The braid follows the whole edge of the hat, and the clip leaves only the inner half of
        // its 7 pixels. The plume is drawn after the restore because it rises beyond the hat.
        cairo_save(cr);
        cairo_new_path(cr);
        hat(cr);
        cairo_clip(cr);
        cairo_new_path(cr);
        hat(cr);
        SetColor(cr, gold);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        cairo_restore(cr);
        // A plume.
        auto plume = [=](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_move_to(c, 18, by - 40);
            cairo_curve_to(c, 30, by - 78, 60, by - 82, 66, by - 70);
            cairo_curve_to(c, 50, by - 70, 36, by - 58, 26, by - 38);
            cairo_close_path(c);
        };
        InkOutline(cr, {plume}, 3.5);
        Fill(cr, plume, Rgba::Hex(0xFFFFFF));
        ShadeInside(cr, plume, l.sashColor.Lighter(0.5), -3, 3);
        return;
    }
    case Hat::Laurel: {
        // A golden laurel wreath around the crown of the head, tips meeting in front.
        double rx = g.midW + 4, ry = g.h * 0.72, cy = kHeadY - g.h * 0.3;
        for (double s : {-1.0, 1.0}) {
            for (int i = 0; i < 6; ++i) {
                // Six leaves per side, starting 0.28 radians from the top and spaced 0.21 apart,
                // so the last is at 1.33, about 76 degrees. The sign of s mirrors the two sides.
                double a = M_PI / 2 + s * (0.28 + i * 0.21);
                double x = kHeadX + std::cos(a) * rx, y = cy - std::sin(a) * ry;
                // Leaves point along the wreath, toward the front.
                double tangent = std::atan2(std::cos(a) * ry, std::sin(a) * rx) * -s;
                // Translating before rotating turns each leaf around its own centre. The restore
                // is needed in every round, or the next leaf would inherit this position and
                // angle.
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_rotate(cr, tangent + s * 0.5);
                auto leaf = [](cairo_t* c) {
                    cairo_new_sub_path(c);
                    cairo_move_to(c, 0, -13);
                    cairo_curve_to(c, 8, -6, 8, 6, 0, 13);
                    cairo_curve_to(c, -8, 6, -8, -6, 0, -13);
                    cairo_close_path(c);
                };
                InkOutline(cr, {leaf}, 2.6);
                Fill(cr, leaf, gold);
                ShadeInside(cr, leaf, gold.Shade(0.35), -3, 0);
                cairo_restore(cr);
            }
        }
        // The red stone sits 2 pixels above the top of the wreath's ellipse, in the gap left
        // between the two nearest leaves.
        double gy = cy - ry - 2;
        Fill(
            cr, [=](cairo_t* c) { Circle(c, kHeadX, gy, 7); }, Rgba::Hex(0xE0334A));
        Stroke(
            cr, [=](cairo_t* c) { Circle(c, kHeadX, gy, 7); }, kInk.WithAlpha(0.5), 2);
        Fill(
            cr, [=](cairo_t* c) { Circle(c, kHeadX - 2, gy - 2, 2.2); }, Rgba::Hex(0xFFFFFF).WithAlpha(0.8));
        return;
    }
    case Hat::Shako: {
        double by = top + 14;
        auto body = [=](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_move_to(c, -44, by);
            cairo_line_to(c, -39, by - 52);
            cairo_curve_to(c, -20, by - 58, 20, by - 58, 39, by - 52);
            cairo_line_to(c, 44, by);
            cairo_curve_to(c, 20, by + 6, -20, by + 6, -44, by);
            cairo_close_path(c);
        };
        auto visor = [=](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_move_to(c, -44, by - 4);
            cairo_curve_to(c, -20, by + 14, 20, by + 14, 44, by - 4);
            cairo_curve_to(c, 20, by + 4, -20, by + 4, -44, by - 4);
            cairo_close_path(c);
        };
        auto plume = [=](cairo_t* c) { Ellipse(c, 0, by - 66, 10, 15); };
        InkOutline(cr, {body, visor, plume}, kInkW);
        // Filled from back to front: the plume's foot reaches below the top of the body and is
        // hidden by it, and the visor comes after the gold band.
        Fill(cr, plume, l.sashColor);
        ShadeInside(cr, plume, l.sashColor.Shade(0.35), -3, -3);
        Fill(cr, body, l.capeColor.Shade(0.1));
        ShadeInside(cr, body, l.capeColor.Shade(0.45), -8, 0);
        Fill(
            cr, [=](cairo_t* c) { cairo_rectangle(c, -44, by - 12, 88, 8); }, gold);
        Fill(cr, visor, dark);
        Fill(
            cr, [=](cairo_t* c) { StarPath(c, 0, by - 30, 8, 15, 8.5, 0); }, gold);
        ShadeInside(
            cr, [=](cairo_t* c) { StarPath(c, 0, by - 30, 8, 15, 8.5, 0); }, gold.Shade(0.35), -2, -2);
        Fill(
            cr, [=](cairo_t* c) { Circle(c, 0, by - 30, 5); }, l.sashColor);
        return;
    }
    }
}

} // namespace

// Paints one part in figure coordinates, so the caller must already have moved the context's
// origin to the feet. It sets no canvas or scale of its own, which lets RenderModel and RenderIcon
// share it.
void DrawPart(cairo_t* cr, Part part, const Looks& l) {
    switch (part) {
    case Part::Shadow:
        DrawShadow(cr);
        break;
    case Part::Cape:
        DrawCape(cr, l);
        break;
    case Part::HairBack:
        DrawHairBack(cr, l);
        break;
    case Part::Body:
        DrawBody(cr, l);
        break;
    case Part::Head:
        DrawHead(cr, l);
        break;
    case Part::Beard:
        DrawBeard(cr, l);
        break;
    case Part::Mouth:
        DrawMouth(cr, l);
        break;
    case Part::EyesOpen:
        DrawEyes(cr, l, false);
        break;
    case Part::EyesClosed:
        DrawEyes(cr, l, true);
        break;
    case Part::Glasses:
        DrawGlasses(cr, l);
        break;
    case Part::Hair:
        DrawHair(cr, l);
        break;
    case Part::Hat:
        // DrawHat reads the optional without a check, so a look without a hat has to be stopped
        // here, whatever the caller has tested.
        if (l.hat) DrawHat(cr, l);
        break;
    }
}

// Renders each part the look has to its own cropped image and records where it belongs. Positions
// in the rig are output pixels with x from the figure's centre line and y upward from the feet.
// The scale is therefore already included in left, top and the bone positions.
PresidentModel RenderModel(const Looks& looks, const std::string& idPrefix, double scale) {
    PresidentModel model;
    model.rig.bones = {
        {"root", "", 0, 0}, {"body", "root", 0, 0}, {"head", "body", 0, static_cast<float>(-kNeckY * scale)}};
    // Counts only the parts that are kept, so the order values have no gaps when a part is absent
    // or empty.
    int order = 0;
    float highest = 0;
    for (int i = 0; i <= static_cast<int>(Part::Hat); ++i) {
        Part p = static_cast<Part>(i);
        if (!HasPart(looks, p)) continue;
        // Drawing on a canvas just large enough for the part keeps cairo's clip
        // masks and groups small; a part that reaches the edge is drawn again on
        // the whole figure's canvas.
        PartRegion region = RegionOf(p);
        auto canvas = std::make_unique<Canvas>(region.w, region.h, scale);
        // Puts the region's corner at the canvas corner. The shift is in reference pixels because
        // the canvas applies the scale itself.
        cairo_translate(canvas->cr(), -region.x, -region.y);
        DrawPart(canvas->cr(), p, looks);
        PixelRect box = canvas->AlphaBounds();
        // A box that touches any side may have been cut off, since nothing records what fell
        // outside. Such a part is drawn again on the full canvas, and region is replaced too,
        // because the placement below depends on it.
        if (!box.empty() && (box.x == 0 || box.y == 0 || box.x + box.w == canvas->pixelWidth() ||
                             box.y + box.h == canvas->pixelHeight())) {
            region = {-kOriginX, -kOriginY, kPartW, kPartH};
            canvas = std::make_unique<Canvas>(region.w, region.h, scale);
            cairo_translate(canvas->cr(), -region.x, -region.y);
            DrawPart(canvas->cr(), p, looks);
            box = canvas->AlphaBounds();
        }
        if (box.empty()) continue;
        // One pixel of clear border keeps the edges soft when the sprite is filtered.
        box.x = std::max(0, box.x - 1);
        box.y = std::max(0, box.y - 1);
        // The width grows by one pixel on each side but may not pass the canvas: a box at x = 10
        // and 50 wide becomes x = 9 and 52 wide. The minimum uses the x already moved, so this has
        // to come after the two lines above.
        box.w = std::min(canvas->pixelWidth() - box.x, box.w + 2);
        box.h = std::min(canvas->pixelHeight() - box.y, box.h + 2);
        RigPart rp;
        rp.name = PartName(p);
        rp.image = idPrefix + "/part/" + rp.name;
        // The shadow hangs on the root and so does not follow the movement of the body or head
        // bone. Everything that is neither shadow, body nor cape follows the head.
        rp.bone = p == Part::Shadow ? "root" : (p == Part::Body || p == Part::Cape) ? "body" : "head";
        rp.order = order++;
        // Converts from canvas pixels to the rig. At scale 2 a head region at (-90, -218) with a
        // box at (20, 10) gives left = 20 - 180 = -160 and top = 436 - 10 = 426.
        rp.left = static_cast<float>(box.x + region.x * scale);
        rp.top = static_cast<float>(-region.y * scale - box.y);
        rp.width = box.w;
        rp.height = box.h;
        // The names assigned above must be among the bones listed at the start, because the result
        // is used without a check for null.
        const RigBone* bone = model.rig.Bone(rp.bone);
        rp.pivotX = (bone->x - rp.left) / static_cast<float>(box.w);
        // The pivot is the bone's position as a fraction of the image, counted from its left and
        // bottom edges. With top 426, height 300 and the head bone at 184, pivotY is (184 - 126) /
        // 300, about 0.19. Parts that do not contain the bone, such as a hat, get values outside 0
        // to 1.
        rp.pivotY = (bone->y - (rp.top - box.h)) / static_cast<float>(box.h);
        // Both eye states are in the rig, and the closed one starts hidden.
        rp.visible = p != Part::EyesClosed;
        highest = std::max(highest, rp.top);
        // The image is stored before the part is moved into the list, since the move would leave
        // rp.name unusable as a key.
        model.images.emplace(rp.name, canvas->ToImage(box));
        model.rig.parts.push_back(std::move(rp));
    }
    model.rig.height = highest;
    return model;
}

// Flattens a model into one picture with the eyes open or closed. The size covers all parts,
// including the pair of eyes that is not drawn, so both poses have the same dimensions and can be
// swapped in place. The model needs at least one part, as the bounds start from extreme values and
// are narrowed only by the loop.
engine::Image ComposePose(const PresidentModel& model, bool eyesClosed) {
    float x0 = 1e9f, x1 = -1e9f, top = -1e9f, bottom = 1e9f;
    for (const auto& p : model.rig.parts) {
        x0 = std::min(x0, p.left);
        x1 = std::max(x1, p.left + p.width);
        top = std::max(top, p.top);
        bottom = std::min(bottom, p.top - p.height);
    }
    int w = static_cast<int>(std::ceil(x1 - x0)), h = static_cast<int>(std::ceil(top - bottom));
    // Left at scale 1, because the part images are already in output pixels.
    Canvas canvas(w, h);
    for (const auto& p : model.rig.parts) {
        if (p.name == "eyes_open" && eyesClosed) continue;
        if (p.name == "eyes_closed" && !eyesClosed) continue;
        // The lookup throws if a part has no image, so the part list and the image map must stay
        // in step, as RenderModel builds them.
        cairo_surface_t* s = SurfaceFromImage(model.images.at(p.name));
        // Subtracting the part's top from the overall top turns the rig's upward y back into the
        // downward y of the canvas. Painting in list order puts later parts in front.
        cairo_set_source_surface(canvas.cr(), s, p.left - x0, top - p.top);
        cairo_paint(canvas.cr());
        // Drops this function's own reference. The context keeps the surface alive through its
        // source until that is replaced.
        cairo_surface_destroy(s);
    }
    return canvas.TakeImage();
}

// Draws the framed portrait on a 256 unit square, scaled to the output by the canvas. The layers
// are frame, backdrop, rays, figure, gloss and bevel; everything from the rays to the gloss is
// clipped to the inner panel.
engine::Image RenderIcon(const Looks& l, double scale) {
    const double size = 256, inset = 12, radius = size * 0.18;
    Canvas canvas(size, size, scale);
    cairo_t* cr = canvas.cr();
    auto outer = [=](cairo_t* c) { RoundedRect(c, 4, 4, size - 8, size - 8, radius); };
    auto inner = [=](cairo_t* c) {
        // The inner panel runs from 16 to 240. Its corner radius is reduced to 38.88 from the
        // outer 46.08 so that the border keeps an even look around the corners.
        RoundedRect(c, inset + 4, inset + 4, size - 2 * inset - 8, size - 2 * inset - 8,
                    radius - inset * 0.6);
    };
    InkOutline(cr, {outer}, 4);
    cairo_new_path(cr);
    outer(cr);
    LinearSource(cr, 0, 4, 0, size - 4,
                 {{0, l.frame.Lighter(0.35)}, {0.5, l.frame}, {1, l.frame.Shade(0.3)}});
    cairo_fill(cr);
    // Backdrop with a soft light behind the head.
    cairo_new_path(cr);
    inner(cr);
    RadialSource(cr, size / 2, size * 0.42, 10, size * 0.62,
                 {{0, l.backdrop.Lighter(0.55)}, {0.6, l.backdrop}, {1, l.backdrop.Shade(0.25)}});
    cairo_fill(cr);
    cairo_save(cr);
    cairo_new_path(cr);
    inner(cr);
    cairo_clip(cr);
    // Rays.
    cairo_save(cr);
    cairo_translate(cr, size / 2, size * 0.42);
    // Twelve wedges start every 30 degrees and are each about 12.9 degrees wide, so the gaps are
    // wider than the rays. Their length of 256 reaches past the panel, where the clip cuts them.
    for (int i = 0; i < 12; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_arc(cr, 0, 0, size, i * M_PI / 6, i * M_PI / 6 + M_PI / 14);
        cairo_close_path(cr);
        SetColor(cr, Rgba::Hex(0xFFFFFF).WithAlpha(0.10));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // The figure, redrawn as vectors at icon size. Fit the head and whatever sits
    // on it below the top edge.
    FaceGeom g = Geom(l.face);
    // The height in figure units from the face centre to the top of whatever the head carries. The
    // allowances follow the shapes in HairPath and DrawHat, so a taller style or hat needs a new
    // number here. A hat replaces the value for the hair.
    double up = g.h + 14;
    if (l.hair == HairStyle::Pompadour) up = g.h + 32;
    if (l.hair == HairStyle::Bun) up = g.h + 40;
    if (l.hat) {
        switch (*l.hat) {
        case Hat::Crown:
            up = g.h + (l.grandCrown ? 98 : 54);
            break;
        case Hat::TopHat:
            up = g.h + 78;
            break;
        case Hat::Shako:
            up = g.h + 88;
            break;
        case Hat::Bicorne:
        case Hat::Tricorne:
            up = g.h + 46;
            break;
        case Hat::Laurel:
            up = g.h + 20;
            break;
        }
    }
    double s = 1.2, topMargin = inset + 12;
    // Places the face centre so that the top of the figure meets the margin of 24. A Round face
    // with plain hair has up = 71, giving 24 + 85.2 = 109.2, which the lower limit below raises to
    // 122.
    double headY = topMargin + s * up;
    if (headY > 150) {
        // Tall hats: shrink a little, then let the very top run under the frame.
        s = std::max(0.95, (150 - topMargin) / up);
        headY = 150;
    }
    headY = std::max(headY, 122.0);
    cairo_save(cr);
    // These calls act on a point in reverse order: the face centre is first moved to the origin,
    // then scaled, then placed at (128, headY). Swapping them would make the head's position
    // depend on the scale.
    cairo_translate(cr, size / 2, headY);
    cairo_scale(cr, s, s);
    cairo_translate(cr, -kHeadX, -kHeadY);
    // Listed from back to front. The ground shadow is left out because the feet are not in the
    // picture, and the closed eyes because they would cover the open ones.
    for (Part p : {Part::Cape, Part::HairBack, Part::Body, Part::Head, Part::Beard, Part::Mouth,
                   Part::EyesOpen, Part::Glasses, Part::Hair, Part::Hat})
        if (HasPart(l, p)) DrawPart(cr, p, l);
    cairo_restore(cr);
    // Gloss across the top of the picture.
    cairo_new_path(cr);
    // Covers the top 45 % of the square, fading to nothing at y = 115.2. It is drawn while the
    // panel clip is still active, so the frame gets no gloss.
    cairo_rectangle(cr, 0, 0, size, size * 0.45);
    LinearSource(cr, 0, 0, 0, size * 0.45,
                 {{0, Rgba::Hex(0xFFFFFF).WithAlpha(0.16)}, {1, Rgba::Hex(0xFFFFFF).WithAlpha(0)}});
    cairo_fill(cr);
    cairo_restore(cr);
    // Inner bevel of the frame.
    Stroke(cr, inner, l.frame.Shade(0.45), 3);
    Stroke(
        cr, [=](cairo_t* c) { RoundedRect(c, 9, 8, size - 18, size - 18, radius - 4); },
        Rgba::Hex(0xFFFFFF).WithAlpha(0.4), 2.5);
    return canvas.TakeImage();
}

} // namespace content::art
