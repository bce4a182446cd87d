/*
 * Runs animations that move a transform's values, or a value behind a getter and setter, toward an
 * end over time. The factories go through Make, which stamps a shared TweenData with the current
 * clock and queues it in the TweenSystem; a Tween handle points at that same record, so settings
 * changed through it reach the running animation. Each Step turns the clock into a progress from 0
 * to 1, computes the value and writes it to the target. Ending a tween only sets its dead flag;
 * Step drops the record after its walk, so callbacks may make and kill tweens freely.
 */
#include "platform/anim/Tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/trigonometric.hpp>

#include "platform/anim/AnimState.h"
#include "platform/anim/AnimateHook.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace engine {
namespace detail {

// Selects how Read and Write reach the animated value; the kinds other than Custom go directly to
// a Transform, Custom goes through the stored functions.
enum class TweenKind : uint8_t { LocalScale, Position, LocalPosition, ShakeLocalScale, Custom };

// The state shared by the handles and the system's lists. Values of every width travel in a vec4
// with unused components zero, so one interpolation serves floats, vectors and colours.
struct TweenData {
    TweenKind kind = TweenKind::Custom;
    Ease ease = Ease::Unset;
    bool hasTarget = false;
    bool unscaled = false;
    bool started = false;
    bool dead = false;
    bool ambient = false;
    Ref<Object> target;
    double start = 0; // the clock when the tween was made
    float delay = 0;
    float duration = 0;
    // Filled in by Begin once the delay is over, not when the tween is made.
    glm::vec4 from{0};
    // The end value, except for a shake, where it carries the strength per axis.
    glm::vec4 to{0};
    std::function<glm::vec4()> get;
    std::function<void(const glm::vec4&)> set;
    std::function<void()> onComplete;
    // Shake: the offsets visited one after another (the last one is zero), and its settings.
    std::vector<glm::vec3> shake;
    int vibrato = 10;
    float randomness = 90;
    bool fadeOut = true;
};

namespace {

TweenSystem& System() {
    return RuntimeParts::anim().tweens;
}

Transform* TransformOf(TweenData& d) {
    return static_cast<Transform*>(d.target.get());
}

// The target's present value; a Custom tween without a getter starts from `from`, which is zero
// until set.
glm::vec4 Read(TweenData& d) {
    switch (d.kind) {
    case TweenKind::LocalScale:
    case TweenKind::ShakeLocalScale:
        return glm::vec4(TransformOf(d)->localScale(), 0);
    case TweenKind::Position:
        return glm::vec4(TransformOf(d)->position(), 0);
    case TweenKind::LocalPosition:
        return glm::vec4(TransformOf(d)->localPosition(), 0);
    case TweenKind::Custom:
        return d.get ? d.get() : d.from;
    }
    return d.from;
}

void Write(TweenData& d, const glm::vec4& v) {
    switch (d.kind) {
    case TweenKind::LocalScale:
    case TweenKind::ShakeLocalScale:
        TransformOf(d)->SetLocalScale(glm::vec3(v));
        return;
    case TweenKind::Position:
        TransformOf(d)->SetPosition(glm::vec3(v));
        return;
    case TweenKind::LocalPosition:
        TransformOf(d)->SetLocalPosition(glm::vec3(v));
        return;
    case TweenKind::Custom:
        if (d.set) d.set(v);
        return;
    }
}

// The offsets of a shake: each leg heads roughly opposite to the last, strays
// by up to `randomness` degrees, and (with fadeOut) is shorter than the last;
// the final point is the rest value.
void BuildShake(TweenData& d) {
    const glm::vec3 strength(d.to);
    // At least two legs, because the fade below divides by legs - 1. Ten per second over 0.5 s
    // gives 5 legs.
    const int legs = std::max(2, static_cast<int>(static_cast<float>(d.vibrato) * d.duration));
    const float randomness = std::clamp(d.randomness, 0.0f, 180.0f);
    d.shake.assign(static_cast<size_t>(legs), glm::vec3(0));
    float angle = Random::Range(0.0f, 360.0f);
    // The last entry is left at zero so the shake comes back to rest. With 5 legs and fadeOut the
    // factors are 1, 0.75, 0.5 and 0.25.
    for (int i = 0; i < legs - 1; ++i) {
        if (i > 0) angle += 180.0f + Random::Range(-randomness, randomness);
        const float k = d.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(legs - 1) : 1.0f;
        const float a = glm::radians(angle);
        // The angle steers only x and y; z gets its own random share of the strength on each leg.
        d.shake[static_cast<size_t>(i)] = glm::vec3(std::cos(a) * strength.x, std::sin(a) * strength.y,
                                                    Random::Range(-1.0f, 1.0f) * strength.z) *
                                          k;
    }
}

// Walks the offsets in straight lines, giving each leg an equal share of the time. With 5 legs and
// t = 0.5, pos is 2.5, so the result lies halfway between offsets 1 and 2, added to the start
// value.
glm::vec4 ShakeAt(const TweenData& d, float t) {
    const size_t legs = d.shake.size();
    if (legs == 0 || t >= 1.0f) return d.from;
    const float pos = t * static_cast<float>(legs);
    // Rounding in the product may reach `legs` even when t is below 1; the cap keeps the index in
    // range.
    const size_t leg = std::min(static_cast<size_t>(pos), legs - 1);
    const glm::vec3 a = leg == 0 ? glm::vec3(0) : d.shake[leg - 1];
    const glm::vec3 b = d.shake[leg];
    const float f = pos - static_cast<float>(leg);
    return d.from + glm::vec4(a + (b - a) * f, 0);
}

glm::vec4 ValueAt(const TweenData& d, float t, Ease defaultEase) {
    if (d.kind == TweenKind::ShakeLocalScale) return ShakeAt(d, t);
    // Returning the end value itself keeps the finish exact, free of rounding in the
    // interpolation.
    if (t >= 1.0f) return d.to;
    const float e = EaseValue(d.ease == Ease::Unset ? defaultEase : d.ease, t);
    return d.from + (d.to - d.from) * e;
}

// hasTarget separates a tween that never had a target, which is never gone, from one whose target
// has since been destroyed.
bool TargetGone(const TweenData& d) {
    return d.hasTarget && !d.target.get();
}

// Reads the start value as late as possible, so changes made to the target during the delay are
// respected. A shake also needs its offsets built here, since the settings arrive after Make.
void Begin(TweenData& d) {
    d.started = true;
    const glm::vec4 current = Read(d);
    d.from = current;
    if (d.kind == TweenKind::ShakeLocalScale) BuildShake(d);
}

// Ends a tween: the completion callback runs after the tween is marked ended,
// so a callback that kills or restarts tweens sees a consistent state.
void Finish(const std::shared_ptr<TweenData>& d) {
    d->dead = true;
    if (d->onComplete) {
        auto callback = std::move(d->onComplete);
        d->onComplete = nullptr;
        callback();
    }
}

// Advances one tween to the current clock. Progress is computed from the clock rather than summed
// per frame, so uneven frames don't add up to drift: with a delay of 0.5 and a duration of 2, a
// clock 1.5 past the start gives t = 0.5.
void StepOne(const std::shared_ptr<TweenData>& sp, const TweenSystem& s) {
    TweenData& d = *sp;
    if (d.dead) return;
    if (TargetGone(d)) {
        d.dead = true;
        return;
    }
    const double now = d.unscaled ? s.unscaledClock : s.clock;
    const double elapsed = now - d.start - d.delay;
    // A tween still in its delay neither reads its target nor marks the frame busy.
    if (elapsed < 0) return;
    if (!d.ambient) Time::MarkBusy();
    if (!d.started) Begin(d);
    // A zero duration jumps straight to the end instead of dividing by zero.
    const float t = d.duration > 0 ? static_cast<float>(std::min(1.0, elapsed / d.duration)) : 1.0f;
    Write(d, ValueAt(d, t, s.defaultEase));
    if (t >= 1.0f) Finish(sp);
}

} // namespace

void TweenSystem::Step() {
    // A setter or callback that calls Tween::Update lands here again; the nested step is dropped
    // so that the walk below is not disturbed.
    if (updating) return;
    updating = true;
    // StepOne holds a reference into `live`, so tweens made meanwhile go to `added`; appending
    // here could move the elements under it.
    for (size_t i = 0; i < live.size(); ++i)
        StepOne(live[i], *this);
    updating = false;
    std::erase_if(live, [](const auto& d) { return d->dead; });
    // Tweens made during the walk join now and get their first step in the next one, unless they
    // were killed before joining.
    if (!added.empty()) {
        for (auto& d : added)
            if (!d->dead) live.push_back(std::move(d));
        added.clear();
    }
}

namespace {

// Without `complete`, or with the target destroyed, the tween ends without writing a value or
// running its callback.
void KillOne(const std::shared_ptr<TweenData>& d, bool complete) {
    if (d->dead) return;
    if (!complete || TargetGone(*d)) {
        d->dead = true;
        d->onComplete = nullptr;
        return;
    }
    // Completing a tween still in its delay must read the start value first, because a shake rests
    // on it.
    if (!d->started) Begin(*d);
    // A shake's `to` is its strength, so its final value is the one it started from.
    Write(*d, d->kind == TweenKind::ShakeLocalScale ? d->from : d->to);
    Finish(d);
}

std::shared_ptr<TweenData> Make(TweenKind kind, const Object* target, const glm::vec4& to, float duration) {
    TweenSystem& s = System();
    if (s.clockFrom == 0) s.clockFrom = Time::frameCount() + 1;
    auto d = std::make_shared<TweenData>();
    d->kind = kind;
    d->hasTarget = target != nullptr;
    d->target = Ref<Object>(const_cast<Object*>(target));
    d->to = to;
    d->duration = std::max(0.0f, duration);
    // New tweens count in scaled time; SetIgnoreTimeScale converts this stamp if the other clock
    // is wanted.
    d->start = s.clock;
    (s.updating ? s.added : s.live).push_back(d);
    return d;
}

} // namespace
void InstallTweenHooks(Application& app) {
    System().hook.Install(
        app, [](float dt, float udt) { System().Advance(dt, udt); }, [] { System().Step(); },
        [] { System().Clear(); });
}

} // namespace detail

