// What animation costs per frame: a full board of figures (16 skeletons of 6
// parts, each posed and turned into its mesh every frame) and a busy screen of
// live tweens. Both must stay in the microseconds: the frame has 16 ms for
// everything, most of it for drawing.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/anim/Tween.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"

namespace {

using namespace engine;

// A bust of six parts on three bones, with a breathing bob and a blink.
std::shared_ptr<SkeletonData> Bust() {
    auto picture = Sprite::FromImage(Image(64, 64), {0.5f, 0.5f}, 100.0f);
    auto d = std::make_shared<SkeletonData>();
    d->name = "bust";
    const int root = d->AddBone("root");
    const int body = d->AddBone("body", root);
    const int head = d->AddBone("head", body, {0, 0.8f});
    const char* parts[][2] = {{"body", "body"}, {"head", "head"},      {"mouth", "head"},
                              {"hair", "head"}, {"eyes_open", "head"}, {"eyes_closed", "head"}};
    for (const auto& p : parts) {
        const int slot = d->AddSlot(p[0], p[1] == std::string("body") ? body : head,
                                    p[0] == std::string("eyes_closed") ? "" : p[0]);
        d->AddAttachment(slot, {p[0], picture, {0, 0.1f}, 0, {1, 1}});
    }
    const int open = d->FindSlot("eyes_open"), closed = d->FindSlot("eyes_closed");
    d->AddAnimation("idle")
        .Scale(body, {{0, {1, 1}}, {1, {1, 1.03f}}, {2, {1, 1}}})
        .Translate(head, {{0, {0, 0}}, {1, {0, 0.04f}}, {2, {0, 0}}})
        .Rotate(head, {{0, {0, 0}}, {1, {2, 0}}, {2, {0, 0}}});
    d->AddAnimation("idle_blink")
        .Scale(body, {{0, {1, 1}}, {1, {1, 1.03f}}, {2, {1, 1}}})
        .Translate(head, {{0, {0, 0}}, {1, {0, 0.04f}}, {2, {0, 0}}})
        .Attachment(open, {{0.9f, ""}, {1.02f, "eyes_open"}})
        .Attachment(closed, {{0.9f, "eyes_closed"}, {1.02f, ""}});
    return d;
}

// Posing and meshing 16 figures, as the animate phase does each frame.
void BM_Skeletons16x6(benchmark::State& state) {
    Application app;
    auto data = Bust();
    std::vector<SkeletonAnimation*> figures;
    for (int i = 0; i < 16; ++i) {
        auto* a = SkeletonAnimation::AddTo(GameObject::Create("figure"), data);
        a->SetAnimation(0, i % 2 ? "idle_blink" : "idle", true);
        a->Advance(0.13f * static_cast<float>(i)); // out of step with each other
        figures.push_back(a);
    }
    for (auto _ : state)
        for (SkeletonAnimation* a : figures)
            a->Advance(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 16);
}
BENCHMARK(BM_Skeletons16x6)->Unit(benchmark::kMicrosecond);

// 500 tweens in flight, moving, scaling and fading, stepped once per frame.
void BM_Tweens500(benchmark::State& state) {
    std::vector<GameObject*> objects;
    float alpha = 1;
    for (int i = 0; i < 500; ++i) {
        GameObject* go = GameObject::Create("t");
        objects.push_back(go);
        switch (i % 3) {
        case 0:
            Tween::Scale(go->transform(), 2.0f, 1e6f).SetEase(Ease::OutBack);
            break;
        case 1:
            Tween::LocalMove(go->transform(), {5, 5, 0}, 1e6f);
            break;
        default:
            Tween::To([&] { return alpha; }, [&](float v) { alpha = v; }, 0.0f, 1e6f).SetTarget(go);
            break;
        }
    }
    for (auto _ : state)
        Tween::Update(1.0f / 60.0f, 1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 500);
    Tween::KillAll();
    for (GameObject* go : objects)
        DestroyImmediate(go);
}
BENCHMARK(BM_Tweens500)->Unit(benchmark::kMicrosecond);

// 500 short tweens that end and are replaced all the time (popups, pops, flights).
void BM_TweenChurn500(benchmark::State& state) {
    std::vector<GameObject*> objects;
    struct Looper {
        static void Start(Transform* t, float size) {
            Tween::Scale(t, size, 0.25f).OnComplete([t, size] { Start(t, size > 1 ? 1.0f : 1.5f); });
        }
    };
    for (int i = 0; i < 500; ++i) {
        GameObject* go = GameObject::Create("t");
        objects.push_back(go);
        Looper::Start(go->transform(), 1.5f);
        Tween::Update(0.0005f, 0.0005f); // spread the ends over the frames
    }
    for (auto _ : state)
        Tween::Update(1.0f / 60.0f, 1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 500);
    Tween::KillAll();
    for (GameObject* go : objects)
        DestroyImmediate(go);
}
BENCHMARK(BM_TweenChurn500)->Unit(benchmark::kMicrosecond);

} // namespace
