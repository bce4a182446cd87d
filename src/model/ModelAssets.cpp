/*
 * Turns four JSON files into the theme, effect, daily reward and quest objects that the game reads
 * through engine::Resources. Registration only stores a loader for each resource name; a file is
 * opened when its loader runs. Each loader builds a Reader, which parses the whole file, then
 * copies checked values into fresh objects in file order. The first fault throws AssetError with
 * the file and the position inside it, so a partly filled object is never returned.
 */
#include "model/ModelAssets.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "model/DailyRewards.h"
#include "model/GameResource.h"
#include "model/QuestData.h"
#include "model/ThemeResource.h"
#include "platform/core/Resources.h"
#include "platform/storage/Files.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Walks one parsed file, reporting faults as "<file>: <path>: <fault>".
class Reader {
  public:
    // After construction the root is known to be an object, so look-ups at the top level can fail
    // only over a key or its value.
    explicit Reader(const fs::path& file) : name_(file.filename().string()) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw AssetError(fmt::format("{}: cannot read {}", name_, file.string()));
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        try {
            // Comments in the file are accepted, although standard JSON has none. Parse errors are
            // rethrown as AssetError, so callers meet one type for unreadable, malformed and
            // ill-formed content.
            root_ = json::parse(text, nullptr, true, /*ignore_comments=*/true);
        } catch (const json::exception& e) {
            throw AssetError(fmt::format("{}: not valid JSON: {}", name_, e.what()));
        }
        if (!root_.is_object()) Fail("", "the file must hold one JSON object");
    }

    const json& Root() const { return root_; }

    // An empty path means the file as a whole, and the middle part of the message is left out.
    // Never returning lets the look-ups below use a node right after their checks.
    [[noreturn]] void Fail(const std::string& path, const std::string& fault) const {
        if (path.empty()) throw AssetError(fmt::format("{}: {}", name_, fault));
        throw AssetError(fmt::format("{}: {}: {}", name_, path, fault));
    }

    // Yields a pointer into the parsed tree, valid only as long as this Reader. With required set
    // the result is never null; otherwise null stands for an absent key. An explicit JSON null
    // counts as absent too.
    const json* Find(const json& object, const std::string& path, const char* key, bool required) const {
        // Tested before the search so that a list entry such as a bare number is reported as the
        // wrong kind of value, not as one with a missing key.
        if (!object.is_object()) Fail(path, "must be an object");
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) {
            if (required) Fail(path, fmt::format("\"{}\" missing", key));
            return nullptr;
        }
        return &*it;
    }

    // An absent optional text comes back empty. A text that is present but empty passes even when
    // required, so a caller that needs content must test for it.
    std::string Text(const json& object, const std::string& path, const char* key,
                     bool required = true) const {
        const json* node = Find(object, path, key, required);
        if (!node) return {};
        if (!node->is_string()) Fail(path, fmt::format("\"{}\" must be a text", key));
        return node->get<std::string>();
    }

    int Integer(const json& object, const std::string& path, const char* key, bool required = true,
                int fallback = 0) const {
        const json* node = Find(object, path, key, required);
        if (!node) return fallback;
        if (node->is_number()) {
            // Going through double accepts 5.0 as 5 and refuses 2.5. Every int is exact in a
            // double, and the range test must come before the cast, which is undefined for values
            // that do not fit.
            const double d = node->get<double>();
            if (d == std::trunc(d) && d >= std::numeric_limits<int>::min() &&
                d <= std::numeric_limits<int>::max())
                return static_cast<int>(d);
        }
        Fail(path, fmt::format("\"{}\" must be a whole number", key));
    }

    bool Boolean(const json& object, const std::string& path, const char* key) const {
        const json* node = Find(object, path, key, true);
        if (!node->is_boolean()) Fail(path, fmt::format("\"{}\" must be true or false", key));
        return node->get<bool>();
    }

    // A required array; `nonEmpty` rejects an empty one.
    const json& Array(const json& object, const std::string& path, const char* key,
                      bool nonEmpty = false) const {
        // The dereferences below rely on the lookup being required. The returned reference points
        // into this Reader, which must outlive its use.
        const json* node = Find(object, path, key, true);
        if (!node->is_array()) Fail(path, fmt::format("\"{}\" must be a list", key));
        if (nonEmpty && node->empty()) Fail(path, fmt::format("\"{}\" must not be empty", key));
        return *node;
    }

    static std::string Join(const std::string& path, const char* key, std::size_t index) {
        // Nested calls build the full position: "themes" with index 0 on an empty path gives
        // themes[0], and "sprites" with index 2 on that gives themes[0].sprites[2].
        return fmt::format("{}{}{}[{}]", path, path.empty() ? "" : ".", key, index);
    }

  private:
    std::string name_;
    json root_;
};

