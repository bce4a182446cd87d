#pragma once
#include <cstdint>

// An animated board action run through CommandProcess. A command reports its
// progress through its status: processing while its work runs, complete after.
class Command {
  public:
    enum class Status : int32_t { complete = 0, processing = 1 };
    enum class Type : int32_t { none = 0 };

    virtual ~Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    Status status() const { return status_; }
    void SetStatus(Status status) { status_ = status; }
    // Starts the command's work; the command sets complete when it is done.
    virtual void Execute() = 0;

  protected:
    Command() = default;

  private:
    Status status_ = Status::complete;
};
