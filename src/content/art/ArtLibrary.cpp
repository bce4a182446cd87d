/*
 * Turns picture ids into drawn images and keeps them in memory within an optional budget. Parse
 * checks an id and makes a Request; Draw turns that into pixels without changing what is kept,
 * which lets Prefetch run it on several threads. Get, Take and Prefetch go through DrawKept and
 * BuildModelKept, which ask the disk cache first. Pixels live in cache_ and models_, while
 * recent_, uses_ and keptBytes_ record their order and size; the two sides must change together.
 * Parts and poses of a president come from one shared figure.
 */
#include "content/art/ArtLibrary.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <exception>
#include <thread>

#include "content/art/ArtDiskCache.h"
#include "content/art/Dice.h"
#include "content/art/Families.h"
#include "content/art/President.h"
#include "content/art/Style.h"
#include "platform/core/Threads.h"
#include "platform/storage/PictureCache.h"

namespace content::art {

namespace {

// Cuts at each slash and keeps empty pieces: "a//b" gives "a", "" and "b". The result has at least
// one piece even for empty text, so Parse may read p[0] without a test.
std::vector<std::string> Split(const std::string& id) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t slash = id.find('/', start);
        parts.push_back(id.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

// Reads a whole text as a number from 0 up. Six characters at most keep the value well inside an
// int; "12a" fails because reading stops before the end, and "007" reads as 7.
std::optional<int> Index(const std::string& text) {
    if (text.empty() || text.size() > 6) return std::nullopt;
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 0) return std::nullopt;
    return v;
}

bool PlainName(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    // The cast matters: isalnum is undefined for a negative char, which bytes above 127 can be.
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

// Bound on the plate index in an id, whatever number of plates the catalog lists: plate/63 is
// accepted, plate/64 is not.
constexpr int kMaxPlates = 64;

// Theme 2, level 5 gives "#2/5". The leading # sets figures apart from picture ids, which share
// uses_ and recent_ with them; DropOldestWhile reads the two numbers back out of this form.
std::string FigureKey(int theme, int level) {
    std::string key(1, '#');
    key += std::to_string(theme);
    key += '/';
    key += std::to_string(level);
    return key;
}

// Counts pixels alone, not the rig or the names, so the budget is approximate.
size_t Bytes(const PresidentModel& m) {
    size_t n = 0;
    for (const auto& [name, image] : m.images)
        n += image.rgba.size();
    return n;
}

} // namespace

UnknownArtId::UnknownArtId(const std::string& id, const std::string& why)
    : std::invalid_argument("art: unknown picture id \"" + id + "\"" + (why.empty() ? "" : ": " + why)),
      id_(id) {}

// What an id can ask for. A new kind needs a branch in Parse and a case in Draw; one built from a
// president's figure also needs the tests in Get, Take and Prefetch.
enum class Kind {
    ThemeIcon,
    ThemeEmblem,
    ThemeRibbon,
    PresidentIcon,
    PresidentPose,
    PresidentBlink,
    PresidentPart,
    AreaBg,
    AreaBoard,
    AreaTile,
    AreaTileGlow,
    AreaLogo,
    Plate,
    Effect,
    CurtainLeft,
    CurtainRight,
    MapBackground,
    Daily,
    Quest,
    Ui
};

// A checked id. Parse has tested theme and index against the catalog, so the drawing code indexes
// with them directly; -1 means the kind has no such number.
struct ArtLibrary::Request {
    Request(Kind k, int t = -1, int i = -1, std::string n = {})
        : kind(k), theme(t), index(i), name(std::move(n)) {}
    Kind kind;
    int theme;
    int index;        // level, area or plate
    // For Ui this is the whole id with its "ui/" prefix; the others hold just the last piece.
    std::string name; // part, effect, daily, quest or ui name
};

// Fills styles_ and moods_ in step with the catalog's themes, so one theme index serves all three.
ArtLibrary::ArtLibrary(ArtCatalog catalog, double scale) : catalog_(std::move(catalog)), scale_(scale) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(scale_ > 0.05 && scale_ <= 8)) throw std::invalid_argument("art: scale must lie in (0.05, 8]");
    for (size_t i = 0; i < catalog_.themes.size(); ++i) {
        styles_.push_back(
            std::make_unique<ThemeStyle>(ResolveStyle(catalog_.themes[i], static_cast<int>(i))));
        // Resolved here, once, so that drawing (possibly on a worker thread) never logs.
        std::vector<int> moods;
        for (size_t a = 0; a < catalog_.themes[i].areas.size(); ++a)
            moods.push_back(static_cast<int>(ResolveMood(catalog_.themes[i].areas[a], static_cast<int>(a))));
        moods_.push_back(std::move(moods));
    }
}

