/*
 * Exercises the sound switches, clip playback, controller lifetime, settings toggles and player
 * volumes on a silent audio backend. The AudioTest fixture opens a preference store in a temporary
 * folder and owns the application; tests build a controller with MakeController, register clips
 * when they need them, and then read mute flags, volumes and voices from the two sources. Restart
 * replaces the application but leaves the store and game services in place, which is how the tests
 * tell stored state from state held by the scene.
 */
#include <gmock/gmock.h>

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/MusicButton.h"
#include "audio/SoundButton.h"
#include "audio/SoundController.h"
#include "audio/SoundManager.h"
#include "foundation/EventDispatcher.h"
#include "foundation/GameServices.h"
#include "foundation/IPlayerPrefs.h"
#include "foundation/PlayerOptions.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/storage/StorageTestUtil.h"
#include "platform/ui/Text.h"

namespace {

// The product is cut to a whole number before doubling, so the sample count stays even: at 48000
// samples a second, 0.5 seconds would give 24000 * 2 = 48000 zeros.
std::shared_ptr<engine::AudioClip> MakeClip(const std::string& name, double seconds = 0.5) {
    engine::Pcm pcm;
    pcm.samples.assign(static_cast<size_t>(seconds * pcm.sampleRate) * 2, 0);
    return engine::AudioClip::Create(name, std::move(pcm));
}

// Records the payloads of the two switch events.
struct SwitchEvents {
    // One object registers two listeners, so the key is added as a tag to keep their ids apart;
    // the destructor has to build the same ids to remove them.
    SwitchEvents() {
        for (EventKey key : {EventKey::SOUND_CHANGE, EventKey::SFX_CHANGE})
            EventDispatcher::Instance().AddListener(
                key, Halvane::Common::ListenerId::Tagged(this, static_cast<int>(key)),
                EventDispatcher::PayloadCallback([this, key](const std::any& payload) {
                    // The cast throws when the payload is not a bool, so the recorder also pins
                    // down the payload's type.
                    raised.emplace_back(key, std::any_cast<bool>(payload));
                }));
    }
    // The callbacks capture this, so they must be gone before the object is.
    ~SwitchEvents() {
        for (EventKey key : {EventKey::SOUND_CHANGE, EventKey::SFX_CHANGE})
            EventDispatcher::Instance().RemoveListener(
                key, Halvane::Common::ListenerId::Tagged(this, static_cast<int>(key)));
    }
    std::vector<std::pair<EventKey, bool>> raised;
};

class AudioTest : public ::testing::Test {
  protected:
    // The members, game services among them, already exist when this body runs. The silent backend
    // and the store are set up before the application is made.
    AudioTest() {
        engine::Audio::SetBackend(engine::CreateSilentAudioBackend());
        engine::Log::SetQuiet(true);
        IPlayerPrefs::Open(dir.path());
        app = std::make_unique<engine::Application>();
    }
    ~AudioTest() override {
        // The application goes first, while the log capture, the services and the folder still
        // exist; those members follow in reverse order of declaration.
        app.reset();
        engine::Log::SetQuiet(false);
    }

    // A controller on its own object with a music and an effects source, as a scene holds it.
    static SoundController* MakeController() {
        engine::GameObject* go = engine::GameObject::Create("SoundController");
        // Kept inactive until both sources are assigned, so whatever runs on activation finds them
        // set.
        go->SetActive(false);
        auto* controller = go->AddComponent<SoundController>();
        auto* music =
            engine::GameObject::Create("Music", go->transform())->AddComponent<engine::AudioSource>();
        music->SetLoop(true);
        controller->music = music;
        controller->sfx =
            engine::GameObject::Create("Sfx", go->transform())->AddComponent<engine::AudioSource>();
        go->SetActive(true);
        return controller;
    }
    static std::shared_ptr<SoundManager> RegisterAllClips() {
        std::map<std::string, SoundManager::Clip> clips;
        for (const std::string& name : SoundManager::ClipNames())
            clips[name] = MakeClip(name);
        auto asset = SoundManager::FromClips(clips);
        engine::Resources::RegisterAsset<SoundManager>("SoundManager", asset);
        return asset;
    }
    void Restart() {
        // Destroyed before the new one is built; assigning the new one directly would have both
        // alive for a moment. Pointers to scene objects from before the call must not be used
        // afterwards.
        app.reset();
        app = std::make_unique<engine::Application>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app->Step(1.0f / 60.0f);
    }

