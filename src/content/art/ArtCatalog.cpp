/*
 * Reads the JSON data files into an ArtCatalog, the plain description the pictures are drawn from.
 * LoadArtCatalog needs themes.json, which ParseThemes checks entry by entry, and then adds plate
 * counts and picture ids from three optional files. Faults in the structure of the themes throw
 * through Fail with the file and the place, while faults in a theme's look are logged by ReadArt
 * and leave the default in force. List order matters, since a theme's or president's position
 * serves as its index or level.
 */
#include "content/art/ArtCatalog.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/core/Log.h"

namespace content::art {

namespace {

using Json = nlohmann::json;

// Gives messages such as: themes.json: themes[2]: "id" missing. An empty `where` is left out
// together with its colon, for faults of the file as a whole.
[[noreturn]] void Fail(std::string_view file, const std::string& where, const std::string& what) {
    throw std::runtime_error(std::string(file) + ": " + where + (where.empty() ? "" : ": ") + what);
}

std::string RequireString(const Json& obj, const char* key, std::string_view file, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) Fail(file, where, std::string("\"") + key + "\" missing");
    if (!it->is_string()) Fail(file, where, std::string("\"") + key + "\" is not a text");
    return it->get<std::string>();
}

// A missing key gives the fallback, but a key of the wrong type is an error. A value written as
// 1.0 also fails, because the parser holds it as a floating-point number.
int OptionalInt(const Json& obj, const char* key, int fallback, std::string_view file,
                const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_number_integer()) Fail(file, where, std::string("\"") + key + "\" is not a whole number");
    return it->get<int>();
}

// A bad art key is not worth refusing the game over: it is reported and the
// default is used.
void ReadArt(const Json& art, ThemeArtKeys& keys, const std::string& where) {
    if (!art.is_object()) {
        engine::Log::Warning(where + ": \"art\" is not an object; using the default look");
        return;
    }
    // "palette" has two forms: an object that holds the colours, or a text that names a preset.
    // Without the object form, colours are read from the art object itself.
    const Json* palette = &art;
    if (auto p = art.find("palette"); p != art.end()) {
        if (p->is_object())
            palette = &*p;
        else if (p->is_string())
            keys.palette = p->get<std::string>();
    }
    auto colour = [&](const char* key, std::optional<Rgba>& out) {
        // Decided for each colour separately: the palette object wins, and a colour it lacks is
        // still looked up directly in the art object.
        const Json* src = palette->contains(key) ? palette : &art;
        auto it = src->find(key);
        if (it == src->end()) return;
        std::optional<Rgba> c;
        if (it->is_string()) c = Rgba::Parse(it->get<std::string>());
        if (!c)
            engine::Log::Warning(where + ": art \"" + key +
                                 "\" is not a colour like \"#E0533D\"; using the default");
        // A colour that failed to parse is stored as empty, which is how the default is asked for.
        out = c;
    };
    colour("primary", keys.primary);
    colour("secondary", keys.secondary);
    colour("accent", keys.accent);
    colour("land", keys.land);
    colour("sea", keys.sea);
    auto text = [&](const char* key, std::optional<std::string>& out) {
        auto it = art.find(key);
        if (it == art.end()) return;
        if (it->is_string())
            out = it->get<std::string>();
        else
            engine::Log::Warning(where + ": art \"" + key + "\" is not a text; using the default");
    };
    text("skyline", keys.skyline);
    text("hat", keys.hat);
    auto number = [&](const char* key, std::optional<double>& out) {
        auto it = art.find(key);
        if (it == art.end()) return;
        if (it->is_number())
            out = it->get<double>();
        else
            engine::Log::Warning(where + ": art \"" + key + "\" is not a number; using the default");
    };
    number("mapX", keys.mapX);
    number("mapY", keys.mapY);
    if (auto it = art.find("seed"); it != art.end()) {
        // A negative seed is accepted and wraps in the cast, so -1 becomes 2^64 - 1.
        if (it->is_number_integer())
            keys.seed = static_cast<uint64_t>(it->get<int64_t>());
        else
            engine::Log::Warning(where + ": art \"seed\" is not a whole number; ignored");
    }
}

Json ParseJson(std::string_view text, std::string_view file) {
    // The last argument turns off the parser's exceptions. A syntax error comes back as a
    // discarded value instead, so that Fail can report it with the file name.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) Fail(file, "", "not valid JSON");
    if (!j.is_object()) Fail(file, "", "the top level is not an object");
    return j;
}

// Nothing means the file could not be opened. A file that opens but is empty gives an empty text,
// which ParseJson then rejects.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

// The pointer goes into the themes vector, so it holds only until that vector changes.
const ThemeEntry* ArtCatalog::FindTheme(std::string_view id) const {
    for (const auto& t : themes)
        if (t.id == id) return &t;
    return nullptr;
}