// Defined here because the unique_ptr members need the full ThemeStyle and PresidentModel types,
// which the header merely declares.
ArtLibrary::~ArtLibrary() = default;

// Picks a branch by the first piece and the number of pieces. A branch that matches nothing falls
// out to the general throw at the end, while a wrong theme, level, part or area throws at once
// with its reason.
ArtLibrary::Request ArtLibrary::Parse(const std::string& id) const {
    auto p = Split(id);
    auto theme = [&](const std::string& t) {
        int i = catalog_.ThemeIndex(t);
        if (i < 0) throw UnknownArtId(id, "no theme \"" + t + "\"");
        return i;
    };
    if (p[0] == "theme" && p.size() == 3) {
        int t = theme(p[1]);
        if (p[2] == "icon") return {Kind::ThemeIcon, t};
        if (p[2] == "emblem") return {Kind::ThemeEmblem, t};
        if (p[2] == "ribbon") return {Kind::ThemeRibbon, t};
    } else if (p[0] == "president" && (p.size() == 4 || p.size() == 5)) {
        int t = theme(p[1]);
        auto level = Index(p[2]);
        int count = static_cast<int>(catalog_.themes[t].presidents.size());
        if (!level || *level >= count)
            throw UnknownArtId(id, "theme \"" + p[1] + "\" has levels 0.." + std::to_string(count - 1));
        if (p.size() == 4) {
            if (p[3] == "icon") return {Kind::PresidentIcon, t, *level};
            if (p[3] == "pose") return {Kind::PresidentPose, t, *level};
            if (p[3] == "pose_blink") return {Kind::PresidentBlink, t, *level};
        } else if (p[3] == "part") {
            // This tests the spelling of the part alone. Whether this president has it depends on
            // the looks, which Has, Get and Draw find out later.
            auto part = PartFromName(p[4]);
            if (!part) throw UnknownArtId(id, "no such part");
            return {Kind::PresidentPart, t, *level, p[4]};
        }
    } else if (p[0] == "area" && p.size() == 4) {
        int t = theme(p[1]);
        auto n = Index(p[2]);
        int count = static_cast<int>(catalog_.themes[t].areas.size());
        if (!n || *n >= count)
            throw UnknownArtId(id, "theme \"" + p[1] + "\" has " + std::to_string(count) + " areas");
        if (p[3] == "bg") return {Kind::AreaBg, t, *n};
        if (p[3] == "board") return {Kind::AreaBoard, t, *n};
        if (p[3] == "tile") return {Kind::AreaTile, t, *n};
        if (p[3] == "tile_glow") return {Kind::AreaTileGlow, t, *n};
        if (p[3] == "logo") return {Kind::AreaLogo, t, *n};
    } else if (p[0] == "plate" && p.size() == 2) {
        auto n = Index(p[1]);
        if (n && *n < kMaxPlates) return {Kind::Plate, -1, *n};
    } else if (p[0] == "fx" && p.size() == 2) {
        for (const auto& e : EffectNames())
            if (e == p[1]) return {Kind::Effect, -1, -1, p[1]};
    } else if (p[0] == "curtain" && p.size() == 2) {
        if (p[1] == "left") return {Kind::CurtainLeft};
        if (p[1] == "right") return {Kind::CurtainRight};
    } else if (p[0] == "map" && p.size() == 2 && p[1] == "background") {
        return {Kind::MapBackground};
    } else if (p[0] == "daily" && p.size() == 2 && PlainName(p[1])) {
        // Daily and quest names are not looked up in the catalog; a plain name is enough.
        return {Kind::Daily, -1, -1, p[1]};
    } else if (p[0] == "quest" && p.size() == 2 && PlainName(p[1])) {
        return {Kind::Quest, -1, -1, p[1]};
    } else if (p[0] == "ui" && HasUi(id)) {
        return {Kind::Ui, -1, -1, id};
    }
    throw UnknownArtId(id);
}

