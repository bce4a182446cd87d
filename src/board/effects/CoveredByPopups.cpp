#include "board/effects/CoveredByPopups.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "ui/IFrame.h"
#include "ui/StackUI.h"

void CoveredByPopups::OnEnable() {
    // Checked at once: the popup a merge opens comes up in the same frame as its effect.
    renderers_->clear();
    for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true))
        renderers_->push_back({engine::Ref<engine::Renderer>(r), r->sortingOrder()});
    openBefore_->clear();
    if (coveredBy == Cover::LaterPopups)
        if (StackUI* stack = StackUI::Instance())
            for (const auto& frame : stack->GetFrames())
                if (frame) openBefore_->push_back(frame);
    covered_ = false;
    Apply(PopupOnTop());
}

void CoveredByPopups::OnDisable() {
    // Its renderers' own orders back, to be read again when it is enabled.
    Apply(false);
}

bool CoveredByPopups::PopupOnTop() const {
    StackUI* stack = StackUI::Instance();
    IFrame* top = stack ? stack->Current() : nullptr;
    if (!top) return false;
    return std::none_of(openBefore_.begin(), openBefore_.end(),
                        [top](const engine::Ref<IFrame>& f) { return f.get() == top; });
}

void CoveredByPopups::LateUpdate() {
    Apply(PopupOnTop());
}

void CoveredByPopups::Apply(bool covered) {
    if (covered == covered_) return;
    covered_ = covered;
    for (const Entry& e : renderers_)
        if (engine::Renderer* r = e.renderer.get()) r->SetSortingOrder(covered ? coveredOrder : e.order);
}
