#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

using namespace engine;

namespace {

// A sine tone of `seconds` at 22050 Hz, mono.
std::shared_ptr<AudioClip> Tone(const char* name, double seconds) {
    Pcm pcm;
    pcm.sampleRate = 22050;
    pcm.channels = 1;
    const size_t n = static_cast<size_t>(seconds * pcm.sampleRate);
    for (size_t i = 0; i < n; ++i)
        pcm.samples.push_back(static_cast<int16_t>(8000 * std::sin(static_cast<double>(i) * 0.05)));
    return AudioClip::Create(name, std::move(pcm));
}

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override { Audio::Init({.headless = true}); }
    void TearDown() override { Time::SetTimeScale(1); }
    AudioSource* Source(const char* name) { return GameObject::Create(name)->AddComponent<AudioSource>(); }

    Application app;
};

} // namespace

TEST_F(AudioTest, SilenceIsChosenWhenAskedFor) {
    EXPECT_TRUE(Audio::Init({.mute = true}).silent());
    EXPECT_TRUE(Audio::Init({.headless = true}).silent());
    EXPECT_EQ(Audio::backend().name(), "silent");
}

TEST_F(AudioTest, OneShotsOverlapAtTheirScaleOfTheSourceVolume) {
    AudioSource* sfx = Source("sfx");
    sfx->SetVolume(0.8f);
    auto merge = Tone("merge", 0.4), click = Tone("click", 0.1);
    sfx->PlayOneShot(merge, 0.3f);
    sfx->PlayOneShot(click, 1.0f);
    sfx->PlayOneShot(merge, 0.1f);
    auto voices = sfx->voices();
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_EQ(voices[0].clip, "merge");
    EXPECT_NEAR(voices[0].volume, 0.24f, 1e-6f);
    EXPECT_NEAR(voices[1].volume, 0.8f, 1e-6f);
    EXPECT_NEAR(voices[2].volume, 0.08f, 1e-6f);
    EXPECT_FALSE(sfx->isPlaying()); // one-shots are not the source's clip

    // A change of volume reaches the sounds already playing.
    sfx->SetVolume(0.5f);
    EXPECT_NEAR(sfx->voices()[0].volume, 0.15f, 1e-6f);

    // Each sound ends after its own length of real time, even with the game frozen.
    Time::SetTimeScale(0);
    for (int i = 0; i < 3; ++i)
        app.Step(0.05f); // 0.15 s: the click is over
    voices = sfx->voices();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[1].clip, "merge");
    for (int i = 0; i < 6; ++i)
        app.Step(0.05f);
    EXPECT_TRUE(sfx->voices().empty());
}

TEST_F(AudioTest, MuteSilencesEverySoundWhichKeepsPlaying) {
    AudioSource* music = Source("music");
    music->SetClip(Tone("theme", 0.5));
    music->SetLoop(true);
    music->SetVolume(0.6f);
    music->Play();
    ASSERT_TRUE(music->isPlaying());
    music->SetMute(true);
    ASSERT_EQ(music->voices().size(), 1u);
    EXPECT_EQ(music->voices()[0].volume, 0.0f);
    for (int i = 0; i < 30; ++i)
        app.Step(0.05f); // 1.5 s: three times round the loop
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->voices()[0].position, 0.0, 0.06);
    music->SetMute(false);
    EXPECT_NEAR(music->voices()[0].volume, 0.6f, 1e-6f);

    // A sound started while muted starts silent.
    AudioSource* sfx = Source("sfx");
    sfx->SetMute(true);
    sfx->PlayOneShot(Tone("click", 0.1), 1.0f);
    EXPECT_EQ(sfx->voices().at(0).volume, 0.0f);
}

TEST_F(AudioTest, PlayRestartsTheClipAndStopEndsEverything) {
    AudioSource* s = Source("s");
    s->SetClip(Tone("a", 1.0));
    s->Play();
    s->PlayOneShot(Tone("b", 1.0));
    for (int i = 0; i < 4; ++i)
        app.Step(0.05f);
    s->Play(); // one main clip at a time, from its start; the one-shot goes on
    auto voices = s->voices();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0].clip, "b");
    EXPECT_EQ(voices[1].clip, "a");
    EXPECT_EQ(voices[1].position, 0.0);
    for (int i = 0; i < 20; ++i)
        app.Step(0.05f);
    EXPECT_FALSE(s->isPlaying()); // not looping: over after its second
    s->Play();
    s->PlayOneShot(Tone("c", 1.0));
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->voices().empty());
    EXPECT_TRUE(Audio::backend().Voices().empty());
}

TEST_F(AudioTest, ASourceOutOfPlayIsSilent) {
    AudioSource* s = Source("s");
    s->SetClip(Tone("a", 1.0));
    s->Play();
    s->gameObject()->SetActive(false);
    EXPECT_TRUE(Audio::backend().Voices().empty());
    s->Play();
    s->PlayOneShot(Tone("b", 1.0));
    EXPECT_TRUE(Audio::backend().Voices().empty());
    s->gameObject()->SetActive(true);

    // A copy has the settings and none of the sounds; destroying a source stops its sounds.
    s->SetVolume(0.25f);
    s->Play();
    GameObject* copy = Instantiate(s->gameObject());
    auto* c = copy->GetComponent<AudioSource>();
    EXPECT_EQ(c->volume(), 0.25f);
    EXPECT_FALSE(c->isPlaying());
    EXPECT_EQ(Audio::backend().Voices().size(), 1u);
    DestroyImmediate(s->gameObject());
    EXPECT_TRUE(Audio::backend().Voices().empty());

    // Play on awake, once.
    GameObject* tmpl = GameObject::CreateTemplate("jingle");
    auto* t = tmpl->AddComponent<AudioSource>();
    t->SetClip(Tone("jingle", 1.0));
    t->playOnAwake = true;
    EXPECT_TRUE(Instantiate(tmpl)->GetComponent<AudioSource>()->isPlaying());
}

