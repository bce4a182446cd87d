#pragma once
#include <cstddef> // before Image.h, which uses size_t
#include <string>

#include "platform/core/Image.h"

namespace content::sound {

// Writes `pcm` as a 16-bit PCM RIFF/WAVE file. The file is written beside its final name and
// renamed into place, so a failed write never leaves a truncated file under `path`.
// Throws std::invalid_argument for a malformed buffer, std::runtime_error naming the path when
// the file cannot be written.
void WriteWav(const std::string& path, const engine::Pcm& pcm);

} // namespace content::sound
