#pragma once
#include <memory>
#include <vector>

#include "foundation/Command.h"

// The run's queue of board commands. While one accepted command is
// processing, further commands are dropped and input asks HasCommandPrcessing
// before taking a touch. Main thread only.
class CommandProcess {
  public:
    static CommandProcess& Instance();

    // Accepts the command unless one is processing: it is marked processing at
    // once (so a command that only schedules its work for a later frame holds
    // the queue until it sets complete), executed, and then every complete
    // command is purged. Returns whether the command was accepted. If Execute
    // throws, the command is marked complete and purged before the exception
    // goes on, so a failed command never blocks the queue.
    bool ExecuteCommand(std::shared_ptr<Command> command);

    bool HasCommandPrcessing() const;
    int CommandCount() const { return static_cast<int>(commands.size()); }

  private:
    CommandProcess() = default;
    void Purge();

    std::vector<std::shared_ptr<Command>> commands;
};
