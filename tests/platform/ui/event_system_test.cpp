/*
 * Feeds synthetic touches and mouse input into a live canvas and checks which handlers run and in
 * what order. Injected input takes effect when a frame is stepped: the event system then finds the
 * object under the pointer and calls its handlers. Probe components append "tag.event" strings to
 * one shared log, so a test can compare a whole gesture, across several objects, in one
 * expectation. The rest covers raycast order, listener changes during a raise, and objects copied
 * or destroyed while in use.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Event.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "ui_test_util.h"

// The UI names, and only the engine names needed (engine::Image is the pixel buffer).
using namespace engine::ui;
using engine::Application;
using engine::Color;
using engine::Copyable;
using engine::DestroyImmediate;
using engine::Event;
using engine::GameObject;
using engine::Input;
using engine::TouchPhase;
using uitest::MakeImage;
using uitest::MakeRect;

namespace {

// Shared by the probes so that the order between different objects shows, not just the order
// within one. Being global, it outlives a test and has to be emptied before the next one.
std::vector<std::string> g_log;

// Handles both press and drag events, so an object carrying it is at once a click target and a
// drag target. That changes the expected logs: a long move on such an object becomes a drag and
// gives no click.
class Probe : public Copyable<Probe>,
              public IPointerEnterHandler,
              public IPointerExitHandler,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler {
  public:
    // Empty until AddProbe sets it, so an event delivered earlier would be logged with no owner,
    // as ".enter".
    std::string tag;
    void OnPointerEnter(PointerEventData&) override { g_log.push_back(tag + ".enter"); }
    void OnPointerExit(PointerEventData&) override { g_log.push_back(tag + ".exit"); }
    void OnPointerDown(PointerEventData& e) override {
        g_log.push_back(tag + ".down");
        lastPress = e.pressPosition;
    }
    void OnPointerUp(PointerEventData&) override { g_log.push_back(tag + ".up"); }
    void OnPointerClick(PointerEventData&) override { g_log.push_back(tag + ".click"); }
    void OnBeginDrag(PointerEventData&) override { g_log.push_back(tag + ".begin"); }
    // Keeps only the latest delta. A test that wants the movement of one step has to read it
    // before the next move.
    void OnDrag(PointerEventData& e) override {
        g_log.push_back(tag + ".drag");
        lastDelta = e.delta;
    }
    void OnEndDrag(PointerEventData&) override { g_log.push_back(tag + ".end"); }
    glm::vec2 lastPress{0.0f}, lastDelta{0.0f};
};

// The tag can only be set once AddComponent has built the probe. The returned pointer is valid
// only while the object lives.
Probe* AddProbe(GameObject* go, const std::string& tag) {
    auto* p = go->AddComponent<Probe>();
    p->tag = tag;
    return p;
}

using Log = std::vector<std::string>;

class EventSystemTest : public uitest::UiFixture {
  protected:
    // GoogleTest builds a new fixture object for each test, so clearing here gives an empty log
    // even when the test before stopped halfway.
    EventSystemTest() { g_log.clear(); }
};

} // namespace

// The panel covers 300..700 on both axes and the label, placed from the panel's lower left corner,
// covers 450..550. The touch at (500, 500) therefore hits the label, and the press climbs to the
// panel because the label has no handler.
TEST_F(EventSystemTest, PressReleaseAndClickReachTheNearestHandlerUpTheHierarchy) {
    Image* panel = MakeImage("panel", root, {500, 500}, {400, 400});
    AddProbe(panel->gameObject(), "panel");
    MakeImage("label", panel->transform(), {200, 200}, {100, 100}); // no handler of its own

    Touch(0, TouchPhase::Began, {500, 500});
    EXPECT_EQ(g_log, (Log{"panel.enter", "panel.down"}));
    EXPECT_TRUE(events->IsPointerOverGameObject(0));
    const PointerEventData* d = events->GetPointerData(0);
    // An assertion that ends the test here, since the next lines dereference the pointer data.
    ASSERT_NE(d, nullptr);
    // The two fields differ on purpose: pointerPress is the object that handled the press,
    // rawPointerPress the one that was actually hit.
    EXPECT_EQ(d->pointerPress.get(), panel->gameObject());
    EXPECT_EQ(d->rawPointerPress.get()->name(), "label");

    g_log.clear();
    Touch(0, TouchPhase::Ended, {505, 500}); // a small slip is still a click
    // A lifted finger is no longer over anything, so the exit follows the click without any move.
    EXPECT_EQ(g_log, (Log{"panel.up", "panel.click", "panel.exit"}));
    EXPECT_FALSE(events->IsPointerOverGameObject(0));
}

// The element covers 150..250, and a single move takes the finger from its centre to (800, 800).
// That one step yields exit, begin and drag together. The release then sends up before end, with
// no second exit because the finger had already left.
TEST_F(EventSystemTest, ReleasingOffTheElementDoesNotClick) {
    Image* a = MakeImage("a", root, {200, 200}, {100, 100});
    AddProbe(a->gameObject(), "a");
    Touch(0, TouchPhase::Began, {200, 200});
    Touch(0, TouchPhase::Moved, {800, 800});
    Touch(0, TouchPhase::Ended, {800, 800});
    // The element is its own drag handler: it is dragged, released, and never clicked.
    EXPECT_EQ(g_log, (Log{"a.enter", "a.down", "a.exit", "a.begin", "a.drag", "a.up", "a.end"}));
}

// Each case builds two images over the same square, 200..400 on both axes, and lets setup change
// one thing before a pointer at (310, 290) is tested. Without a change the later one, "above",
// wins.
TEST_F(EventSystemTest, TheTopmostReachableTargetTakesThePointer) {
    struct Case {
        const char* name;
        std::function<void(Image* below, Image* above)> setup;
        const char* expected; // name of the object hit, or "" for none
    };
    const std::vector<Case> cases = {
        {"drawn later is on top", [](Image*, Image*) {}, "above"},
        {"not a raycast target is passed over", [](Image*, Image* above) { above->SetRaycastTarget(false); },
         "below"},
        {"a group that does not block raycasts hides its subtree",
         [](Image*, Image* above) {
             // The group goes on the holder, not on the image, so the case shows that the setting
             // is inherited by what lies beneath it.
             above->transform()->parent()->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(
                 false);
         },
         "below"},
        {"a group ignoring its parents blocks again",
         [](Image*, Image* above) {
             above->transform()->parent()->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(
                 false);
             // The holder still says "do not block", but the image's own group cuts the
             // inheritance and its blocking setting, left at the default, decides alone.
             auto* g = above->gameObject()->AddComponent<CanvasGroup>();
             g->SetIgnoreParentGroups(true);
         },
         "above"},
        {"a transparent image still catches pointers",
         [](Image*, Image* above) { above->SetColor(Color(1, 1, 1, 0)); }, "above"},
        {"an inactive element is not hit",
         [](Image*, Image* above) { above->gameObject()->SetActive(false); }, "below"},
        {"outside its mask an element is not hit",
         [](Image*, Image* above) {
             // The order matters: moving the holder carries its child along, so the image is put
             // back at (300, 300) last. The pointer is then inside the image but far outside the
             // 10 × 10 mask, and only the clip can explain the miss.
             auto* holder = above->transform()->parent();
             auto* rt = static_cast<RectTransform*>(holder);
             rt->SetAnchors({0, 0}, {0, 0});
             rt->SetSizeDelta({10, 10}); // far from the pointer
             rt->SetAnchoredPosition({900, 1800});
             holder->gameObject()->AddComponent<Mask>();
             // the element keeps its screen place, only the clip moved away
             above->rectTransform()->SetPosition({300, 300, 0});
         },
         "below"},
        {"a higher sorting order wins over hierarchy order",
         [](Image* below, Image*) {
             // This canvas is not a child of the case's scene object, and "below" moves into it.
             // Destroying the scene no longer reaches either of them, which is why the loop looks
             // them up by name afterwards.
             auto* go = GameObject::CreateWith<RectTransform>("TopCanvas");
             go->AddComponent<Canvas>()->SetSortingOrder(5);
             below->transform()->SetParent(go->transform(), true);
         },
         "below"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene and the holder are both stretched over their parents with no size offset.
        // Equal coordinates therefore mean the same screen point for "below" and "above", although
        // their parents differ.
        GameObject* scene = GameObject::CreateWith<RectTransform>("case", root);
        auto* srt = static_cast<RectTransform*>(scene->transform());
        srt->SetAnchors({0, 0}, {1, 1});
        srt->SetSizeDelta({0, 0});
        Image* below = MakeImage("below", scene->transform(), {300, 300}, {200, 200});
        GameObject* holder = GameObject::CreateWith<RectTransform>("holder", scene->transform());
        auto* hrt = static_cast<RectTransform*>(holder->transform());
        hrt->SetAnchors({0, 0}, {1, 1});
        hrt->SetSizeDelta({0, 0});
        Image* above = MakeImage("above", holder->transform(), {300, 300}, {200, 200});
        c.setup(below, above);
        // The raycasts below are called directly, with no frame stepped in between, so the
        // canvases have to be brought up to date by hand after setup.
        Canvas::ForceUpdateCanvases();

        std::vector<RaycastResult> hits;
        PointerEventData probe;
        probe.position = {310, 290};
        events->RaycastAll(probe, hits);
        // What a pointer is over: the topmost alone, found without the others.
        RaycastResult top;
        const bool found = engine::ui::UISystem::RaycastTopmost(probe.position, top);
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(hits.empty());
            EXPECT_FALSE(found);
        } else {
            ASSERT_FALSE(hits.empty());
            EXPECT_EQ(hits[0].gameObject->name(), c.expected);
            ASSERT_TRUE(found);
            // Depth and sorting order are compared as well as the object, so the quick search must
            // agree with the head of the full list on rank, not merely on the name.
            EXPECT_EQ(top.gameObject.get(), hits[0].gameObject.get());
            EXPECT_EQ(top.depth, hits[0].depth);
            EXPECT_EQ(top.sortingOrder, hits[0].sortingOrder);
        }
        DestroyImmediate(scene);
        // Anything left behind would still lie under the pointer and could be hit in a case added
        // after this one.
        if (GameObject* top = GameObject::Find("TopCanvas")) DestroyImmediate(top);
        if (GameObject* moved = GameObject::Find("below")) DestroyImmediate(moved);
    }
}

TEST_F(EventSystemTest, EachFingerHasItsOwnOverTheInterfaceState) {
    MakeImage("button", root, {200, 200}, {100, 100});
    // Both touches are injected before one step, so they are handled in the same frame. The button
    // covers 150..250, which puts finger 4 on it and finger 5 off it; the ids show that the state
    // is kept by finger id.
    Input::InjectTouch(4, TouchPhase::Began, {200, 200});
    Input::InjectTouch(5, TouchPhase::Began, {700, 700});
    Step();
    EXPECT_TRUE(events->IsPointerOverGameObject(4));
    EXPECT_FALSE(events->IsPointerOverGameObject(5));
    Touch(4, TouchPhase::Moved, {700, 650});
    EXPECT_FALSE(events->IsPointerOverGameObject(4));
}

// The item covers x 400..600 and y 450..550 inside the list. Its button takes the press but leaves
// drags to the list, so the list logs an enter and no down.
TEST_F(EventSystemTest, DraggingPastTheThresholdTakesOverFromThePress) {
    Image* list = MakeImage("list", root, {500, 500}, {600, 600});
    AddProbe(list->gameObject(), "list"); // the drag handler
    Image* item = MakeImage("item", list->transform(), {300, 300}, {200, 100});
    auto* button = item->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    Touch(0, TouchPhase::Began, {500, 500});
    Touch(0, TouchPhase::Moved, {500, 506}); // under the 10 px threshold
    EXPECT_EQ(g_log, (Log{"list.enter"}));
    EXPECT_TRUE(button->isPointerDown());
    // Now 30 px from the press, past the threshold. The drag goes to the nearest drag handler up
    // the hierarchy, and the button gives up its press in the same step.
    Touch(0, TouchPhase::Moved, {500, 530});
    EXPECT_EQ(g_log, (Log{"list.enter", "list.begin", "list.drag"}));
    EXPECT_FALSE(button->isPointerDown()) << "the button let go when the drag began";
    // The delta counts from the previous position, 530 − 506 = 24, not from the press, which would
    // give 30.
    EXPECT_EQ(list->GetComponent<Probe>()->lastDelta, glm::vec2(0, 24));
    // At y 530 the finger is still on the button, so the missing click is due to the drag and not
    // to where the finger was lifted. The list gets no up, because the press was never its own.
    Touch(0, TouchPhase::Ended, {500, 530});
    EXPECT_EQ(g_log, (Log{"list.enter", "list.begin", "list.drag", "list.end", "list.exit"}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, ButtonClicksOnlyWhenInteractable) {
    Image* img = MakeImage("button", root, {200, 200}, {100, 100});
    auto* button = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    auto tap = [&] {
        Touch(0, TouchPhase::Began, {200, 200});
        Touch(0, TouchPhase::Ended, {200, 200});
    };
    tap();
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    tap();
    EXPECT_EQ(clicks, 1);
    // The button's own flag is restored first, so that only the group on the root can block the
    // third tap.
    button->SetInteractable(true);
    root->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
    tap();
    EXPECT_EQ(clicks, 1);
    // The state reflects the inherited group, even though the button's own flag is true.
    EXPECT_EQ(button->currentState(), Selectable::State::Disabled);
}

// Moving the mouse over the element is enough for an enter, and the press that follows does not
// repeat it.
TEST_F(EventSystemTest, TheMouseHoversAndClicksAsPointerZero) {
    Image* a = MakeImage("a", root, {200, 200}, {100, 100});
    AddProbe(a->gameObject(), "a");
    Input::InjectMouseMove({200, 200});
    Step();
    EXPECT_EQ(g_log, (Log{"a.enter"}));
    Input::InjectMouseButton(0, true, {200, 200});
    Step();
    Input::InjectMouseButton(0, false, {200, 200});
    Step();
    // Unlike a finger, the mouse stays over the element after the click.
    EXPECT_EQ(g_log, (Log{"a.enter", "a.down", "a.up", "a.click"}));
    EXPECT_TRUE(events->IsPointerOverGameObject(0));
    Input::InjectMouseMove({600, 600});
    Step();
    EXPECT_EQ(g_log.back(), "a.exit");
}

TEST_F(EventSystemTest, ScrollViewFollowsTheDragAndRaisesItsValueEvent) {
    RectTransform* view = MakeRect("view", root, {0, 0}, {0, 0}, {0.5f, 0.5f}, {500, 500}, {400, 400});
    view->gameObject()->AddComponent<Image>();
    view->gameObject()->AddComponent<Mask>();
    // Anchored to the view's top edge with its pivot at the top, so anchoredPosition.y is how far
    // the content has been pulled up. With 1200 units of content in a view of 400, 800 are left to
    // scroll.
    RectTransform* content = MakeRect("content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1200});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    scroll->SetInertia(false);
    std::vector<glm::vec2> values;
    scroll->onValueChanged.AddListener([&](glm::vec2 v) { values.push_back(v); });
    Step();
    // Drops whatever the first frame raised, so the values below come from the drag alone.
    values.clear();

    Touch(0, TouchPhase::Began, {500, 400});
    // These 50 px pass the threshold and start the drag, and the content is moved from here on,
    // not from the press at y 400.
    Touch(0, TouchPhase::Moved, {500, 450});
    Touch(0, TouchPhase::Moved, {530, 600});
    // Vertical only, by the finger's travel since the drag began (at y 450).
    EXPECT_EQ(content->anchoredPosition(), glm::vec2(0, 150));
    ASSERT_FALSE(values.empty());
    // The value is 1 at the top and falls as the content goes up: 150 of 800 gives 1 − 0.1875 =
    // 0.8125.
    EXPECT_NEAR(values.back().y, 1.0f - 150.0f / 800.0f, 1e-4f);
    Touch(0, TouchPhase::Ended, {530, 600});
    EXPECT_FALSE(scroll->dragging());
}

TEST(EventTest, ListenersAddedRemovedAndDestroyedDuringARaise) {
    Application app;
    Event<int> ev;
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference and so sees the id
    // assigned after that listener was added.
    Event<int>::ListenerId second = 0;
    ev.AddListener([&](int v) {
        calls.push_back("first " + std::to_string(v));
        ev.RemoveListener(second);                             // not called in this raise
        ev.AddListener([&](int) { calls.push_back("late"); }); // from the next raise on
    });
    second = ev.AddListener([&](int) { calls.push_back("second"); });

    // AddComponent builds the component without arguments, so the log is handed over as a pointer
    // afterwards.
    struct Target : public Copyable<Target> {
        std::vector<std::string>* calls = nullptr;
        void On(int v) { calls->push_back("member " + std::to_string(v)); }
    };
    auto* target = GameObject::Create("t")->AddComponent<Target>();
    target->calls = &calls;
    ev.AddListener(target, &Target::On);

    ev.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "member 1"}));

    calls.clear();
    ev.RemoveListener(target, &Target::On);
    // The first listener runs again: removing the id that is already gone must do no harm, and it
    // adds another "late". Only the one added during the first raise is called, hence a single
    // "late" in the log.
    ev.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "late"}));

    calls.clear();
    ev.RemoveAllListeners();
    ev.AddListener(target, &Target::On);
    DestroyImmediate(target->gameObject());
    ev.Invoke(3); // the destroyed target is skipped, not called through a dangling pointer
    EXPECT_TRUE(calls.empty());
    // The destroyed target's entry still counts after the raise, so listenerCount does not tell
    // how many listeners would be called.
    EXPECT_EQ(ev.listenerCount(), 1);
}

// Destroying the object inside its own handler leaves the event system holding a press or hover
// target that has vanished. The parent, which has the same area, must still get its exit.
TEST_F(EventSystemTest, HandlersMayDestroyTheirObjectAtOnce) {
    struct SelfDestruct : public engine::Copyable<SelfDestruct>,
                          public IPointerDownHandler,
                          public IPointerClickHandler {
        bool onDown = true;
        // With onDown false the press is still handled here, just without effect, so it does not
        // climb to the parent and the click comes to this object.
        void OnPointerDown(PointerEventData&) override {
            if (onDown) DestroyImmediate(gameObject());
        }
        void OnPointerClick(PointerEventData&) override { DestroyImmediate(gameObject()); }
    };
    for (bool onDown : {true, false}) {
        SCOPED_TRACE(onDown ? "on press" : "on click");
        Image* parent = MakeImage("parent", root, {200, 200}, {100, 100});
        AddProbe(parent->gameObject(), "parent");
        Image* img = MakeImage("doomed", parent->transform(), {50, 50}, {100, 100});
        img->gameObject()->AddComponent<SelfDestruct>()->onDown = onDown;
        // The fixture clears the log once per test, but this loop plays two gestures.
        g_log.clear();
        Touch(0, TouchPhase::Began, {200, 200});
        Touch(0, TouchPhase::Ended, {200, 200});
        EXPECT_EQ(GameObject::Find("doomed"), nullptr);
        EXPECT_EQ(g_log.back(), "parent.exit");
        DestroyImmediate(parent->gameObject());
    }
}

// Uses its own application instead of the fixture, whose canvas would also be counted among the
// root canvases.
TEST(UiCopies, CopiesOfALiveCanvasAndEventSystemRegisterThemselves) {
    Application app;
    GameObject* live = GameObject::CreateWith<RectTransform>("Ui");
    live->AddComponent<Canvas>()->SetSortingOrder(3);
    live->AddComponent<EventSystem>()->SetPixelDragThreshold(25);
    uitest::MakeImage("button", live->transform(), {200, 200}, {100, 100});

    GameObject* copy = engine::Instantiate(live);
    // The original goes only after the copy exists, so the checks below show both that the copy
    // registered itself and that the original was taken off the lists.
    DestroyImmediate(live);
    EventSystem* events = copy->GetComponent<EventSystem>();
    EXPECT_EQ(EventSystem::current(), events);
    EXPECT_EQ(events->pixelDragThreshold(), 25);
    ASSERT_EQ(Canvas::rootCanvasesInOrder().size(), 1u);
    EXPECT_EQ(Canvas::rootCanvasesInOrder()[0], copy->GetComponent<Canvas>());
    EXPECT_EQ(Canvas::rootCanvasesInOrder()[0]->sortingOrder(), 3);
    // Being registered is not enough: a real touch has to reach the copied button through the
    // copied canvas and event system.
    Input::InjectTouch(0, TouchPhase::Began, {200, 200});
    app.Step(1.0f / 60.0f);
    EXPECT_TRUE(events->IsPointerOverGameObject(0));
}
