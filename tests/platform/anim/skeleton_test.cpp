#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"

using namespace engine;

namespace {

constexpr float kEps = 1e-4f;

// 10 × 10 pixels at 10 pixels per unit: one unit square, pivot at the centre.
std::shared_ptr<Sprite> Square() {
    return Sprite::FromImage(Image(10, 10), {0.5f, 0.5f}, 10.0f);
}

// A small figure: root → body (at y 1) → head (2 above the body); the eyes ride on the head.
std::shared_ptr<SkeletonData> Figure() {
    auto d = std::make_shared<SkeletonData>();
    d->name = "figure";
    const int root = d->AddBone("root");
    const int body = d->AddBone("body", root, {0, 1});
    const int head = d->AddBone("head", body, {0, 2});
    const int bodySlot = d->AddSlot("body", body, "body");
    d->AddAttachment(bodySlot, {"body", Square(), {0, 0.5f}, 0, {1, 1}});
    const int eyes = d->AddSlot("eyes", head, "open");
    d->AddAttachment(eyes, {"open", Square(), {0, 0}, 0, {1, 1}});
    d->AddAttachment(eyes, {"closed", Square(), {0, 0}, 0, {1, 1}});
    d->AddAnimation("idle")
        .Translate(head, {{0, {0, 0}}, {0.5f, {0, 0.2f}}, {1, {0, 0}}})
        .Scale(body, {{0, {1, 1}}, {0.5f, {1, 1.1f}}, {1, {1, 1}}});
    d->AddAnimation("idle_blink")
        .Attachment(eyes, {{0.4f, "closed"}, {0.52f, "open"}})
        .Rotate(head, {{0, {0, 0}, KeyCurve::Stepped}, {0.5f, {10, 0}}, {1, {0, 0}}});
    d->AddAnimation("fade").SlotColor(bodySlot, {{0, Color(1, 1, 1, 1)}, {2, Color(1, 0, 0, 0)}});
    d->Validate();
    return d;
}

glm::vec2 BoneWorld(const Skeleton& s, const char* name) {
    const auto& w = s.bones()[static_cast<size_t>(s.data().FindBone(name))].world;
    return {w.tx, w.ty};
}

} // namespace

TEST(SkeletonPose, KeyFramesGiveThePoseAtChosenTimes) {
    auto data = Figure();
    Skeleton s(data);
    EXPECT_NEAR(BoneWorld(s, "head").y, 3.0f, kEps); // setup pose

    const auto* idle = data->FindAnimation("idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->duration, 1.0f);
    s.SetToSetupPose();
    s.Apply(*idle, 0.25f);
    s.UpdateWorldTransform();
    // Head offset 0.1, carried by the body's y scale of 1.05.
    EXPECT_NEAR(BoneWorld(s, "head").y, 1 + 1.05f * 2.1f, kEps);

    const auto* blink = data->FindAnimation("idle_blink");
    const struct {
        float time;
        float rotation;
        const char* eyes;
    } cases[] = {
        {0.0f, 0, "open"},    {0.39f, 0, "open"},   {0.4f, 0, "closed"},
        {0.49f, 0, "closed"}, {0.5f, 10, "closed"}, {0.75f, 5, "open"},
        {1.0f, 0, "open"},    {5.0f, 0, "open"}, // past the end: the last key holds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        s.SetToSetupPose();
        s.Apply(*blink, c.time);
        EXPECT_NEAR(s.bones()[2].rotation, c.rotation, kEps);
        ASSERT_NE(s.AttachmentOf(1), nullptr);
        EXPECT_EQ(s.AttachmentOf(1)->name, c.eyes);
    }
}

TEST(SkeletonPose, MeshPlacesEachPartOnItsBoneInSlotOrder) {
    Skeleton s(Figure());
    s.bones()[2].rotation = 90; // turn the head: the eyes quad turns with it
    s.UpdateWorldTransform();
    Mesh mesh;
    s.BuildMesh(mesh);
    ASSERT_EQ(mesh.vertices.size(), 8u);
    ASSERT_EQ(mesh.indices.size(), 12u);
    // The body quad first: centred 0.5 above the body bone at y = 1.
    EXPECT_NEAR(mesh.vertices[0].position.x, -0.5f, kEps);
    EXPECT_NEAR(mesh.vertices[0].position.y, 1.0f, kEps);
    EXPECT_NEAR(mesh.vertices[2].position.y, 2.0f, kEps);
    // The eyes quad's bottom-left corner, turned a quarter about the head at (0, 3), lands bottom-right.
    EXPECT_NEAR(mesh.vertices[4].position.x, 0.5f, kEps);
    EXPECT_NEAR(mesh.vertices[4].position.y, 2.5f, kEps);

    s.SetAttachment("eyes", "");
    s.color = Color(1, 1, 1, 0.5f);
    s.BuildMesh(mesh);
    EXPECT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.vertices[0].color.a, 128);
    EXPECT_FALSE(s.SetAttachment("eyes", "nonexistent"));
}

