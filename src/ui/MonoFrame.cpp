#include "ui/MonoFrame.h"

#include <chrono>
#include <vector>

#include "foundation/GameServices.h"
#include "foundation/PlayerOptions.h"
#include "platform/anim/Tween.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/RenderPass.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// The panel's group, which reduced motion fades instead of scaling the panel.
engine::ui::CanvasGroup* PanelGroup(engine::Transform* panel, bool create) {
    engine::GameObject* go = panel->gameObject();
    auto* group = go->GetComponent<engine::ui::CanvasGroup>();
    if (!group && create) group = go->AddComponent<engine::ui::CanvasGroup>();
    return group;
}

// What a waiting panel spends on its labels each frame at most, and the share
// of a frame after which it spends nothing more than one label: a frame that
// built the popup or drew its pictures has no room left for them.
constexpr std::chrono::milliseconds kWarmTextsPerFrame{4};
constexpr std::chrono::milliseconds kWarmTextsUntil{10};

// What a frame opening waits for, in this run.
struct OpeningWaitOf {
    std::function<bool()> waiting;
};
std::function<bool()>& OpeningWait() {
    return GameServices::Current().Get<OpeningWaitOf>().waiting;
}

} // namespace

void MonoFrame::SetOpeningWait(std::function<bool()> waiting) {
    OpeningWait() = std::move(waiting);
}

IFrameListener* MonoFrame::Listener() const {
    if (listenerIsObject_ && !listenerObject_) return nullptr;
    return listener_;
}

void MonoFrame::SetListener(IFrameListener* listener) {
    listener_ = listener;
    // The weak reference is what reveals that a listener object was destroyed; the raw pointer
    // alone would still look valid.
    auto* object = dynamic_cast<engine::Object*>(listener);
    listenerIsObject_ = object != nullptr;
    listenerObject_ = object;
}

void MonoFrame::Show(const std::any& /*data*/) {
    gameObject()->SetActive(true);
    if (IFrameListener* l = Listener()) l->OnShown(this);
}

void MonoFrame::Dismiss() {
    if (dismissed_) return;
    // Set before the listener is told, so a Dismiss from inside that call returns at once.
    dismissed_ = true;
    engine::Destroy(gameObject());
    if (IFrameListener* l = Listener()) l->OnDismissed(this);
}

void MonoFrame::Pause() {
    gameObject()->SetActive(false);
    if (IFrameListener* l = Listener()) l->OnPaused(this);
}

void MonoFrame::Resume() {
    // The stack resumes whichever frame is uncovered, even one it never paused; an active frame
    // ignores that.
    if (gameObject()->activeSelf()) return;
    gameObject()->SetActive(true);
    if (IFrameListener* l = Listener()) l->OnResumed(this);
}

void MonoFrame::OnEnable() {
    // A frame paused while closing opens again and may be closed again.
    closing_ = false;
    if (fadeC) {
        engine::Tween::Kill(fadeC.get());
        fadeC->SetColor(fadeC->color().WithAlpha(0.0f));
        engine::Tween::Fade(fadeC.get(), FadeAlpha, OpenTime);
    }
    if (!mainC) return;
    if (!OpeningWait()) {
        OpenPanel();
        return;
    }
    // Nothing of the panel is drawn (nor its labels rasterised) until it opens.
    engine::Tween::Kill(mainC.get());
    engine::ui::CanvasGroup* group = PanelGroup(mainC.get(), true);
    engine::Tween::Kill(group);
    group->SetAlpha(0.0f);
    mainC->SetLocalScale(glm::vec3(PlayerOptions::ReducedMotion() ? 1.0f : 0.0f));
    opening_ = StartRoutine(OpenWhenReady());
}

