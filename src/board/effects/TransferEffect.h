#pragma once
#include <functional>

#include "foundation/GameServices.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class SkeletonAnimation;
struct TrackEntry;
namespace ui {
class Image;
class RectTransform;
} // namespace ui
} // namespace engine

// The screen transition, on a canvas of its own that survives scene loads:
// two curtain halves that close over the screen and open again, and a
// smaller fade. The first one created is the instance; a later one destroys
// its own object.
class TransferEffect : public engine::Copyable<TransferEffect> {
  public:
    // Editor fields: the two halves, their animation players (each with an
    // "in" and an "out" animation), and the image of the small fade. The
    // halves and the image are inactive when nothing plays.
    engine::Ref<engine::ui::RectTransform> left;
    engine::Ref<engine::ui::RectTransform> right;
    engine::Ref<engine::SkeletonAnimation> sLeft;
    engine::Ref<engine::SkeletonAnimation> sRight;
    engine::Ref<engine::ui::Image> miniTransfer;
    // Puts new halves in place, with their pictures (true) or without (false):
    // the two screen-high pictures are held only from a Run until both halves
    // have opened again. Set by the template; empty: the halves stay as built.
    std::function<void(TransferEffect&, bool)> dressHalves;

    // The registered transition, or null.
    static TransferEffect* Instance() { return instance().get(); }

    // The curtains close ("in"), `onload` runs when the left one has closed
    // (the screen is covered), then both open ("out") and hide.
    void Run(std::function<void()> onload);
    // The small fade: to opaque over 1 s, `onload` then; after another
    // 0.5 s back to transparent over 1 s, then `onComplete`.
    void RunMini(std::function<void()> onload, std::function<void()> onComplete);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnLeftComplete(engine::TrackEntry& entry);
    void OnRightComplete(engine::TrackEntry& entry);
    void Shrink();

    void Dress(bool withPictures);

    std::function<void()> Onload;
    bool dressed_ = false;
    static engine::Ref<TransferEffect>& instance() { return GameServices::Current().InstanceOf<TransferEffect>(); }
};