namespace {

struct Counter {
    int calls = 0;
    std::vector<std::string> names;
    void OnComplete(TrackEntry& e) {
        ++calls;
        names.push_back(e.animationName());
    }
};

} // namespace

TEST(AnimationStateTest, CompletionFiresOncePerRunOrOncePerLoop) {
    AnimationState state(Figure());
    Counter c;
    state.Complete.AddListener(&c, &Counter::OnComplete);

    TrackEntry* e = state.SetAnimation(0, "idle", false);
    ASSERT_NE(e, nullptr);
    for (int i = 0; i < 9; ++i)
        state.Update(0.1f);
    EXPECT_EQ(c.calls, 0);
    state.Update(0.1f);
    EXPECT_EQ(c.calls, 1);
    EXPECT_TRUE(state.GetCurrent(0)->isComplete());
    for (int i = 0; i < 20; ++i)
        state.Update(0.1f);
    EXPECT_EQ(c.calls, 1); // holds its last pose without firing again
    EXPECT_EQ(state.GetCurrent(0)->animationTime(), 1.0f);

    state.SetAnimation(0, "idle", false); // a new run completes again
    for (int i = 0; i < 10; ++i)
        state.Update(0.1f);
    EXPECT_EQ(c.calls, 2);

    state.SetAnimation(0, "idle", true);
    for (int i = 0; i < 25; ++i)
        state.Update(0.1f);
    EXPECT_EQ(c.calls, 4); // two loop ends in 2.5 s
    EXPECT_NEAR(state.GetCurrent(0)->animationTime(), 0.5f, kEps);
    state.Update(10.0f); // a long frame: one event, not ten
    EXPECT_EQ(c.calls, 5);
}

TEST(AnimationStateTest, ListenersAreKeptByIdentity) {
    AnimationState state(Figure());
    Counter a, b;
    state.Complete.AddListener(&a, &Counter::OnComplete);
    state.Complete.AddListener(&a, &Counter::OnComplete); // the same pair: one listener
    state.Complete.AddListener(&b, &Counter::OnComplete);
    EXPECT_EQ(state.Complete.Count(), 2u);
    state.SetAnimation(0, "idle", false);
    state.Update(1.0f);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);

    state.Complete.RemoveListener(&a, &Counter::OnComplete);
    state.SetAnimation(0, "idle", false);
    state.Update(1.0f);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 2);

    // A listener that removes another during the call: the removed one is not called.
    struct Remover {
        AnimationState* s;
        Counter* victim;
        void OnComplete(TrackEntry&) { s->Complete.RemoveListener(victim, &Counter::OnComplete); }
    } remover{&state, &b};
    state.Complete.RemoveListener(&b, &Counter::OnComplete);
    state.Complete.AddListener(&remover, &Remover::OnComplete);
    state.Complete.AddListener(&b, &Counter::OnComplete);
    state.SetAnimation(0, "idle", false);
    state.Update(1.0f);
    EXPECT_EQ(b.calls, 2);
}