    TempDir dir;
    // The run's game services, dropped before the folder: the store is saved while it is there.
    GameServices services;
    engine::LogCapture log;
    std::unique_ptr<engine::Application> app;
};

TEST_F(AudioTest, FirstRunHasBothSwitchesOnAndNothingMuted) {
    SoundController* c = MakeController();
    EXPECT_TRUE(SoundController::SoundEnable());
    EXPECT_TRUE(SoundController::SfxEnable());
    EXPECT_FALSE(c->music->mute());
    EXPECT_FALSE(c->sfx->mute());
    EXPECT_EQ(SoundController::Instance(), c);
}

struct SwitchCase {
    const char* key;
    void (*set)(bool);
    EventKey event;
    bool musicMuted; // which source the switch mutes
};

TEST_F(AudioTest, SwitchingOffStoresRaisesMutesAndLastsAcrossARestart) {
    const SwitchCase cases[] = {
        {"soundmode", &SoundController::SetSoundEnable, EventKey::SOUND_CHANGE, true},
        {"sfxmode", &SoundController::SetSfxEnable, EventKey::SFX_CHANGE, false},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.key);
        // Clears what the previous case stored, so each case starts from the defaults with both
        // switches on.
        IPlayerPrefs::DeleteAll();
        Restart();
        SoundController* controller = MakeController();
        // Made after the controller and inside the loop, so it records this case's change alone
        // and its listeners are removed before the next case.
        SwitchEvents events;

        c.set(false);
        EXPECT_THAT(events.raised, ::testing::ElementsAre(std::make_pair(c.event, false)));
        // The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(IPlayerPrefs::GetInt(c.key, -1), 0);
        // Each switch must mute its own source and leave the other: for soundmode music is muted
        // and effects are not, for sfxmode the reverse.
        EXPECT_EQ(controller->music->mute(), c.musicMuted);
        EXPECT_EQ(controller->sfx->mute(), !c.musicMuted);

        // Restart: the store is written and opened again, the scene built anew.
        IPlayerPrefs::Save();
        // Closing and opening the store makes the next controller depend on what was written to
        // the folder, not on values held in memory.
        IPlayerPrefs::Close();
        IPlayerPrefs::Open(dir.path());
        Restart();
        controller = MakeController();
        EXPECT_EQ(controller->music->mute(), c.musicMuted);
        EXPECT_EQ(controller->sfx->mute(), !c.musicMuted);

        c.set(true);
        EXPECT_FALSE(controller->music->mute());
        EXPECT_FALSE(controller->sfx->mute());
    }
}

