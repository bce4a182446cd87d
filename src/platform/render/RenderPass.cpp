#include "platform/render/RenderPass.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/EventPump.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Text.h"

namespace engine {
namespace {
RenderPass* g_current = nullptr;
} // namespace

RenderPass::RenderPass(Application& app, RenderDevice& device) : app_(app), device_(device) {
    hooks_.push_back(
        app_.AddHook(Application::Phase::Input, [this] { EventPump::Instance().Pump(&app_, &device_); }));
    hooks_.push_back(app_.AddHook(Application::Phase::Animate, [] {
        ParticleSystem::StepAll(Time::deltaTime(), Time::unscaledDeltaTime());
    }));
    hooks_.push_back(app_.AddHook(Application::Phase::Render, [this] { Render(); }));
    hooks_.push_back(app_.AddHook(Application::Phase::EndOfFrame, [] { TextCache::Instance().EndFrame(); }));
    g_current = this;
}

RenderPass::~RenderPass() {
    if (Application::Current() == &app_)
        for (auto id : hooks_)
            app_.RemoveHook(id);
    if (g_current == this) g_current = nullptr;
}

RenderPass* RenderPass::Current() {
    return g_current;
}

RenderPass::LayerId RenderPass::AddOverlay(int sortingOrder, LayerFn draw, std::string name) {
    const LayerId id = nextLayer_++;
    layers_.push_back(
        std::make_shared<Layer>(Layer{id, sortingOrder, layerSeq_++, std::move(draw), std::move(name)}));
    return id;
}

void RenderPass::RemoveOverlay(LayerId id) {
    for (auto& l : layers_)
        if (l->id == id) l->fn = nullptr; // a frame in progress holds it and skips it
    layers_.erase(std::remove_if(layers_.begin(), layers_.end(), [&](const auto& l) { return l->id == id; }),
                  layers_.end());
}

void RenderPass::SetOverlayOrder(LayerId id, int sortingOrder) {
    for (auto& l : layers_)
        if (l->id == id) l->order = sortingOrder;
}

void RenderPass::DrawLayer(Layer& layer) {
    if (!layer.fn) return;
    const int depth = list_.clipDepth();
    layer.fn(list_);
    // A layer that left clips pushed does not clip what follows.
    while (list_.clipDepth() > depth)
        list_.PopClip();
}

void RenderPass::DrawLayersUpTo(int order, size_t& next, bool all) {
    while (next < frameLayers_.size() && (all || frameLayers_[next]->order < order))
        DrawLayer(*frameLayers_[next++]);
}

void RenderPass::DrawCamera(Camera& camera, bool last, size_t& nextLayer) {
    RenderContext ctx;
    ctx.list = &list_;
    ctx.camera = &camera;
    ctx.worldToScreen = camera.worldToScreenMatrix();
    ctx.perspective = !camera.orthographic();
    ctx.pixelsPerUnit = camera.PixelsPerUnit();

    const Rect pr = camera.pixelRect();
    const IntRect clip{static_cast<int>(std::lround(pr.x)), static_cast<int>(std::lround(pr.y)),
                       static_cast<int>(std::lround(pr.width)), static_cast<int>(std::lround(pr.height))};
    const bool partial = clip != IntRect{0, 0, device_.width(), device_.height()};
    if (partial) list_.PushClip(clip);
    if (partial && camera.clearFlags() == Camera::ClearFlags::SolidColor)
        list_.AddSolidRect(pr, Color32::From(camera.backgroundColor()));

    const Transform* ct = camera.transform();
    const glm::vec3 eye = ct ? ct->position() : glm::vec3(0.0f);
    const glm::vec3 forward = ct ? ct->rotation() * glm::vec3(0, 0, 1) : glm::vec3(0, 0, 1);
    const uint32_t mask = camera.cullingMask();
    items_.clear();
    for (Renderer* r : Renderer::enabledRenderers()) {
        const GameObject* go = r->gameObject();
        if (!go) continue;
        const int layer = go->layer();
        if (layer < 0 || layer > 31 || !(mask & (1u << layer))) continue;
        const float depth = glm::dot(r->transform()->position() - eye, forward);
        items_.push_back({Ref<Renderer>(r), r->sortingOrder(), depth, r->enableOrder()});
    }
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.seq < b.seq;
    });
    // Held by handle: code run by a layer or a renderer may destroy one further down the list.
    for (const Item& it : items_) {
        if (last) DrawLayersUpTo(it.order, nextLayer, false);
        Renderer* r = it.renderer.get();
        if (!r) continue;
        r->Render(ctx);
        r->visible_ = true;
    }
    lastRenderers_ += static_cast<int>(items_.size());
    if (partial) list_.PopClip();
}

const DrawList& RenderPass::BuildFrame() {
    list_.Clear();
    lastRenderers_ = 0;
    for (Renderer* r : Renderer::enabledRenderers())
        r->visible_ = false;
    frameLayers_ = layers_;
    std::stable_sort(frameLayers_.begin(), frameLayers_.end(), [](const auto& a, const auto& b) {
        return a->order != b->order ? a->order < b->order : a->seq < b->seq;
    });
    size_t nextLayer = 0;
    const std::vector<Camera*> cameras = Camera::allCameras();
    for (size_t i = 0; i < cameras.size(); ++i)
        DrawCamera(*cameras[i], i + 1 == cameras.size(), nextLayer);
    DrawLayersUpTo(0, nextLayer, true);
    frameLayers_.clear();
    return list_;
}

const DrawList& RenderPass::BuildDrawnFrame() {
    BuildFrame();
    if (!reduceFill_) return list_;
    drawn_.ReduceFill(list_, {0, 0, device_.width(), device_.height()}, !device_.isSoftware());
    return drawn_;
}

void RenderPass::Render() {
    if (building_) return;
    if (drawOnlyWhenCapturing_ && !ScreenCapture::pending()) return;
    building_ = true;
    device_.RefreshSize();
    // The first full-screen camera's background clears the screen.
    Color clear = clearColor_;
    const std::vector<Camera*> cameras = Camera::allCameras();
    if (!cameras.empty() && cameras.front()->clearFlags() == Camera::ClearFlags::SolidColor &&
        cameras.front()->rect() == Rect{0, 0, 1, 1})
        clear = cameras.front()->backgroundColor();
    const DrawList* list = nullptr;
    try {
        list = &BuildDrawnFrame();
    } catch (...) {
        building_ = false;
        throw;
    }
    device_.Clear(clear);
    device_.ResetStats();
    device_.Draw(*list);
    lastStats_ = device_.stats();
    ScreenCapture::WritePending(device_);
    device_.Present();
    building_ = false;
}

} // namespace engine
