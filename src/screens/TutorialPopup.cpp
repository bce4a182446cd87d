/*
 * Plays a fixed demonstration as one coroutine launched from Start. Pieces are hidden by scaling
 * them to zero, so they stay active and can be tweened back in. Each wait lasts StepTime, the same
 * as the scale and move tweens, so one movement ends as the next step begins. A missing piece is
 * skipped without changing the timing.
 */
#include "screens/TutorialPopup.h"

#include <glm/vec3.hpp>

#include "audio/SoundManager.h"
#include "platform/anim/Tween.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace {

engine::Transform* TransformOf(const engine::Ref<engine::ui::Image>& image) {
    return image ? image->transform() : nullptr;
}

void Hide(engine::Transform* t) {
    if (t) t->SetLocalScale(glm::vec3(0.0f));
}

void ScaleUp(engine::Transform* t) {
    // OutBack overshoots full size briefly before settling at 1.
    if (t) engine::Tween::Scale(t, 1.0f, TutorialPopup::StepTime).SetEase(engine::Ease::OutBack);
}

// The two pieces of a pair slide to the middle of their parent and fade as they meet.
void SlideTogether(const engine::Ref<engine::ui::Image>& a, const engine::Ref<engine::ui::Image>& b) {
    for (const auto* image : {&a, &b}) {
        if (!*image) continue;
        engine::Transform* t = (*image)->transform();
        const glm::vec3 p = t->localPosition();
        // Only x changes, to 0 in the parent's space, so a pair at equal height ends on the same
        // spot.
        engine::Tween::LocalMove(t, {0.0f, p.y, p.z}, TutorialPopup::StepTime).SetEase(engine::Ease::InBack);
        // The fade ends at 0.4 + 0.2 = 0.6 s, 0.1 s after the slide, so it overlaps the start of
        // the merged piece's scale-up.
        engine::Tween::Fade(image->get(), 0.0f, TutorialPopup::FadeTime).SetDelay(TutorialPopup::FadeDelay);
    }
}

} // namespace

void TutorialPopup::Start() {
    StartRoutine(Demonstration());
}

engine::Routine TutorialPopup::Demonstration() {
    const engine::Seconds step{StepTime};
    SoundManager* sound = SoundManager::Instance();

    for (engine::Transform* t : {TransformOf(s1), TransformOf(s11), TransformOf(s12), TransformOf(s2),
                                 TransformOf(s21), s22 ? s22->transform() : nullptr})
        Hide(t);
    co_await step;

    sound->PlaySoundButtonClick();
    ScaleUp(TransformOf(s1));
    co_await step;

    sound->PlaySoundButtonClick();
    ScaleUp(TransformOf(s11));
    co_await step;

    sound->PlayMoveTutorial();
    SlideTogether(s1, s11);
    co_await step;

    sound->PlayMergeSound();
    ScaleUp(TransformOf(s12));
    co_await step;

    sound->PlayMoveTutorial();
    // World positions are used, so the move ends on s2 even if the two have different parents.
    if (s12 && s2)
        engine::Tween::Move(s12->transform(), s2->transform()->position(), StepTime)
            .SetEase(engine::Ease::InOutBack);
    co_await step;

    // s12 now stands where s2 is, so hiding one and showing the other at full size in the same
    // frame looks like a single piece. From here s2 is the one that merges.
    if (s12) s12->transform()->SetLocalScale(glm::vec3(0.0f));
    if (s2) s2->transform()->SetLocalScale(glm::vec3(1.0f));
    co_await step;

    sound->PlaySoundButtonClick();
    ScaleUp(TransformOf(s21));
    co_await step;

    sound->PlayMoveTutorial();
    SlideTogether(s2, s21);
    co_await step;

    sound->PlayMergeSound();
    ScaleUp(s22 ? s22->transform() : nullptr);
    co_await step;

    if (ok) ok->SetActive(true);
    if (tutorial) {
        tutorial->SetActive(true);
        if (caption) caption->SetActive(false);
    }
}