TEST(AnimationStateTest, AListenerChainsTheNextAnimationAndQueuedEntriesTakeOver) {
    // The idle cycle of a piece: on each completion, stop listening, play the next one, listen again.
    struct Idler {
        AnimationState* state;
        std::vector<std::string> played;
        int next = 0;
        void Play() {
            const char* name = next++ % 2 ? "idle_blink" : "idle";
            played.push_back(name);
            state->SetAnimation(0, name, false);
            state->Complete.AddListener(this, &Idler::OnComplete);
        }
        void OnComplete(TrackEntry&) {
            state->Complete.RemoveListener(this, &Idler::OnComplete);
            Play();
        }
    };
    AnimationState state(Figure());
    Idler idler{&state, {}};
    idler.Play();
    for (int i = 0; i < 30; ++i)
        state.Update(0.1f);
    EXPECT_EQ(idler.played, (std::vector<std::string>{"idle", "idle_blink", "idle", "idle_blink"}));
    EXPECT_EQ(state.Complete.Count(), 1u);

    // A queued entry starts where the current one ends, keeping the time past the hand-over.
    AnimationState queued(Figure());
    queued.SetAnimation(0, "idle", false);
    TrackEntry* next = queued.AddAnimation(0, "idle_blink", false);
    ASSERT_NE(next, nullptr);
    queued.Update(0.75f);
    EXPECT_EQ(queued.GetCurrent(0)->animationName(), "idle");
    queued.Update(0.5f);
    EXPECT_EQ(queued.GetCurrent(0)->animationName(), "idle_blink");
    EXPECT_NEAR(queued.GetCurrent(0)->trackTime(), 0.25f, kEps);
}

TEST(AnimationStateTest, AnUnknownAnimationIsReportedAndChangesNothing) {
    AnimationState state(Figure());
    state.SetAnimation(0, "idle", true);
    LogCapture log;
    EXPECT_EQ(state.SetAnimation(0, "in", false), nullptr);
    EXPECT_TRUE(log.Contains("Animation not found: in (skeleton figure)", LogLevel::Error));
    EXPECT_EQ(state.GetCurrent(0)->animationName(), "idle");
    EXPECT_EQ(state.AddAnimation(0, "out", false), nullptr);
    EXPECT_EQ(state.SetAnimation(-1, "idle", false), nullptr);
}

TEST(AnimationStateTest, HigherTracksApplyOverTrackZero) {
    auto data = Figure();
    AnimationState state(data);
    Skeleton s(data);
    state.SetAnimation(0, "idle", true);
    state.SetAnimation(1, "fade", false);
    state.Update(1.0f);
    state.Apply(s);
    EXPECT_NEAR(s.slots()[0].color.a, 0.5f, kEps);
    EXPECT_NEAR(BoneWorld(s, "head").y, 3.0f, kEps); // idle has looped back to its start
    state.ClearTrack(1);
    state.Apply(s);
    EXPECT_EQ(s.slots()[0].color, Color::white());
}

class SkeletonComponentTest : public ::testing::Test {
  protected:
    void TearDown() override { Time::SetTimeScale(1); }
    Application app;
};