// Part ids need more than Parse: the president's looks are worked out, without drawing, to see
// whether the part exists.
bool ArtLibrary::Has(const std::string& id) const {
    try {
        Request r = Parse(id);
        if (r.kind == Kind::PresidentPart) {
            Looks l = MakeLooks(*styles_[r.theme], r.index,
                                static_cast<int>(catalog_.themes[r.theme].presidents.size()));
            return HasPart(l, *PartFromName(r.name));
        }
        return true;
    } catch (const UnknownArtId&) {
        return false;
    }
}

std::optional<NineSlice> ArtLibrary::Border(const std::string& id) const {
    std::optional<NineSlice> b;
    // Searching backwards from position 0 can match just at the start, so this is a prefix test.
    // The length test in the next branch keeps size() - 7 from wrapping on short ids.
    if (id.rfind("ui/", 0) == 0)
        b = UiBorder(id);
    else if (id.size() > 7 && id.rfind("/ribbon") == id.size() - 7 && Has(id))
        b = kRibbonBorder;
    if (!b) return std::nullopt;
    // Borders are given at scale 1 and rounded half away from zero: 15 at scale 0.5 is 7.5 and
    // becomes 8.
    auto s = [this](int v) { return static_cast<int>(std::lround(v * scale_)); };
    return NineSlice{s(b->left), s(b->top), s(b->right), s(b->bottom)};
}

// Draws from scratch and changes no member, as worker threads run it at the same time. The request
// must come from Parse.
engine::Image ArtLibrary::Draw(const Request& r) const {
    const ThemeStyle* st = r.theme >= 0 ? styles_[r.theme].get() : nullptr;
    const ThemeEntry* entry = r.theme >= 0 ? &catalog_.themes[r.theme] : nullptr;
    // Called in the area cases alone, where index is an area; for a president the same index would
    // be a level and read the wrong mood.
    auto mood = [&] { return static_cast<Mood>(moods_[r.theme][r.index]); };
    switch (r.kind) {
    case Kind::ThemeIcon:
        return DrawThemeMap(*st, scale_);
    case Kind::ThemeEmblem:
        return DrawEmblem(*st, scale_);
    case Kind::ThemeRibbon:
        return DrawRibbon(st->primary, scale_);
    case Kind::PresidentIcon:
        return RenderIcon(MakeLooks(*st, r.index, static_cast<int>(entry->presidents.size())), scale_);
    case Kind::PresidentPose:
    case Kind::PresidentBlink:
    case Kind::PresidentPart: {
        // One part or pose costs a whole figure here. Get and Take avoid that by going through
        // Model.
        auto model = BuildModel(r.theme, r.index);
        if (r.kind == Kind::PresidentPart) {
            auto it = model->images.find(r.name);
            if (it == model->images.end())
                throw UnknownArtId("president/" + entry->id + "/" + std::to_string(r.index) + "/part/" +
                                       r.name,
                                   "this president has no " + r.name);
            return it->second;
        }
        return ComposePose(*model, r.kind == Kind::PresidentBlink);
    }
    case Kind::AreaBg:
        // The seed mixes theme id, area index and the style's own seed, so an area gets the same
        // scene on each drawing.
        return DrawBackground(*st, mood(), HashText(entry->id + "/" + std::to_string(r.index), st->seed),
                              ScaleOf(r));
    case Kind::AreaBoard:
        return DrawBoard(*st, mood(), scale_);
    case Kind::AreaTile:
        return DrawTile(*st, mood(), false, scale_);
    case Kind::AreaTileGlow:
        return DrawTile(*st, mood(), true, scale_);
    case Kind::AreaLogo:
        return DrawLogo(*st, mood(), entry->areas[r.index].name, scale_);
    case Kind::Plate:
        return DrawPlate(r.index, scale_);
    case Kind::Effect:
        // Dereferenced without a test because Parse has matched the name against EffectNames.
        return *DrawEffect(r.name, ScaleOf(r));
    case Kind::CurtainLeft:
        return DrawCurtain(true, scale_);
    case Kind::CurtainRight:
        return DrawCurtain(false, scale_);
    case Kind::MapBackground: {
        std::vector<const ThemeStyle*> all;
        for (const auto& s : styles_)
            all.push_back(s.get());
        return DrawMapBackground(all, scale_);
    }
    case Kind::Daily:
        return DrawDaily(r.name, scale_);
    case Kind::Quest:
        return DrawQuest(r.name, scale_);
    case Kind::Ui:
        return *DrawUi(r.name, scale_);
    }
    throw UnknownArtId("?");
}

