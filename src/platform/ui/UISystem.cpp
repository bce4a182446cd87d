/*
 * Runs the UI's share of a frame: it sizes the root canvases, rebuilds layout, lets the event
 * system process input, draws the graphics and answers raycasts. Install hooks a step into the
 * application's input phase and adds two overlays to the current render pass, one for the canvases
 * and one for the OnGUI callbacks. Drawing and raycasting both flatten a canvas with Collect, so
 * they agree on order, clipping and groups. Each has its own walk buffer in the shared state,
 * cleared for every canvas.
 */
#include "platform/ui/UISystem.h"

#include <climits>
#include <memory>

#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderPass.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiKinds.h"
#include "platform/ui/UiState.h"

namespace engine::ui {
namespace {

using Item = SystemState::Item;
using Walk = SystemState::Walk;

// Collects the graphics of a canvas in drawing order, with what the groups
// and masks above each one do to it.
void Collect(Transform* t, float alpha, bool blocks, int clip, Walk& out) {
    // `alpha`, `blocks` and `clip` are this call's own copies, so a group or mask found here
    // reaches the object and its descendants but not its siblings. An inactive object ends its
    // whole branch.
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    const auto& comps = go->components();
    const size_t first = out.items.size();
    for (size_t i = 1; i < comps.size(); ++i) { // 0 is the transform
        Component* c = comps[i].get();
        const uint32_t kind = detail::KindOf(c);
        if (kind & detail::kGraphic) {
            auto* g = static_cast<Graphic*>(c);
            if (g->enabled()) out.items.push_back({g, clip, alpha, blocks});
        } else if (kind & detail::kCanvasGroup) {
            auto* group = static_cast<CanvasGroup*>(c);
            if (!group->enabled()) continue;
            // Under a parent at 0.5, a group at 0.8 gives 0.4, or 0.8 when it ignores its parents.
            // Clipping is still inherited either way.
            if (group->ignoreParentGroups()) {
                alpha = group->alpha();
                blocks = group->blocksRaycasts();
            } else {
                alpha *= group->alpha();
                blocks = blocks && group->blocksRaycasts();
            }
        } else if (kind & detail::kMask) {
            auto* mask = static_cast<Mask*>(c);
            if (!mask->enabled()) continue;
            IntRect r = mask->screenRect();
            // Intersecting with the inherited rectangle means a nested mask can only narrow the
            // view; -1 stands for no clip.
            if (clip >= 0) r = out.clips[static_cast<size_t>(clip)].Intersect(r);
            // Appended, never replaced, because items already collected refer to earlier
            // rectangles by index.
            out.clips.push_back(r);
            clip = static_cast<int>(out.clips.size()) - 1;
        }
    }
    // Groups and masks on the object apply to its own graphics too, whatever the component order.
    for (size_t i = first; i < out.items.size(); ++i) {
        out.items[i].alpha = alpha;
        out.items[i].blocksRaycasts = blocks;
        out.items[i].clip = clip;
    }
    // Children follow their parent in the list, so they are drawn over it and hit before it.
    for (Transform* child : t->children())
        Collect(child, alpha, blocks, clip, out);
}

// All four edges count as inside: a rectangle at 0 with width 10 accepts x = 0 and x = 10.
bool Inside(const IntRect& r, glm::vec2 p) {
    return p.x >= static_cast<float>(r.x) && p.x <= static_cast<float>(r.x + r.width) &&
           p.y >= static_cast<float>(r.y) && p.y <= static_cast<float>(r.y + r.height);
}

using State = SystemState;

State& S() {
    return RuntimeParts::ui().system;
}

void EnsureOverlay() {
    State& s = S();
    RenderPass* pass = RenderPass::Current();
    // Without a pass nothing is added, and the next input step tries again. The pointer alone is
    // not enough, since a new pass may get the address of an old one; the expired token tells them
    // apart.
    if (!pass || (!s.overlay.expired() && s.pass == pass)) return;
    // The token lives in the layers: when the pass goes, it expires with them.
    auto token = std::make_shared<int>(0);
    s.overlay = token;
    s.pass = pass;
    pass->AddOverlay(
        INT_MAX - 1, [token](DrawList& list) { UISystem::DrawCanvases(list); }, "ui");
    pass->AddOverlay(
        INT_MAX, [token](DrawList& list) { UISystem::RunOnGUI(list); }, "gui");
}

void InputStep() {
    EnsureOverlay();
    // Layout comes before event processing, so the pointer is tested against up-to-date
    // rectangles.
    UISystem::UpdateCanvases();
    if (EventSystem* es = EventSystem::current()) es->Process();
}

} // namespace

void UISystem::Install(Application& app) {
    State& s = S();
    Input::Install(app); // the input step must run before the UI's
    // A repeated call for the same application only renews the overlays; a second hook would
    // process the events twice a frame.
    if (!s.installed.expired() && s.app == &app) {
        EnsureOverlay();
        return;
    }
    auto token = std::make_shared<int>(0);
    s.installed = token;
    s.app = &app;
    app.AddHook(
        Application::Phase::Input, [token] { InputStep(); }, Application::HookPlace::UiStep);
    EnsureOverlay();
}

// The order matters: the scaler first, then the root rectangle, then the layout rebuild, which
// thus works with the current scale and size.
void UISystem::UpdateCanvases() {
    for (Canvas* c : Canvas::rootCanvasesInOrder()) {
        if (auto* scaler = c->GetComponent<CanvasScaler>(); scaler && scaler->enabled()) scaler->Handle();
        c->UpdateRootRect();
        LayoutRebuilder::RebuildAllUnder(c->rectTransform(), c->TakeLayoutScaleChange());
    }
}

void UISystem::DrawCanvases(DrawList& list) {
    State& s = S();
    s.stats = {};
    // Repeated here to pick up what changed after the input step.
    UpdateCanvases();
    for (Canvas* c : Canvas::rootCanvasesInOrder()) {
        Walk& w = s.walk;
        w.items.clear();
        w.clips.clear();
        Collect(c->transform(), 1.0f, true, -1, w);
        int current = -1; // the clip pushed by us, if any
        // Clips already on the list belong to the caller; the loops below pop down to this depth
        // and no further.
        const int baseDepth = list.clipDepth();
        int depth = 0;
        for (const Item& it : w.items) {
            // Neighbouring items with the same clip share one push. A single level is enough,
            // because Collect has already intersected each rectangle with those around it.
            if (it.clip != current) {
                while (list.clipDepth() > baseDepth)
                    list.PopClip();
                if (it.clip >= 0) list.PushClip(w.clips[static_cast<size_t>(it.clip)]);
                current = it.clip;
            }
            const uint64_t before = it.graphic->meshVersion_;
            const IntRect* clip = it.clip >= 0 ? &w.clips[static_cast<size_t>(it.clip)] : nullptr;
            const bool drawn = it.graphic->Draw(list, c, it.alpha, clip);
            // Only drawn graphics take a number: drawn, skipped, drawn gives 0, -1, 1.
            it.graphic->depth_ = drawn ? depth++ : -1;
            if (drawn) ++s.stats.graphicsDrawn;
            // A version that moved during Draw shows that the mesh was rebuilt.
            if (it.graphic->meshVersion_ != before) ++s.stats.meshRebuilds;
        }
        while (list.clipDepth() > baseDepth)
            list.PopClip();
    }
}

namespace {
// Calls `hit` with every raycast target under `p`, topmost first, until it returns false.
template <class Hit> void ForEachHit(glm::vec2 p, Hit&& hit) {
    const std::vector<Canvas*> roots = Canvas::rootCanvasesInOrder();
    // A buffer apart from the drawing one, so a raycast made while drawing leaves that walk
    // intact. `hit` must not raycast itself, as that would clear the list being read here.
    Walk& w = S().raycastWalk;
    // Topmost first: the last canvas drawn, and in it the last graphic drawn.
    for (auto ci = roots.rbegin(); ci != roots.rend(); ++ci) {
        w.items.clear();
        w.clips.clear();
        Collect((*ci)->transform(), 1.0f, true, -1, w);
        for (size_t i = w.items.size(); i-- > 0;) {
            const Item& it = w.items[i];
            Graphic* g = it.graphic;
            // A graphic that does not block is passed over, and those beneath it can still be hit.
            if (!it.blocksRaycasts || !g->raycastTarget()) continue;
            if (it.clip >= 0 && !Inside(w.clips[static_cast<size_t>(it.clip)], p)) continue;
            if (!g->Raycast(p)) continue;
            // The depth handed on is the position in the walk, counting undrawn graphics too, so
            // it can differ from the graphic's `depth_`.
            if (!hit(g, static_cast<int>(i), (*ci)->sortingOrder())) return;
        }
    }
}

RaycastResult MakeResult(Graphic* g, int depth, int sortingOrder, int index, glm::vec2 p) {
    RaycastResult r;
    r.gameObject = g->gameObject();
    r.graphic = g;
    r.depth = depth;
    r.sortingOrder = sortingOrder;
    r.index = index;
    r.screenPosition = p;
    // This is the position of the graphic's transform, not of the point that was hit.
    r.worldPosition = g->transform()->position();
    return r;
}
} // namespace

void UISystem::Raycast(glm::vec2 p, std::vector<RaycastResult>& results) {
    results.clear();
    ForEachHit(p, [&](Graphic* g, int depth, int order) {
        // The size before the push is the result's rank, so the topmost hit gets index 0.
        results.push_back(MakeResult(g, depth, order, static_cast<int>(results.size()), p));
        return true;
    });
}

// Stops at the first hit and builds no list. With no hit, `result` keeps what the caller had in
// it.
bool UISystem::RaycastTopmost(glm::vec2 p, RaycastResult& result) {
    bool found = false;
    ForEachHit(p, [&](Graphic* g, int depth, int order) {
        result = MakeResult(g, depth, order, 0, p);
        found = true;
        return false;
    });
    return found;
}

void UISystem::RunOnGUI(DrawList& list) {
    GUI::BeginFrame(list);
    try {
        Scene::Active().ForEachRunning([](Behaviour& b) { b.OnGUI(); });
    } catch (...) {
        // The GUI frame is closed on the failing path too, before the exception goes on to the
        // caller.
        GUI::EndFrame();
        throw;
    }
    GUI::EndFrame();
}

// The counts are reset when DrawCanvases starts, so they cover its latest run, over all root
// canvases.
const UISystem::Stats& UISystem::lastFrameStats() {
    return S().stats;
}

} // namespace engine::ui
