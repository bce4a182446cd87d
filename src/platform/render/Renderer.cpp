/*
 * Keeps the list of enabled renderers that the drawing code walks, each renderer remembering its
 * own index there so that leaving takes constant time.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Runtime.h"
#include "platform/render/RenderState.h"

namespace engine {
namespace {

std::vector<Renderer*>& List() {
    return RuntimeParts::render().renderers;
}

} // namespace

Renderer::~Renderer() {
    Unregister();
}

const std::vector<Renderer*>& Renderer::enabledRenderers() {
    return List();
}

void Renderer::OnEnable() {
    if (slot_ < 0) {
        slot_ = static_cast<int>(List().size());
        List().push_back(this);
    }
    // A second enable keeps the list slot but takes a new, higher number, moving it behind its
    // equals.
    enableOrder_ = RuntimeParts::render().nextRendererOrder++;
    OnRendererEnable();
}

void Renderer::OnDisable() {
    Unregister();
    visible_ = false;
    OnRendererDisable();
}

// Fills the gap with the last entry, so order is not kept. slot_ becomes -1 last, which also
// covers removing the last entry itself.
void Renderer::Unregister() {
    if (slot_ < 0) return;
    auto& list = List();
    Renderer* last = list.back();
    list[static_cast<size_t>(slot_)] = last;
    last->slot_ = slot_.get();
    list.pop_back();
    slot_ = -1;
}

} // namespace engine
