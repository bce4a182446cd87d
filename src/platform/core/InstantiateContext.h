#pragma once
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Object.h"

namespace engine {

// Alive while a hierarchy is copied: collects every handle copied meanwhile and
// the map from original objects to their copies, then points the collected
// handles at the copies.
class InstantiateContext {
  public:
    InstantiateContext();
    ~InstantiateContext();
    static InstantiateContext* Current();

    void Track(RefBase* r) { refs_.insert(r); }
    void Untrack(RefBase* r) { refs_.erase(r); }
    void Map(const Object* original, Object* copy) { map_[original->control().get()] = copy; }
    void Remap();

  private:
    std::unordered_set<RefBase*> refs_;
    std::unordered_map<const ObjectControl*, Object*> map_;
    InstantiateContext* previous_;
};

} // namespace engine
