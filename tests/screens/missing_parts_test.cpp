#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/EventDispatcher.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "screens/SaveNotice.h"
#include "screens/ShowProcess.h"

namespace {

struct BrokenScreen {
    const char* what;
    std::function<void(engine::GameObject*)> build;
    // What reaches the part each frame besides the frame itself.
    std::function<void()> feed;
    const char* says;
};

// A screen built without a part it needs (a template that lost its wiring) says
// so, once for each broken object instead of on every frame, and goes on running.
TEST(MissingParts, AScreenWithoutItsPartSaysSoOnceForEachObject) {
    const BrokenScreen cases[] = {
        {"save notice without its banner", [](engine::GameObject* go) { go->AddComponent<SaveNotice>(); },
         [] {}, "has no banner: a failing save would not be shown"},
        {"progress bar without its picture", [](engine::GameObject* go) { go->AddComponent<ShowProcess>(); },
         [] { EventDispatcher::Instance().Dispatch(EventKey::DO_EMPTY, 0.5f); }, "has no Image"},
    };
    engine::Log::SetQuiet(true);
    engine::Application app;
    for (const BrokenScreen& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        c.build(engine::GameObject::Create("First"));
        c.build(engine::GameObject::Create("Second"));
        for (int frame = 0; frame < 30; ++frame) {
            app.Step(1 / 60.0f);
            c.feed();
        }

        int first = 0, second = 0;
        for (const engine::LogEntry& e : log.Entries()) {
            if (e.level != engine::LogLevel::Error || e.message.find(c.says) == std::string::npos) continue;
            first += e.message.find("First") != std::string::npos;
            second += e.message.find("Second") != std::string::npos;
        }
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 1);
    }
    engine::Log::SetQuiet(false);
}

} // namespace