TEST_F(AudioTest, EachSoundPlaysItsClipAtItsScaleOfTheSourceVolume) {
    RegisterAllClips();
    SoundController* c = MakeController();
    // A volume other than 1 shows that the clip's scale multiplies the source's volume and does
    // not replace it: merge is expected at 0.5 * 0.3 = 0.15.
    c->sfx->SetVolume(0.5f);
    SoundManager* sounds = SoundManager::Instance();

    struct PlayCase {
        void (SoundManager::*play)();
        const char* clip;
        float scale;
    };
    const PlayCase cases[] = {
        {&SoundManager::PlaySoundButtonClick, "buttonClick", 1.0f},
        {&SoundManager::PlayCollectSound, "collect", 1.0f},
        {&SoundManager::PlayBonus, "bonus", 1.0f},
        {&SoundManager::PlayMoveSound, "move", 1.0f},
        {&SoundManager::PlayMergeSound, "merge", 0.3f},
        {&SoundManager::PlayRunSound, "run", 0.3f},
        {&SoundManager::PlayOpenBoxSound, "openBox", 1.0f},
        {&SoundManager::PlayNewCharacter, "newCharacter", 1.0f},
        {&SoundManager::PlayUpgrade, "upgrade", 0.1f},
        {&SoundManager::PlayBigCollect, "bigCollect", 1.0f},
        {&SoundManager::PlayMoveTutorial, "moveTutorial", 1.0f},
        {&SoundManager::PlayTransfer, "transfer", 1.0f},
    };
    // No frame is stepped between the calls, so the half-second clips are all still playing when
    // the voices are read.
    for (const PlayCase& p : cases)
        (sounds->*p.play)();
    // All overlap on the effects source.
    const auto voices = c->sfx->voices();
    // An assertion that stops the test, because the loop below uses the voice index on the cases
    // as well. Voices are expected in the order played.
    ASSERT_EQ(voices.size(), std::size(cases));
    for (size_t i = 0; i < voices.size(); ++i) {
        EXPECT_EQ(voices[i].clip, cases[i].clip);
        EXPECT_NEAR(voices[i].volume, 0.5f * cases[i].scale, 1e-6f) << cases[i].clip;
    }
    EXPECT_TRUE(c->music->voices().empty());

    sounds->PlayBackgroundNormal();
    sounds->PlayBackgroundRun(); // replaces the music, from the start
    EXPECT_EQ(c->music->clip()->name(), "backgroundMusicRun");
    EXPECT_TRUE(c->music->isPlaying());
    // One voice, not two: the second track must have taken the first one's place. The loop flag
    // comes from the source set up in MakeController.
    ASSERT_EQ(c->music->voices().size(), 1u);
    EXPECT_TRUE(c->music->voices()[0].loop);
}

TEST_F(AudioTest, MutedEffectsPlaySilentlyAndMutedMusicKeepsRunning) {
    RegisterAllClips();
    SoundController* c = MakeController();
    SoundManager::Instance()->PlayBackgroundNormal();
    SoundController::SetSoundEnable(false);
    SoundController::SetSfxEnable(false);
    SoundManager::Instance()->PlayMergeSound();
    // A muted effect still gets a voice, at volume 0, so muting is not the same as skipping the
    // sound.
    ASSERT_EQ(c->sfx->voices().size(), 1u);
    EXPECT_EQ(c->sfx->voices()[0].volume, 0.0f);
    EXPECT_TRUE(c->music->isPlaying());
    EXPECT_EQ(c->music->voices()[0].volume, 0.0f);
}

TEST_F(AudioTest, ALaterControllerGivesWayAndTheFirstSurvivesSceneLoads) {
    RegisterAllClips();
    int builds = 0;
    // The scene keeps this builder and runs it again on Reload, so the reload makes a second
    // controller beside the surviving one.
    app->LoadScene([&builds](engine::Scene&) {
        ++builds;
        MakeController();
    });
    SoundController* first = SoundController::Instance();
    ASSERT_NE(first, nullptr);
    SoundManager::Instance()->PlayBackgroundNormal();
    // The reference turns null if its object is destroyed, which a raw pointer could not show.
    engine::Ref<SoundController> firstRef(first);

    app->scene().Reload();
    // Lets the reload and the removal of the later controller finish before anything is checked.
    Frames(2);
    // Proves the builder ran twice; without this, the count of one controller below could just
    // mean that no second one was made.
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(firstRef);
    EXPECT_EQ(SoundController::Instance(), first);
    EXPECT_EQ(app->scene().FindObjectsOfType<SoundController>().size(), 1u);
    EXPECT_TRUE(first->music->isPlaying());
}

TEST_F(AudioTest, MissingAssetControllerOrClipPlaysNothing) {
    SoundManager* fallback = SoundManager::Instance(); // no asset registered
    ASSERT_NE(fallback, nullptr);
    EXPECT_TRUE(log.Contains("SoundManager not found!", engine::LogLevel::Error));
    // Nothing to compare here: the call passes by returning without a crash.
    fallback->PlayMergeSound();

    auto asset = SoundManager::FromClips({{"move", MakeClip("move")}});
    engine::Resources::RegisterAsset<SoundManager>("SoundManager", asset);
    SoundManager::Instance()->PlayMoveSound(); // no controller yet
    SoundController* c = MakeController();
    // The asset registered later takes over from the fallback handed out earlier.
    EXPECT_EQ(SoundManager::Instance(), asset.get());
    SoundManager::Instance()->PlayMergeSound(); // no clip
    EXPECT_TRUE(c->sfx->voices().empty());
    SoundManager::Instance()->PlayMoveSound();
    EXPECT_EQ(c->sfx->voices().size(), 1u);

    // A clip name outside the known set is refused when the asset is built, not ignored at play
    // time.
    EXPECT_THROW(SoundManager::FromClips({{"fanfare", MakeClip("fanfare")}}), std::invalid_argument);
}

