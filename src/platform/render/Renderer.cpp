/*
 * Keeps one shared list of the enabled renderers in which removal takes constant time, because
 * each renderer remembers its own slot.
 */
#include "platform/render/Renderer.h"

namespace engine {
namespace {

std::vector<Renderer*>& List() {
    static std::vector<Renderer*> list;
    return list;
}
uint64_t g_nextOrder = 1;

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
    enableOrder_ = g_nextOrder++;
    OnRendererEnable();
}

void Renderer::OnDisable() {
    Unregister();
    visible_ = false;
    OnRendererDisable();
}

void Renderer::Unregister() {
    // Idempotent, so destruction after OnDisable does nothing. The last renderer fills the gap,
    // and slot_ is cleared last because that renderer may be this one.
    if (slot_ < 0) return;
    auto& list = List();
    Renderer* last = list.back();
    list[static_cast<size_t>(slot_)] = last;
    last->slot_ = slot_;
    list.pop_back();
    slot_ = -1;
}

} // namespace engine