using detail::TweenData;
using detail::TweenKind;

// Takes effect even in mid-run, since the ease is looked up at every step.
Tween& Tween::SetEase(Ease ease) {
    if (data_) data_->ease = ease;
    return *this;
}

// Ignored once the start value has been read; a negative delay counts as zero.
Tween& Tween::SetDelay(float seconds) {
    if (data_ && !data_->started) data_->delay = std::max(0.0f, seconds);
    return *this;
}

// Replaces an earlier callback; on an ended tween the new one is dropped and never runs.
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (data_ && !data_->dead) data_->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (data_ && !data_->started && data_->unscaled != ignore) {
        // For example, a tween made at scaled clock 10 and switched at 12 has waited 2; with the
        // unscaled clock at 50 its start becomes 48.
        auto& s = detail::System();
        // Keep the time already waited: restamp against the other clock.
        const double waited = (data_->unscaled ? s.unscaledClock : s.clock) - data_->start;
        data_->unscaled = ignore;
        data_->start = (ignore ? s.unscaledClock : s.clock) - waited;
    }
    return *this;
}

Tween& Tween::SetAmbient(bool ambient) {
    if (data_) data_->ambient = ambient;
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    if (data_ && !data_->dead) {
        data_->hasTarget = target != nullptr;
        data_->target = Ref<Object>(const_cast<Object*>(target));
    }
    return *this;
}