// The class names are crossed: SoundButton is the music switch, MusicButton the effects switch.
TEST_F(AudioTest, SettingsTogglesDriveTheirSwitches) {
    SoundController* c = MakeController();
    struct ToggleCase {
        const char* name;
        Toggle* (*add)(engine::GameObject*);
        bool (*read)();
        engine::AudioSource* muted;
    };
    const ToggleCase cases[] = {
        {"SoundButton", [](engine::GameObject* go) -> Toggle* { return go->AddComponent<SoundButton>(); },
         &SoundController::SoundEnable, c->music.get()},
        {"MusicButton", [](engine::GameObject* go) -> Toggle* { return go->AddComponent<MusicButton>(); },
         &SoundController::SfxEnable, c->sfx.get()},
    };
    for (const ToggleCase& t : cases) {
        SCOPED_TRACE(t.name);
        engine::GameObject* go = engine::GameObject::Create(t.name);
        // The label has to be in place before activation, because OnEnable's Refresh writes the
        // first "ON" into it.
        go->SetActive(false);
        Toggle* toggle = t.add(go);
        toggle->text = engine::GameObject::Create("Label", go->transform())->AddComponent<engine::ui::Text>();
        go->SetActive(true);
        EXPECT_EQ(toggle->text->text(), "ON");

        toggle->OnClick();
        EXPECT_FALSE(t.read());
        EXPECT_TRUE(t.muted->mute());
        EXPECT_EQ(toggle->text->text(), "OFF");
        // The second click also puts the switch back on, so the next case starts with both on.
        toggle->OnClick();
        EXPECT_TRUE(t.read());
        EXPECT_FALSE(t.muted->mute());
    }
}

} // namespace

namespace {

TEST_F(AudioTest, ThePlayersVolumesScaleTheSourcesAndASwitchedOffSourceStaysSilent) {
    RegisterAllClips();
    SoundController* c = MakeController();
    c->music->SetVolume(0.5f); // a base volume other than 1, as the scene sets for music
    // The player's percentage multiplies this base: 0.5 * 40 / 100 = 0.2. The effects source has a
    // base of 1, so 50 percent gives 0.5 and the merge clip plays at 0.5 * 0.3 = 0.15.
    c->musicBaseVolume = 0.5f;
    PlayerOptions::SetMusicVolume(40);
    PlayerOptions::SetSfxVolume(50);
    EXPECT_FLOAT_EQ(c->music->volume(), 0.2f);
    EXPECT_FLOAT_EQ(c->sfx->volume(), 0.5f);
    SoundManager::Instance()->PlayMergeSound();
    ASSERT_EQ(c->sfx->voices().size(), 1u);
    EXPECT_FLOAT_EQ(c->sfx->voices()[0].volume, 0.15f);

    // Off stays off at any volume; on again, the volume set is the one heard.
    SoundController::SetSfxEnable(false);
    PlayerOptions::SetSfxVolume(100);
    SoundManager::Instance()->PlayMergeSound();
    // Earlier voices may still be in the list, so the newest one is read from the back.
    EXPECT_EQ(c->sfx->voices().back().volume, 0.0f);
    SoundController::SetSfxEnable(true);
    SoundManager::Instance()->PlayMergeSound();
    // The 100 set while the switch was off now counts: 1.0 * 0.3 = 0.3.
    EXPECT_FLOAT_EQ(c->sfx->voices().back().volume, 0.3f);

    // A new run takes the stored volumes from the controller's creation on.
    IPlayerPrefs::Save();
    Restart();
    c = MakeController();
    // The new controller isn't given the 0.5 base, so the stored 40 percent yields 0.4 where the
    // first run had 0.2.
    EXPECT_FLOAT_EQ(c->music->volume(), 0.4f);
}

} // namespace
