/*
 * Drives a stack of popup frames through showing, pausing, dismissing and resuming, and checks
 * both the resulting state and the order of the calls. The recording stack and frames write to one
 * shared journal before they pass each call on, so a test can compare the entries made since a
 * chosen point. The fixture registers a template for each popup type, and Show makes its frames
 * from these. Animations and the destruction of dismissed frames need time, so tests step frames
 * before checking their outcome.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "UiTestFixture.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/MonoFrame.h"
#include "ui/StackUI.h"

using ::testing::ElementsAre;

namespace {

// Frames are copied from templates by the engine and cannot be handed the journal, so they reach
// it through this pointer. While it is null, notes are dropped.
std::vector<std::string>* g_journal = nullptr;
void Note(const std::string& s) {
    if (g_journal) g_journal->push_back(s);
}

// Notes what the stack hears, then does what the stack does.
struct RecordingStack : engine::Copyable<RecordingStack, StackUI> {
    void OnShown(MonoFrame* f) override {
        Note("stack.shown " + f->name());
        StackUI::OnShown(f);
    }
    // The note comes before the base call, so whatever that call sets off, such as enabling the
    // frame below, appears later in the journal.
    void OnDismissed(MonoFrame* f) override {
        Note("stack.dismissed " + f->name());
        StackUI::OnDismissed(f);
    }
    void OnPaused(MonoFrame* f) override {
        Note("stack.paused " + f->name());
        StackUI::OnPaused(f);
    }
    void OnResumed(MonoFrame* f) override {
        Note("stack.resumed " + f->name());
        StackUI::OnResumed(f);
    }
};

// Journals enabling and dismissing. Dismiss is noted before the base class runs, so it precedes
// the stack's own entry for the same frame.
struct RecordingFrame : MonoFrame {
    void OnEnable() override {
        Note(name() + ".enable");
        MonoFrame::OnEnable();
    }
    void Dismiss() override {
        Note(name() + ".Dismiss");
        MonoFrame::Dismiss();
    }
};
// Show finds a template by frame type, so each popup in a test needs a type of its own.
struct AlphaPopup : engine::Copyable<AlphaPopup, RecordingFrame> {};
struct BetaPopup : engine::Copyable<BetaPopup, RecordingFrame> {};
struct GammaPopup : engine::Copyable<GammaPopup, RecordingFrame> {};
// Has no template, which makes it the type for testing a failed Show.
struct UnregisteredPopup : engine::Copyable<UnregisteredPopup, MonoFrame> {};

class FrameStackTest : public UiTest {
  protected:
    // The journal is connected before any popup is shown. AlphaPopup is the one template stored
    // active, so its copies are enabled before Show gets to activate them.
    FrameStackTest() {
        g_journal = &journal;
        RegisterFrame<AlphaPopup>("AlphaPopup", true);
        RegisterFrame<BetaPopup>("BetaPopup", false);
        RegisterFrame<GammaPopup>("GammaPopup", false);
        stack = engine::GameObject::CreateWith<engine::ui::RectTransform>("Stack")
                    ->AddComponent<RecordingStack>();
    }
    // The journal is a member of this class and dies before the application in the base class.
    // Clearing the pointer first keeps frames torn down with the application from writing to a
    // destroyed vector.
    ~FrameStackTest() override { g_journal = nullptr; }

    // Template "<name>/<name>": the frame with a panel and a dimming backdrop.
    template <class T> static void RegisterFrame(const std::string& name, bool storedActive) {
        engine::GameObject* root = engine::GameObject::CreateTemplateWith<engine::ui::RectTransform>(name);
        auto* fade = engine::GameObject::CreateWith<engine::ui::RectTransform>("Fade", root->transform());
        auto* image = fade->AddComponent<engine::ui::Image>();
        // The colour is deliberately uneven and opaque: opening must bring alpha to 0.8 and leave
        // the other channels as they are.
        image->SetColor(engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
        auto* panel = engine::GameObject::CreateWith<engine::ui::RectTransform>("Panel", root->transform());
        T* frame = root->AddComponent<T>();
        frame->fadeC = image;
        frame->mainC = panel->transform();
        root->SetActive(storedActive);
        engine::Resources::RegisterTemplate(name + "/" + name, root);
    }

    // Returns the frame that Show hands back through its reference argument. With dismissCurrent
    // the top frame is removed first; with pauseCurrent it is deactivated but stays in the stack.
    template <class T> T* ShowFrame(bool dismissCurrent, bool pauseCurrent) {
        T* frame = nullptr;
        stack->Show<T>(frame, {}, dismissCurrent, pauseCurrent);
        return frame;
    }
    // Lists the frames from bottom to top, as plain pointers that matchers can compare.
    std::vector<IFrame*> Stacked() {
        std::vector<IFrame*> out;
        for (const auto& f : stack->GetFrames())
            out.push_back(f.get());
        return out;
    }
    // The panel's scale tells how far a frame has opened: 0 is closed and 1 fully open.
    static float PanelScale(MonoFrame* f) { return f->mainC->localScale().x; }
    // Gives the entries added since the journal had `start` of them. Tests save the size just
    // before the action they check.
    std::vector<std::string> JournalFrom(size_t start) const {
        return {journal.begin() + static_cast<std::ptrdiff_t>(start), journal.end()};
    }
    // Steps until `frame` is destroyed (at most `limit` frames).
    void UntilGone(const engine::Ref<MonoFrame>& frame, int limit = 60) {
        // The reference turns false once the frame is destroyed. The limit makes a frame that
        // never closes fail the test instead of hanging it.
        for (int i = 0; i < limit && frame; ++i)
            Frames(1);
    }

    std::vector<std::string> journal;
    RecordingStack* stack = nullptr;
};

TEST_F(FrameStackTest, PausedFrameReopensWithItsAnimationWhenTheFrameAboveCloses) {
    AlphaPopup* alpha = ShowFrame<AlphaPopup>(false, true);
    ASSERT_NE(alpha, nullptr);
    Run(0.3f);
    EXPECT_NEAR(PanelScale(alpha), 1.0f, 1e-4f);
    EXPECT_NEAR(alpha->fadeC->color().a, 0.8f, 1e-4f);
    EXPECT_FLOAT_EQ(alpha->fadeC->color().r, 0.1f);

    BetaPopup* beta = ShowFrame<BetaPopup>(false, true);
    // Pausing switches the covered frame's object off, which is why its opening animation can run
    // again when it is enabled later.
    EXPECT_FALSE(alpha->gameObject()->activeSelf());
    EXPECT_EQ(stack->Current(), static_cast<IFrame*>(beta));
    Run(0.3f);

    const size_t closeStart = journal.size();
    beta->OnCloseButtonClicked();
    beta->OnCloseButtonClicked(); // ignored while closing
    // The raw pointer dangles once the close animation ends, so the destruction is watched through
    // a reference. Taking it after the clicks works because closing takes time.
    engine::Ref<MonoFrame> betaRef(beta);
    UntilGone(betaRef);
    ASSERT_FALSE(betaRef);
    EXPECT_TRUE(alpha->gameObject()->activeSelf());
    EXPECT_EQ(stack->Current(), static_cast<IFrame*>(alpha));
    // The loop stops as soon as beta is gone, when alpha has barely begun to reopen. A panel still
    // at full scale would mean that no animation was replayed.
    EXPECT_LT(PanelScale(alpha), 0.5f); // scaling in again from zero
    Run(0.3f);
    EXPECT_NEAR(PanelScale(alpha), 1.0f, 1e-4f);

    // A single Dismiss entry shows that the second click had no effect.
    EXPECT_THAT(JournalFrom(closeStart), ElementsAre("BetaPopup.Dismiss", "stack.dismissed BetaPopup",
                                                     "AlphaPopup.enable", "stack.resumed AlphaPopup"));
}

TEST_F(FrameStackTest, ActiveTemplateOpensBeforeItIsShownAndListenerCallsComeInOrder) {
    ShowFrame<AlphaPopup>(false, true); // stored active: its open animation starts on copying
    ShowFrame<BetaPopup>(false, true);  // stored inactive: it opens when shown
    // The frame below is paused before the new one is enabled, and the stack hears of the new
    // frame last.
    EXPECT_THAT(journal, ElementsAre("AlphaPopup.enable", "stack.shown AlphaPopup", "stack.paused AlphaPopup",
                                     "BetaPopup.enable", "stack.shown BetaPopup"));
}

TEST_F(FrameStackTest, CoveredFrameStaysActiveAndHearsNoResume) {
    // Without pauseCurrent alpha is merely covered, so there is nothing to resume when beta
    // closes.
    AlphaPopup* alpha = ShowFrame<AlphaPopup>(false, false);
    Run(0.3f);
    BetaPopup* beta = ShowFrame<BetaPopup>(false, false);
    EXPECT_TRUE(alpha->gameObject()->activeSelf());
    EXPECT_THAT(Stacked(), ElementsAre(alpha, beta));

    const size_t start = journal.size();
    beta->OnCloseButtonClicked();
    UntilGone(engine::Ref<MonoFrame>(beta));
    EXPECT_EQ(stack->Current(), static_cast<IFrame*>(alpha));
    EXPECT_NEAR(PanelScale(alpha), 1.0f, 1e-4f); // no open animation replayed
    EXPECT_THAT(JournalFrom(start), ElementsAre("BetaPopup.Dismiss", "stack.dismissed BetaPopup"));
}

TEST_F(FrameStackTest, DismissCurrentRemovesTheTopSilentlyAndLeavesTheFrameBelowAsItWas) {
    AlphaPopup* alpha = ShowFrame<AlphaPopup>(false, true);
    BetaPopup* beta = ShowFrame<BetaPopup>(false, true);
    engine::Ref<MonoFrame> betaRef(beta);

    const size_t start = journal.size();
    // Replacing the top must not count as closing it: had the stack heard of beta's dismissal, it
    // would have resumed alpha for a moment. Hence the cleared listener and the missing
    // "stack.dismissed" entry.
    GammaPopup* gamma = ShowFrame<GammaPopup>(true, true);
    EXPECT_THAT(Stacked(), ElementsAre(alpha, gamma));
    // Beta has left the stack but is not destroyed until a frame is stepped, so it can still be
    // read here.
    EXPECT_EQ(beta->Listener(), nullptr);
    EXPECT_FALSE(alpha->gameObject()->activeSelf()); // still paused, not resumed
    EXPECT_THAT(JournalFrom(start),
                ElementsAre("BetaPopup.Dismiss", "GammaPopup.enable", "stack.shown GammaPopup"));
    Frames(1);
    EXPECT_FALSE(betaRef);
}

TEST_F(FrameStackTest, DismissAllFramesGoesTopFirstAndResumesNone) {
    // References are kept because all three frames are destroyed before the last checks.
    engine::Ref<MonoFrame> a(ShowFrame<AlphaPopup>(false, true));
    engine::Ref<MonoFrame> b(ShowFrame<BetaPopup>(false, true));
    engine::Ref<MonoFrame> c(ShowFrame<GammaPopup>(false, true));

    const size_t start = journal.size();
    // The stack is empty at once, while the objects go with the next frame. No frame is resumed on
    // the way down, although alpha and beta were paused.
    stack->DismissAllFrames();
    EXPECT_TRUE(stack->GetFrames().empty());
    EXPECT_EQ(stack->Current(), nullptr);
    EXPECT_THAT(JournalFrom(start),
                ElementsAre("GammaPopup.Dismiss", "BetaPopup.Dismiss", "AlphaPopup.Dismiss"));
    Frames(1);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);
}

TEST_F(FrameStackTest, MissingTemplateIsLoggedAndChangesNothing) {
    AlphaPopup* alpha = ShowFrame<AlphaPopup>(false, true);
    const size_t start = journal.size();

    // Both forms of Show are tried, with and without a frame handed back, and each logs one error.
    stack->Show<UnregisteredPopup>({}, false, true);
    UnregisteredPopup stale;
    UnregisteredPopup* handedBack = &stale; // must be overwritten
    stack->Show<UnregisteredPopup>(handedBack, {}, false, true);

    EXPECT_EQ(handedBack, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("UnregisteredPopup/UnregisteredPopup not found!", engine::LogLevel::Error));
    EXPECT_THAT(Stacked(), ElementsAre(alpha));
    // Pausing was asked for, yet alpha stays active: a failed Show must not leave the player with
    // a paused frame and nothing above it.
    EXPECT_TRUE(alpha->gameObject()->activeSelf());
    EXPECT_TRUE(JournalFrom(start).empty());
}

TEST_F(FrameStackTest, FrameDismissedWhileCoveredLeavesTheStackAndIsNeverResumed) {
    AlphaPopup* alpha = ShowFrame<AlphaPopup>(false, true);
    BetaPopup* beta = ShowFrame<BetaPopup>(false, true);
    GammaPopup* gamma = ShowFrame<GammaPopup>(false, true);

    // Beta is in the middle, paused under gamma. Dismissing it must take it out of the stack
    // without touching the frame on top.
    beta->Dismiss();
    EXPECT_THAT(Stacked(), ElementsAre(alpha, gamma));
    EXPECT_EQ(beta->Listener(), nullptr);
    EXPECT_TRUE(gamma->gameObject()->activeSelf());

    const size_t start = journal.size();
    // With beta gone, the frame below gamma is alpha, so alpha is the one resumed.
    stack->Pop();
    EXPECT_THAT(JournalFrom(start), ElementsAre("GammaPopup.Dismiss", "stack.dismissed GammaPopup",
                                                "AlphaPopup.enable", "stack.resumed AlphaPopup"));
    EXPECT_THAT(Stacked(), ElementsAre(alpha));
}

TEST_F(FrameStackTest, PopDuringTheCloseAnimationDismissesOnceAndPopOnEmptyDoesNothing) {
    AlphaPopup* alpha = ShowFrame<AlphaPopup>(false, true);
    BetaPopup* beta = ShowFrame<BetaPopup>(false, true);
    engine::Ref<MonoFrame> betaRef(beta);
    beta->OnCloseButtonClicked();
    // Three frames are 0.05 seconds, which leaves beta in the middle of its close animation when
    // Pop arrives.
    Frames(3);
    stack->Pop();
    // Runs past the end of the close animation, so that a leftover completion would show up as a
    // second dismissal or resume.
    Run(0.3f);
    EXPECT_FALSE(betaRef);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "stack.dismissed BetaPopup"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "stack.resumed AlphaPopup"), 1);

    // Removes alpha, the last frame, so that the next Pop meets an empty stack.
    stack->Pop();
    Frames(1);
    stack->Pop();
    EXPECT_EQ(stack->Current(), nullptr);
    EXPECT_TRUE(stack->GetFrames().empty());
    (void)alpha;
}

TEST_F(FrameStackTest, InstanceIsTheSceneStackUntilItIsDestroyed) {
    EXPECT_EQ(StackUI::Instance(), stack);
    // The object goes away with the next frame, hence the step before the check.
    engine::Destroy(stack->gameObject());
    Frames(1);
    EXPECT_EQ(StackUI::Instance(), nullptr);
}

} // namespace

// With an opening wait set (pictures drawn on workers), a panel stays closed
// through its first frame and while the wait holds, then grows as usual; the
// backdrop dims at once; a wait that never ends lets it open after its
// longest wait; a frame closed before its panel opened goes at once.
TEST_F(FrameStackTest, OpeningWaitKeepsThePanelClosedUntilItsPicturesAreIn) {
    bool waiting = true;
    MonoFrame::SetOpeningWait([&waiting] { return waiting; });
    // The wait is static and would reach into later tests. Its lambda refers to `waiting`, so
    // `reset` is declared after it and is destroyed first, also when an ASSERT leaves the test
    // early.
    struct Reset {
        ~Reset() { MonoFrame::SetOpeningWait(nullptr); }
    } reset;

    BetaPopup* beta = ShowFrame<BetaPopup>(false, true);
    ASSERT_NE(beta, nullptr);
    Frames(3);
    EXPECT_EQ(PanelScale(beta), 0.0f);
    // The backdrop does not wait for the pictures, so it is already dimming while the panel is
    // still at zero.
    EXPECT_GT(beta->fadeC->color().a, 0.0f);
    waiting = false;
    // One frame to notice that the wait is over, before the time for the animation is counted.
    Frames(1);
    Run(0.3f);
    EXPECT_NEAR(PanelScale(beta), 1.0f, 1e-4f);

    // Nothing pending: the first frame still passes closed, the next grows.
    BetaPopup* again = ShowFrame<BetaPopup>(true, false);
    ASSERT_NE(again, nullptr);
    Frames(1);
    EXPECT_EQ(PanelScale(again), 0.0f);
    Frames(1);
    EXPECT_GT(PanelScale(again), 0.0f);

    waiting = true;
    GammaPopup* gamma = ShowFrame<GammaPopup>(false, true);
    ASSERT_NE(gamma, nullptr);
    Frames(2);
    // The longest wait has to pass on the real clock, since stepping frames advances game time
    // alone. `waiting` stays true, so nothing but this limit can open the panel.
    std::this_thread::sleep_for(std::chrono::duration<float>(MonoFrame::MaxOpeningWait));
    Frames(1);
    Run(MonoFrame::OpenTime + 0.05f);
    EXPECT_NEAR(PanelScale(gamma), 1.0f, 1e-4f);

    AlphaPopup* alpha = ShowFrame<AlphaPopup>(false, true);
    ASSERT_NE(alpha, nullptr);
    Frames(1);
    engine::Ref<MonoFrame> alphaRef(alpha);
    waiting = false;
    alpha->OnCloseButtonClicked();
    // Three frames are fewer than a close animation takes, so this passes only if the unopened
    // frame skips it.
    UntilGone(alphaRef, 3);
    EXPECT_FALSE(alphaRef);
    Run(0.3f);
    EXPECT_NEAR(PanelScale(gamma), 1.0f, 1e-4f) << "the frame below is resumed and opens as usual";
}
