/*
 * Reads and writes the player's options through the preference store. Without an open store the
 * getters answer their defaults, while the setters throw. Notation and reduced motion go through a
 * cache tied to the store's serial and revision; the volumes are read on each call. Setters write
 * first and raise the change event second, so a listener that reads back gets the new value.
 */
#include "foundation/PlayerOptions.h"

#include <algorithm>

#include "foundation/EventDispatcher.h"
#include "foundation/GameServices.h"
#include "foundation/IPlayerPrefs.h"
#include "platform/storage/PrefsStore.h"

namespace {

void Changed() {
    EventDispatcher::Instance().Dispatch(EventKey::OPTIONS_CHANGED);
}

// An option read from the store, kept while the store and its entries are the
// same: every amount label and every particle emitted asks.
template <class T, class Read> struct CachedOption {
    std::uint64_t store = 0, revision = 0;
    T value{};
};
// Each caller passes its own lambda, whose unique type gives that option a separate entry even
// when T is the same. The setters leave the entry alone, so freshness rests on Serial and
// Revision.
template <class T, class Read> T Cached(Read read) {
    auto& cached = GameServices::Current().Get<CachedOption<T, Read>>();
    const engine::PrefsStore& s = IPlayerPrefs::Store();
    if (s.Serial() != cached.store || s.Revision() != cached.revision) {
        // Read before the marks are updated: if it throws, the entry still counts as stale and the
        // next call tries again.
        cached.value = read();
        cached.store = s.Serial();
        cached.revision = s.Revision();
    }
    return cached.value;
}

int Percent(const std::string& key) {
    if (!IPlayerPrefs::IsOpen()) return 100;
    return std::clamp(IPlayerPrefs::GetInt(key, 100), 0, 100);
}

} // namespace

Notation PlayerOptions::NumberNotation() {
    if (!IPlayerPrefs::IsOpen()) return Notation::Letters;
    return Cached<Notation>([] {
        const int stored = IPlayerPrefs::GetInt(NOTATION_KEY, 0);
        return stored >= 0 && stored < kNotationCount ? static_cast<Notation>(stored) : Notation::Letters;
    });
}

void PlayerOptions::SetNumberNotation(Notation notation) {
    // The enumerator's number is what gets saved, so reordering Notation would change the meaning
    // of stored choices.
    IPlayerPrefs::SetInt(NOTATION_KEY, static_cast<int>(notation));
    Changed();
}

bool PlayerOptions::ReducedMotion() {
    if (!IPlayerPrefs::IsOpen()) return false;
    return Cached<bool>([] { return IPlayerPrefs::GetBool(MOTION_KEY, false); });
}

void PlayerOptions::SetReducedMotion(bool reduced) {
    IPlayerPrefs::SetBool(MOTION_KEY, reduced);
    Changed();
}

int PlayerOptions::MusicVolume() {
    return Percent(MUSIC_VOLUME_KEY);
}

void PlayerOptions::SetMusicVolume(int percent) {
    IPlayerPrefs::SetInt(MUSIC_VOLUME_KEY, std::clamp(percent, 0, 100));
    Changed();
}

int PlayerOptions::SfxVolume() {
    return Percent(SFX_VOLUME_KEY);
}

void PlayerOptions::SetSfxVolume(int percent) {
    IPlayerPrefs::SetInt(SFX_VOLUME_KEY, std::clamp(percent, 0, 100));
    Changed();
}

std::string PlayerOptions::Amount(double value) {
    return FormatAmount(value, NumberNotation());
}
