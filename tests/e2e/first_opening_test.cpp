// A screen's first opening in a run, as a window plays it: the sizes of its
// pictures were learned after start-up, so they are drawn on workers, and its
// panel grows only once they are in: every frame that shows the panel shows
// all of its pictures.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "E2eFixture.h"
#include "content/ContentAssets.h"
#include "content/templates/HudTemplates.h"
#include "content/templates/UiKit.h"
#include "foundation/Settings.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "screens/PresidentItem.h"
#include "screens/PresidentsPopup.h"
#include "screens/WorldMapPopup.h"

using namespace content::taps;

using namespace e2e;
using content::ContentAssets;

namespace {

// Whether every picture shown under `root` has its pixels (none blank).
bool AllDrawn(engine::GameObject* root, std::string& blank) {
    for (auto* image : root->GetComponentsInChildren<engine::ui::Image>()) {
        const auto& sprite = image->sprite();
        if (image->isActiveAndEnabled() && sprite && sprite->texture() && sprite->texture()->transparent()) {
            blank = sprite->name();
            return false;
        }
    }
    return true;
}

} // namespace

TEST_F(GameTest, FirstOpeningsGrowOnlyWithAllTheirPicturesDrawnOnWorkers) {
    WithStore([] {
        PlayedBefore();
        IPlayerPrefs::Set(Themes().Themes()[0]->dataName, RecordWith({{0, 11}, {1, 0}}));
        Settings::SetNewPresident(false);
    });
    redrawInBackground_ = true;
    Start();
    session_->Step();
    for (int i = 0; i < 4000 && ContentAssets::Foreseeing(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        session_->Step();
    }
    ASSERT_FALSE(ContentAssets::Foreseeing());
    ASSERT_TRUE(ContentAssets::Foreseen("map/background"));

    for (const char* button : {kAlbumButton, kMapButton}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(Tap(button, 1.0 / 60.0));
        for (int i = 0; i < 30 && OpenFrames() == 0; ++i)
            session_->Step();
        auto* frame = dynamic_cast<MonoFrame*>(StackUI::Instance()->Current());
        ASSERT_NE(frame, nullptr);
        bool sawPending = false;
        for (int i = 0; i < 60; ++i) {
            session_->Step();
            sawPending = sawPending || ContentAssets::PendingRedraws() > 0;
            std::string blank;
            if (frame->mainC->localScale().x > 0.0f) {
                ASSERT_TRUE(AllDrawn(frame->gameObject(), blank)) << blank << " blank in frame " << i;
            }
            if (ContentAssets::PendingRedraws() > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(sawPending) << "nothing was drawn on a worker";
        EXPECT_NEAR(frame->mainC->localScale().x, 1.0f, 1e-3f);
        ASSERT_TRUE(Tap(kCloseButton, 1.0));
        ASSERT_EQ(OpenFrames(), 0u);
    }
    Stop();
}