// Callers name T explicitly because it cannot be deduced from a lambda; with T given, the lambda
// converts to the std::function parameter.
template <class T> void RegisterLoader(const std::string& name, std::function<std::shared_ptr<T>()> loader) {
    engine::Resources::RegisterAssetLoader<T>(name, std::move(loader));
}

} // namespace

// Web builds use a folder fixed at build time or a relative one. Elsewhere the folder is sought
// from the executable's directory, and the themes file serves as the mark of a data folder.
fs::path ModelAssets::DefaultDir() {
#ifdef __EMSCRIPTEN__
#ifdef PRESIDIUM_ASSETS_DIR
    return fs::path(PRESIDIUM_ASSETS_DIR);
#else
    return fs::path("assets");
#endif
#else
    const fs::path data = fs::path("share") / "presidium";
    const std::optional<fs::path> exe = engine::ExecutableDir();
    // Without a known executable directory the path stays relative, and so depends on the working
    // directory.
    if (!exe) return data;
    std::error_code ec;
    // The folder beside the executable's parent is tried first: from /opt/game/bin, that is under
    // /opt/game/share, then under /opt/game/bin/share. The error_code overload makes a failed
    // check count as not found instead of throwing.
    for (const fs::path& dir : {*exe / ".." / data, *exe / data})
        if (fs::is_regular_file(dir / kThemesFile, ec)) return dir.lexically_normal();
    // Neither candidate holds the themes file. The preferred one is returned all the same, so that
    // a later load error names the place where the file was expected.
    return (*exe / ".." / data).lexically_normal();
#endif
}

// The lambdas copy dir because they run after this function has returned. Calling this before the
// first content look-up selects another folder, since EnsureRegistered leaves loaders that are
// present alone.
void ModelAssets::RegisterLoaders(const fs::path& dir) {
    RegisterLoader<ThemeResource>(ThemeResource::RESOURCE, [dir] { return LoadThemes(dir / kThemesFile); });
    RegisterLoader<GameResource>(GameResource::RESOURCE,
                                 [dir] { return LoadGameResource(dir / kGameResourceFile); });
    RegisterLoader<DailyRewards>(DailyRewards::RESOURCE,
                                 [dir] { return LoadDailyRewards(dir / kDailyRewardsFile); });
    RegisterLoader<QuestList>(QuestList::RESOURCE, [dir] { return LoadQuests(dir / kQuestsFile); });
}

void ModelAssets::EnsureRegistered() {
    // Runs on every look-up of the content (every frame, every save): the data folder is looked
    // for, through the file system, only when a loader is missing.
    if (engine::Resources::Has(ThemeResource::RESOURCE) && engine::Resources::Has(GameResource::RESOURCE) &&
        engine::Resources::Has(DailyRewards::RESOURCE) && engine::Resources::Has(QuestList::RESOURCE))
        return;
    const fs::path dir = DefaultDir();
    // Each name is tested separately, so a loader registered earlier for one resource stays in
    // place while the others get the default folder.
    if (!engine::Resources::Has(ThemeResource::RESOURCE))
        RegisterLoader<ThemeResource>(ThemeResource::RESOURCE,
                                      [dir] { return LoadThemes(dir / kThemesFile); });
    if (!engine::Resources::Has(GameResource::RESOURCE))
        RegisterLoader<GameResource>(GameResource::RESOURCE,
                                     [dir] { return LoadGameResource(dir / kGameResourceFile); });
    if (!engine::Resources::Has(DailyRewards::RESOURCE))
        RegisterLoader<DailyRewards>(DailyRewards::RESOURCE,
                                     [dir] { return LoadDailyRewards(dir / kDailyRewardsFile); });
    if (!engine::Resources::Has(QuestList::RESOURCE))
        RegisterLoader<QuestList>(QuestList::RESOURCE, [dir] { return LoadQuests(dir / kQuestsFile); });
}