void Tween::Kill(bool complete) {
    if (data_) detail::KillOne(data_, complete);
}

// Checks the target too, because the dead flag of a tween with a destroyed target is set only when
// a step or a kill reaches it.
bool Tween::IsActive() const {
    return data_ && !data_->dead && !detail::TargetGone(*data_);
}

bool Tween::IsPlaying() const {
    return IsActive() && data_->started;
}

// Excludes the delay, and still answers after the tween has ended.
float Tween::Duration() const {
    return data_ ? data_->duration : 0.0f;
}

Ease Tween::GetEase() const {
    return data_ ? data_->ease : Ease::Unset;
}

Tween Tween::Scale(Transform* target, const glm::vec3& to, float duration) {
    return Tween(detail::Make(TweenKind::LocalScale, target, glm::vec4(to, 0), duration));
}

Tween Tween::Scale(Transform* target, float to, float duration) {
    return Scale(target, glm::vec3(to), duration);
}

Tween Tween::Move(Transform* target, const glm::vec3& to, float duration) {
    return Tween(detail::Make(TweenKind::Position, target, glm::vec4(to, 0), duration));
}

Tween Tween::LocalMove(Transform* target, const glm::vec3& to, float duration) {
    return Tween(detail::Make(TweenKind::LocalPosition, target, glm::vec4(to, 0), duration));
}

