/*
 * Plays two kinds of screen transition and runs the caller's steps while the picture is covered.
 * Run starts both halves and hooks a Complete listener to each, and from then on the animations
 * drive the sequence: the left handler runs the stored callback and turns its half from closing to
 * opening, the right handler only moves its own half along. A half that has opened drops its
 * listener and hides, and the last to hide has the pictures taken away. RunMini leaves the halves
 * alone and chains two tweens instead.
 */
#include "board/effects/TransferEffect.h"

#include "audio/SoundManager.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/Tween.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {
// These names start an animation and also tell the Complete handlers which one ended, so one
// listener serves both phases.
constexpr const char* kIn = "in";
constexpr const char* kOut = "out";
constexpr float kFadeIn = 1.0f;
constexpr float kHold = 0.5f;
constexpr float kFadeOut = 1.0f;
} // namespace

void TransferEffect::Awake() {
    if (!instance()) {
        instance() = this;
        engine::Scene::DontDestroyOnLoad(gameObject());
    } else if (instance().get() != this) {
        engine::Destroy(gameObject());
    }
}

void TransferEffect::Start() {
    // A duplicate must not start the background music.
    if (instance().get() != this) return;
    SoundManager::Instance()->PlayBackgroundNormal();
}

void TransferEffect::OnDestroy() {
    // A duplicate being destroyed leaves the registered instance in place.
    if (instance().get() == this) instance() = nullptr;
    if (sLeft && sLeft->state())
        sLeft->state()->Complete.RemoveListener(this, &TransferEffect::OnLeftComplete);
    if (sRight && sRight->state())
        sRight->state()->Complete.RemoveListener(this, &TransferEffect::OnRightComplete);
}

void TransferEffect::Shrink() {
    // On a root canvas this holds only until the next layout fits the canvas to the screen again.
    transform()->SetLocalScale(glm::vec3(0.01f));
}

void TransferEffect::Dress(bool withPictures) {
    if (!dressHalves || dressed_ == withPictures) return;
    // Set before the call, so a nested request for the same state returns at once.
    dressed_ = withPictures;
    dressHalves(*this, withPictures);
}

void TransferEffect::Run(std::function<void()> onload) {
    Onload = std::move(onload);
    Shrink();
    // Comes before the halves are used below, since dressing may replace them.
    Dress(true);
    if (sLeft) sLeft->gameObject()->SetActive(true);
    if (sRight) sRight->gameObject()->SetActive(true);
    SoundManager::Instance()->PlayTransfer();
    const bool waitForLeft = sLeft && sLeft->state();
    if (waitForLeft) {
        sLeft->SetAnimation(0, kIn, false);
        sLeft->state()->Complete.AddListener(this, &TransferEffect::OnLeftComplete);
    }
    if (sRight && sRight->state()) {
        sRight->SetAnimation(0, kIn, false);
        sRight->state()->Complete.AddListener(this, &TransferEffect::OnRightComplete);
    }
    // A right half, if present, is still closing when this runs.
    if (!waitForLeft && Onload) {
        // No left half to wait for: switch at once rather than never.
        std::function<void()> now = std::move(Onload);
        Onload = nullptr;
        now();
    }
}

void TransferEffect::OnLeftComplete(engine::TrackEntry& entry) {
    if (entry.animationName() == kIn) {
        // The callback may destroy this object, so members are touched afterwards only if this
        // reference still holds.
        const engine::Ref<TransferEffect> self(this);
        if (Onload) {
            // Taken out first: the caller may start another transition from it.
            std::function<void()> onload = std::move(Onload);
            Onload = nullptr;
            onload();
        }
        if (!self || !sLeft) return;
        sLeft->SetAnimation(0, kOut, false);
    } else if (entry.animationName() == kOut) {
        if (sLeft && sLeft->state())
            sLeft->state()->Complete.RemoveListener(this, &TransferEffect::OnLeftComplete);
        if (sLeft) sLeft->gameObject()->SetActive(false);
        // With the left half first to finish, the right is still active and this is skipped; the
        // right handler then finds the left inactive and undresses both.
        if (!sRight || !sRight->gameObject()->activeSelf()) Dress(false);
    }
}

void TransferEffect::OnRightComplete(engine::TrackEntry& entry) {
    if (entry.animationName() == kIn) {
        if (sRight) sRight->SetAnimation(0, kOut, false);
    } else if (entry.animationName() == kOut) {
        if (sRight && sRight->state())
            sRight->state()->Complete.RemoveListener(this, &TransferEffect::OnRightComplete);
        if (sRight) sRight->gameObject()->SetActive(false);
        if (!sLeft || !sLeft->gameObject()->activeSelf()) Dress(false);
    }
}

void TransferEffect::RunMini(std::function<void()> onload, std::function<void()> onComplete) {
    Shrink();
    SoundManager::Instance()->PlayTransfer();
    if (!miniTransfer) {
        // Nothing to fade: the caller's steps still run, or the game would wait for them forever.
        if (onload) onload();
        if (onComplete) onComplete();
        return;
    }
    engine::ui::Image* image = miniTransfer.get();
    image->gameObject()->SetActive(true);
    // Timeline: opaque at 1 s, fade-out from 1.5 s, hidden at 2.5 s.
    engine::Tween::Fade(image, 1.0f, kFadeIn)
        .OnComplete([fade = engine::Ref<engine::ui::Image>(image), onload = std::move(onload),
                     onComplete = std::move(onComplete)]() mutable {
            // With the image gone, neither callback runs.
            if (!fade) return;
            // The fade-out is queued before onload runs, so its delay counts from the moment of
            // full cover.
            engine::Tween::Fade(fade.get(), 0.0f, kFadeOut)
                .SetDelay(kHold)
                .OnComplete([fade, onComplete = std::move(onComplete)] {
                    if (fade) fade->gameObject()->SetActive(false);
                    if (onComplete) onComplete();
                });
            if (onload) onload();
        });
}
