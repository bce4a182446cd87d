/*
 * Presses, releases and clicks a button by calling its pointer handlers directly, then checks its
 * scale, the number of clicks and the voices started on the effects source. The fixture builds the
 * sound side first, from a silent backend to an active controller, because a click plays through
 * it. Growth is animated, so tests step frames to see it, while release, click and sound are
 * checked at once.
 */
#include <gmock/gmock.h>

#include <memory>

#include "UiTestFixture.h"
#include "audio/SoundController.h"
#include "audio/SoundManager.h"
#include "foundation/IPlayerPrefs.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "ui/RippleButton.h"

namespace {

class RippleButtonTest : public UiTest {
  protected:
    RippleButtonTest() {
        engine::Audio::SetBackend(engine::CreateSilentAudioBackend());
        // In-memory preferences keep settings saved on the machine from influencing the sound
        // tests.
        IPlayerPrefs::OpenInMemory();
        engine::Pcm pcm;
        // Silence will do, as the tests look at the clip's name and the number of voices.
        pcm.samples.assign(8820, 0);
        auto asset =
            SoundManager::FromClips({{"buttonClick", engine::AudioClip::Create("buttonClick", pcm)}});
        engine::Resources::RegisterAsset<SoundManager>("SoundManager", asset);

        engine::GameObject* sound = engine::GameObject::Create("Sound");
        // The object stays inactive until both sources are assigned, so the controller does not
        // become active half wired.
        sound->SetActive(false);
        auto* controller = sound->AddComponent<SoundController>();
        controller->music = sound->AddComponent<engine::AudioSource>();
        controller->sfx =
            engine::GameObject::Create("Sfx", sound->transform())->AddComponent<engine::AudioSource>();
        sfx = controller->sfx.get();
        sound->SetActive(true);

        engine::GameObject* go = engine::GameObject::CreateWith<engine::ui::RectTransform>("Button");
        // A resting scale other than 1 shows that growth is relative: the active scale is 2 * 1.2
        // = 2.4, not 1.2.
        go->transform()->SetLocalScale(glm::vec3(2.0f));
        button = go->AddComponent<RippleButton>();
        button->onClick.AddListener([this] { ++clicks; });
        Frames(1); // the button starts: its resting scale is taken
    }

    float Scale() const { return button->transform()->localScale().x; }
    void Down() { button->OnPointerDown(pointer); }
    void Up() { button->OnPointerUp(pointer); }
    void Click() { button->OnPointerClick(pointer); }

    engine::ui::PointerEventData pointer;
    RippleButton* button = nullptr;
    engine::AudioSource* sfx = nullptr;
    int clicks = 0;
};

TEST_F(RippleButtonTest, PressGrowsToTheActiveScaleAndAnEarlyReleaseSnapsBack) {
    EXPECT_EQ(button->BaseScale(), glm::vec3(2.0f));
    Down();
    Frames(2);
    EXPECT_GT(Scale(), 2.0f);
    EXPECT_LT(Scale(), 2.4f);
    Up();
    EXPECT_EQ(button->transform()->localScale(), glm::vec3(2.0f));
    // A press animation left running after the release would enlarge the button again during these
    // frames.
    Frames(10);
    EXPECT_EQ(button->transform()->localScale(), glm::vec3(2.0f)); // the press has stopped

    Down();
    Run(0.2f);
    EXPECT_EQ(button->transform()->localScale(), glm::vec3(2.0f) * 1.2f); // lands exactly on it
}

TEST_F(RippleButtonTest, OnceOnlyButtonFiresOnceUntilReactivatedOrReset) {
    button->invokeOnce = true;
    Click();
    Click();
    Click();
    EXPECT_EQ(clicks, 1);
    // Switching the object off and on arms the button again, for one more click.
    button->gameObject()->SetActive(false);
    button->gameObject()->SetActive(true);
    Click();
    Click();
    EXPECT_EQ(clicks, 2);
    button->ResetInvokeState();
    Click();
    EXPECT_EQ(clicks, 3);
}

TEST_F(RippleButtonTest, NonInteractableButtonNeitherGrowsNorFiresNorSounds) {
    button->interactable = false;
    Down();
    Frames(10);
    EXPECT_EQ(button->transform()->localScale(), glm::vec3(2.0f));
    Click();
    Up();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(sfx->voices().empty());
}

TEST_F(RippleButtonTest, ClickPlaysTheClickSoundUnlessTurnedOff) {
    Click();
    ASSERT_EQ(sfx->voices().size(), 1u);
    EXPECT_EQ(sfx->voices()[0].clip, "buttonClick");
    // No frame passes between the clicks, so the first voice is still listed and a second sound
    // would make the count 2.
    button->playSoundClick = false;
    Click();
    EXPECT_EQ(sfx->voices().size(), 1u);
    EXPECT_EQ(clicks, 2);
}

} // namespace
