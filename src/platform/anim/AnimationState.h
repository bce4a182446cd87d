#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/ListenerList.h"
#include "platform/anim/SkeletonData.h"

namespace engine {

class Skeleton;

// One animation playing on a track.
class TrackEntry {
  public:
    const AnimationData& animation() const { return *animation_; }
    const std::string& animationName() const { return animation_->name; }
    int trackIndex() const { return track_; }
    bool loop() const { return loop_; }
    // Seconds since the entry started playing.
    float trackTime() const { return time_; }
    // The time within the animation: wraps when looping, holds at the end otherwise.
    float animationTime() const;
    float duration() const { return animation_->duration; }
    // A non-looping entry that has reached its end.
    bool isComplete() const { return completed_; }
    // Speed of this entry (multiplies the state's and the component's).
    float timeScale = 1.0f;

  private:
    friend class AnimationState;
    const AnimationData* animation_ = nullptr;
    int track_ = 0;
    bool loop_ = false;
    float time_ = 0;
    float delay_ = 0; // queued entries: the current entry's time at which this one takes over
    bool completed_ = false;
    long loopsDone_ = 0;
    std::shared_ptr<TrackEntry> next_;
};

// Which animations play on which tracks of one figure, and their completion
// events. Track 0 is the base; higher tracks are applied over it.
class AnimationState {
  public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    // A copy plays the same entries from the same times, without listeners.
    AnimationState(const AnimationState& other);
    AnimationState& operator=(const AnimationState&) = delete;
    ~AnimationState();

    // Plays `name` on `track` now, replacing what played there (and what was
    // queued). An unknown name logs an error and returns null; the track is unchanged.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    // Queues `name` after the track's current entry: when that one reaches its
    // end (delay ≤ 0) or `delay` seconds into it. Plays at once on an empty track.
    TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay = 0);
    void ClearTrack(int track);
    void ClearTracks();
    TrackEntry* GetCurrent(int track) const;
    int trackCount() const { return static_cast<int>(tracks_.size()); }

    // Advances every track. Completion events fire here, after the times have
    // moved: a listener may set the next animation, which is applied this frame.
    void Update(float deltaTime);
    // Poses the skeleton: setup pose, then each track's animation in track order.
    void Apply(Skeleton& skeleton) const;
    // The same pose, left pending on the skeleton: worked out when it is
    // first read. Later changes to this state do not move it.
    void ApplyLater(Skeleton& skeleton) const;

    // Fires each time an entry completes: a non-looping one once, when it
    // reaches its end; a looping one at the end of every loop.
    ListenerList<TrackEntry&> Complete;
    float timeScale = 1.0f;

  private:
    friend class SkeletonAnimation;
    // Update in two steps, so that a figure pays for guarding itself against
    // listeners only on the frames that have events: moves the times and
    // notes the completed entries (true when there are some), then fires them.
    bool AdvanceTimes(float deltaTime);
    void FireCompleted();
    std::shared_ptr<TrackEntry> Make(int track, std::string_view name, bool loop);
    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
    std::vector<std::shared_ptr<TrackEntry>> completed_; // between AdvanceTimes and FireCompleted
    // Cleared when the state is destroyed, which a completion listener may do
    // (destroying the figure) while Update is still firing events.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace engine
