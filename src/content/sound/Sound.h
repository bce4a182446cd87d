#pragma once
#include <cstddef> // before Image.h, which uses size_t
#include <string>
#include <vector>

#include "platform/core/Image.h"

// The game's sounds, synthesized from short recipes in code: nothing is loaded from disk.
namespace content::sound {

// Every clip the sound manager names: the effects first, then the two music loops.
const std::vector<std::string>& ClipNames();

// True for the two background loops (rendered as seamless loops, mixed well below the effects).
bool IsMusic(const std::string& clipName);

// Renders one clip as 44100 Hz stereo. The same name always gives the same samples.
// Effects take a few milliseconds; a 32 s music loop takes a few hundred in an optimised build, so
// render the loops off the first frame's path. Shares no mutable state: safe to call from a
// background thread. Throws std::invalid_argument for a name that is not a clip.
engine::Pcm Synthesize(const std::string& clipName);

} // namespace content::sound
