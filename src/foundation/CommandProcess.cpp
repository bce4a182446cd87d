/*
 * Runs one board command at a time and keeps it listed only until it is complete.
 */
#include "foundation/CommandProcess.h"

#include <algorithm>

#include "foundation/GameServices.h"

CommandProcess& CommandProcess::Instance() {
    return GameServices::Current().Get<CommandProcess>([] { return new CommandProcess(); });
}

bool CommandProcess::HasCommandPrcessing() const {
    return std::any_of(commands.begin(), commands.end(),
                       [](const auto& c) { return c->status() == Command::Status::processing; });
}

bool CommandProcess::ExecuteCommand(std::shared_ptr<Command> command) {
    if (!command || HasCommandPrcessing()) return false;
    commands.push_back(command);
    // Set before Execute: a command that finishes inside Execute sets complete itself, and marking
    // it processing afterwards would undo that and block every later command.
    command->SetStatus(Command::Status::processing);
    try {
        command->Execute();
    } catch (...) {
        command->SetStatus(Command::Status::complete);
        Purge();
        throw;
    }
    Purge();
    return true;
}

void CommandProcess::Purge() {
    std::erase_if(commands, [](const auto& c) { return c->status() == Command::Status::complete; });
}