TEST_F(SkeletonComponentTest, CopiesOfATemplateShareDataAndPlayOnTheirOwn) {
    auto data = Figure();
    GameObject* tmpl = GameObject::CreateTemplate("piece");
    auto* anim = SkeletonAnimation::AddTo(tmpl, data);
    anim->startingAnimation = "idle";
    ASSERT_NE(anim->meshRenderer(), nullptr);
    EXPECT_EQ(anim->meshRenderer()->mesh().vertices.size(), 8u); // drawn in the setup pose at once

    GameObject* a = Instantiate(tmpl);
    GameObject* b = Instantiate(tmpl);
    auto* sa = a->GetComponent<SkeletonAnimation>();
    auto* sb = b->GetComponent<SkeletonAnimation>();
    EXPECT_EQ(sa->skeletonData(), data);
    EXPECT_EQ(sa->meshRenderer(), a->GetComponent<MeshRenderer>()); // its own renderer, not the template's
    EXPECT_EQ(sa->state()->GetCurrent(0)->animationName(), "idle");
    sb->SetAnimation(0, "idle_blink", false);
    EXPECT_EQ(SkeletonAnimation::runningCount(), 2u);

    for (int i = 0; i < 5; ++i)
        app.Step(0.05f);
    EXPECT_NEAR(sa->state()->GetCurrent(0)->trackTime(), 0.25f, kEps);
    EXPECT_NEAR(BoneWorld(*sa->skeleton(), "head").y, 1 + 1.05f * 2.1f, kEps);
    // The mesh follows the pose: the eyes quad's top edge is half a unit above the head.
    EXPECT_NEAR(sa->meshRenderer()->mesh().vertices[6].position.y, 1 + 1.05f * 2.1f + 0.5f * 1.05f, kEps);
    EXPECT_EQ(tmpl->GetComponent<SkeletonAnimation>()->state()->GetCurrent(0), nullptr); // the template stays

    // A hidden figure keeps animating; a frozen game does not.
    sa->meshRenderer()->SetEnabled(false);
    app.Step(0.05f);
    EXPECT_NEAR(sa->state()->GetCurrent(0)->trackTime(), 0.30f, kEps);
    Time::SetTimeScale(0);
    app.Step(0.05f);
    EXPECT_NEAR(sa->state()->GetCurrent(0)->trackTime(), 0.30f, kEps);
    Time::SetTimeScale(1);

    // An inactive figure is not advanced.
    b->SetActive(false);
    EXPECT_EQ(SkeletonAnimation::runningCount(), 1u);
    const float tb = sb->state()->GetCurrent(0)->trackTime();
    app.Step(0.05f);
    EXPECT_EQ(sb->state()->GetCurrent(0)->trackTime(), tb);
}

