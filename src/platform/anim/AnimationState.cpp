/*
 * Keeps for each track the entry now playing, with a linked queue behind it, and poses a skeleton
 * from them. Update first moves the times of all tracks, noting completed entries and handing over
 * to queued ones, and only then calls the Complete listeners. Apply and ApplyLater read the
 * resulting times and change nothing here. The state owns its entries, so a returned TrackEntry
 * pointer must not be kept once its entry is replaced, cleared or handed over.
 */
#include "platform/anim/AnimationState.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/anim/Skeleton.h"
#include "platform/core/Log.h"

namespace engine {

float TrackEntry::animationTime() const {
    const float d = animation_->duration;
    // A zero duration would make fmod return NaN. With duration 2 and track time 5, a looping
    // entry gives 1 and a non-looping one 2.
    if (d <= 0) return 0;
    if (loop_) return std::fmod(time_, d);
    return std::min(time_, d);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    if (!data_) throw std::invalid_argument("an animation state needs skeleton data");
}

AnimationState::AnimationState(const AnimationState& other) : timeScale(other.timeScale), data_(other.data_) {
    for (const auto& e : other.tracks_) {
        if (!e) {
            tracks_.push_back(nullptr);
            continue;
        }
        // This copy still shares next_ with the original; without the loop below, both states
        // would advance the same queued entries.
        auto copy = std::make_shared<TrackEntry>(*e);
        // The queue is copied too, entry by entry.
        for (TrackEntry* c = copy.get(); c->next_; c = c->next_.get())
            c->next_ = std::make_shared<TrackEntry>(*c->next_);
        tracks_.push_back(std::move(copy));
    }
}

AnimationState::~AnimationState() {
    *alive_ = false;
}

std::shared_ptr<TrackEntry> AnimationState::Make(int track, std::string_view name, bool loop) {
    if (track < 0) {
        Log::Error(fmt::format("Invalid animation track {}", track));
        return nullptr;
    }
    const AnimationData* anim = data_->FindAnimation(name);
    if (!anim) {
        Log::Error(fmt::format("Animation not found: {} (skeleton {})", name, data_->name));
        return nullptr;
    }
    auto e = std::make_shared<TrackEntry>();
    e->animation_ = anim;
    e->track_ = track;
    e->loop_ = loop;
    return e;
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    // Made before the track is touched, so a failure leaves the playing entry and its queue alone.
    auto e = Make(track, name, loop);
    if (!e) return nullptr;
    if (track >= static_cast<int>(tracks_.size())) tracks_.resize(static_cast<size_t>(track) + 1);
    tracks_[static_cast<size_t>(track)] = e;
    return e.get();
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    TrackEntry* current = GetCurrent(track);
    if (!current) return SetAnimation(track, name, loop);
    auto e = Make(track, name, loop);
    if (!e) return nullptr;
    TrackEntry* last = current;
    while (last->next_)
        last = last->next_.get();
    if (delay <= 0) {
        // At the end of the entry before it: its first pass, or the end of the loop it will be in.
        const float d = last->duration();
        float end = d;
        // A current entry past its first pass ends at the next loop boundary: at time 2.5 with
        // duration 1, that is 3. A queued entry has not started, so its first pass is the one to
        // wait for.
        if (last == current && last->loop_ && d > 0 && current->time_ >= d)
            end = std::ceil(current->time_ / d) * d;
        delay = end;
    }
    // Counted on the clock of the entry it follows, which need not be the one playing now.
    e->delay_ = delay;
    last->next_ = e;
    return e.get();
}

void AnimationState::ClearTrack(int track) {
    if (track >= 0 && track < static_cast<int>(tracks_.size())) tracks_[static_cast<size_t>(track)] = nullptr;
}

void AnimationState::ClearTracks() {
    tracks_.clear();
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[static_cast<size_t>(track)].get();
}

void AnimationState::Update(float deltaTime) {
    if (AdvanceTimes(deltaTime)) FireCompleted();
}

bool AnimationState::AdvanceTimes(float deltaTime) {
    for (auto& slot : tracks_) {
        if (!slot) continue;
        TrackEntry& e = *slot;
        e.time_ += deltaTime * timeScale * e.timeScale;
        const float d = e.duration();
        if (e.loop_) {
            if (d > 0) {
                // Whole passes so far: time 2.5 with duration 1 gives 2.
                const long loops = static_cast<long>(std::floor(e.time_ / d));
                // However far a long frame jumps, one event per update.
                if (loops > e.loopsDone_) completed_.push_back(slot);
                // Stored even when it has dropped, so a loop played backwards and then forwards
                // again fires again.
                e.loopsDone_ = loops;
            }
        } else if (!e.completed_ && e.time_ >= d) {
            // Keeps the event from repeating while the finished entry stays on its track.
            e.completed_ = true;
            completed_.push_back(slot);
        }
        // The queued entry takes over, keeping the time beyond the hand-over point.
        if (e.next_ && e.time_ >= e.next_->delay_) {
            // Held locally because assigning the slot may free the entry that owns next_; e must
            // not be used after that. At time 1.2 with a delay of 1, the new entry starts at 0.2.
            std::shared_ptr<TrackEntry> next = e.next_;
            next->time_ = e.time_ - next->delay_;
            next->delay_ = 0;
            slot = std::move(next);
        }
    }
    return !completed_.empty();
}

void AnimationState::FireCompleted() {
    // Taken out first: a listener may advance this state again.
    std::vector<std::shared_ptr<TrackEntry>> completed;
    completed.swap(completed_);
    // A local share of the flag can still be read after a listener has destroyed this state, when
    // no member may be touched.
    const std::shared_ptr<bool> alive = alive_;
    for (const auto& e : completed) {
        Complete.Invoke(*e);
        if (!*alive) return;
    }
}

void AnimationState::Apply(Skeleton& skeleton) const {
    skeleton.SetToSetupPose();
    for (const auto& e : tracks_)
        if (e) skeleton.Apply(e->animation(), e->animationTime());
    skeleton.UpdateWorldTransform();
}

void AnimationState::ApplyLater(Skeleton& skeleton) const {
    // Replaces a pose not yet worked out, so pending poses do not pile up. Times are stored as
    // plain numbers, which fixes the pose at this moment.
    skeleton.pending_.clear();
    for (const auto& e : tracks_)
        if (e) skeleton.pending_.push_back({&e->animation(), e->animationTime()});
    skeleton.posePending_ = true;
}

} // namespace engine