std::unique_ptr<PresidentModel> ArtLibrary::BuildModel(int theme, int level) const {
    const ThemeEntry& entry = catalog_.themes[theme];
    Looks l = MakeLooks(*styles_[theme], level, static_cast<int>(entry.presidents.size()));
    return std::make_unique<PresidentModel>(
        RenderModel(l, "president/" + entry.id + "/" + std::to_string(level), scale_));
}

// An entry with meta bytes or a number of images other than one is not a plain picture; it counts
// as a miss and is drawn and stored anew.
engine::Image ArtLibrary::DrawKept(const Request& r, const std::string& id, bool inPrefetch) const {
    if (!disk_) return Draw(r);
    if (auto entry = disk_->Load(id); entry && entry->meta.empty() && entry->images.size() == 1)
        return std::move(entry->images.front());
    engine::PictureCache::Entry entry;
    entry.images.push_back(Draw(r));
    if (inPrefetch)
        disk_->StoreNow(id, entry);
    else
        disk_->Store(id, engine::PictureCache::Entry{{}, {entry.images.front()}});
    // The explicit move is needed: returning an element of a local would otherwise copy it.
    return std::move(entry.images.front());
}

std::unique_ptr<PresidentModel> ArtLibrary::BuildModelKept(int theme, int level, bool inPrefetch) const {
    if (!disk_) return BuildModel(theme, level);
    // The "figure/" prefix begins no id that Parse accepts, so figures and pictures can share one
    // cache without clashing.
    const std::string name = "figure/" + catalog_.themes[theme].id + "/" + std::to_string(level);
    // An entry that FigureFromEntry refuses falls through to a fresh drawing, which is stored
    // under the same name.
    if (auto entry = disk_->Load(name))
        if (auto model = FigureFromEntry(std::move(*entry)))
            return std::make_unique<PresidentModel>(std::move(*model));
    auto model = BuildModel(theme, level);
    if (inPrefetch)
        disk_->StoreNow(name, FigureEntry(*model));
    else
        disk_->Store(name, FigureEntry(*model));
    return model;
}

// Pictures already in memory stay as they are; the new cache is asked from the next drawing on.
void ArtLibrary::SetDiskCache(std::shared_ptr<engine::PictureCache> cache) {
    disk_ = std::move(cache);
}

const PresidentModel& ArtLibrary::Model(int theme, int level) {
    auto key = std::make_pair(theme, level);
    auto it = models_.find(key);
    if (it != models_.end()) {
        Touch(FigureKey(theme, level));
        return *it->second;
    }
    // The figure is built before the map changes, so a throw leaves nothing half entered.
    it = models_.emplace(key, BuildModelKept(theme, level)).first;
    const PresidentModel& model = *it->second;
    Kept(FigureKey(theme, level), Bytes(model));
    // Trim spares the newest entry, which is this figure, so the reference returned below stays
    // good.
    Trim();
    return model;
}

