// The game's content as the running game registers it: every id the data files
// name resolves to what the code that uses it loads (a template, a sprite, a
// picture), every frame the game can show has its template, every named sound
// is made, and a frame of the game draws the same pixels on every run.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "E2eFixture.h"
#include "audio/SoundManager.h"
#include "content/ContentAssets.h"
#include "content/art/ArtLibrary.h"
#include "content/sound/Sound.h"
#include "devtools/DevTablePopup.h"
#include "model/BackgroundData.h"
#include "model/DailyRewards.h"
#include "model/GameResource.h"
#include "model/QuestData.h"
#include "model/SquareExpression.h"
#include "platform/core/Image.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Sprite.h"
#include "screens/DailyRewardPopup.h"
#include "screens/LevelUpPopup.h"
#include "screens/NewAreaPopup.h"
#include "screens/NewCharacterPopup.h"
#include "screens/NotificationPopup.h"
#include "screens/PresidentInfoPopup.h"
#include "screens/PresidentsPopup.h"
#include "screens/RateMePopup.h"
#include "screens/SettingUI.h"
#include "screens/SettingsPopup.h"
#include "screens/TutorialPopup.h"
#include "screens/WinPopup.h"
#include "screens/WorldMapPopup.h"
#include "screens/YesNoPopup.h"

using namespace e2e;

namespace {

// What the code that reads an id asks the resources for.
enum class Kind { Template, Sprite, Art };

// Any kind other than Template and Sprite reads as "picture", so a new Kind needs its own branch
// here or failures will be misreported.
const char* KindName(Kind k) {
    return k == Kind::Template ? "template" : k == Kind::Sprite ? "sprite" : "picture";
}

// Loads the id the way its reader would, so an id that exists as the wrong kind still fails. An
// empty id fails before any lookup.
bool Resolves(const std::string& id, Kind kind) {
    if (id.empty()) return false;
    switch (kind) {
    case Kind::Template:
        return engine::Resources::Load(id) != nullptr;
    case Kind::Sprite: {
        auto sprite = engine::Resources::LoadAsset<engine::Sprite>(id);
        // A sprite with no width or no height counts as unresolved, since it would load yet show
        // nothing.
        return sprite && sprite->size().x > 0 && sprite->size().y > 0;
    }
    case Kind::Art:
        // Pictures are only looked up in the art library by id; nothing is loaded for them here.
        return content::ContentAssets::Art().Has(id);
    }
    return false;
}

// One id together with its origin, so that a failed lookup can name the record to correct.
struct Reference {
    std::string where; // which record names it
    std::string id;
    Kind kind;
};

// Every id the loaded data names, with the kind its reader loads it as.
std::vector<Reference> References() {
    // The order follows the data: themes with their presidents and areas, then game resources,
    // daily rewards and quests. A field added to these models that holds an id is checked only
    // once it is pushed here with the kind its reader uses.
    std::vector<Reference> refs;
    for (const auto& theme : ThemeResource::Require().Themes()) {
        refs.push_back({theme->id + " icon", theme->icon, Kind::Sprite});
        for (size_t i = 0; i < theme->sprites.size(); ++i) {
            const std::string at = theme->id + " president " + std::to_string(i);
            refs.push_back({at + " prefab", theme->sprites[i]->prefab, Kind::Template});
            refs.push_back({at + " icon", theme->sprites[i]->icon, Kind::Sprite});
        }
        for (size_t i = 0; i < theme->backgroundDatas.size(); ++i) {
            const auto& area = *theme->backgroundDatas[i];
            const std::string at = theme->id + " area " + std::to_string(i);
            refs.push_back({at + " bg", area.bg, Kind::Template});
            refs.push_back({at + " squareBg", area.squareBg, Kind::Sprite});
            refs.push_back({at + " boardBg", area.boardBg, Kind::Sprite});
            refs.push_back({at + " logo", area.logo, Kind::Sprite});
        }
    }
    auto resources = GameResource::Instance();
    // The game resources, the calendar and the quests are skipped when absent, which would quietly
    // shorten the list. The test that uses it therefore asserts all of the instances first.
    if (resources) {
        // The four effects share one label, so a failure among them is told apart by the id in the
        // message.
        for (const std::string* effect : {&resources->starEffect, &resources->moneyEffect,
                                          &resources->upgradeEffect, &resources->newcharacter})
            refs.push_back({"game resource effect", *effect, Kind::Template});
        for (const std::string& plate : resources->infoBackgrounds)
            refs.push_back({"game resource info background", plate, Kind::Sprite});
    }
    if (auto calendar = DailyRewards::Instance())
        for (const auto& reward : calendar->dailyRewards)
            refs.push_back({"daily reward " + reward->id, reward->sprite, Kind::Sprite});
    if (auto quests = QuestList::Instance())
        for (const auto& quest : quests->quests)
            refs.push_back({"quest " + quest->Key(), quest->Icon, Kind::Art});
    return refs;
}

// The template a frame type is shown from exists and carries that frame.
template <class T> void ExpectFrameTemplate(std::vector<std::string>& missing) {
    // The resource path is the frame's type name twice, so a type named N is loaded as N/N. A
    // template that loads but lacks the T component is reported as missing too.
    const std::string name = FrameTypeName<T>();
    engine::GameObject* templ = engine::Resources::Load(name + "/" + name);
    if (!templ || !templ->GetComponent<T>()) missing.push_back(name);
}

} // namespace

