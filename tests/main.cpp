// Every test runs in a run context of its own: the engine's state (scene,
// objects, time, input, resources, render lists...) is made before the test's
// fixture and dropped after it, so no test sees what another left.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Runtime.h"

namespace {

class FreshRuntime : public testing::EmptyTestEventListener {
  public:
    void OnTestStart(const testing::TestInfo&) override { runtime_ = std::make_unique<engine::Runtime>(); }
    void OnTestEnd(const testing::TestInfo&) override { runtime_.reset(); }

  private:
    std::unique_ptr<engine::Runtime> runtime_;
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // What runs outside a test (a suite's shared set-up) has one too.
    engine::Runtime process;
    testing::UnitTest::GetInstance()->listeners().Append(new FreshRuntime);
    return RUN_ALL_TESTS();
}