// Splicing moves the list node without invalidating the iterator held in uses_. Clearing waiting
// lets the budget drop the entry from now on.
void ArtLibrary::Touch(const std::string& key) {
    if (auto it = uses_.find(key); it != uses_.end()) {
        recent_.splice(recent_.begin(), recent_, it->second.at);
        it->second.waiting = false;
    }
}

// Forgets an earlier record first, so that a key is not listed or counted twice.
void ArtLibrary::Kept(const std::string& key, size_t bytes) {
    Forget(key);
    recent_.push_front(key);
    uses_[key] = Use{recent_.begin(), bytes};
    keptBytes_ += bytes;
}

// Clears the records alone; the caller must remove the pixels from cache_ or models_. The list
// node goes before the map entry that holds its iterator.
void ArtLibrary::Forget(const std::string& key) {
    auto it = uses_.find(key);
    if (it == uses_.end()) return;
    keptBytes_ -= it->second.bytes;
    recent_.erase(it->second.at);
    uses_.erase(it);
}

void ArtLibrary::Trim() {
    if (budget_ > 0) DropOldestWhile(budget_, 1, true);
}

// Unlike Trim this may drop everything, the newest picture and unused prefetched ones included.
void ArtLibrary::ReleaseDownTo(size_t bytes) {
    DropOldestWhile(bytes, 0, false);
}

// Drops the least recently asked for while more than `limit` bytes are kept and
// more than `keep` entries; with `spareWaiting`, not what a Prefetch drew and
// nothing has asked for yet (else the budget could throw it away unused).
void ArtLibrary::DropOldestWhile(size_t limit, size_t keep, bool spareWaiting) {
    // The second test also keeps the subtraction below from wrapping.
    if (keptBytes_ <= limit || recent_.size() <= keep) return;
    // Oldest first, the `keep` newest left out.
    std::vector<std::string> candidates;
    size_t left = recent_.size() - keep;
    for (auto it = recent_.rbegin(); left > 0; ++it, --left)
        if (!spareWaiting || !uses_.at(*it).waiting) candidates.push_back(*it);
    // With four entries of 10 MB, a limit of 25 MB and keep 1, the two oldest go and 20 MB stay.
    // The keys are copies because Forget erases the list node that holds the original, and the key
    // is still needed afterwards. Spared entries can leave the total above the limit.
    for (const std::string& key : candidates) {
        if (keptBytes_ <= limit) break;
        Forget(key);
        if (key[0] == '#') {
            // For "#12/3" the slash is at 3, so two characters from 1 give theme 12 and the rest
            // gives level 3.
            const auto slash = key.find('/');
            models_.erase({std::stoi(key.substr(1, slash - 1)), std::stoi(key.substr(slash + 1))});
        } else {
            cache_.erase(key);
        }
    }
}

// Takes effect at once, so a lower budget can end references that Get or Rig handed out.
void ArtLibrary::SetBudget(size_t bytes) {
    budget_ = bytes;
    Trim();
}

const engine::Image& ArtLibrary::Get(const std::string& id) {
    if (auto it = cache_.find(id); it != cache_.end()) {
        Touch(id);
        return it->second;
    }
    Request r = Parse(id);
    if (r.kind == Kind::PresidentPart) {
        // Asked before Model, so that a missing part does not cost the drawing of a whole figure.
        if (!Has(id)) throw UnknownArtId(id, "this president has no " + r.name);
        // The part stays inside its figure and gets no entry in cache_: its bytes count under the
        // figure's key, and the reference lasts as long as the figure is kept.
        const PresidentModel& m = Model(r.theme, r.index);
        auto it = m.images.find(r.name);
        if (it == m.images.end()) throw UnknownArtId(id, "this president has no " + r.name);
        return it->second;
    }
    engine::Image image = r.kind == Kind::PresidentPose || r.kind == Kind::PresidentBlink
                              ? ComposePose(Model(r.theme, r.index), r.kind == Kind::PresidentBlink)
                              : DrawKept(r, id);
    // Read before the move below empties the image.
    const size_t bytes = image.rgba.size();
    // References into an unordered_map survive rehashing, so later insertions do not disturb this
    // one.
    const engine::Image& kept = cache_.emplace(id, std::move(image)).first->second;
    Kept(id, bytes);
    Trim();
    return kept;
}

