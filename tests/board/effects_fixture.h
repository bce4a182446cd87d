#pragma once
// A headless application with the sound controller and the named sounds, a
// store in a temporary folder, a main camera on the 1080 x 1920 reference
// screen, and small stand-ins for the effects' authored content.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "audio/SoundController.h"
#include "audio/SoundManager.h"
#include "board/effects/SkeletonGraphic.h"
#include "board/effects/TransferEffect.h"
#include "foundation/GameServices.h"
#include "foundation/IPlayerPrefs.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/anim/Tween.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Image.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderPass.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/storage/StorageTestUtil.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace effects_test {

inline std::shared_ptr<engine::Sprite> Picture(int w = 2, int h = 2) {
    engine::Image image(w, h);
    std::fill(image.rgba.begin(), image.rgba.end(), uint8_t{255});
    return engine::Sprite::FromImage(std::move(image));
}

inline std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    engine::Pcm pcm;
    // 20 seconds of silence. Played counts the voices the backend still lists, so a short clip
    // might end before a test looks for it.
    pcm.samples.assign(static_cast<size_t>(pcm.sampleRate) * pcm.channels * 20,
                       0); // long: voices stay countable
    return engine::AudioClip::Create(name, std::move(pcm));
}

// A curtain half: one picture of `size` units with its pivot on the meeting
// edge, sliding in from `away` ("in", `inTime`) and back out ("out", `outTime`).
inline std::shared_ptr<engine::SkeletonData> Curtain(glm::vec2 size, float away, float inTime = 0.45f,
                                                     float outTime = 0.45f) {
    auto data = std::make_shared<engine::SkeletonData>();
    const int root = data->AddBone("root");
    const int slot = data->AddSlot("curtain", root, "curtain");
    // The picture has 10 pixels per unit, and the sprite below is made with the same 10, so it
    // comes out at the size asked for: 5.4 x 19.2 units is 54 x 192 pixels.
    engine::Image image(static_cast<int>(size.x * 10), static_cast<int>(size.y * 10));
    std::fill(image.rgba.begin(), image.rgba.end(), uint8_t{255});
    // A negative `away` means the left half, whose pivot is its right edge; the other half pivots
    // on its left edge. With the bone at 0, both edges therefore meet on the same line.
    const glm::vec2 pivot{away < 0 ? 1.0f : 0.0f, 0.5f};
    data->AddAttachment(slot, {"curtain", engine::Sprite::FromImage(std::move(image), pivot, 10.0f), {0, 0}});
    // "in" ends at 0, where "out" begins, so the curtain does not jump when one follows the other.
    data->AddAnimation("in", inTime).Translate(root, {{0.0f, {away, 0}}, {inTime, {0, 0}}});
    data->AddAnimation("out", outTime).Translate(root, {{0.0f, {0, 0}}, {outTime, {away, 0}}});
    return data;
}

inline engine::GameObject* RootCanvas(const std::string& name, int sortingOrder = 0) {
    auto* go = engine::GameObject::CreateWith<engine::ui::RectTransform>(name);
    go->AddComponent<engine::ui::Canvas>()->SetSortingOrder(sortingOrder);
    auto* scaler = go->AddComponent<engine::ui::CanvasScaler>();
    // The reference equals the screen size set in SetUp, so width and height both ask for a scale
    // of 1 and the match value makes no difference until a test changes the screen.
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0.5f);
    return go;
}

// One curtain half on `parent`: the rectangle over its side of the
// screen, the figure and the element that draws it; inactive.
inline engine::SkeletonAnimation* Half(engine::Transform* parent, bool leftSide) {
    auto* go = engine::GameObject::CreateWith<engine::ui::RectTransform>(leftSide ? "Left" : "Right", parent);
    auto* rt = go->GetComponent<engine::ui::RectTransform>();
    // The anchors span half the parent's width and its full height. With a zero size delta the
    // rectangle is exactly that half, 540 x 1920 on the reference screen.
    rt->SetAnchors(leftSide ? glm::vec2(0, 0) : glm::vec2(0.5f, 0),
                   leftSide ? glm::vec2(0.5f, 1) : glm::vec2(1, 1));
    rt->SetPivot({leftSide ? 1.0f : 0.0f, 0.5f});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    // 5.4 x 19.2 is half of the 10.8 x 19.2 view that the camera in Launch shows. Each half starts
    // one full width away on its own side, so it is out of view at first.
    auto* figure = engine::SkeletonAnimation::AddTo(go, Curtain({5.4f, 19.2f}, leftSide ? -5.4f : 5.4f));
    // The graphic added next draws the figure inside the canvas, so its own mesh renderer is off
    // to keep it from being drawn a second time in the scene.
    figure->meshRenderer()->SetEnabled(false);
    auto* graphic = go->AddComponent<SkeletonGraphic>();
    graphic->skeletonAnimation = figure;
    graphic->referenceSize = {5.4f, 19.2f};
    go->SetActive(false);
    return figure;
}