TEST_F(GameTest, EveryIdTheDataNamesResolvesAsItsReaderLoadsIt) {
    WithStore([] { PlayedBefore(); });
    Start();
    session_->Step();
    ASSERT_TRUE(ThemeResource::Instance());
    ASSERT_TRUE(GameResource::Instance());
    ASSERT_TRUE(DailyRewards::Instance());
    ASSERT_TRUE(QuestList::Instance());

    const auto refs = References();
    ASSERT_FALSE(refs.empty());
    // EXPECT rather than ASSERT keeps the loop going, so one run lists every id that does not
    // resolve.
    for (const Reference& r : refs)
        EXPECT_TRUE(Resolves(r.id, r.kind))
            << r.where << " names '" << r.id << "', which is no " << KindName(r.kind);
    // Every card of the album and every entry of the map draws from the same sprites.
    for (const auto& theme : ThemeResource::Require().Themes())
        for (size_t i = 0; i < theme->sprites.size(); ++i)
            EXPECT_EQ(engine::Resources::LoadAsset<engine::Sprite>(theme->sprites[i]->icon)->name(),
                      theme->sprites[i]->icon);
    Stop();
}

TEST_F(GameTest, IdsAndSaveKeysAreUniqueSoNoRecordOrPictureHidesAnother) {
    WithStore([] { PlayedBefore(); });
    Start();
    // These sets live outside the theme loop, so a value repeated in two different themes is
    // caught as well as one repeated within a theme. The second member returned by insert is false
    // for a duplicate.
    std::set<std::string> ids, dataNames, names, prefabs, icons, areaPictures;
    for (const auto& theme : ThemeResource::Require().Themes()) {
        EXPECT_TRUE(ids.insert(theme->id).second) << theme->id;
        EXPECT_TRUE(dataNames.insert(theme->dataName).second) << theme->dataName;
        EXPECT_TRUE(names.insert(theme->name).second) << theme->name;
        // The id was inserted just above, so the set's size less one is the theme's position: the
        // first theme gives 1 - 1 = 0. A duplicate id does not grow the set, so it upsets this
        // check for the themes after it as well.
        EXPECT_EQ(theme->Index(), static_cast<int>(ids.size()) - 1);
        for (const auto& piece : theme->sprites) {
            EXPECT_TRUE(prefabs.insert(piece->prefab).second) << piece->prefab;
            EXPECT_TRUE(icons.insert(piece->icon).second) << piece->icon;
        }
        // All four ids of an area go into one set, so a logo that reuses some area's background id
        // fails too, not only two equal logos.
        for (const auto& area : theme->backgroundDatas)
            for (const std::string* id : {&area->bg, &area->squareBg, &area->boardBg, &area->logo})
                EXPECT_TRUE(areaPictures.insert(*id).second) << *id;
    }
    std::set<std::string> days, quests;
    for (const auto& reward : DailyRewards::Instance()->dailyRewards)
        EXPECT_TRUE(days.insert(reward->id).second) << reward->id;
    for (const auto& quest : QuestList::Instance()->quests)
        EXPECT_TRUE(quests.insert(quest->Key()).second) << quest->Key();
    Stop();
}