engine::Image ArtLibrary::Take(const std::string& id) {
    if (auto it = cache_.find(id); it != cache_.end()) {
        engine::Image image = std::move(it->second);
        cache_.erase(it);
        Forget(id);
        return image;
    }
    Request r = Parse(id);
    // Returned by value, so this copies the part and leaves the kept figure whole.
    if (r.kind == Kind::PresidentPart) return Get(id);
    if (r.kind == Kind::PresidentPose || r.kind == Kind::PresidentBlink)
        return ComposePose(Model(r.theme, r.index), r.kind == Kind::PresidentBlink);
    return DrawKept(r, id);
}

double ArtLibrary::ScaleOf(const Request& r) const {
    // At scale 2 a soft picture is drawn at 0.5; at scale 0.25 it stays at 0.25.
    const bool soft =
        r.kind == Kind::AreaBg || (r.kind == Kind::Effect && (r.name == "rays" || r.name == "glow"));
    return soft ? std::min(scale_, kBackgroundScale) : scale_;
}

double ArtLibrary::ScaleOf(const std::string& id) const {
    return ScaleOf(Parse(id));
}

engine::Image ArtLibrary::Render(const std::string& id) const {
    return Draw(Parse(id));
}

// Works in three steps: sort the ids into jobs, draw on several threads into separate slots, then
// enter the results on the calling thread. The maps are thus never written while workers run.
void ArtLibrary::Prefetch(const std::vector<std::string>& ids, unsigned threads) {
    // Work units: whole figures (parts and poses share one) and single pictures.
    std::vector<std::pair<int, int>> figures;
    std::vector<std::string> pictures;
    std::vector<Request> pictureRequests;
    for (const auto& id : ids) {
        Request r = Parse(id);
        // Parts and poses of one president collapse into one figure job, and poses are put
        // together later by Get or Take. Icons are drawn on their own and count as pictures.
        if (r.kind == Kind::PresidentPart || r.kind == Kind::PresidentPose ||
            r.kind == Kind::PresidentBlink) {
            auto key = std::make_pair(r.theme, r.index);
            if (!models_.count(key) && std::find(figures.begin(), figures.end(), key) == figures.end())
                figures.push_back(key);
        } else if (!cache_.count(id) && std::find(pictures.begin(), pictures.end(), id) == pictures.end()) {
            pictures.push_back(id);
            pictureRequests.push_back(r);
        }
    }
    size_t jobs = figures.size() + pictures.size();
    if (jobs == 0) return;
    // Sized in advance and never grown, with one slot per job, so workers write without a lock.
    // Figures come first in the numbering: with 3 figures and 5 pictures, job 4 is picture 1.
    std::vector<std::unique_ptr<PresidentModel>> builtFigures(figures.size());
    std::vector<engine::Image> builtPictures(pictures.size());
    std::vector<std::exception_ptr> errors(jobs);
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic counter hands out each job once; a thread stops when its number reaches jobs.
        for (size_t j; (j = next.fetch_add(1)) < jobs;) {
            try {
                if (j < figures.size())
                    builtFigures[j] = BuildModelKept(figures[j].first, figures[j].second, true);
                else
                    builtPictures[j - figures.size()] =
                        DrawKept(pictureRequests[j - figures.size()], pictures[j - figures.size()], true);
            } catch (...) {
                // An exception leaving a thread would end the program, so it is carried back in
                // the job's slot.
                errors[j] = std::current_exception();
            }
        }
    };
    unsigned n = threads && engine::kThreadsAvailable ? threads : engine::UsableThreads();
    n = static_cast<unsigned>(std::min<size_t>(n, jobs));
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: n = 4 starts three threads.
    for (unsigned i = 1; i < n; ++i)
        pool.emplace_back(work);
    work();
    for (auto& t : pool)
        t.join();
    // The first error in job order is thrown before anything is entered, so the finished drawings
    // are discarded and memory stays as it was.
    for (auto& e : errors)
        if (e) std::rethrow_exception(e);
    for (size_t i = 0; i < figures.size(); ++i) {
        const std::string key = FigureKey(figures[i].first, figures[i].second);
        Kept(key, Bytes(*builtFigures[i]));
        // Set after Kept, which writes a fresh record with waiting off.
        uses_[key].waiting = true;
        models_.emplace(figures[i], std::move(builtFigures[i]));
    }
    for (size_t i = 0; i < pictures.size(); ++i) {
        Kept(pictures[i], builtPictures[i].rgba.size());
        uses_[pictures[i]].waiting = true;
        cache_.emplace(pictures[i], std::move(builtPictures[i]));
    }
    // Runs once, after the new entries are marked waiting, so it makes room from older ones and
    // may leave the total above the budget.
    Trim();
}

