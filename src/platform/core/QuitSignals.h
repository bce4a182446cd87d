#pragma once

namespace engine {

// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a system shutdown) ask the
// running application to quit the normal way: the next frame ends with the quit
// step (OnApplicationQuit, the store flushed), and the process exits with 0.
// SIGSTOP and SIGCONT are left alone: a stopped game simply goes on.
//
// Install() replaces whatever handlers were there (SDL's among them); it is
// for the game's process, never for tests sharing one.
class QuitSignals {
  public:
    static void Install();
    // Whether one of them has arrived since Install().
    static bool Received();
    // Forgets an arrival (tests).
    static void Clear();
};

} // namespace engine
