/*
 * Launches a group of icons and tracks them until they land. The Create that takes a count makes
 * each item through the other Create, moves it to a random nearby point and calls its Run when
 * that move ends. The item then flies by itself and calls Remove on arrival, which takes it off
 * itemCollects; OnComplete fires when that leaves the list empty.
 */
#include "board/effects/Collector.h"

#include <algorithm>

#include "board/effects/ItemCollect.h"
#include "platform/anim/Tween.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

Collector* Collector::Instance() {
    if (!instance()) instance() = engine::Scene::Active().FindFirstObjectOfType<Collector>();
    return instance().get();
}

void Collector::Create(const glm::vec3& begin, const glm::vec3& target, std::shared_ptr<engine::Sprite> icon,
                       int count) {
    // With the default CountMax, 80 becomes 50 and -3 becomes 0. For 0 no item is made, so this
    // call leads to neither callback.
    count = std::clamp(count, 0, CountMax);
    for (int i = 0; i < count; ++i) {
        ItemCollect* item = Create(begin, target, icon);
        if (!item) return;
        const float duration = engine::Random::Range(0.5f, 1.0f);
        const float dx = engine::Random::Range(-2.0f, 2.0f);
        const float dy = engine::Random::Range(-2.0f, 2.0f);
        engine::Tween::Move(item->transform(), begin + glm::vec3(dx, dy, 1.0f), duration)
            .SetEase(ease)
            .OnComplete([flying = engine::Ref<ItemCollect>(item)] {
                // The item may be destroyed during the scatter, so it is held by a Ref and
                // checked.
                if (flying) flying->Run();
            });
    }
}

ItemCollect* Collector::Create(const glm::vec3& start, const glm::vec3& target,
                               std::shared_ptr<engine::Sprite> icon) {
    if (!itemCollectPrefab) {
        engine::Log::Error("Collector: no item template");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(itemCollectPrefab.get(), transform());
    go->transform()->SetPosition(start);
    go->SetActive(true);
    ItemCollect* item = go->GetComponent<ItemCollect>();
    if (!item) {
        engine::Log::Error("Collector: the item template has no ItemCollect");
        engine::Destroy(go);
        return nullptr;
    }
    item->Initialize(this, std::move(icon), target);
    itemCollects.emplace_back(item);
    return item;
}

void Collector::Remove(ItemCollect* itemCollect) {
    // Dead refs go too; left in, they would keep the list from running empty.
    std::erase_if(itemCollects,
                  [itemCollect](const engine::Ref<ItemCollect>& r) { return !r || r.get() == itemCollect; });
    if (itemCollect) engine::Destroy(itemCollect->gameObject());
    if (OnStep) OnStep();
    // Tested after OnStep, so items launched by OnStep put off OnComplete.
    if (itemCollects.empty() && OnComplete) OnComplete();
}
