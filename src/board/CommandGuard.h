#pragma once
#include "foundation/Command.h"

// Lives in a command's routine: if the routine ends without finishing (its
// host was destroyed, a scene reload), the command is marked complete so it
// never holds the queue, and with it the board's input, for good.
class CommandGuard {
  public:
    explicit CommandGuard(Command& command) : command_(command) {}
    ~CommandGuard() { command_.SetStatus(Command::Status::complete); }
    CommandGuard(const CommandGuard&) = delete;
    CommandGuard& operator=(const CommandGuard&) = delete;

  private:
    Command& command_;
};