TEST_F(GameTest, EveryFrameTheGameShowsHasItsTemplateAndEveryNamedSoundIsMade) {
    WithStore([] { PlayedBefore(); });
    // The session is built directly, with sound switched on over a null device, because the clip
    // checks below need the sound manager's effects loaded.
    GameSession::Extra extra;
    extra.nullDevice = true;
    extra.sound = true;
    session_ = std::make_unique<GameSession>(Options(), std::move(extra));
    session_->Step();

    // Missing names are collected and compared with an empty list at the end, so the failure
    // prints all of them together.
    std::vector<std::string> missing;
    ExpectFrameTemplate<LevelUpPopup>(missing);
    ExpectFrameTemplate<NewCharacterPopup>(missing);
    ExpectFrameTemplate<NewAreaPopup>(missing);
    ExpectFrameTemplate<WinPopup>(missing);
    ExpectFrameTemplate<YesNoPopup>(missing);
    ExpectFrameTemplate<NotificationPopup>(missing);
    ExpectFrameTemplate<TutorialPopup>(missing);
    ExpectFrameTemplate<WorldMapPopup>(missing);
    ExpectFrameTemplate<PresidentsPopup>(missing);
    ExpectFrameTemplate<PresidentInfoPopup>(missing);
    ExpectFrameTemplate<SettingsPopup>(missing);
    ExpectFrameTemplate<SettingUI>(missing);
    ExpectFrameTemplate<RateMePopup>(missing);
    ExpectFrameTemplate<DailyRewardPopup>(missing);
    ExpectFrameTemplate<DevTablePopup>(missing);
    EXPECT_EQ(missing, std::vector<std::string>{});

    // The sound manager's every clip is synthesized: the effects are loaded, the music is made
    // by the same synthesizer (off the main thread, and not at all without a device).
    const auto& made = content::sound::ClipNames();
    SoundManager* sounds = SoundManager::Instance();
    for (const std::string& name : SoundManager::ClipNames()) {
        SCOPED_TRACE(name);
        EXPECT_NE(std::find(made.begin(), made.end(), name), made.end()) << "no recipe";
        // For music the recipe is all that is checked; only effects must hold samples here.
        if (content::sound::IsMusic(name)) continue;
        // Field gives the place where the manager keeps the clip, so there are two checks: the
        // name has a place, and the place has been filled.
        SoundManager::Clip* clip = sounds->Field(name);
        ASSERT_NE(clip, nullptr);
        ASSERT_NE(*clip, nullptr);
        EXPECT_GT((*clip)->samples(), 0u);
    }
    Stop();
}

TEST_F(GameTest, AFrameOfTheGameDrawsTheSamePixelsOnEveryRun) {
    WithStore([this] {
        PlayedBefore();
        IPlayerPrefs::Set(firstTheme_, RecordWith({{0, 0}, {5, 3}, {10, 9}, {15, 20}}));
    });
    std::vector<engine::Image> frames;
    for (int run = 0; run < 2; ++run) {
        // The seed is set again before each start, so both runs draw the same random numbers from
        // loading onwards. The record is written only once, so the second run opens the store as
        // the first run left it.
        engine::Random::InitState(1234);
        Start({}, /*draw=*/true);
        session_->StepSeconds(0.5);
        const std::string file = (dir_ / ("frame" + std::to_string(run) + ".png")).string();
        // The capture is requested before one more step, and the file is read back only after that
        // frame and the stop.
        engine::ScreenCapture::CaptureScreenshot(file);
        session_->Step();
        Stop();
        frames.push_back(engine::LoadPng(file));
    }
    // Two images that failed to load would compare equal, so the first must hold pixels before the
    // comparison means anything.
    ASSERT_FALSE(frames[0].empty());
    EXPECT_EQ(frames[0].width, frames[1].width);
    EXPECT_EQ(frames[0].height, frames[1].height);
    EXPECT_TRUE(frames[0].rgba == frames[1].rgba) << "two runs of the same game drew different pixels";
    // Not a blank screen: the board, its pieces and the HUD give many colours.
    std::set<uint32_t> colours;
    // Samples every 97th pixel at four bytes each, a stride of 388 bytes, and the i + 3 bound
    // keeps the whole pixel inside the buffer. Red, green and blue are packed into one number, so
    // 255, 128, 0 becomes 0xFF8000; alpha is left out, so it cannot add colours.
    for (size_t i = 0; i + 3 < frames[0].rgba.size(); i += 4 * 97)
        colours.insert(static_cast<uint32_t>(frames[0].rgba[i]) << 16 | frames[0].rgba[i + 1] << 8 |
                       frames[0].rgba[i + 2]);
    EXPECT_GT(colours.size(), 200u);
}
