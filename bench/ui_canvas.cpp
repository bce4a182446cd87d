// What the UI layer costs per frame for a canvas the size of the game's
// (40 images, 20 texts under a scaled canvas, some in a layout group), before
// any drawing: layout, geometry and the draw list. Cases: nothing changes;
// the coin label changes every frame; a popup scales in (every element moves);
// and the pointer ray cast the event system makes per finger and frame.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/render/DrawList.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

using namespace engine;
using ui::RectTransform;

namespace {

RectTransform* Rect(const char* name, Transform* parent, glm::vec2 at, glm::vec2 size) {
    auto* go = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetAnchoredPosition(at);
    rt->SetSizeDelta(size);
    return rt;
}

struct Scene {
    Application app;
    RectTransform* popup = nullptr;
    ui::Text* coins = nullptr;
    DrawList list;

    Scene() {
        Screen::SetSize(1080, 1920);
        ui::UISystem::Install(app);
        auto* canvasGo = GameObject::CreateWith<RectTransform>("Canvas");
        canvasGo->AddComponent<ui::Canvas>();
        canvasGo->AddComponent<ui::CanvasScaler>();
        Transform* root = canvasGo->transform();
        auto sprite = Sprite::FromImage(Image(64, 64), {0.5f, 0.5f}, 100.0f, {16, 16, 16, 16});

        // The HUD: 30 images and 14 labels straight under the canvas.
        for (int i = 0; i < 30; ++i) {
            RectTransform* rt =
                Rect("icon", root, {60.0f + (i % 10) * 100.0f, 100.0f + (i / 10) * 600.0f}, {90, 90});
            auto* img = rt->gameObject()->AddComponent<ui::Image>();
            img->SetSprite(sprite);
            if (i % 3 == 0) img->SetType(ui::Image::Type::Sliced);
        }
        for (int i = 0; i < 14; ++i) {
            RectTransform* rt =
                Rect("label", root, {100.0f + (i % 7) * 140.0f, 300.0f + (i / 7) * 1200.0f}, {130, 60});
            auto* t = rt->gameObject()->AddComponent<ui::Text>();
            t->SetFontSize(44);
            t->SetOutline(3);
            t->SetText("LEVEL " + std::to_string(i + 1));
            if (i == 0) coins = t;
        }
        // A popup: a panel with a vertical list of 10 images and 6 labels.
        popup = Rect("popup", root, {540, 960}, {900, 1200});
        popup->gameObject()->AddComponent<ui::Image>()->SetSprite(sprite);
        auto* group = popup->gameObject()->AddComponent<ui::VerticalLayoutGroup>();
        group->SetSpacing(10);
        for (int i = 0; i < 10; ++i) {
            RectTransform* rt = Rect("row", popup, {0, 0}, {100, 100});
            rt->gameObject()->AddComponent<ui::Image>()->SetSprite(sprite);
        }
        for (int i = 0; i < 6; ++i) {
            RectTransform* rt = Rect("line", popup, {0, 0}, {100, 60});
            rt->gameObject()->AddComponent<ui::Text>()->SetText("President no. " + std::to_string(i + 1));
        }
        Frame(); // the first frame renders every string once
    }
    void Frame() {
        list.Clear();
        ui::UISystem::DrawCanvases(list);
    }
};

Scene& TheScene() {
    static Scene* s = [] {
        Log::SetQuiet(true);
        return new Scene();
    }();
    return *s;
}

void BM_StillCanvas(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        s.Frame();
        benchmark::DoNotOptimize(s.list.vertices().data());
    }
    state.counters["drawn"] = ui::UISystem::lastFrameStats().graphicsDrawn;
    state.counters["commands"] = static_cast<double>(s.list.commands().size());
}
BENCHMARK(BM_StillCanvas)->Unit(benchmark::kMicrosecond);

void BM_CoinLabelChangesEveryFrame(benchmark::State& state) {
    Scene& s = TheScene();
    int n = 0;
    for (auto _ : state) {
        // A handful of distinct amounts, as a counter ticking over cached strings.
        s.coins->SetText(std::to_string(1000 + (n++ % 8)) + "K");
        s.Frame();
    }
    state.counters["rebuilds"] = ui::UISystem::lastFrameStats().meshRebuilds;
}
BENCHMARK(BM_CoinLabelChangesEveryFrame)->Unit(benchmark::kMicrosecond);

void BM_PopupScalesIn(benchmark::State& state) {
    Scene& s = TheScene();
    int n = 0;
    for (auto _ : state) {
        const float k = 0.5f + 0.05f * static_cast<float>(n++ % 10);
        s.popup->SetLocalScale({k, k, 1});
        s.Frame();
    }
    s.popup->SetLocalScale({1, 1, 1});
}
BENCHMARK(BM_PopupScalesIn)->Unit(benchmark::kMicrosecond);

void BM_PointerRaycast(benchmark::State& state) {
    Scene& s = TheScene();
    std::vector<ui::RaycastResult> hits;
    for (auto _ : state) {
        ui::UISystem::Raycast({540, 960}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    (void)s;
}
BENCHMARK(BM_PointerRaycast)->Unit(benchmark::kMicrosecond);

} // namespace
