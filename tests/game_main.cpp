// The game's tests run each in services of their own: the preference store,
// the event dispatcher, the command queue, the registered instances, the
// content and the caches are made as a test reaches them and dropped after it,
// so no test sees what another left.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/GameServices.h"

namespace {

class FreshServices : public testing::EmptyTestEventListener {
  public:
    void OnTestStart(const testing::TestInfo&) override { services_ = std::make_unique<GameServices>(); }
    void OnTestEnd(const testing::TestInfo&) override { services_.reset(); }

  private:
    std::unique_ptr<GameServices> services_;
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshServices);
    return RUN_ALL_TESTS();
}
