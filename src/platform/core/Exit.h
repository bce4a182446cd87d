#pragma once

namespace engine {

// Ends the process with `status` at once: the C streams are flushed, and what it
// still holds (memory, threads, windows, devices) goes back to the system
// without a destructor or an exit handler running, where freeing it piece by
// piece took longer than the rest of a short run's way out.
// - Only for a process whose lasting work is already put away: nothing that is
//   not yet on disk is written.
// - A leak-checking build still checks for leaks first: memory nothing points
//   to any more is reported as at a normal exit.
[[noreturn]] void ExitNow(int status);

} // namespace engine