// The transition as the game scene holds it.
inline TransferEffect* Transition() {
    engine::GameObject* root = RootCanvas("TransferEffect", 100);
    // The root is switched on only at the end, when every field is wired, so the effect never
    // becomes active with missing parts. The two halves and the mini image stay inactive even
    // then.
    root->SetActive(false);
    auto* effect = root->AddComponent<TransferEffect>();
    auto* mini = engine::GameObject::CreateWith<engine::ui::RectTransform>("Mini", root->transform());
    auto* image = mini->AddComponent<engine::ui::Image>();
    image->SetColor(engine::Color(1, 1, 1, 0));
    mini->SetActive(false);
    effect->miniTransfer = image;
    effect->sLeft = Half(root->transform(), true);
    effect->sRight = Half(root->transform(), false);
    effect->left = effect->sLeft->gameObject()->GetComponent<engine::ui::RectTransform>();
    effect->right = effect->sRight->gameObject()->GetComponent<engine::ui::RectTransform>();
    root->SetActive(true);
    return effect;
}

class EffectsTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Screen::SetSize(1080, 1920);
        IPlayerPrefs::Open(dir.path());
        std::map<std::string, SoundManager::Clip> clips;
        for (const char* name : {"transfer", "backgroundMusicNormal", "collect"})
            clips[name] = Clip(name);
        engine::Resources::RegisterAsset<SoundManager>(SoundManager::ResourceName,
                                                       SoundManager::FromClips(clips));
        engine::Audio::SetBackend(engine::CreateSilentAudioBackend());
        engine::Random::InitState(5);
    }

    void TearDown() override {
        pass.reset();
        app.reset();
        engine::Tween::KillAll();
        engine::Log::SetQuiet(false);
    }

    // Starts the application (drawing nowhere, but with the render pass that
    // steps the particles) with a scene of the sound controller, a main camera
    // and whatever `build` adds; `build` runs again on every reload.
    void Launch(std::function<void()> build = {}) {
        // A second Launch in one test takes down the old pass and application before making new
        // ones; the old device is freed when the new one is assigned, after its pass has gone.
        pass.reset();
        app.reset();
        app = std::make_unique<engine::Application>();
        app->isHeadless = true;
        device = engine::RenderDevice::CreateNull(engine::Screen::width(), engine::Screen::height());
        pass = std::make_unique<engine::RenderPass>(*app, *device);
        // `build` is copied into the loader because it is needed again on a reload, after Launch
        // has returned. Whatever it captures by reference must live as long as the application.
        app->LoadScene([this, build](engine::Scene&) {
            auto* sound = engine::GameObject::Create("Sound");
            // Kept inactive until both audio sources are assigned, so the controller finds them
            // when it becomes active.
            sound->SetActive(false);
            auto* controller = sound->AddComponent<SoundController>();
            controller->sfx = sound->AddComponent<engine::AudioSource>();
            controller->music = sound->AddComponent<engine::AudioSource>();
            sound->SetActive(true);
            auto* cam = engine::GameObject::Create("Main Camera");
            cam->transform()->SetPosition({0, 0, -10});
            // Each reload makes a new camera and overwrites this pointer, so a copy kept from
            // before the reload must not be used.
            camera = cam->AddComponent<engine::Camera>();
            camera->SetMain(true);
            camera->SetOrthographicSize(9.6f);
            if (build) build();
        });
    }

    // Time moves only through these steps, 60 of them to a second, so results do not depend on the
    // speed of the machine.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app->Step(kFrame);
    }

    static int Played(const std::string& clip) {
        int n = 0;
        for (const auto& v : engine::Audio::backend().Voices())
            n += v.clip == clip ? 1 : 0;
        return n;
    }

    TempDir dir;
    // The run's game services, dropped before the folder: the store is saved while it is there.
    GameServices services;
    std::unique_ptr<engine::RenderDevice> device;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<engine::RenderPass> pass;
    engine::Camera* camera = nullptr;
};

} // namespace effects_test