std::shared_ptr<ThemeResource> ModelAssets::LoadThemes(const fs::path& file) {
    const Reader r(file);
    std::vector<std::shared_ptr<Theme>> themes;
    // The references taken from r in this function point into its tree, so r has to live until the
    // last theme is built.
    const json& list = r.Array(r.Root(), "", "themes", true);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = Reader::Join("", "themes", i);
        const json& t = list[i];
        auto theme = std::make_shared<Theme>();
        theme->id = r.Text(t, at, "id");
        theme->name = r.Text(t, at, "name");
        theme->dataName = r.Text(t, at, "dataName");
        // Needs its own test because Text lets an empty string through.
        if (theme->dataName.empty()) r.Fail(at, "\"dataName\" must not be empty");
        theme->icon = r.Text(t, at, "icon");
        if (const json* art = r.Find(t, at, "art", false)) {
            if (!art->is_object()) r.Fail(at, "\"art\" must be an object");
            // Kept as serialised JSON text, whose spacing and key order may differ from the file.
            // A theme without the key keeps the member's initial value.
            theme->art = art->dump();
        }
        const json& sprites = r.Array(t, at, "sprites", true);
        for (std::size_t k = 0; k < sprites.size(); ++k) {
            const std::string sat = Reader::Join(at, "sprites", k);
            auto piece = std::make_shared<SquareExpression>();
            piece->name = r.Text(sprites[k], sat, "name");
            // Optional, like the name and mood of an area below: a missing key leaves an empty
            // text instead of stopping the load.
            piece->info = r.Text(sprites[k], sat, "info", false);
            piece->prefab = r.Text(sprites[k], sat, "prefab");
            piece->icon = r.Text(sprites[k], sat, "icon");
            theme->sprites.push_back(std::move(piece));
        }
        const json& areas = r.Array(t, at, "backgroundDatas", true);
        for (std::size_t k = 0; k < areas.size(); ++k) {
            const std::string aat = Reader::Join(at, "backgroundDatas", k);
            auto area = std::make_shared<BackgroundData>();
            area->bg = r.Text(areas[k], aat, "bg");
            area->squareBg = r.Text(areas[k], aat, "squareBg");
            area->boardBg = r.Text(areas[k], aat, "boardBg");
            area->logo = r.Text(areas[k], aat, "logo");
            area->min = r.Integer(areas[k], aat, "min");
            area->max = r.Integer(areas[k], aat, "max");
            area->name = r.Text(areas[k], aat, "name", false);
            area->mood = r.Text(areas[k], aat, "mood", false);
            theme->backgroundDatas.push_back(std::move(area));
        }
        themes.push_back(std::move(theme));
    }
    return std::make_shared<ThemeResource>(std::move(themes));
}

std::shared_ptr<GameResource> ModelAssets::LoadGameResource(const fs::path& file) {
    const Reader r(file);
    auto resource = std::make_shared<GameResource>();
    resource->starEffect = r.Text(r.Root(), "", "starEffect");
    resource->moneyEffect = r.Text(r.Root(), "", "moneyEffect");
    resource->upgradeEffect = r.Text(r.Root(), "", "upgradeEffect");
    resource->newcharacter = r.Text(r.Root(), "", "newcharacter");
    // An empty list is refused here because GetInfoBackground takes its index modulo the length
    // and throws when there is none.
    const json& plates = r.Array(r.Root(), "", "infoBackgrounds", true);
    for (std::size_t i = 0; i < plates.size(); ++i) {
        // The entries are bare strings with no key, so they cannot go through Text and are checked
        // directly.
        if (!plates[i].is_string()) r.Fail(Reader::Join("", "infoBackgrounds", i), "must be a text");
        resource->infoBackgrounds.push_back(plates[i].get<std::string>());
    }
    return resource;
}

