/*
 * Answers what the groups around an object add up to by one walk from the object to the top of its
 * hierarchy, folding each enabled group into a product or a logical and.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/ui/UiKinds.h"

namespace engine::ui {
namespace {

// Walks the enabled groups from `go` upwards; `fn` returns false to stop.
template <class Fn> void ForEachGroup(const GameObject* go, Fn fn) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        // The stop takes effect after the whole object is done, so other groups beside the one
        // that ignores its parents still count.
        bool stop = false;
        for (const auto& c : t->gameObject()->components()) {
            if (!detail::Is(c.get(), detail::kCanvasGroup)) continue;
            auto* g = static_cast<const CanvasGroup*>(c.get());
            if (!g->enabled()) continue;
            fn(*g);
            if (g->ignoreParentGroups()) stop = true;
        }
        if (stop) return;
    }
}

} // namespace

void CanvasGroup::SetAlpha(float a) {
    alpha_ = std::clamp(a, 0.0f, 1.0f);
}

float CanvasGroup::AlphaOf(const GameObject* go) {
    // Starting from 1 leaves a null object or one without groups opaque; 0.5 under 0.5 gives 0.25.
    float a = 1.0f;
    ForEachGroup(go, [&](const CanvasGroup& g) { a *= g.alpha(); });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.interactable(); });
    return ok;
}

bool CanvasGroup::BlocksRaycasts(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts(); });
    return ok;
}

} // namespace engine::ui