TEST_F(SkeletonComponentTest, AListenerMayDestroyItsFigureWhenItCompletes) {
    auto data = Figure();
    GameObject* go = GameObject::Create("wipe");
    auto* anim = SkeletonAnimation::AddTo(go, data);
    GameObject* other = GameObject::Create("other");
    auto* otherAnim = SkeletonAnimation::AddTo(other, data);
    otherAnim->SetAnimation(0, "idle", true);
    int completions = 0;
    anim->state()->Complete.AddListener(go, 1, [&](TrackEntry&) {
        ++completions;
        DestroyImmediate(go);
    });
    anim->SetAnimation(0, "idle", false);
    for (int i = 0; i < 30; ++i)
        app.Step(0.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(SkeletonAnimation::runningCount(), 1u);
    EXPECT_GT(otherAnim->state()->GetCurrent(0)->trackTime(), 2.5f);
}

// Two poses agree on every bone transform, slot and drawn vertex.
void ExpectSamePose(const Skeleton& got, const Skeleton& want) {
    ASSERT_EQ(got.bones().size(), want.bones().size());
    for (size_t i = 0; i < want.bones().size(); ++i) {
        const Affine2& g = got.bones()[i].world;
        const Affine2& w = want.bones()[i].world;
        for (auto [x, y] :
             {std::pair{g.a, w.a}, {g.b, w.b}, {g.c, w.c}, {g.d, w.d}, {g.tx, w.tx}, {g.ty, w.ty}})
            EXPECT_NEAR(x, y, kEps) << "bone " << i;
    }
    for (size_t i = 0; i < want.slots().size(); ++i) {
        EXPECT_EQ(got.slots()[i].color, want.slots()[i].color) << "slot " << i;
        EXPECT_EQ(got.AttachmentOf(static_cast<int>(i)), want.AttachmentOf(static_cast<int>(i)))
            << "slot " << i;
    }
    Mesh gm, wm;
    got.BuildMesh(gm);
    want.BuildMesh(wm);
    ASSERT_EQ(gm.vertices.size(), wm.vertices.size());
    for (size_t i = 0; i < wm.vertices.size(); ++i) {
        EXPECT_NEAR(gm.vertices[i].position.x, wm.vertices[i].position.x, kEps);
        EXPECT_NEAR(gm.vertices[i].position.y, wm.vertices[i].position.y, kEps);
    }
}

// The figure poses only when read, but every way of reading it sees the
// pose as of its last advance, exactly as posing at once would give.
TEST_F(SkeletonComponentTest, APoseWorkedOutOnReadMatchesPosingAtOnce) {
    auto data = Figure();
    GameObject* go = GameObject::Create("piece");
    auto* anim = SkeletonAnimation::AddTo(go, data);
    anim->SetAnimation(0, "idle", true);
    anim->SetAnimation(1, "idle_blink", false);
    Skeleton* held = anim->skeleton(); // kept across frames, as a caller may
    Skeleton want(data);
    for (float t : {0.05f, 0.45f, 0.5f, 0.75f, 1.3f}) {
        while (anim->state()->GetCurrent(0)->trackTime() < t - kEps)
            app.Step(0.05f);
        SCOPED_TRACE(t);
        EXPECT_TRUE(held->posePending()); // nothing asked for it yet
        anim->state()->Apply(want);
        ExpectSamePose(*held, want);
        EXPECT_FALSE(held->posePending());
    }

    // Each reader on its own works out the pending pose: a copied figure, the
    // drawn mesh, one attachment.
    app.Step(0.05f);
    anim->state()->Apply(want);
    GameObject* copy = Instantiate(go);
    ExpectSamePose(*copy->GetComponent<SkeletonAnimation>()->skeleton(), want);
    Mesh wm;
    want.BuildMesh(wm);
    EXPECT_NEAR(anim->meshRenderer()->mesh().vertices[6].position.y, wm.vertices[6].position.y, kEps);
    app.Step(0.05f);
    anim->state()->Apply(want);
    EXPECT_EQ(held->AttachmentOf(1), want.AttachmentOf(1));

    // A change of animation after the advance shows from the next advance on,
    // not in the pose already taken.
    app.Step(0.05f);
    anim->state()->Apply(want);
    anim->SetAnimation(0, "fade", false);
    anim->state()->ClearTrack(1);
    ExpectSamePose(*held, want);
    // A change made to the pose itself holds until the next advance.
    held->SetAttachment("eyes", "");
    EXPECT_EQ(held->AttachmentOf(1), nullptr);
    app.Step(0.05f);
    anim->state()->Apply(want);
    ExpectSamePose(*held, want);
}

// Makes a figure in its Start, as a scene does while its first frame runs.
class FigureMaker : public Copyable<FigureMaker> {
  public:
    std::shared_ptr<const SkeletonData> data;
    SkeletonAnimation* made = nullptr;

  protected:
    void Start() override {
        made = SkeletonAnimation::AddTo(GameObject::Create("figure"), data);
        made->SetAnimation(0, "idle", true);
    }
};

TEST(SkeletonComponentRestart, EveryApplicationStartsItsFiguresOnTheSameClock) {
    // A later application in the same process (a restart, the next test) animates exactly as the first.
    auto data = Figure();
    std::vector<float> times;
    for (int run = 0; run < 2; ++run) {
        Application app;
        auto* maker = GameObject::Create("maker")->AddComponent<FigureMaker>();
        maker->data = data;
        app.Step(0.05f);
        ASSERT_NE(maker->made, nullptr);
        app.Step(0.05f);
        times.push_back(maker->made->state()->GetCurrent(0)->trackTime());
    }
    EXPECT_NEAR(times[0], 0.05f, kEps); // made after the frame's clock had moved: no time waited in it
    EXPECT_NEAR(times[1], times[0], kEps);
}

TEST(SkeletonJson, ReadsTheSameFigureAsCode) {
    const char* text = R"({
      "name": "figure",
      "bones": [ {"name": "root"}, {"name": "body", "parent": "root", "y": 1},
                 {"name": "head", "parent": "body", "y": 2} ],
      "slots": [
        {"name": "body", "bone": "body", "attachment": "body",
         "attachments": [ {"name": "body", "sprite": "square", "y": 0.5} ]},
        {"name": "eyes", "bone": "head", "attachment": "open", "color": "ffffff80",
         "attachments": [ {"name": "open", "sprite": "square"}, {"name": "closed", "sprite": "square"} ]} ],
      "animations": {
        "idle": { "bones": {
            "head": { "translate": [ {"time": 0}, {"time": 0.5, "y": 0.2}, {"time": 1} ] },
            "body": { "scale": [ {"time": 0}, {"time": 0.5, "y": 1.1}, {"time": 1} ] } } },
        "idle_blink": {
          "slots": { "eyes": { "attachment": [ {"time": 0.4, "name": "closed"}, {"time": 0.52, "name": "open"} ] } },
          "bones": { "head": { "rotate": [ {"time": 0, "curve": "stepped"}, {"time": 0.5, "angle": 10}, {"time": 1} ] } } }
      } })";
    std::vector<std::string> looked;
    auto sprite = Square();
    auto data = SkeletonData::FromJson(text, [&](const std::string& n) {
        looked.push_back(n);
        return sprite;
    });
    EXPECT_EQ(looked.size(), 3u);
    EXPECT_EQ(data->slots[1].color.a, 128 / 255.0f);
    Skeleton s(data);
    s.Apply(*data->FindAnimation("idle"), 0.25f);
    s.UpdateWorldTransform();
    EXPECT_NEAR(BoneWorld(s, "head").y, 1 + 1.05f * 2.1f, kEps);
    s.SetToSetupPose();
    s.Apply(*data->FindAnimation("idle_blink"), 0.45f);
    EXPECT_EQ(s.AttachmentOf(1)->name, "closed");
    EXPECT_EQ(s.bones()[2].rotation, 0.0f);
}