int ArtCatalog::ThemeIndex(std::string_view id) const {
    for (size_t i = 0; i < themes.size(); ++i)
        if (themes[i].id == id) return static_cast<int>(i);
    return -1;
}

ArtCatalog ParseThemes(std::string_view json, std::string_view file) {
    Json root = ParseJson(json, file);
    auto list = root.find("themes");
    if (list == root.end()) Fail(file, "", "\"themes\" missing");
    if (!list->is_array()) Fail(file, "", "\"themes\" is not a list");
    ArtCatalog catalog;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& t = (*list)[i];
        std::string where = "themes[" + std::to_string(i) + "]";
        if (!t.is_object()) Fail(file, where, "not an object");
        ThemeEntry entry;
        entry.id = RequireString(t, "id", file, where);
        // Picture ids are split at each slash, as in president/<id>/<level>/icon, so a slash
        // inside a theme id would shift the parts after it.
        if (entry.id.empty() || entry.id.find('/') != std::string::npos)
            Fail(file, where, "\"id\" must be a non-empty name without '/'");
        // The catalog holds just the earlier themes at this point, so the second use of an id is
        // the one reported. Lookups return the first match and would never reach a duplicate.
        if (catalog.FindTheme(entry.id)) Fail(file, where, "\"id\" \"" + entry.id + "\" is used twice");
        entry.name = RequireString(t, "name", file, where);
        if (auto sp = t.find("sprites"); sp != t.end()) {
            if (!sp->is_array()) Fail(file, where, "\"sprites\" is not a list");
            for (size_t k = 0; k < sp->size(); ++k) {
                std::string w = where + ".sprites[" + std::to_string(k) + "]";
                if (!(*sp)[k].is_object()) Fail(file, w, "not an object");
                // The position in the list is the president's level. A bad entry therefore stops
                // the load, since skipping it would move every later president down one level.
                entry.presidents.push_back(RequireString((*sp)[k], "name", file, w));
            }
        }
        if (auto bg = t.find("backgroundDatas"); bg != t.end()) {
            if (!bg->is_array()) Fail(file, where, "\"backgroundDatas\" is not a list");
            for (size_t k = 0; k < bg->size(); ++k) {
                std::string w = where + ".backgroundDatas[" + std::to_string(k) + "]";
                const Json& a = (*bg)[k];
                if (!a.is_object()) Fail(file, w, "not an object");
                AreaSpec area;
                // A missing bound counts as 0.
                area.min = OptionalInt(a, "min", 0, file, w);
                area.max = OptionalInt(a, "max", 0, file, w);
                // Name and mood are optional, and a value that is not a text is treated as missing
                // without a warning.
                if (auto n = a.find("name"); n != a.end() && n->is_string())
                    area.name = n->get<std::string>();
                if (auto m = a.find("mood"); m != a.end() && m->is_string())
                    area.mood = m->get<std::string>();
                entry.areas.push_back(std::move(area));
            }
        }
        // ReadArt logs instead of throwing through Fail, so the file name has to be put into the
        // location text here.
        if (auto art = t.find("art"); art != t.end())
            ReadArt(*art, entry.art, std::string(file) + ": " + where);
        catalog.themes.push_back(std::move(entry));
    }
    return catalog;
}

ArtCatalog LoadArtCatalog(const std::filesystem::path& dir) {
    auto themesText = ReadFile(dir / "themes.json");
    if (!themesText) throw std::runtime_error((dir / "themes.json").string() + ": cannot be read");
    ArtCatalog catalog = ParseThemes(*themesText, "themes.json");

    // These three files may be absent, but one that is present and not valid JSON still throws.
    // Inside valid JSON, lists or entries of an unexpected shape are passed over.
    if (auto text = ReadFile(dir / "game_resource.json")) {
        Json j = ParseJson(*text, "game_resource.json");
        // An empty list leaves the default of three plates in place.
        if (auto ib = j.find("infoBackgrounds"); ib != j.end() && ib->is_array() && !ib->empty())
            catalog.plates = static_cast<int>(ib->size());
    }
    if (auto text = ReadFile(dir / "daily_rewards.json")) {
        Json j = ParseJson(*text, "daily_rewards.json");
        // Ids are taken in file order, with repeats kept, and are not checked here against what
        // can be drawn.
        if (auto list = j.find("dailyRewards"); list != j.end() && list->is_array())
            for (const auto& r : *list)
                if (r.is_object() && r.contains("sprite") && r["sprite"].is_string())
                    catalog.dailySprites.push_back(r["sprite"].get<std::string>());
    }
    if (auto text = ReadFile(dir / "quests.json")) {
        Json j = ParseJson(*text, "quests.json");
        if (auto list = j.find("quests"); list != j.end() && list->is_array())
            for (const auto& q : *list)
                if (q.is_object() && q.contains("Icon") && q["Icon"].is_string())
                    catalog.questIcons.push_back(q["Icon"].get<std::string>());
    }
    return catalog;
}

} // namespace content::art
