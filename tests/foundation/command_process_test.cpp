/*
 * Exercises the shared command queue through a command whose work is a callback. An accepted
 * command is marked as processing and blocks later ones until its status turns complete; finished
 * commands stay listed until a later accepted one clears them out. The queue is one instance
 * shared by the tests, so each leaves it empty.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "foundation/CommandProcess.h"

namespace {

// A command whose work is a callback; Finish() plays the end of an animation.
class TestCommand : public Command {
  public:
    explicit TestCommand(std::function<void(TestCommand&)> work = {}) : work_(std::move(work)) {}
    void Execute() override {
        ++executed;
        if (work_) work_(*this);
    }
    void Finish() { SetStatus(Status::complete); }
    int executed = 0;

  private:
    std::function<void(TestCommand&)> work_;
};

CommandProcess& queue() {
    return CommandProcess::Instance();
}

TEST(CommandProcessTest, AnAcceptedCommandHoldsTheQueueUntilItCompletes) {
    // Like the board animations: Execute only schedules work for a later frame.
    auto anim = std::make_shared<TestCommand>();
    // A command not yet run already reads complete, so this status alone does not prove that it
    // ran.
    EXPECT_EQ(anim->status(), Command::Status::complete);
    EXPECT_TRUE(queue().ExecuteCommand(anim));
    EXPECT_EQ(anim->status(), Command::Status::processing);
    EXPECT_TRUE(queue().HasCommandPrcessing());
    EXPECT_EQ(queue().CommandCount(), 1);

    auto second = std::make_shared<TestCommand>();
    // Refused outright, not kept for later: its work never runs and the count stays at one.
    EXPECT_FALSE(queue().ExecuteCommand(second));
    EXPECT_EQ(second->executed, 0);
    EXPECT_EQ(queue().CommandCount(), 1);

    anim->Finish(); // stays listed, but no longer blocks
    EXPECT_FALSE(queue().HasCommandPrcessing());
    EXPECT_EQ(queue().CommandCount(), 1);

    auto sync = std::make_shared<TestCommand>([](TestCommand& c) { c.Finish(); });
    EXPECT_TRUE(queue().ExecuteCommand(sync));
    EXPECT_EQ(sync->executed, 1);
    EXPECT_EQ(queue().CommandCount(), 0); // both purged
    EXPECT_FALSE(queue().HasCommandPrcessing());
}

TEST(CommandProcessTest, AFailingCommandDoesNotBlockTheQueue) {
    // The exception reaches the caller, yet the command is completed and unlisted first, or the
    // queue would stay blocked.
    auto bad = std::make_shared<TestCommand>([](TestCommand&) { throw std::runtime_error("no board"); });
    EXPECT_THROW(queue().ExecuteCommand(bad), std::runtime_error);
    EXPECT_EQ(bad->status(), Command::Status::complete);
    EXPECT_FALSE(queue().HasCommandPrcessing());
    EXPECT_EQ(queue().CommandCount(), 0);
    EXPECT_FALSE(queue().ExecuteCommand(nullptr));
}

} // namespace