const PresidentRig& ArtLibrary::Rig(const std::string& themeId, int level) {
    int t = catalog_.ThemeIndex(themeId);
    std::string id = "president/" + themeId + "/" + std::to_string(level);
    if (t < 0) throw UnknownArtId(id, "no theme \"" + themeId + "\"");
    if (level < 0 || level >= static_cast<int>(catalog_.themes[t].presidents.size()))
        throw UnknownArtId(id, "no such level");
    // The rig lives inside the kept figure, so the reference ends when that figure is dropped.
    return Model(t, level).rig;
}

std::vector<std::string> ArtLibrary::Ids() const {
    std::vector<std::string> ids;
    for (size_t t = 0; t < catalog_.themes.size(); ++t) {
        const ThemeEntry& entry = catalog_.themes[t];
        for (const char* k : {"icon", "emblem", "ribbon"})
            ids.push_back("theme/" + entry.id + "/" + k);
        for (size_t l = 0; l < entry.presidents.size(); ++l) {
            std::string base = "president/" + entry.id + "/" + std::to_string(l);
            for (const char* k : {"/icon", "/pose", "/pose_blink"})
                ids.push_back(base + k);
            Looks looks =
                MakeLooks(*styles_[t], static_cast<int>(l), static_cast<int>(entry.presidents.size()));
            // Runs up to and including Hat, so a part numbered above Hat would be missing from the
            // list.
            for (int p = 0; p <= static_cast<int>(Part::Hat); ++p)
                if (HasPart(looks, static_cast<Part>(p)))
                    ids.push_back(base + "/part/" + PartName(static_cast<Part>(p)));
        }
        for (size_t a = 0; a < entry.areas.size(); ++a)
            for (const char* k : {"bg", "board", "tile", "tile_glow", "logo"})
                ids.push_back("area/" + entry.id + "/" + std::to_string(a) + "/" + k);
    }
    // At least one plate is listed even when the catalog's count is 0 or negative.
    for (int i = 0; i < std::max(1, catalog_.plates); ++i)
        ids.push_back("plate/" + std::to_string(i));
    for (const auto& e : EffectNames())
        ids.push_back("fx/" + e);
    ids.push_back("curtain/left");
    ids.push_back("curtain/right");
    ids.push_back("map/background");
    // The catalog's entries are used as whole ids; those that name no picture are left out rather
    // than reported.
    for (const auto& d : catalog_.dailySprites)
        if (Has(d)) ids.push_back(d);
    for (const auto& q : catalog_.questIcons)
        if (Has(q)) ids.push_back(q);
    for (const auto& u : UiNames())
        ids.push_back(u);
    return ids;
}

// Pixels and records go together, which ends the references handed out. Styles, moods, the budget
// and the disk cache stay.
void ArtLibrary::Clear() {
    cache_.clear();
    models_.clear();
    recent_.clear();
    uses_.clear();
    keptBytes_ = 0;
}

} // namespace content::art
