// The game's tests run each in a run context of the engine's and services of
// their own, made in that order and dropped in reverse: the preference store,
// the event dispatcher, the command queue, the registered instances, the
// content and the caches are made as a test reaches them and dropped after it,
// so no test sees what another left.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/GameServices.h"
#include "platform/core/Runtime.h"

namespace {

class FreshServices : public testing::EmptyTestEventListener {
  public:
    void OnTestStart(const testing::TestInfo&) override {
        runtime_ = std::make_unique<engine::Runtime>();
        services_ = std::make_unique<GameServices>();
    }
    void OnTestEnd(const testing::TestInfo&) override {
        services_.reset();
        runtime_.reset();
    }

  private:
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<GameServices> services_;
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // What runs outside a test (a suite's shared set-up) has a run context too.
    engine::Runtime process;
    testing::UnitTest::GetInstance()->listeners().Append(new FreshServices);
    return RUN_ALL_TESTS();
}