TEST(SkeletonJson, BrokenDataIsRefusedWithAMessageNamingTheFault) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"{\"bones\": [", "not valid JSON"},
        {"[]", "top level"},
        {R"({"bones": [{"name": "a", "parent": "b"}]})", "parent 'b'"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "defined twice"},
        {R"({"bones": [{"name": "a", "x": "left"}]})", "\"x\" must be a number"},
        {R"({"bones": [{"name": "a", "x": 1e300}]})", "out of range"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "z"}]})", "bone 'z'"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "attachment": "x"}]})",
         "setup attachment 'x'"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "red"}]})", "colour"},
        {R"({"bones": [{"name": "a"}], "animations": {"m": {"bones": {"a": {"wiggle": []}}}}})", "wiggle"},
        {R"({"bones": [{"name": "a"}], "animations": {"m": {"bones": {"q": {"rotate": []}}}}})", "bone 'q'"},
        {R"({"bones": [{"name": "a"}], "animations": {"m": {"bones": {"a": {"rotate": [{"time": -1}]}}}}})",
         "negative"},
        {R"({"bones": [{"name": "a"}], "animations": {"m": {"bones": {"a": {"rotate": [{"curve": "bezier"}]}}}}})",
         "bezier"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
            "animations": {"m": {"slots": {"s": {"attachment": [{"time": 0, "name": "ghost"}]}}}}})",
         "ghost"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            SkeletonData::FromJson(c.text, nullptr);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(SkeletonData::FromJsonFile("/nonexistent/figure.json", nullptr), std::runtime_error);
}
