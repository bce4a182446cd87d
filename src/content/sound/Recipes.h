#pragma once
#include "content/sound/Synth.h"

// One function per clip. Each returns its raw mix; Sound.cpp finishes it (level, edges).
namespace content::sound::recipes {

synth::Buffer ButtonClick();
synth::Buffer Collect();
synth::Buffer Bonus();
synth::Buffer Move();
synth::Buffer Merge();
synth::Buffer Run();
synth::Buffer OpenBox();
synth::Buffer NewCharacter();
synth::Buffer Upgrade();
synth::Buffer BigCollect();
synth::Buffer MoveTutorial();
synth::Buffer Transfer();

synth::Buffer MusicNormal();
synth::Buffer MusicRun();

} // namespace content::sound::recipes