std::shared_ptr<DailyRewards> ModelAssets::LoadDailyRewards(const fs::path& file) {
    const Reader r(file);
    auto calendar = std::make_shared<DailyRewards>();
    // File order is the calendar: entry i becomes the reward of day i, so reordering the entries
    // moves rewards to other days. An empty list is accepted.
    const json& list = r.Array(r.Root(), "", "dailyRewards");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = Reader::Join("", "dailyRewards", i);
        const std::string type = r.Text(list[i], at, "type");
        // Only one kind of reward can be built here. Another kind needs a branch of its own, as
        // the fields read below belong to this one.
        if (type != "CoinDailyReward") r.Fail(at, fmt::format("unknown \"type\" \"{}\"", type));
        auto reward = std::make_shared<CoinDailyReward>();
        reward->id = r.Text(list[i], at, "id");
        reward->sprite = r.Text(list[i], at, "sprite");
        reward->description = r.Text(list[i], at, "description");
        reward->coin = r.Integer(list[i], at, "coin");
        calendar->dailyRewards.push_back(std::move(reward));
    }
    return calendar;
}

std::shared_ptr<QuestList> ModelAssets::LoadQuests(const fs::path& file) {
    const Reader r(file);
    auto quests = std::make_shared<QuestList>();
    const json& list = r.Array(r.Root(), "", "quests");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = Reader::Join("", "quests", i);
        auto quest = std::make_shared<QuestData>();
        // A name as the enumeration spells it, or a number for a value outside it.
        const json* nameNode = r.Find(list[i], at, "Name", true);
        // Only a number written without a fraction or exponent takes this branch; 3.0 falls to the
        // other one and is refused as not being a text. Integer then checks the range, but not
        // whether an enumerator has that value.
        if (nameNode->is_number_integer()) {
            quest->Name = static_cast<QuestName>(r.Integer(list[i], at, "Name"));
        } else {
            const std::string name = r.Text(list[i], at, "Name");
            const auto value = ParseQuestName(name);
            if (!value) r.Fail(at, fmt::format("\"Name\" \"{}\" is not a quest name", name));
            quest->Name = *value;
        }
        quest->Icon = r.Text(list[i], at, "Icon");
        quest->IsAdd = r.Boolean(list[i], at, "IsAdd");
        // May be empty, as may each tier's reward list; such a quest loads with nothing in that
        // list. The order of tiers and rewards follows the file.
        const json& tiers = r.Array(list[i], at, "Info");
        for (std::size_t k = 0; k < tiers.size(); ++k) {
            const std::string tat = Reader::Join(at, "Info", k);
            QuestInfo tier;
            tier.Description = r.Text(tiers[k], tat, "Description");
            tier.Needed = r.Integer(tiers[k], tat, "Needed");
            const json& rewards = r.Array(tiers[k], tat, "RewardInfo");
            for (std::size_t j = 0; j < rewards.size(); ++j) {
                const std::string rat = Reader::Join(tat, "RewardInfo", j);
                const std::string kind = r.Text(rewards[j], rat, "RewardType");
                const auto type = ParseRewardType(kind);
                if (!type) r.Fail(rat, fmt::format("\"RewardType\" \"{}\" is not a reward type", kind));
                // The object is created from the parsed type first, and the fields common to every
                // kind are filled in afterwards.
                auto reward = RewardInfo::Create(*type);
                reward->Index = r.Integer(rewards[j], rat, "Index");
                reward->Key = r.Text(rewards[j], rat, "Key");
                tier.RewardInfo.push_back(std::move(reward));
            }
            quest->Info.push_back(std::move(tier));
        }
        quests->quests.push_back(std::move(quest));
    }
    return quests;
}
