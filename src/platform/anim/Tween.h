#pragma once
#include <functional>
#include <memory>
#include <type_traits>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/anim/Ease.h"
#include "platform/core/Color.h"
#include "platform/core/Object.h"

namespace engine {

class Transform;

namespace detail {
struct TweenData;
}

// A value animated over time toward an end value:
//
//   Tween::Scale(panel, 1.0f, 0.2f).SetEase(Ease::OutBack).OnComplete([] { ... });
//
// A tween starts when it is made, waits its delay, reads its start value from
// the target at that moment and reaches the end value after its duration. Time
// is game time (a time scale of 0 freezes it) unless SetIgnoreTimeScale(true).
// Tweens advance once per frame in the application's animate phase; a tween
// whose target has been destroyed ends silently (no completion callback).
//
// A Tween value is a handle: copying it does not copy the animation, and a
// handle to an ended tween is harmless (every call does nothing).
class Tween {
  public:
    Tween() = default;

    // Settings; each returns the handle so calls chain.
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // Called once when the tween reaches its end (or is killed with complete = true).
    Tween& OnComplete(std::function<void()> callback);
    Tween& SetIgnoreTimeScale(bool ignore = true);
    // Part of the scene's idle motion (a label drifting away): it does not keep
    // a shown window at its full frame rate, as other playing tweens do.
    Tween& SetAmbient(bool ambient = true);
    // Ties a tween made from a getter and a setter to an object: it ends with
    // the object, and Kill(object) finds it.
    Tween& SetTarget(const Object* target);

    // Ends the tween now. With complete, the end value is set and the
    // completion callback runs (once, like a natural end).
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    // Not yet ended (it may still be waiting for its delay).
    bool IsActive() const;
    // Active and past its delay.
    bool IsPlaying() const;
    float Duration() const;
    Ease GetEase() const;
    explicit operator bool() const { return IsActive(); }

    // Transform tweens: local scale, world position, local position.
    static Tween Scale(Transform* target, const glm::vec3& to, float duration);
    static Tween Scale(Transform* target, float to, float duration);
    static Tween Move(Transform* target, const glm::vec3& to, float duration);
    static Tween LocalMove(Transform* target, const glm::vec3& to, float duration);
    // Shakes the local scale around its value at the start and ends exactly on
    // it. vibrato: direction changes per second; randomness: how far (degrees,
    // 0–180) each new direction strays from the opposite of the last one;
    // fadeOut: the amplitude falls to zero over the duration.
    static Tween ShakeScale(Transform* target, float duration, const glm::vec3& strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Transform* target, float duration, float strength = 1.0f, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);

    // Property tweens of any component that has the property, as
    // color()/SetColor, alpha()/SetAlpha, fillAmount()/SetFillAmount,
    // anchoredPosition()/SetAnchoredPosition (sprites, UI images, canvas groups, rectangles).
    template <class T> static Tween Color(T* target, const engine::Color& to, float duration);
    // Alpha: the target's own alpha when it has one (a canvas group), else its colour's alpha.
    template <class T> static Tween Fade(T* target, float to, float duration);
    template <class T> static Tween FillAmount(T* target, float to, float duration);
    template <class T> static Tween AnchorPos(T* target, const glm::vec2& to, float duration);

    // Generic tweens from a getter and a setter.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
                    float duration);
    static Tween To(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                    const glm::vec2& to, float duration);
    static Tween To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                    const glm::vec3& to, float duration);
    static Tween To(std::function<engine::Color()> getter, std::function<void(const engine::Color&)> setter,
                    const engine::Color& to, float duration);

    // Ends every tween whose target is `target`; returns how many ended.
    static int Kill(const Object* target, bool complete = false);
    static void KillAll(bool complete = false);
    // Tweens not yet ended.
    static int ActiveCount();
    // The ease used by tweens whose ease is Unset (quadratic out unless changed).
    static Ease DefaultEase();
    static void SetDefaultEase(Ease ease);

    // Advances every tween by the given game and real time and applies them.
    // The running Application does this itself each frame; call it only where
    // no Application runs (tools, benchmarks).
    static void Update(float deltaTime, float unscaledDeltaTime);

  private:
    using Getter = std::function<glm::vec4()>;
    using Setter = std::function<void(const glm::vec4&)>;
    explicit Tween(std::shared_ptr<detail::TweenData> data) : data_(std::move(data)) {}
    static Tween Custom(const Object* target, Getter get, Setter set, const glm::vec4& to, float duration);

    std::shared_ptr<detail::TweenData> data_;
};

