#include "platform/ui/Layout.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/UiKinds.h"

namespace engine::ui {
namespace {

using detail::KindOf;

bool Active(const Component* c) {
    if (KindOf(c) & detail::kBehaviour) return static_cast<const Behaviour*>(c)->isActiveAndEnabled();
    return c->gameObject() && c->gameObject()->activeInHierarchy();
}

void GatherElements(const RectTransform* rect, std::vector<ILayoutElement*>& out) {
    out.clear();
    for (const auto& c : rect->gameObject()->components())
        if (ILayoutElement* e = detail::AsLayoutElement(c.get()); e && Active(c.get())) out.push_back(e);
}

// Each controller with whether it sizes its own rectangle.
void GatherControllers(const RectTransform* rect, std::vector<std::pair<ILayoutController*, bool>>& out) {
    out.clear();
    for (const auto& c : rect->gameObject()->components()) {
        const detail::KindInfo& info = detail::InfoOf(c.get());
        if (!(info.kind & detail::kLayoutController) || !Active(c.get())) continue;
        out.emplace_back(detail::At<ILayoutController>(c.get(), info.controller),
                         (info.kind & detail::kLayoutSelfController) != 0);
    }
}

template <class Get> float LayoutProperty(const RectTransform* rect, Get get, float defaultValue) {
    if (!rect) return 0.0f;
    float value = defaultValue;
    int maxPriority = INT_MIN;
    for (const auto& c : rect->gameObject()->components()) {
        const ILayoutElement* e = detail::AsLayoutElement(c.get());
        if (!e || !Active(c.get())) continue;
        const int priority = e->layoutPriority();
        if (priority < maxPriority) continue;
        const float v = get(*e);
        if (v < 0) continue; // not set
        if (priority > maxPriority) {
            value = v;
            maxPriority = priority;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}

// Calls `f` with each child that is a RectTransform, in order.
template <class F> void ForRectChildren(RectTransform* rect, F&& f) {
    const auto& children = rect->children();
    for (size_t i = 0; i < children.size(); ++i)
        if (Transform* c = children[i]; KindOf(c) & detail::kRectTransform) f(static_cast<RectTransform*>(c));
}

bool HasGroupComponent(const RectTransform* rect) {
    for (const auto& c : rect->gameObject()->components())
        if (KindOf(c.get()) & detail::kLayoutGroup) return true;
    return false;
}

bool HasActive(const RectTransform* rect, bool groupsOnly) {
    const uint32_t want = groupsOnly ? detail::kLayoutGroup : detail::kLayoutController;
    for (const auto& c : rect->gameObject()->components())
        if ((KindOf(c.get()) & want) && Active(c.get())) return true;
    return false;
}

// Sizes are computed children first (a group's size comes from its children's).
void Calculate(RectTransform* rect, int axis) {
    if (!rect->gameObject()->activeInHierarchy()) return;
    std::vector<ILayoutElement*> elements;
    GatherElements(rect, elements);
    if (elements.empty() && !HasGroupComponent(rect)) return;
    ForRectChildren(rect, [axis](RectTransform* child) { Calculate(child, axis); });
    for (ILayoutElement* e : elements) {
        if (axis == 0)
            e->CalculateLayoutInputHorizontal();
        else
            e->CalculateLayoutInputVertical();
    }
}

// Rectangles are set parents first (children are placed in their parent's size).
void Control(RectTransform* rect, int axis) {
    if (!rect->gameObject()->activeInHierarchy()) return;
    std::vector<std::pair<ILayoutController*, bool>> controllers;
    GatherControllers(rect, controllers);
    if (controllers.empty()) return;
    auto run = [axis](ILayoutController* c) {
        if (axis == 0)
            c->SetLayoutHorizontal();
        else
            c->SetLayoutVertical();
    };
    // Those that size their own rectangle go before those that arrange the children in it.
    for (auto [c, self] : controllers)
        if (self) run(c);
    for (auto [c, self] : controllers)
        if (!self) run(c);
    ForRectChildren(rect, [axis](RectTransform* child) { Control(child, axis); });
}

void Rebuild(RectTransform* root) {
    Calculate(root, 0);
    Control(root, 0);
    Calculate(root, 1);
    Control(root, 1);
}

// Clears the flags of a subtree that is not laid out (inactive), keeping
// "a set flag implies a set flag on the parent" true below it.
void ClearTree(Transform* t) {
    t->ClearLayoutDirty();
    for (Transform* c : t->children())
        if (c->layoutDirty()) ClearTree(c);
}

// Lays out the layout roots under `rect`, skipping subtrees where nothing
// changed since the last pass (`all`: lay out every root regardless). The flag
// is cleared before the work so that what the layout changes marks the
// subtree again: the next pass confirms the result (and changes nothing).
void VisitRoots(RectTransform* rect, bool all) {
    if (!all && !rect->layoutDirty()) return;
    if (!rect->gameObject()->activeInHierarchy()) {
        ClearTree(rect);
        return;
    }
    rect->ClearLayoutDirty();
    if (HasActive(rect, false)) {
        Transform* p = rect->parent();
        auto* parent = p && (KindOf(p) & detail::kRectTransform) ? static_cast<RectTransform*>(p) : nullptr;
        if (!parent || !HasActive(parent, true)) Rebuild(rect);
    }
    ForRectChildren(rect, [all](RectTransform* child) { VisitRoots(child, all); });
}

} // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? LayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0.0f)
                     : LayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    if (axis == 0)
        return std::max(LayoutProperty(
                            rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0.0f),
                        LayoutProperty(
                            rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.0f));
    return std::max(LayoutProperty(
                        rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0.0f),
                    LayoutProperty(
                        rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.0f));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? LayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f)
                     : LayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}

void LayoutUtility::GetSizes(const RectTransform* rect, int axis, float& min, float& preferred,
                             float& flexible) {
    min = preferred = flexible = 0.0f;
    if (!rect) return;
    // Per property: the highest priority that sets it wins, the largest value among equals.
    float v[3] = {0, 0, 0};
    int best[3] = {INT_MIN, INT_MIN, INT_MIN};
    for (const auto& c : rect->gameObject()->components()) {
        const ILayoutElement* e = detail::AsLayoutElement(c.get());
        if (!e || !Active(c.get())) continue;
        const int priority = e->layoutPriority();
        const float props[3] = {axis == 0 ? e->minWidth() : e->minHeight(),
                                axis == 0 ? e->preferredWidth() : e->preferredHeight(),
                                axis == 0 ? e->flexibleWidth() : e->flexibleHeight()};
        for (int i = 0; i < 3; ++i) {
            if (priority < best[i] || props[i] < 0) continue;
            if (priority > best[i]) {
                v[i] = props[i];
                best[i] = priority;
            } else if (props[i] > v[i]) {
                v[i] = props[i];
            }
        }
    }
    min = v[0];
    preferred = std::max(v[0], v[1]);
    flexible = v[2];
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (rect) Rebuild(rect);
}

void LayoutRebuilder::RebuildAllUnder(RectTransform* root, bool all) {
    if (root) VisitRoots(root, all);
}

} // namespace engine::ui
