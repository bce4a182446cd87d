/*
 * Turns a theme's optional art keys and an area's mood into concrete colours, shapes and numbers.
 * ResolveStyle starts from a preset chosen by list position or palette name and lays the theme's
 * own keys over it, while ResolveMood picks a mood by name or position. ColorsFor then combines
 * both results into the sky and scenery colours of one area. Unknown names are logged and fall
 * back to the default rather than failing, and no state is kept between calls.
 */
#include "content/art/Style.h"

#include <array>

#include "content/art/Dice.h"
#include "platform/core/Log.h"

namespace content::art {

namespace {

// Fallback for the keys a theme leaves out. mapX and mapY are fractions from 0 to 1, the range
// ResolveStyle clamps to.
struct Preset {
    uint32_t primary, secondary, accent, land, sea;
    Skyline skyline;
    Hat hat;
    double mapX, mapY;
};

// One nation per theme position: warm, cool, green, desert, violet, teal, rose,
// slate. Later themes wrap around with a hue turn so they still differ.
constexpr std::array<Preset, 8> kPresets{{
    {0xE4553F, 0xF6B93B, 0xFFD45C, 0xEFA15B, 0x4FB3E8, Skyline::Columns, Hat::Crown, 0.30, 0.34},
    {0x3B7BE3, 0x6FD0F2, 0xFFD45C, 0x93BDEB, 0x3E8ED8, Skyline::Towers, Hat::Bicorne, 0.70, 0.26},
    {0x34A853, 0xA5D65F, 0xFFD45C, 0x7DC46A, 0x43A9D9, Skyline::Windmills, Hat::TopHat, 0.22, 0.66},
    {0xD99A2B, 0xE2603A, 0xFFE08A, 0xEBC678, 0x3FB0C9, Skyline::Pyramids, Hat::Laurel, 0.56, 0.56},
    {0x8A57D6, 0xE46AB4, 0xFFD45C, 0xB89BE8, 0x5A8FE0, Skyline::Domes, Hat::Tricorne, 0.80, 0.62},
    {0x1FA59C, 0xF28C5B, 0xFFD45C, 0x79D1C2, 0x3C9BD6, Skyline::Pagodas, Hat::Shako, 0.45, 0.20},
    {0xE0517F, 0xF7A1C0, 0xFFD45C, 0xF1A7BD, 0x52A8E2, Skyline::Castles, Hat::Crown, 0.14, 0.40},
    {0x4F6D8F, 0x9FB8D0, 0xFFD45C, 0xA9BCCF, 0x3C84C8, Skyline::Mountains, Hat::Bicorne, 0.62, 0.82},
}};

// Exact, case-sensitive search. On a miss out keeps its old value, so callers store the default
// there first. Absent text also gives false, so callers test for presence before they warn.
template <typename E, size_t N>
bool Lookup(const std::optional<std::string>& text, const std::array<std::pair<const char*, E>, N>& names,
            E& out) {
    if (!text) return false;
    for (const auto& [n, e] : names)
        if (*text == n) {
            out = e;
            return true;
        }
    return false;
}

constexpr std::array<std::pair<const char*, Skyline>, 8> kSkylines{{{"columns", Skyline::Columns},
                                                                    {"towers", Skyline::Towers},
                                                                    {"windmills", Skyline::Windmills},
                                                                    {"pyramids", Skyline::Pyramids},
                                                                    {"domes", Skyline::Domes},
                                                                    {"pagodas", Skyline::Pagodas},
                                                                    {"castles", Skyline::Castles},
                                                                    {"mountains", Skyline::Mountains}}};
constexpr std::array<std::pair<const char*, Hat>, 6> kHats{{{"crown", Hat::Crown},
                                                            {"bicorne", Hat::Bicorne},
                                                            {"tophat", Hat::TopHat},
                                                            {"tricorne", Hat::Tricorne},
                                                            {"laurel", Hat::Laurel},
                                                            {"shako", Hat::Shako}}};
// The order must match the Mood enum, because ResolveMood indexes this table by enum value to
// print a name. The skyline and hat tables are searched by name alone.
constexpr std::array<std::pair<const char*, Mood>, 5> kMoods{{{"dawn", Mood::Dawn},
                                                              {"day", Mood::Day},
                                                              {"dusk", Mood::Dusk},
                                                              {"night", Mood::Night},
                                                              {"gala", Mood::Gala}}};

} // namespace

ThemeStyle ResolveStyle(const ThemeEntry& theme, int themeIndex) {
    int slot = themeIndex < 0 ? 0 : themeIndex;
    // Integer division counts full rounds through the presets: index 5 gives turn 0, while index
    // 10 gives 10 / 8 = 1, so a turn of 37 on preset 10 % 8 = 2.
    double turn = 37.0 * (slot / static_cast<int>(kPresets.size()));
    if (theme.art.palette) {
        // The numbers are positions in kPresets, so reordering the presets means renumbering here.
        // Two names share slot 5.
        static constexpr std::pair<const char*, int> kNames[] = {
            {"warm", 0}, {"cool", 1},     {"green", 2}, {"desert", 3}, {"violet", 4},
            {"teal", 5}, {"tropical", 5}, {"rose", 6},  {"slate", 7}};
        bool found = false;
        for (const auto& [n, i] : kNames)
            if (*theme.art.palette == n) {
                slot = i;
                // A palette asked for by name keeps its exact preset colours, however late the
                // theme comes in the list.
                turn = 0;
                found = true;
            }
        // slot and turn are still those of the theme's position here, so a misspelt palette acts
        // as if none was given.
        if (!found)
            engine::Log::Warning("art: theme \"" + theme.id + "\": unknown palette \"" + *theme.art.palette +
                                 "\"; using the default");
    }
    const Preset& p = kPresets[slot % kPresets.size()];
    // A colour the theme gives is used untouched; the hue turn applies to preset colours.
    auto pick = [&](const std::optional<Rgba>& given, uint32_t preset) {
        return given ? *given : Rgba::Hex(preset).ShiftHue(turn);
    };
    ThemeStyle s;
    s.primary = pick(theme.art.primary, p.primary);
    s.secondary = pick(theme.art.secondary, p.secondary);
    // Accent and sea skip the hue turn, so they stay the same in later rounds.
    s.accent = theme.art.accent ? *theme.art.accent : Rgba::Hex(p.accent);
    s.land = pick(theme.art.land, p.land);
    s.sea = theme.art.sea ? *theme.art.sea : Rgba::Hex(p.sea);
    s.skyline = p.skyline;
    // The preset is already in s.skyline, and a failed Lookup leaves it there. The hat works the
    // same way.
    if (theme.art.skyline && !Lookup(theme.art.skyline, kSkylines, s.skyline))
        engine::Log::Warning("art: theme \"" + theme.id + "\": unknown skyline \"" + *theme.art.skyline +
                             "\"; using the default");
    s.hat = p.hat;
    if (theme.art.hat && !Lookup(theme.art.hat, kHats, s.hat))
        engine::Log::Warning("art: theme \"" + theme.id + "\": unknown hat \"" + *theme.art.hat +
                             "\"; using the default");
    // Positions given outside the range are pinned to the edge: 1.3 becomes 1.0.
    s.mapX = std::clamp(theme.art.mapX.value_or(p.mapX), 0.0, 1.0);
    s.mapY = std::clamp(theme.art.mapY.value_or(p.mapY), 0.0, 1.0);
    // The list position takes no part in the seed, so moving a theme in the list does not change
    // it.
    s.seed = theme.art.seed ? HashText(theme.id, *theme.art.seed) : HashText(theme.id);
    return s;
}

Mood ResolveMood(const AreaSpec& area, int areaIndex) {
    static constexpr Mood kOrder[] = {Mood::Dawn, Mood::Day, Mood::Dusk, Mood::Night, Mood::Gala};
    // Areas cycle through the five moods: index 7 gives 7 % 5 = 2, Dusk. A negative index counts
    // as 0.
    Mood m = kOrder[(areaIndex < 0 ? 0 : areaIndex) % 5];
    // An empty mood means "not given" and raises no warning. After a failed Lookup m still holds
    // the mood by position, which the message names.
    if (!area.mood.empty() && !Lookup(std::optional<std::string>(area.mood), kMoods, m))
        engine::Log::Warning("art: unknown mood \"" + area.mood + "\"; using \"" +
                             std::string(kMoods[static_cast<int>(m)].first) + "\"");
    return m;
}

MoodColors ColorsFor(Mood mood, const ThemeStyle& st) {
    MoodColors c;
    const Rgba tint = st.primary;
    // Pulls a base colour towards the theme's primary. Sun, windows and cloud are set without it
    // in each mood, so light sources look alike across themes.
    auto t = [&](uint32_t hex, double amount) { return Rgba::Hex(hex).Mix(tint, amount); };
    // There is no default branch: a new Mood needs its own case, or the fields keep their initial
    // values.
    switch (mood) {
    case Mood::Dawn:
        c.skyTop = t(0x8FA8E8, 0.08);
        c.skyMid = t(0xF7B7C8, 0.10);
        c.skyBottom = t(0xFFE1B0, 0.06);
        c.sun = Rgba::Hex(0xFFF1C9);
        c.far = t(0xD9A9C6, 0.12);
        c.mid = t(0xB787B5, 0.15);
        c.near = t(0x7F6196, 0.18);
        c.ground = t(0x9BC27A, 0.10);
        c.windows = Rgba::Hex(0xFFE6A8);
        c.cloud = Rgba::Hex(0xFFF3F0);
        c.windowChance = 0.15;
        c.clouds = 4;
        break;
    case Mood::Day:
        c.skyTop = t(0x4FA9F0, 0.05);
        c.skyMid = t(0x8FD0F7, 0.05);
        c.skyBottom = t(0xDDF4FF, 0.04);
        c.sun = Rgba::Hex(0xFFF6C2);
        c.far = t(0xA9CBE6, 0.10);
        c.mid = t(0x7FA8CF, 0.14);
        c.near = t(0x5A7FB0, 0.20);
        c.ground = t(0x7CC46A, 0.12);
        c.windows = Rgba::Hex(0xDDF2FF);
        c.cloud = Rgba::Hex(0xFFFFFF);
        // windowChance and stars are not set for Day and stay at 0 from MoodColors.
        c.clouds = 6;
        break;
    case Mood::Dusk:
        c.skyTop = t(0x5B4A9E, 0.08);
        c.skyMid = t(0xE86F7E, 0.10);
        c.skyBottom = t(0xFFB36B, 0.08);
        c.sun = Rgba::Hex(0xFFD27A);
        c.far = t(0xC77A8E, 0.12);
        c.mid = t(0x8E5479, 0.14);
        c.near = t(0x4F3462, 0.18);
        c.ground = t(0x5E6E57, 0.12);
        c.windows = Rgba::Hex(0xFFD27A);
        c.cloud = Rgba::Hex(0xFFC7B0);
        c.windowChance = 0.45;
        c.stars = 0.2;
        c.clouds = 3;
        break;
    case Mood::Night:
        c.skyTop = t(0x0E1640, 0.10);
        c.skyMid = t(0x1E2D6B, 0.10);
        c.skyBottom = t(0x3C4C94, 0.12);
        c.sun = Rgba::Hex(0xFFF4D6);
        c.far = t(0x2D3A78, 0.10);
        c.mid = t(0x212C5E, 0.12);
        c.near = t(0x141B3F, 0.14);
        c.ground = t(0x1F2F4A, 0.10);
        c.windows = Rgba::Hex(0xFFD66B);
        c.cloud = Rgba::Hex(0x3D4E8F);
        c.windowChance = 0.6;
        c.stars = 1.0;
        c.clouds = 2;
        break;
    case Mood::Gala:
        c.skyTop = t(0x2A0F4F, 0.12);
        c.skyMid = t(0x6A1E7E, 0.14);
        c.skyBottom = t(0xC2407E, 0.12);
        c.sun = Rgba::Hex(0xFFE9A8);
        c.far = t(0x8A3C8F, 0.12);
        c.mid = t(0x5A2470, 0.14);
        c.near = t(0x2E1248, 0.16);
        c.ground = t(0x3A1A55, 0.12);
        c.windows = Rgba::Hex(0xFFE08A);
        c.cloud = Rgba::Hex(0x8A4A9E);
        c.windowChance = 0.7;
        c.stars = 0.6;
        c.clouds = 0;
        break;
    }
    // Taken after the switch, so it follows the tinted ground of the chosen mood.
    c.groundDark = c.ground.Shade(0.5);
    return c;
}

} // namespace content::art