TEST(AudioClipTest, SamplesThatCannotPlayAreRefused) {
    const struct {
        int rate, channels;
        size_t samples;
    } bad[] = {{0, 1, 10}, {44100, 0, 10}, {44100, 9, 18}, {44100, 2, 3}, {-5, 2, 4}};
    for (const auto& b : bad) {
        Pcm pcm;
        pcm.sampleRate = b.rate;
        pcm.channels = b.channels;
        pcm.samples.assign(b.samples, 0);
        EXPECT_THROW(AudioClip::Create("x", pcm), std::invalid_argument) << b.rate << " " << b.channels;
    }
    auto clip = Tone("ok", 0.5);
    EXPECT_NEAR(clip->length(), 0.5f, 1e-4f);
    EXPECT_EQ(clip->samples(), 11025u);
}

// The device back end, where SDL can open one (the test environment sets the dummy driver).
TEST(MixerBackendTest, PlaysConvertsAndReleasesClips) {
    std::string error;
    auto mixer = CreateMixerAudioBackend(error);
    if (!mixer) GTEST_SKIP() << "no sound device: " << error;
    EXPECT_FALSE(mixer->silent());
    auto clip = Tone("tone", 2.0); // mono 22050 Hz: converted to the device's format
    const auto a = mixer->Play(clip, 0.5f, false);
    const auto b = mixer->Play(clip, 1.0f, true);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_TRUE(mixer->IsPlaying(a));
    mixer->SetVolume(a, 0.25f);
    auto voices = mixer->Voices();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0].volume, 0.25f);
    mixer->Stop(a);
    EXPECT_FALSE(mixer->IsPlaying(a));
    EXPECT_TRUE(mixer->IsPlaying(b));
    // More voices than the first channels: the back end grows its channels.
    for (int i = 0; i < 20; ++i)
        EXPECT_NE(mixer->Play(clip, 0.1f, false), 0u);
    // Letting go of a playing clip stops its voices before its samples go.
    mixer->ReleaseClip(clip.get());
    EXPECT_FALSE(mixer->IsPlaying(b));
    EXPECT_TRUE(mixer->Voices().empty());
    EXPECT_NE(mixer->Play(clip, 1.0f, false), 0u); // converted again on demand
    mixer.reset();
}

// A clip's end reaches no back end (it may go after its run, at exit, on another
// thread): the device's copy and the voices go at the back end's next update.
TEST(MixerBackendTest, AClipNothingHoldsGoesAtTheNextUpdate) {
    std::string error;
    auto mixer = CreateMixerAudioBackend(error);
    if (!mixer) GTEST_SKIP() << "no sound device: " << error;
    auto clip = Tone("long", 2.0);
    const auto voice = mixer->Play(clip, 1.0f, true);
    ASSERT_TRUE(mixer->IsPlaying(voice));
    clip.reset();
    mixer->Update(0.016f);
    EXPECT_FALSE(mixer->IsPlaying(voice));
    EXPECT_TRUE(mixer->Voices().empty());
    EXPECT_NE(mixer->Play(Tone("next", 0.1), 1.0f, false), 0u);
}

// Each run has its own sound: a device opened in one is closed with it, voices
// are numbered per run, and a clip kept past its run goes safely later.
TEST(AudioRunTest, TwoRunsOneAfterTheOtherShareNoSound) {
    std::shared_ptr<AudioClip> kept = Tone("kept", 1.0);
    AudioBackend::VoiceId firstVoice = 0;
    bool device = false;
    {
        Runtime first;
        Application app;
        device = !Audio::Init({}).silent();
        AudioSource* s = GameObject::Create("s")->AddComponent<AudioSource>();
        s->PlayOneShot(kept);
        ASSERT_EQ(s->voices().size(), 1u);
        firstVoice = s->voices()[0].id;
        app.Step(0.05f);
        {
            Runtime inner;
            EXPECT_TRUE(Audio::backend().silent()) << "a run made inside another has its own";
            EXPECT_TRUE(Audio::backend().Voices().empty());
        }
        EXPECT_EQ(Audio::backend().Voices().size(), 1u) << "and leaves the outer one's playing";
    }
    Runtime second;
    EXPECT_TRUE(Audio::backend().silent());
    EXPECT_TRUE(Audio::backend().Voices().empty());
    Application app;
    AudioSource* s = GameObject::Create("s")->AddComponent<AudioSource>();
    s->PlayOneShot(kept);
    ASSERT_EQ(s->voices().size(), 1u);
    EXPECT_EQ(s->voices()[0].id, firstVoice) << "numbered from the start again";
    if (device) {
        // The first run's device was closed with it: this one can open it again.
        EXPECT_FALSE(Audio::Init({}).silent());
        s->PlayOneShot(kept);
        EXPECT_EQ(Audio::backend().Voices().size(), 1u);
    }
}