namespace tween_detail {
template <class T>
concept HasColor = requires(T* t, const engine::Color& c) {
    { t->color() } -> std::convertible_to<engine::Color>;
    t->SetColor(c);
};
template <class T>
concept HasAlpha = requires(T* t, float a) {
    { t->alpha() } -> std::convertible_to<float>;
    t->SetAlpha(a);
};
template <class T>
concept HasFillAmount = requires(T* t, float a) {
    { t->fillAmount() } -> std::convertible_to<float>;
    t->SetFillAmount(a);
};
template <class T>
concept HasAnchoredPosition = requires(T* t, const glm::vec2& p) {
    { t->anchoredPosition() } -> std::convertible_to<glm::vec2>;
    t->SetAnchoredPosition(p);
};
inline glm::vec4 ToVec(const engine::Color& c) {
    return {c.r, c.g, c.b, c.a};
}
inline engine::Color ToColor(const glm::vec4& v) {
    return {v.x, v.y, v.z, v.w};
}
} // namespace tween_detail

// The setters below run only while the target lives: the tween checks its
// target before every step.
template <class T> Tween Tween::Color(T* target, const engine::Color& to, float duration) {
    static_assert(tween_detail::HasColor<T>, "Tween::Color needs color() and SetColor()");
    return Custom(
        target, [target] { return tween_detail::ToVec(target->color()); },
        [target](const glm::vec4& v) { target->SetColor(tween_detail::ToColor(v)); }, tween_detail::ToVec(to),
        duration);
}

template <class T> Tween Tween::Fade(T* target, float to, float duration) {
    if constexpr (tween_detail::HasAlpha<T>) {
        return Custom(
            target, [target] { return glm::vec4(target->alpha(), 0, 0, 0); },
            [target](const glm::vec4& v) { target->SetAlpha(v.x); }, glm::vec4(to, 0, 0, 0), duration);
    } else {
        static_assert(tween_detail::HasColor<T>,
                      "Tween::Fade needs alpha()/SetAlpha() or color()/SetColor()");
        return Custom(
            target, [target] { return glm::vec4(target->color().a, 0, 0, 0); },
            [target](const glm::vec4& v) { target->SetColor(engine::Color(target->color()).WithAlpha(v.x)); },
            glm::vec4(to, 0, 0, 0), duration);
    }
}

template <class T> Tween Tween::FillAmount(T* target, float to, float duration) {
    static_assert(tween_detail::HasFillAmount<T>, "Tween::FillAmount needs fillAmount() and SetFillAmount()");
    return Custom(
        target, [target] { return glm::vec4(target->fillAmount(), 0, 0, 0); },
        [target](const glm::vec4& v) { target->SetFillAmount(v.x); }, glm::vec4(to, 0, 0, 0), duration);
}

template <class T> Tween Tween::AnchorPos(T* target, const glm::vec2& to, float duration) {
    static_assert(tween_detail::HasAnchoredPosition<T>,
                  "Tween::AnchorPos needs anchoredPosition() and SetAnchoredPosition()");
    return Custom(
        target,
        [target] {
            const glm::vec2 p = target->anchoredPosition();
            return glm::vec4(p.x, p.y, 0, 0);
        },
        [target](const glm::vec4& v) { target->SetAnchoredPosition(glm::vec2(v.x, v.y)); },
        glm::vec4(to.x, to.y, 0, 0), duration);
}

} // namespace engine