Tween Tween::ShakeScale(Transform* target, float duration, const glm::vec3& strength, int vibrato,
                        float randomness, bool fadeOut) {
    // The strength travels in `to`; the remaining settings can follow Make because the offsets are
    // not built until the tween begins.
    auto d = detail::Make(TweenKind::ShakeLocalScale, target, glm::vec4(strength, 0), duration);
    d->vibrato = vibrato;
    d->randomness = randomness;
    d->fadeOut = fadeOut;
    return Tween(std::move(d));
}

Tween Tween::ShakeScale(Transform* target, float duration, float strength, int vibrato, float randomness,
                        bool fadeOut) {
    return ShakeScale(target, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

Tween Tween::Custom(const Object* target, Getter get, Setter set, const glm::vec4& to, float duration) {
    auto d = detail::Make(TweenKind::Custom, target, to, duration);
    d->get = std::move(get);
    d->set = std::move(set);
    return Tween(std::move(d));
}

// Made without a target, so Kill(object) won't find it until SetTarget ties it to one. An empty
// getter starts from zero and an empty setter discards the values; the overloads below work alike.
Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    return Custom(
        nullptr, [g = std::move(getter)] { return glm::vec4(g ? g() : 0.0f, 0, 0, 0); },
        [s = std::move(setter)](const glm::vec4& v) {
            if (s) s(v.x);
        },
        glm::vec4(to, 0, 0, 0), duration);
}

Tween Tween::To(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                const glm::vec2& to, float duration) {
    return Custom(
        nullptr,
        [g = std::move(getter)] {
            const glm::vec2 v = g ? g() : glm::vec2(0);
            return glm::vec4(v, 0, 0);
        },
        [s = std::move(setter)](const glm::vec4& v) {
            if (s) s(glm::vec2(v));
        },
        glm::vec4(to, 0, 0), duration);
}

Tween Tween::To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                const glm::vec3& to, float duration) {
    return Custom(
        nullptr, [g = std::move(getter)] { return glm::vec4(g ? g() : glm::vec3(0), 0); },
        [s = std::move(setter)](const glm::vec4& v) {
            if (s) s(glm::vec3(v));
        },
        glm::vec4(to, 0), duration);
}

Tween Tween::To(std::function<engine::Color()> getter, std::function<void(const engine::Color&)> setter,
                const engine::Color& to, float duration) {
    return Custom(
        nullptr, [g = std::move(getter)] { return tween_detail::ToVec(g ? g() : engine::Color()); },
        [s = std::move(setter)](const glm::vec4& v) {
            if (s) s(tween_detail::ToColor(v));
        },
        tween_detail::ToVec(to), duration);
}

int Tween::Kill(const Object* target, bool complete) {
    // A null would otherwise match tweens whose target has been destroyed.
    if (!target) return 0;
    auto& s = detail::System();
    // Collect first: a completion callback may make or kill tweens meanwhile.
    std::vector<std::shared_ptr<TweenData>> hit;
    for (auto* list : {&s.live, &s.added})
        for (const auto& d : *list)
            if (!d->dead && d->hasTarget && d->target.get() == target) hit.push_back(d);
    for (const auto& d : hit)
        detail::KillOne(d, complete);
    // Counts the tweens collected, including one that an earlier callback in the loop ended first.
    return static_cast<int>(hit.size());
}

// Works on a copy of both lists, so tweens that completion callbacks make meanwhile survive.
void Tween::KillAll(bool complete) {
    auto& s = detail::System();
    std::vector<std::shared_ptr<TweenData>> all = s.live;
    all.insert(all.end(), s.added.begin(), s.added.end());
    for (const auto& d : all)
        detail::KillOne(d, complete);
}

// Includes tweens waiting for their delay and those made during the current step.
int Tween::ActiveCount() {
    auto& s = detail::System();
    int n = 0;
    for (auto* list : {&s.live, &s.added})
        for (const auto& d : *list)
            if (!d->dead && !detail::TargetGone(*d)) ++n;
    return n;
}

Ease Tween::DefaultEase() {
    return detail::System().defaultEase;
}

// Unset is turned into OutQuad, so the fallback is always a real ease. Running tweens with an
// Unset ease follow the change at their next step.
void Tween::SetDefaultEase(Ease ease) {
    detail::System().defaultEase = ease == Ease::Unset ? Ease::OutQuad : ease;
}

void Tween::Update(float deltaTime, float unscaledDeltaTime) {
    auto& s = detail::System();
    // The clocks must move first, since Step measures progress against them.
    s.Advance(deltaTime, unscaledDeltaTime);
    s.Step();
}

} // namespace engine
