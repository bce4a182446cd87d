#include "platform/ui/Layout.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/core/GameObject.h"

namespace engine::ui {
namespace {

bool Active(const Component* c) {
    if (auto* b = dynamic_cast<const Behaviour*>(c)) return b->isActiveAndEnabled();
    return c->gameObject() && c->gameObject()->activeInHierarchy();
}

template <class T> void Gather(const RectTransform* rect, std::vector<T*>& out) {
    out.clear();
    for (const auto& c : rect->gameObject()->components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && Active(c.get())) out.push_back(t);
}

template <class Get> float LayoutProperty(const RectTransform* rect, Get get, float defaultValue) {
    if (!rect) return 0.0f;
    float value = defaultValue;
    int maxPriority = INT_MIN;
    for (const auto& c : rect->gameObject()->components()) {
        auto* e = dynamic_cast<const ILayoutElement*>(c.get());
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

std::vector<RectTransform*> RectChildren(RectTransform* rect) {
    std::vector<RectTransform*> out;
    for (Transform* c : rect->children())
        if (auto* r = dynamic_cast<RectTransform*>(c)) out.push_back(r);
    return out;
}

bool HasGroupComponent(const RectTransform* rect) {
    for (const auto& c : rect->gameObject()->components())
        if (dynamic_cast<const ILayoutGroup*>(c.get())) return true;
    return false;
}

bool HasActive(const RectTransform* rect, bool groupsOnly) {
    for (const auto& c : rect->gameObject()->components()) {
        const bool match = groupsOnly ? dynamic_cast<const ILayoutGroup*>(c.get()) != nullptr
                                      : dynamic_cast<const ILayoutController*>(c.get()) != nullptr;
        if (match && Active(c.get())) return true;
    }
    return false;
}

// Sizes are computed children first (a group's size comes from its children's).
void Calculate(RectTransform* rect, int axis) {
    if (!rect->gameObject()->activeInHierarchy()) return;
    std::vector<ILayoutElement*> elements;
    Gather(rect, elements);
    if (elements.empty() && !HasGroupComponent(rect)) return;
    for (RectTransform* child : RectChildren(rect))
        Calculate(child, axis);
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
    std::vector<ILayoutController*> controllers;
    Gather(rect, controllers);
    if (controllers.empty()) return;
    auto run = [axis](ILayoutController* c) {
        if (axis == 0)
            c->SetLayoutHorizontal();
        else
            c->SetLayoutVertical();
    };
    // Those that size their own rectangle go before those that arrange the children in it.
    for (ILayoutController* c : controllers)
        if (dynamic_cast<ILayoutSelfController*>(c)) run(c);
    for (ILayoutController* c : controllers)
        if (!dynamic_cast<ILayoutSelfController*>(c)) run(c);
    for (RectTransform* child : RectChildren(rect))
        Control(child, axis);
}

void Rebuild(RectTransform* root) {
    Calculate(root, 0);
    Control(root, 0);
    Calculate(root, 1);
    Control(root, 1);
}

void VisitRoots(RectTransform* rect) {
    if (!rect->gameObject()->activeInHierarchy()) return;
    if (HasActive(rect, false)) {
        auto* parent = dynamic_cast<RectTransform*>(rect->parent());
        if (!parent || !HasActive(parent, true)) Rebuild(rect);
    }
    for (RectTransform* child : RectChildren(rect))
        VisitRoots(child);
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

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (rect) Rebuild(rect);
}

void LayoutRebuilder::RebuildAllUnder(RectTransform* root) {
    if (root) VisitRoots(root);
}

} // namespace engine::ui