engine::Routine MonoFrame::OpenWhenReady() {
    using Clock = std::chrono::steady_clock;
    // Real time: the pictures come from workers, whatever the frames' pace.
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<float>(MaxOpeningWait));
    // By the end of its first frame the panel's content has asked for its pictures.
    co_await engine::EndOfFrame{};
    if (!mainC) co_return;
    // The panel's labels, found once: they are rasterised a few milliseconds' worth a frame.
    std::vector<engine::Ref<engine::ui::Text>> texts;
    for (engine::ui::Text* text : mainC->gameObject()->GetComponentsInChildren<engine::ui::Text>())
        texts.emplace_back(text);
    size_t warmed = 0;
    // Its pictures go to the device from the first frame of the wait, and those redrawn meanwhile again
    // once all are in.
    auto handOver = [this] {
        if (engine::RenderPass* pass = engine::RenderPass::Current())
            for (engine::ui::Image* image : mainC->gameObject()->GetComponentsInChildren<engine::ui::Image>())
                if (image->sprite()) pass->PrepareAhead(image->sprite()->texture());
    };
    handOver();
    bool handedOver = false;
    for (;;) {
        if (!mainC) co_return;
        const auto budget = std::min(Clock::now() + kWarmTextsPerFrame,
                                     engine::Time::frameStarted() + kWarmTextsUntil);
        for (bool first = true; warmed < texts.size() && (first || Clock::now() < budget); ++warmed) {
            if (!texts[warmed]) continue;
            texts[warmed]->Warm();
            first = false;
        }
        const bool pictures = OpeningWait() && OpeningWait()();
        if (!pictures && warmed >= texts.size()) {
            // Its pictures are in and its labels drawn: all of them are on the device before it shows.
            if (!handedOver) handOver();
            handedOver = true;
            const engine::RenderPass* pass = engine::RenderPass::Current();
            if (!pass || pass->preparingAhead() == 0) break;
        }
        if (Clock::now() >= until) break;
        co_await engine::NextFrame{};
        co_await engine::EndOfFrame{};
    }
    OpenPanel();
}

void MonoFrame::OpenPanel() {
    if (PlayerOptions::ReducedMotion()) {
        // The panel fades in where it stands: nothing grows or overshoots.
        engine::Tween::Kill(mainC.get());
        mainC->SetLocalScale(glm::vec3(1.0f));
        engine::ui::CanvasGroup* group = PanelGroup(mainC.get(), true);
        engine::Tween::Kill(group);
        group->SetAlpha(0.0f);
        engine::Tween::Fade(group, 1.0f, OpenTime);
    } else {
        engine::Tween::Kill(mainC.get());
        if (engine::ui::CanvasGroup* group = PanelGroup(mainC.get(), false)) {
            engine::Tween::Kill(group);
            group->SetAlpha(1.0f);
        }
        mainC->SetLocalScale(glm::vec3(0.0f));
        engine::Tween::Scale(mainC.get(), 1.0f, OpenTime).SetEase(engine::Ease::OutBack);
    }
}

void MonoFrame::OnCloseButtonClicked() {
    if (closing_ || dismissed_) return;
    closing_ = true;
    if (opening_) {
        // Closed before its panel opened: nothing to scale out.
        StopRoutine(opening_);
        Dismiss();
        return;
    }
    if (fadeC) {
        engine::Tween::Kill(fadeC.get());
        engine::Tween::Fade(fadeC.get(), 0.0f, CloseTime);
    }
    if (!mainC) {
        // Nothing to animate: close at once rather than never.
        Dismiss();
        return;
    }
    if (PlayerOptions::ReducedMotion()) {
        engine::ui::CanvasGroup* group = PanelGroup(mainC.get(), true);
        engine::Tween::Kill(group);
        engine::Tween::Fade(group, 0.0f, CloseTime).OnComplete([self = engine::Ref<MonoFrame>(this)] {
            if (self) self->Dismiss();
        });
        return;
    }
    engine::Tween::Kill(mainC.get());
    engine::Tween::Scale(mainC.get(), ClosedScale, CloseTime)
        .SetEase(engine::Ease::InBack)
        .OnComplete([self = engine::Ref<MonoFrame>(this)] {
            if (self) self->Dismiss();
        });
}
